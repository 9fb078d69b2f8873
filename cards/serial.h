// The serial link's shared block "MMRS232", as LUMIDRAX and ORVELserial both
// see it.  Each count byte has one setter and one clearer:
//
//   TxCount, TxData  set by LUMIDRAX while TxCount is 0, cleared by ORVELserial
//   RxCount, RxData  set by ORVELserial while RxCount is 0, cleared by LUMIDRAX
//
// Both programs copy the whole block in, change their fields and copy it
// out; a SerialBlockLock held around that keeps either from writing back a
// stale copy of a field the other changed in the meantime.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lumidrax {

constexpr const char* kSerialBlockName = "MMRS232";
constexpr int kSerialBlockSize = 535;
constexpr int kRxDataOffset = 0;      // 256 bytes from the serial port, for the emulator
constexpr int kTxDataOffset = 256;    // 256 bytes from the emulator, for the serial port
constexpr int kRxCountOffset = 512;   // valid bytes in RxData; 0 = free
constexpr int kTxCountOffset = 513;   // valid bytes in TxData; 0 = free
constexpr int kMaxSerialChunk = 255;  // what a count byte can say
constexpr size_t kMaxSerialTxQueue = 1 << 20;  // bytes waiting for the block, at most

using SerialBlock = std::array<uint8_t, kSerialBlockSize>;

// The status port 0x21: bits 0, 2 and 7 always set, bit 1 while a received
// byte waits.
constexpr uint8_t kSerialStatusIdle = 0x85, kSerialStatusReady = 0x87;

// An exclusive lock, across processes, on one block's read-change-write.
// It is a file in the user's private lock folder; without that folder the
// lock is not taken and the programs run unlocked.
class SerialBlockLock {
   public:
    explicit SerialBlockLock(const std::string& blockName);
    ~SerialBlockLock();
    SerialBlockLock(const SerialBlockLock&) = delete;
    SerialBlockLock& operator=(const SerialBlockLock&) = delete;

   private:
    int fd_ = -1;
};

}  // namespace lumidrax

namespace lumidrax {

struct MapperError;

// What the user is shown when the mapper fails: its number and description.
std::string MapperErrorText(const MapperError& error);

}  // namespace lumidrax
