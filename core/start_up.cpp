// The one start of a machine: what LUMIDRAX does when it comes up, and what
// the headless runner and the tests do with fewer parts.
#include "core/Machine.h"

namespace lumidrax {

StartFailure Machine::StartUp(const StartOptions& options) {
    WorkingDir = options.workingDir;
    sound.ProgramDir = options.programDir;
    Basic22 = options.basic22;
    IoCard0Floppy = options.ioCards[0];
    IoCard1 = options.ioCards[1];
    IoCard2 = options.ioCards[2];
    IoCard3 = options.ioCards[3];

    CpuPowerOn();
    CpuReset();
    if (!options.roms) ClearStorage();
    else if (!LoadRoms()) return StartFailure::Roms;
    ResetIoState();
    if (options.media) {
        if (options.tape.empty()) {
            tape.OpenStartup(WorkingDir);
        } else {
            tape.Open(WorkingDir / options.tape);
            if (!tape.Input.IsOpen()) return StartFailure::Tape;
            tape.Rewind();
        }
    }
    sound.Init();
    // From the top slot down: the sound card's companion starts before the serial one.
    for (auto card = Slots.rbegin(); card != Slots.rend(); ++card) {
        const StartFailure failure = *card ? (*card)->Start(options) : StartFailure::None;
        if (failure != StartFailure::None) return failure;
    }
    return StartFailure::None;
}

}  // namespace lumidrax
