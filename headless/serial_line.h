// The serial card's line for lumidrax-headless --serial: the card's pump and
// ORVELserial's bridge pass, one after the other on a block of the runner's
// own, every 20 ms of emulated time (at each frame end).  So bytes move as
// between LUMIDRAX and ORVELserial, 255 out and 32 in per pass, at the
// emulated rate however fast the run goes, without shared blocks or a
// second process.
//
//   SerialLine line;
//   if (auto error = line.Open("/dev/ttyUSB0", "sent.bin"); !error.empty()) ...
//   line.Pass(m);      // at every frame end
//   line.Finish(m);    // after the run: the log gets what is still queued
#pragma once

#include <string>

#include "cards/serial.h"
#include "core/wav_file.h"
#include "platform/com_port.h"

namespace lumidrax {

class Machine;

class SerialLine {
   public:
    // The device ("" = none: chunks are taken and dropped, as ORVELserial
    // does without its port) and the log of every byte the program writes
    // ("" = none).  Returns "" when ready, else what went wrong.
    std::string Open(const std::string& device, const std::string& logFile);
    void Pass(Machine& m);
    // false when the log could not be written.
    bool Finish(Machine& m);

   private:
    void Log(const std::vector<uint8_t>& bytes);

    orvel::ComPort port_;
    SerialBlock block_{};
    RawFile log_;
};

}  // namespace lumidrax
