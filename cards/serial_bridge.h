// ORVELserial's bridge between the serial card's block "MMRS232" and the
// serial port, one pass every 20 ms:
//   - bytes the emulator put in TxData go to the port, and TxCount is freed;
//   - while RxData is free, one read of up to 32 bytes from the port goes
//     into it with its count.  The port is not read while the emulator has
//     not taken the last chunk, so bytes wait in the system's port buffer.
//
//   ComPort port;  port.Open("/dev/ttyS0");
//   MMapper block; block.CreateMap(kSerialBlockName, kSerialBlockSize);
//   SerialBridge bridge(port, block, kSerialBlockName);
//   BridgeResult pass = bridge.Pass();   // every 20 ms
//
// The headless runner, which holds the card itself, runs the same pass on a
// block copy of its own: BridgeExchange, then BridgeSend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/serial.h"

namespace lumidrax {
class MMapper;
}

namespace lumidrax::orvel {

constexpr int kPortChunk = 32;  // bytes per read and per write call

// The port as the bridge uses it: one call each, errors give 0 bytes.
class SerialPortIo {
   public:
    virtual ~SerialPortIo() = default;
    virtual int ReadSome(uint8_t* buffer, int size) = 0;
    virtual int WriteSome(const uint8_t* bytes, int size) = 0;
    // The port's buffers, after a read that brought nothing.
    virtual void Flush() = 0;
};

// What a pass did, for the window: the indicators "TX buff" and "RX buff"
// (green = true) and the chunks it moved.
struct BridgeResult {
    bool txGreen = false, rxGreen = false;
    std::vector<uint8_t> sent, received;
    bool blockChanged = false;
    // LUMIDRAX held the block beyond kBlockLockWait: nothing was done, and
    // the next pass tries again.
    bool skipped = false;
};

// The pass on a block copy: TxData taken for the port, RxData filled from one
// port read while it is free.
BridgeResult BridgeExchange(SerialPortIo& port, SerialBlock& block);
// The rest of the pass, outside any lock: the taken bytes to the port, and
// the port's buffers flushed after a read that brought nothing.
void BridgeSend(SerialPortIo& port, const BridgeResult& pass);
// Writes the bytes in pieces of 32, in order; returns what the last piece wrote.
int PortWrite(SerialPortIo& port, const std::vector<uint8_t>& bytes);

class SerialBridge {
   public:
    SerialBridge(SerialPortIo& port, MMapper& block, std::string blockName);
    BridgeResult Pass();
    int PortWrite(const std::vector<uint8_t>& bytes) { return orvel::PortWrite(port_, bytes); }

   private:
    SerialPortIo& port_;
    MMapper& block_;
    std::string blockName_;
    LockFile blockLock_;  // taken around each pass's exchange
    SerialBlock copy_{};
};

}  // namespace lumidrax::orvel
