/*
 * Keeps numbered save slots as a snapshot and a picture that share one base name. Saving writes
 * the snapshot first and the picture second, so a failed snapshot returns before the picture is
 * touched. Loading needs only the snapshot, and tells a missing file from one that LoadSnapshot
 * turns down.
 */
#include "platform/quick_slot.h"

#include <system_error>

#include "core/Machine.h"
#include "files/snapshot.h"
#include "platform/png_writer.h"

namespace lumidrax {

std::string QuickSlotName(int slot) { return "quick" + std::to_string(slot); }

std::filesystem::path QuickSlotFile(const std::filesystem::path& dir, int slot) {
    return dir / (QuickSlotName(slot) + ".tvs");
}

std::filesystem::path QuickSlotPicture(const std::filesystem::path& dir, int slot) {
    return dir / (QuickSlotName(slot) + ".png");
}

bool QuickSlotSaved(const std::filesystem::path& dir, int slot) {
    std::error_code ec;
    // With the error code nothing is thrown: a folder that cannot be read counts as an unsaved
    // slot.
    return std::filesystem::is_regular_file(QuickSlotFile(dir, slot), ec);
}

bool SaveQuickSlot(const Machine& m, int slot, const RgbImage& window) {
    if (!SaveSnapshot(m, QuickSlotName(slot))) return false;
    const RgbImage picture = Reduced(window, kSlotPictureReduction);
    const auto path = QuickSlotPicture(m.WorkingDir, slot);
    if (WritePng(path, picture.width, picture.height, picture.rgb.data())) return true;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    m.host.ShowMessage(QuickSlotName(slot) + ".png could not be written.", kAppTitle, MsgIcon::Critical,
                       MsgButtons::Ok);
    // False here does not mean that nothing was saved: the new snapshot is already in place and
    // only its picture is missing.
    return false;
}

SlotLoad LoadQuickSlot(Machine& m, int slot) {
    std::error_code ec;
    if (!std::filesystem::exists(QuickSlotFile(m.WorkingDir, slot), ec)) {
        m.host.ShowMessage("Slot " + std::to_string(slot) + " is empty: there is no " + QuickSlotName(slot) +
                               ".tvs in the working folder.",
                           kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return SlotLoad::Empty;
    }
    return LoadSnapshot(m, QuickSlotName(slot) + ".tvs") ? SlotLoad::Loaded : SlotLoad::Refused;
}

}  // namespace lumidrax
