// Settings kept between runs, per user, in Qt's settings of "LUMIDRAX": the
// Options marks, "Basic 2.2", the I/O cards, the speed, the main window's
// zoom and status bar, the quick save slot and the screenshot's size, the
// gamepad map, and where each window stood.  What was never stored (a first start) keeps the machine's
// own defaults, so a first start is the machine as it always starts.
//
//   controller.RestoreOptions(RestoredOptions(machine.options));  // before the first power cycle
//   RestoreWindowPositions(windows);     // before the windows are shown
//   ...run...
//   SaveOptions(machine.options);
//   SaveWindowPositions(windows);
#pragma once

#include "machine/pad_map.h"

namespace lumidrax {

struct AppWindows;
struct Options;

// The marks as the last session left them; what was never stored as in defaults.
Options RestoredOptions(const Options& defaults);
void SaveOptions(const Options& options);
// After a start-up whose ROMs could not be read: "Basic 2.2" and the floppy
// card, which choose ROM files, go back to their first-start values.
void ForgetRomSetSettings();
// The gamepad map in its text form; the default map when none was kept or
// the kept one cannot be read.
PadMap RestoredPadMap();
void SavePadMap(const PadMap& map);
// The window positions with the main window's zoom, status bar, slot and screenshot size.
void RestoreWindowPositions(const AppWindows& windows);
void SaveWindowPositions(const AppWindows& windows);

}  // namespace lumidrax
