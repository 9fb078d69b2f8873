// The power cycle and what the main window's menu commands do to the
// machine.  The window only forwards the click and then shows the check
// marks these leave behind.
#include "core/Machine.h"

namespace lumidrax {

bool Machine::PowerCycle() {
    if (!LoadRoms()) return false;
    ResetIoState();
    return true;
}

void Machine::Reset() {
    IoPorts[0x02] = 0;
    ResetRequest = true;
}

void Machine::Reset2() {
    MemoryImage[0x0B22] = 0xFF;
    CpuReset();
    ResetIoState();
}

bool Machine::SetSpeed(Speed item) {
    auto& s = options.SpeedItems;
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
    options.SpeedMode = s.Fast ? Speed::Fast : s.Pause ? Speed::Pause : s.Slow ? Speed::Slow : Speed::Normal;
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

bool Machine::TryPowerCycle(bool resetCpu) {
    const auto images = ReadRomImagesForMenu();
    if (!images) return false;
    if (resetCpu) CpuReset();
    PowerCycleWith(*images);
    return true;
}

// A missing file undoes the command: the mark goes back and the machine runs
// on as it was, rather than the whole session ending for one file.
bool Machine::ToggleIoCard(int card) {
    if (card < 0 || card > 3) return true;
    bool& mark = options.IoCards[static_cast<size_t>(card)];
    mark = !mark;
    const auto images = ReadRomImagesForMenu();
    if (!images) {
        mark = !mark;
        return false;
    }
    if (Card* plugged = Slots[card].get()) plugged->MarkToggled();
    CpuReset();
    PowerCycleWith(*images);
    return true;
}

bool Machine::ToggleBasic22() {
    options.Basic22 = !options.Basic22;
    if (TryPowerCycle(false)) return true;
    options.Basic22 = !options.Basic22;
    return false;
}

}  // namespace lumidrax
