// The serial card's ports, its queues and their pump to the shared block,
// and the block's lock.
#include "cards/serial.h"

#include <algorithm>
#include <cctype>

#include "ipc/instance_lock.h"

namespace lumidrax {

namespace {

std::string LockFileName(const std::string& blockName) {
    std::string name = "block-";
    for (unsigned char ch : blockName) name += std::isalnum(ch) ? static_cast<char>(ch) : '_';
    return name + ".lock";
}

}  // namespace

SerialBlockLock::SerialBlockLock(LockFile& file, const std::string& blockName)
    : file_(file), missed_(file_.Acquire(LockFileName(blockName), kBlockLockWait) == LockResult::HeldElsewhere) {}

// With no companion taking them, the bytes would pile up without end; a
// megabyte is far more than any program waits to send, so the rest is dropped.
void SerialCard::Out(int port, uint8_t value) {
    if (port == 0x20) DataWrite(value);
}

uint8_t SerialCard::In(int port) { return port == 0x20 ? DataRead() : StatusRead(); }

StartFailure SerialCard::Start(const StartOptions& options) {
    if (!options.links) return StartFailure::None;
    try {
        LinkOpen(kSerialBlockName);
    } catch (const MapperError& error) {
        host_.ShowMessage(MapperErrorText(error), kAppTitle, MsgIcon::Critical, MsgButtons::Ok);
        return StartFailure::SerialLink;
    }
    StartCompanion();
    return StartFailure::None;
}

void SerialCard::DataWrite(int value) {
    if (TxQueue.size() < kMaxSerialTxQueue) TxQueue.push_back(static_cast<uint8_t>(value));
}

uint8_t SerialCard::DataRead() {
    if (RxQueue.empty()) return 0;
    const uint8_t byte = RxQueue.front();
    RxQueue.pop_front();
    return byte;
}

uint8_t SerialCard::StatusRead() const { return RxQueue.empty() ? kSerialStatusIdle : kSerialStatusReady; }

void SerialCard::LinkOpen(const std::string& name) {
    LinkName = name;
    Mapper.CreateMap(name, kSerialBlockSize);
}

void SerialCard::LinkClose() {
    if (Mapper.IsOpen()) Mapper.CloseMap();
}

SerialCard::ExchangeResult SerialCard::Exchange(SerialBlock& block) {
    ExchangeResult pass;
    if (!TxQueue.empty() && block[kTxCountOffset] == 0) {
        // A longer queue goes out in chunks of 255, in order, one per exchange.
        pass.overlong = TxQueue.size() > kMaxSerialChunk;
        const auto count = static_cast<std::ptrdiff_t>(std::min<size_t>(TxQueue.size(), kMaxSerialChunk));
        std::copy_n(TxQueue.begin(), count, block.begin() + kTxDataOffset);
        block[kTxCountOffset] = static_cast<uint8_t>(count);
        TxQueue.erase(TxQueue.begin(), TxQueue.begin() + count);
        pass.blockChanged = true;
    }
    // A program that never reads would let a flood pile up without end:
    // a full queue leaves the chunk in the block, and the peer waits.
    const int count = block[kRxCountOffset];
    if (count != 0 && RxQueue.size() + size_t(count) <= kMaxSerialRxQueue) {
        RxQueue.insert(RxQueue.end(), block.begin() + kRxDataOffset, block.begin() + kRxDataOffset + count);
        block[kRxCountOffset] = 0;
        pass.blockChanged = true;
        pass.received = count;
    }
    return pass;
}

// The rest of the queue follows in later passes, in order; the host shows
// the box once while it is up.
void SerialCard::OverlongMessage() { host_.ShowNotice("Buffer underrun TX!", kAppTitle, MsgIcon::None); }

int SerialCard::Pump() {
    if (!Mapper.IsOpen()) return 0;
    ExchangeResult pass;
    try {
        SerialBlockLock lock(LinkLock, LinkName);
        if (lock.Missed()) return 0;
        Mapper.ReadMap(LinkBlock.data(), kSerialBlockSize);
        pass = Exchange(LinkBlock);
        if (pass.blockChanged) Mapper.WriteMap(LinkBlock.data(), kSerialBlockSize);
    } catch (const MapperError& error) {
        // A block cut short by another program: the card works on, unlinked.
        LinkClose();
        host_.ShowMessage(LinkStoppedText(error, "ORVELserial"), kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return 0;
    }
    // Told outside the lock, which is held only for the copies.
    if (pass.overlong) OverlongMessage();
    return pass.received;
}

void SerialCard::StartCompanion() {
    if (host_.WindowExists("ORVELUART")) return;
    if (!host_.StartProgram("ORVELserial"))
        host_.ShowMessage("Not Found : RVELserial.exe", kAppTitle, MsgIcon::None, MsgButtons::Ok);
}

}  // namespace lumidrax
