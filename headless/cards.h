// The cards a run plugs in beyond the machine's own wiring, and what they
// drive: the SAA1099 card (--saa) with its WAV (--saa-wav), the serial card's
// line (--serial, --serial-log).
//
//   RunnerCards cards;
//   if (int status = cards.PlugIn(m, options); status != kExitDone) return status;
//   host.frameTimers = [&] { cards.FrameEnd(m); };
//   ... the run ...
//   cards.Finish(m);
#pragma once

#include <optional>

#include "headless/options.h"
#include "headless/serial_line.h"
#include "core/wav_file.h"

namespace lumidrax {

class Machine;

class RunnerCards {
   public:
    // After the start-up power cycle.  kExitDone, or the exit status of what
    // failed (its message is on stderr).
    int PlugIn(Machine& m, const RunnerOptions& o);
    // The 20 ms timers at every frame end.
    void FrameEnd(Machine& m);
    // After the run: the WAV's sizes, the serial log's last bytes.  false
    // when a file could not be written (said on stderr).
    bool Finish(Machine& m);

   private:
    int PlugInSaa(Machine& m, const std::string& wavFile);

    WavRecording saaWav_;
    std::string saaWavFile_;
    std::optional<SerialLine> serial_;
    std::string serialLogFile_;
};

}  // namespace lumidrax
