// Quick save slots 1 to 9: ordinary snapshots "quick1.tvs" ... "quick9.tvs"
// in the working folder, so that "Load Snap" and other tools read them, each
// with a small picture of the main window beside it ("quick1.png" ...).
//
//   SaveQuickSlot(m, 3, MainWindowImage(m, &strips));  // F3
//   if (LoadQuickSlot(m, 3) == SlotLoad::Loaded && m.RunState == 1) ...run on  // F4
#pragma once

#include <filesystem>
#include <string>

#include "machine/screenshot.h"

namespace lumidrax {

class Machine;

constexpr int kQuickSlots = 9;
constexpr int kSlotPictureReduction = 4;  // the 576 x 576 window image as 144 x 144

// "quick3": the slot's snapshot name without ".tvs".  Slots count from 1.
std::string QuickSlotName(int slot);
std::filesystem::path QuickSlotFile(const std::filesystem::path& dir, int slot);     // quick3.tvs
std::filesystem::path QuickSlotPicture(const std::filesystem::path& dir, int slot);  // quick3.png
// The slot holds a snapshot file.
bool QuickSlotSaved(const std::filesystem::path& dir, int slot);

// The machine into the slot, then the window's image, reduced, beside it;
// each file is replaced whole or not at all.  When the snapshot cannot be
// written it says so and the slot keeps both its old files.  A picture that
// cannot be written is said too, and the old one goes: it shows another state.
bool SaveQuickSlot(const Machine& m, int slot, const RgbImage& window);

enum class SlotLoad { Loaded, Empty, Refused };
// The slot's snapshot, as "Load Snap" loads it.  An empty slot says so and
// changes nothing; a file that is no snapshot gets "Snapshot not valid!".
SlotLoad LoadQuickSlot(Machine& m, int slot);

}  // namespace lumidrax
