/*
 * Runs one bridge pass on a private copy of the shared block: it takes the outgoing bytes, fills
 * the receive area from the port if that is free, and writes the copy back. Only then do the taken
 * bytes go to the port.
 */
#include "companions/serial/bridge.h"

#include <algorithm>

#include "ipc/MMapper.h"

namespace lumidrax::orvel {

SerialBridge::SerialBridge(SerialPortIo& port, MMapper& block, std::string blockName)
    : port_(port), block_(block), blockName_(std::move(blockName)) {}

BridgeResult SerialBridge::Pass() {
    BridgeResult pass;
    {
        // Only the block's copy-change-copy is locked; the port is written after.
        SerialBlockLock lock(blockName_);
        block_.ReadMap(copy_.data(), kSerialBlockSize);
        bool changed = false;
        if (const int count = copy_[kTxCountOffset]; count != 0) {
            pass.txGreen = true;
            pass.sent.assign(copy_.begin() + kTxDataOffset, copy_.begin() + kTxDataOffset + count);
            copy_[kTxCountOffset] = 0;
            changed = true;
        }
        if (copy_[kRxCountOffset] == 0) {
            pass.rxGreen = true;
            uint8_t buffer[kPortChunk];
            // Forcing the result into 0 to 32 keeps the copy inside buffer. A result of 0 leaves
            // the count at zero, so the area stays free for the next pass.
            const int got = std::clamp(port_.ReadSome(buffer, kPortChunk), 0, kPortChunk);
            if (got > 0) {
                pass.received.assign(buffer, buffer + got);
                std::copy_n(buffer, got, copy_.begin() + kRxDataOffset);
                copy_[kRxCountOffset] = static_cast<uint8_t>(got);
                changed = true;
            }
        }
        // A pass that moved nothing leaves the shared block unwritten.
        if (changed) block_.WriteMap(copy_.data(), kSerialBlockSize);
    }
    if (!pass.sent.empty()) PortWrite(pass.sent);
    if (pass.rxGreen && pass.received.empty()) port_.Flush();
    return pass;
}

int SerialBridge::PortWrite(const std::vector<uint8_t>& bytes) {
    int last = 0;
    // 255 bytes, the most a count byte can name, go out as seven pieces of 32 and one of 31.
    for (size_t at = 0; at < bytes.size(); at += kPortChunk) {
        const int piece = static_cast<int>(std::min<size_t>(kPortChunk, bytes.size() - at));
        last = port_.WriteSome(bytes.data() + at, piece);
    }
    return last;
}

}  // namespace lumidrax::orvel
