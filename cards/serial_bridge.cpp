/*
 * Carries bytes both ways between the shared serial block and a port. Pass copies the block into
 * copy_ under a lock, lets BridgeExchange change that copy, and writes it back if anything
 * changed. Once the lock is released, BridgeSend does the port writing from the BridgeResult
 * alone. In each direction a count byte of zero means the data area is free.
 */
#include "cards/serial_bridge.h"

#include <algorithm>

#include "ipc/MMapper.h"

namespace lumidrax::orvel {

SerialBridge::SerialBridge(SerialPortIo& port, MMapper& block, std::string blockName)
    : port_(port), block_(block), blockName_(std::move(blockName)) {}

BridgeResult BridgeExchange(SerialPortIo& port, SerialBlock& block) {
    BridgeResult pass;
    if (const int count = block[kTxCountOffset]; count != 0) {
        pass.txGreen = true;
        pass.sent.assign(block.begin() + kTxDataOffset, block.begin() + kTxDataOffset + count);
        // The bytes are already held in pass.sent, so the area can be freed before the port has
        // written them.
        block[kTxCountOffset] = 0;
        pass.blockChanged = true;
    }
    if (block[kRxCountOffset] == 0) {
        pass.rxGreen = true;
        uint8_t buffer[kPortChunk];
        // Clamped to 0..32, so the copies stay inside buffer and the count fits its byte.
        const int got = std::clamp(port.ReadSome(buffer, kPortChunk), 0, kPortChunk);
        if (got > 0) {
            pass.received.assign(buffer, buffer + got);
            std::copy_n(buffer, got, block.begin() + kRxDataOffset);
            block[kRxCountOffset] = static_cast<uint8_t>(got);
            pass.blockChanged = true;
        }
    }
    return pass;
}

void BridgeSend(SerialPortIo& port, const BridgeResult& pass) {
    if (!pass.sent.empty()) PortWrite(port, pass.sent);
    // An empty received also occurs when the port was not read; rxGreen tells the two apart.
    if (pass.rxGreen && pass.received.empty()) port.Flush();
}

int PortWrite(SerialPortIo& port, const std::vector<uint8_t>& bytes) {
    int last = 0;
    // For example, 70 bytes go out as 32, 32 and 6.
    for (size_t at = 0; at < bytes.size(); at += kPortChunk) {
        const int piece = static_cast<int>(std::min<size_t>(kPortChunk, bytes.size() - at));
        last = port.WriteSome(bytes.data() + at, piece);
    }
    return last;
}

BridgeResult SerialBridge::Pass() {
    BridgeResult pass;
    {
        // Only the block's copy-change-copy is locked; the port is written after.
        SerialBlockLock lock(blockLock_, blockName_);
        if (lock.Missed()) {
            pass.skipped = true;
            return pass;
        }
        block_.ReadMap(copy_.data(), kSerialBlockSize);
        pass = BridgeExchange(port_, copy_);
        if (pass.blockChanged) block_.WriteMap(copy_.data(), kSerialBlockSize);
    }
    BridgeSend(port_, pass);
    return pass;
}

}  // namespace lumidrax::orvel
