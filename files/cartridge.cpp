// "Load CRT" and "Unload": the cartridge is a power-cycle input.  LoadRoms
// reads the file named by CartridgeName into CART, or "mex4mb.crt" into the
// MEX4MB pages, on every power cycle until the cartridge is unloaded.
#include "core/Machine.h"

namespace lumidrax {

bool Machine::LoadCRT(const std::string& name) {
    CartridgeName = name;
    CpuReset();
    return PowerCycle();
}

bool Machine::UnloadCRT() { return LoadCRT(""); }

std::string Machine::UnloadCaption() const {
    return CartridgeName.empty() ? "Unload" : "Unload: " + CartridgeName;
}

}  // namespace lumidrax
