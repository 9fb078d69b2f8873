// The one start of a machine: what LUMIDRAX does when it comes up, and what
// the headless runner and the tests do with fewer parts.
#include "core/Machine.h"

namespace lumidrax {

StartFailure Machine::StartUp(const StartOptions& start) {
    WorkingDir = start.workingDir;
    sound.ProgramDir = start.programDir;
    options.Basic22 = start.basic22;
    options.IoCards = start.ioCards;

    CpuPowerOn();
    CpuReset();
    if (!start.roms) ClearStorage();
    else if (!LoadRoms(start.romHint)) return StartFailure::Roms;
    ResetIoState();
    if (start.media) {
        if (start.tape.empty()) {
            if (!tape.OpenStartup(WorkingDir))
                host.ShowStatus("load.wav is not a regular file: started without an input tape");
        } else {
            tape.Open(WorkingDir / start.tape);
            if (!tape.Input.IsOpen()) return StartFailure::Tape;
            tape.Rewind();
        }
    }
    sound.Init();
    // From the top slot down: the sound card's companion starts before the serial one.
    for (auto card = Slots.rbegin(); card != Slots.rend(); ++card) {
        const StartFailure failure = *card ? (*card)->Start(start) : StartFailure::None;
        if (failure != StartFailure::None) return failure;
    }
    return StartFailure::None;
}

}  // namespace lumidrax
