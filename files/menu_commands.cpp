// What the main window's menu commands do to the machine.  The window only
// forwards the click and then shows the check marks these leave behind.
#include "core/Machine.h"

namespace lumidrax {

bool Machine::PowerCycle() {
    if (!LoadRoms()) return false;
    ResetIoState();
    return true;
}

void Machine::MenuReset() {
    IoPorts[0x02] = 0;
    ResetRequest = true;
}

void Machine::MenuReset2() {
    MemoryImage[0x0B22] = 0xFF;
    CpuReset();
    ResetIoState();
}

bool Machine::MenuSpeed(Speed item) {
    auto& s = SpeedItems;
    bool resume = false;
    switch (item) {
        case Speed::Pause:
            resume = s.Pause;
            s.Pause = !s.Pause;
            RunState = resume ? 1 : 0;
            s.Slow = s.Fast = false;
            s.Normal = true;
            break;
        case Speed::Slow: s = {false, !s.Slow, false, false}; break;
        case Speed::Normal: s = {false, false, !s.Normal, false}; break;
        case Speed::Fast: s = {false, false, false, !s.Fast}; break;
    }
    SpeedMode = s.Fast ? Speed::Fast : s.Pause ? Speed::Pause : s.Slow ? Speed::Slow : Speed::Normal;
    return resume;
}

std::optional<Machine::RomImages> Machine::ReadRomImagesForMenu() {
    std::string failure;
    auto images = ReadRomImages(failure);
    if (!images) host.ShowMessage(failure, "Error", MsgIcon::Critical, MsgButtons::Ok);
    return images;
}

void Machine::PowerCycleWith(const RomImages& images) {
    InstallRomImages(images);
    ResetIoState();
}

// A missing file undoes the command: the mark goes back and the machine runs
// on as it was, rather than the whole session ending for one file.
bool Machine::MenuIoCard(int card) {
    bool* const marks[] = {&IoCard0Floppy, &IoCard1, &IoCard2, &IoCard3};
    if (card < 0 || card > 3) return true;
    bool& mark = *marks[card];
    mark = !mark;
    const auto images = ReadRomImagesForMenu();
    if (!images) {
        mark = !mark;
        return false;
    }
    if (Card* plugged = Slots[card].get()) plugged->MenuClicked();
    CpuReset();
    PowerCycleWith(*images);
    return true;
}

bool Machine::MenuBasic22() {
    Basic22 = !Basic22;
    const auto images = ReadRomImagesForMenu();
    if (!images) {
        Basic22 = !Basic22;
        return false;
    }
    PowerCycleWith(*images);
    return true;
}

}  // namespace lumidrax
