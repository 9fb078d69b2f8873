#include "headless/cards.h"

#include <cstdio>

#include "cards/saa1099.h"
#include "core/Machine.h"

namespace lumidrax {

namespace {
constexpr uint32_t kSaaRate = 22050;
constexpr uint16_t kSaaChannelsOut = 2;  // left byte, then right
}  // namespace

int RunnerCards::PlugIn(Machine& m, const RunnerOptions& o) {
    if (o.saa) {
        if (const int status = PlugInSaa(m, o.saaWav); status != kExitDone) return status;
    }
    if (!o.serialDevice.empty() || !o.serialLog.empty()) {
        serial_.emplace();
        serialLogFile_ = o.serialLog;
        if (const std::string error = serial_->Open(o.serialDevice, o.serialLog); !error.empty()) {
            std::fprintf(stderr, "lumidrax-headless: %s\n", error.c_str());
            return kExitFileError;
        }
    }
    return kExitDone;
}

// "I/O card 2: SAA1190" (marked at start-up): the card's tone table from
// the working folder.  tonkavu is not started; the WAV takes its blocks.
int RunnerCards::PlugInSaa(Machine& m, const std::string& wavFile) {
    if (!m.Saa().LoadToneTable()) return kExitEnded;  // "SAATONES.DAT file read error!" is shown
    if (wavFile.empty()) return kExitDone;
    saaWavFile_ = wavFile;
    if (!saaWav_.Start(wavFile, kSaaRate, kSaaChannelsOut)) {
        std::fprintf(stderr, "lumidrax-headless: cannot write %s\n", wavFile.c_str());
        return kExitFileError;
    }
    m.Saa().BlockTaker = [this](const std::array<uint8_t, kSaaBlockBytes>& block) {
        saaWav_.Append(block.data(), block.size());
    };
    return kExitDone;
}

void RunnerCards::FrameEnd(Machine& m) {
    if (serial_) serial_->Pass(m);
}

bool RunnerCards::Finish(Machine& m) {
    bool ok = true;
    if (!saaWav_.Finish()) {
        std::fprintf(stderr, "lumidrax-headless: cannot write %s\n", saaWavFile_.c_str());
        ok = false;
    }
    if (serial_ && !serial_->Finish(m)) {
        std::fprintf(stderr, "lumidrax-headless: cannot write %s\n", serialLogFile_.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace lumidrax
