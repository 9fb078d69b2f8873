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
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "core/Card.h"
#include "core/Host.h"
#include "ipc/MMapper.h"
#include "ipc/instance_lock.h"

namespace lumidrax {

constexpr const char* kSerialBlockName = "MMRS232";
constexpr int kSerialBlockSize = 535;
constexpr int kRxDataOffset = 0;      // 256 bytes from the serial port, for the emulator
constexpr int kTxDataOffset = 256;    // 256 bytes from the emulator, for the serial port
constexpr int kRxCountOffset = 512;   // valid bytes in RxData; 0 = free
constexpr int kTxCountOffset = 513;   // valid bytes in TxData; 0 = free
constexpr int kMaxSerialChunk = 255;  // what a count byte can say
constexpr size_t kMaxSerialTxQueue = 1 << 20;  // bytes waiting for the block, at most
constexpr size_t kMaxSerialRxQueue = 1 << 20;  // received bytes waiting for the Z80, at most

using SerialBlock = std::array<uint8_t, kSerialBlockSize>;

// The status port 0x21: bits 0, 2 and 7 always set, bit 1 while a received
// byte waits.
constexpr uint8_t kSerialStatusIdle = 0x85, kSerialStatusReady = 0x87;

// How long a pass waits for the other program's exchange to end.  A program
// stopped inside its exchange (a debugger, SIGSTOP) must not stop this one:
// the pass is skipped and the next one tries again.
constexpr std::chrono::milliseconds kBlockLockWait{5};

// An exclusive lock, across processes, on one block's read-change-write, for
// the lifetime of this object.  It is a file in the user's private lock
// folder, removed again after each use; without that folder the lock is not
// taken and the programs run unlocked.  The LockFile is the user's own, kept
// from one exchange to the next so that it keeps the folder open.
class SerialBlockLock {
   public:
    SerialBlockLock(LockFile& file, const std::string& blockName);
    ~SerialBlockLock() { file_.Release(); }
    SerialBlockLock(const SerialBlockLock&) = delete;
    SerialBlockLock& operator=(const SerialBlockLock&) = delete;
    // The other program held the block for longer than kBlockLockWait: the
    // block must not be touched in this pass.
    bool Missed() const { return missed_; }

   private:
    LockFile& file_;
    bool missed_;
};

}  // namespace lumidrax

namespace lumidrax {

// The serial card: the Z80 writes bytes to port 20h, reads received bytes
// from it and polls port 21h.  No UART timing, no interrupt.  The bytes wait
// in two queues; every 20 ms the serial window's pump moves them to and from
// the shared block "MMRS232", whose other end is ORVELserial.
//
//   SerialCard serial(host);
//   serial.LinkOpen(kSerialBlockName);  // throws MapperError
//   serial.Out(0x20, 'A');
//   serial.Pump();                      // every 20 ms
class SerialCard final : public Card {
public:
    explicit SerialCard(Host& host) : host_(host) {}

    // Port 20h: data out and in; 21h: status in (its control byte the machine latches).
    void Out(int port, uint8_t value) override;
    uint8_t In(int port) override;
    uint8_t Identification() const override { return kSerialCardId; }
    // With the links: "MMRS232" and ORVELserial.
    StartFailure Start(const StartOptions& options) override;

    void DataWrite(int value);
    uint8_t DataRead();
    uint8_t StatusRead() const;
    // Creates or opens the block (MapperError when that fails).
    void LinkOpen(const std::string& name);
    void LinkClose();
    // The serial window's 20 ms pass: the transmit queue to the block, then
    // the block's received bytes to the receive queue.  The number of bytes
    // that came; nothing while the block is not open or ORVELserial holds
    // it beyond kBlockLockWait (the next pass tries again).
    int Pump();
    // The pass on a block copy, without lock or message (the headless
    // runner holds the block itself).
    struct ExchangeResult {
        bool blockChanged = false;
        int received = 0;  // bytes taken into the receive queue
        bool overlong = false;  // more than 255 bytes were waiting
    };
    ExchangeResult Exchange(SerialBlock& block);
    // "Buffer underrun TX!", without waiting for the user: the machine, the
    // pump and the sound card go on while it is up.
    void OverlongMessage();
    // ORVELserial, unless its window "ORVELUART" is up already.
    void StartCompanion();

    std::deque<uint8_t> TxQueue;  // written to port 20h, not yet in the block
    std::deque<uint8_t> RxQueue;  // taken from the block, not yet read from port 20h
    SerialBlock LinkBlock{};      // this program's copy of "MMRS232"
    MMapper Mapper;
    std::string LinkName;
    LockFile LinkLock;  // the block's lock, taken around each pump's exchange

private:
    Host& host_;
};

}  // namespace lumidrax
