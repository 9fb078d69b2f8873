// "Record": the sound generator's "record.wav" and the tape's "save.wav"
// start and finish together.
#include "core/Machine.h"

namespace lumidrax {

void Machine::SetRecord(bool on) {
    sound.Record = on;
    if (!on) {
        sound.Recording.Finish();
        tape.Output.Finish();
        ReportCutRecordings();
        return;
    }
    // The tape output starts with the sound; both or neither are recorded.
    tape.WritePosition = kWavHeaderSize;
    if (tape.Output.Start(Resolve("save.wav"), Tape::kOutputRate) &&
        sound.Recording.Start(Resolve("record.wav"), Sound::kRate))
        return;
    tape.Output.Finish();
    sound.Recording.Finish();
    host.ShowMessage("Wav File create error", kAppTitle, MsgIcon::None, MsgButtons::Ok);
}

bool Machine::FinishRecordings() {
    SetRecord(false);
    return !sound.Recording.Failed() && !tape.Output.Failed();
}

void Machine::ReportCutRecordings() {
    const std::pair<WavRecording*, const char*> recordings[] = {{&sound.Recording, "record.wav"},
                                                                {&tape.Output, "save.wav"}};
    for (const auto& [recording, name] : recordings)
        if (recording->TakeFailure())
            host.ShowMessage(std::string(name) + " could not be written.", kAppTitle, MsgIcon::Critical,
                             MsgButtons::Ok);
}

}  // namespace lumidrax
