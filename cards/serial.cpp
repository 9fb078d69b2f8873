// The serial card: the Z80 writes bytes to port 20h, reads received bytes
// from it and polls port 21h.  No UART timing, no interrupt.  The bytes wait
// in two queues; every 20 ms the serial window's pump moves them to and from
// the shared block "MMRS232", whose other end is ORVELserial.
#include "cards/serial.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "core/Machine.h"
#include "ipc/instance_lock.h"
#include "ipc/MMapper.h"

namespace lumidrax {

namespace {

std::string LockFileName(const std::string& blockName) {
    std::string name = "block-";
    for (unsigned char ch : blockName) name += std::isalnum(ch) ? static_cast<char>(ch) : '_';
    return name + ".lock";
}

}  // namespace

SerialBlockLock::SerialBlockLock(const std::string& blockName) {
    const auto folder = LockFolder();
    if (folder.empty()) return;
    const auto path = folder / LockFileName(blockName);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

SerialBlockLock::~SerialBlockLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string MapperErrorText(const MapperError& error) {
    char number[16];
    if (error.number < 0x10000)
        std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(error.number));
    else
        std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(error.number));
    return std::string(error.source) + " error " + number + ": " + error.what();
}

// With no companion taking them, the bytes would pile up without end; a
// megabyte is far more than any program waits to send, so the rest is dropped.
void Machine::SerialDataWrite(int value) {
    if (SerialTxQueue.size() < kMaxSerialTxQueue) SerialTxQueue.push_back(static_cast<uint8_t>(value));
}

uint8_t Machine::SerialDataRead() {
    if (SerialRxQueue.empty()) return 0;
    const uint8_t byte = SerialRxQueue.front();
    SerialRxQueue.pop_front();
    return byte;
}

uint8_t Machine::SerialStatusRead() { return SerialRxQueue.empty() ? kSerialStatusIdle : kSerialStatusReady; }

void Machine::SerialLinkOpen(const std::string& name) {
    SerialLinkName = name;
    SerialMapper.CreateMap(name, kSerialBlockSize);
}

void Machine::SerialLinkClose() {
    if (SerialMapper.IsOpen()) SerialMapper.CloseMap();
}

Machine::SerialExchangeResult Machine::SerialExchange(SerialBlock& block) {
    SerialExchangeResult pass;
    if (!SerialTxQueue.empty() && block[kTxCountOffset] == 0) {
        // A longer queue goes out in chunks of 255, in order, one per exchange.
        pass.overlong = SerialTxQueue.size() > kMaxSerialChunk;
        const auto count = static_cast<std::ptrdiff_t>(std::min<size_t>(SerialTxQueue.size(), kMaxSerialChunk));
        std::copy_n(SerialTxQueue.begin(), count, block.begin() + kTxDataOffset);
        block[kTxCountOffset] = static_cast<uint8_t>(count);
        SerialTxQueue.erase(SerialTxQueue.begin(), SerialTxQueue.begin() + count);
        pass.blockChanged = true;
    }
    if (const int count = block[kRxCountOffset]; count != 0) {
        SerialRxQueue.insert(SerialRxQueue.end(), block.begin() + kRxDataOffset,
                             block.begin() + kRxDataOffset + count);
        block[kRxCountOffset] = 0;
        pass.blockChanged = pass.received = true;
    }
    return pass;
}

void Machine::SerialOverlongMessage() {
    // Only once while it is up: the pump runs on inside the box's event loop.
    if (SerialMessageUp) return;
    SerialMessageUp = true;
    host.ShowMessage("Buffer underrun TX!", kAppTitle, MsgIcon::None, MsgButtons::Ok);
    SerialMessageUp = false;
}

bool Machine::SerialPump() {
    if (!SerialMapper.IsOpen()) return false;
    SerialExchangeResult pass;
    {
        SerialBlockLock lock(SerialLinkName);
        SerialMapper.ReadMap(SerialLinkBlock.data(), kSerialBlockSize);
        pass = SerialExchange(SerialLinkBlock);
        if (pass.blockChanged) SerialMapper.WriteMap(SerialLinkBlock.data(), kSerialBlockSize);
    }
    // Shown outside the lock, so ORVELserial goes on while the box is up.
    if (pass.overlong) SerialOverlongMessage();
    return pass.received;
}

void Machine::StartSerialCompanion() {
    if (host.WindowExists("ORVELUART")) return;
    if (!host.StartProgram("ORVELserial"))
        host.ShowMessage("Not Found : RVELserial.exe", kAppTitle, MsgIcon::None, MsgButtons::Ok);
}

}  // namespace lumidrax
