// "Load CRT", "Unload" and "Save MEX4MB".  The cartridge is a power-cycle
// input: every power cycle reads the file named by CartridgeName into CART,
// or "mex4mb.crt" into the MEX4MB pages, until the cartridge is unloaded.
#pragma once

#include <string>

namespace lumidrax {

class Machine;

// CartridgeName, CpuReset, power cycle.  false when a file is missing (after
// its message): the old cartridge stays and the machine runs on as it was.
bool LoadCartridge(Machine& m, const std::string& name);
bool UnloadCartridge(Machine& m);
// The "Unload" item's caption: "Unload" or "Unload: NAME".
std::string UnloadCaption(const Machine& m);
// The MEX4MB pages to "mex4mb.bin"; they outlive "Unload".
bool SaveMex4(const Machine& m);

}  // namespace lumidrax
