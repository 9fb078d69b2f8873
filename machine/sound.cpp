// The sound generator: one level per 142 T-states (22,050 a second).
//
// During a frame, port 0x06 writes and the tape's input reads and output
// edges drop levels into SoundFrameBuffer at the slot of their T-state
// (0 = nothing happened, v >= 16 = level v - 16).  At the frame's end the
// tone generator overwrites the frame when it is on, the last level is held
// through the empty slots, and the result is SoundOutputLevels, which the
// sound card mixes and "record.wav" records.
#include <cmath>

#include "core/Machine.h"

namespace lumidrax {

namespace {
constexpr uint32_t kSoundRate = 22050;
constexpr uint32_t kTapeOutputRate = 44100;
constexpr uint8_t kSilence = 128;
}  // namespace

void Machine::InitSound() {
    const auto header = WavHeader(kSoundRate, kSoundRate);
    SoundLoopBuffer.assign(header.begin(), header.end());
    SoundLoopBuffer.resize(header.size() + kSoundRate, kSilence);
    SoundFrameBuffer.fill(0);
}

void Machine::SoundFrameUpdate() {
    if (!options.SoundOn) SoundFrameBuffer.fill(0);
    const int pitch = (IoPorts[0x05] & 0x0F) * 256 + IoPorts[0x04];
    const int volume = (IoPorts[0x06] >> 2) & 0x0F;
    if (IoPorts[0x05] & 0x10) {
        // A square wave: one flip per 11,025 / frequency samples.  Pitch 0xFFF
        // is silence and restarts the wave.
        double frequency = std::nearbyint(195312.5 / (4096 - pitch));
        int level = volume;
        if (pitch == 0xFFF) {
            frequency = 50;
            level = 0;
            TonePhase = 0;
            ToneSquareLevel = 0;
        }
        const double step = frequency / 11025;
        for (auto& slot : SoundFrameBuffer) {
            TonePhase = static_cast<float>(TonePhase + step);
            if (TonePhase >= 1) {
                TonePhase -= 1;
                ToneSquareLevel = ToneSquareLevel == 0 ? level : 0;
            }
            slot = static_cast<uint8_t>(ToneSquareLevel + 16);
        }
    }
    for (size_t i = 0; i < SoundFrameBuffer.size(); ++i) {
        if (SoundFrameBuffer[i] > 15) SoundHeldLevel = SoundFrameBuffer[i] - 16;
        SoundOutputLevels[i] = static_cast<uint8_t>(SoundHeldLevel);
    }
    SoundFrameBuffer.fill(0);
    if (Record) {
        SoundRecording.Append(SoundOutputLevels.data(), SoundOutputLevels.size());
        ReportCutRecordings();
    }
}

void Machine::DropSoundLevel(int slotValue) {
    int index = TStates / 142;
    if (index < 0) index = 0;
    if (index > 440) {
        host.ShowMessage("hiba hang", kAppTitle, MsgIcon::None, MsgButtons::Ok);
        index = 440;
    }
    SoundFrameBuffer[index] = static_cast<uint8_t>(slotValue);
}

void Machine::SetRecord(bool on) {
    Record = on;
    if (!on) {
        SoundRecording.Finish();
        TapeOutput.Finish();
        ReportCutRecordings();
        return;
    }
    // The tape output starts with the sound; both or neither are recorded.
    TapeWritePosition = kWavHeaderSize;
    if (TapeOutput.Start(Resolve("save.wav"), kTapeOutputRate) &&
        SoundRecording.Start(Resolve("record.wav"), kSoundRate))
        return;
    TapeOutput.Finish();
    SoundRecording.Finish();
    host.ShowMessage("Wav File create error", kAppTitle, MsgIcon::None, MsgButtons::Ok);
}

bool Machine::FinishRecordings() {
    SetRecord(false);
    return !SoundRecording.Failed() && !TapeOutput.Failed();
}

void Machine::ReportCutRecordings() {
    const std::pair<WavRecording*, const char*> recordings[] = {{&SoundRecording, "record.wav"},
                                                                {&TapeOutput, "save.wav"}};
    for (const auto& [recording, name] : recordings)
        if (recording->TakeFailure())
            host.ShowMessage(std::string(name) + " could not be written.", kAppTitle, MsgIcon::Critical,
                             MsgButtons::Ok);
}

void Machine::PrinterSoundStart() {
    host.PlayWav((ProgramDir / "matrixprinter3.wav").string(), false);
    host.SleepMs(100);
    host.ShowMessage("nem kell hang", kAppTitle, MsgIcon::None, MsgButtons::Ok);
    host.PlayWavData(SoundLoopBuffer.data(), SoundLoopBuffer.size(), true);
}

void Machine::StopSound() { host.StopWav(); }

}  // namespace lumidrax
