// "Load CRT" and "Unload": the cartridge is a power-cycle input.  LoadRoms
// reads the file named by CartridgeName into CART, or "mex4mb.crt" into the
// MEX4MB pages, on every power cycle until the cartridge is unloaded.
#include "core/Machine.h"

namespace lumidrax {

bool Machine::LoadCRT(const std::string& name) {
    const std::string previous = CartridgeName;
    CartridgeName = name;
    const auto images = ReadRomImagesForMenu();
    if (!images) {
        CartridgeName = previous;  // the cartridge that was in stays in
        return false;
    }
    CpuReset();
    PowerCycleWith(*images);
    return true;
}

bool Machine::UnloadCRT() { return LoadCRT(""); }

std::string Machine::UnloadCaption() const {
    return CartridgeName.empty() ? "Unload" : "Unload: " + CartridgeName;
}

}  // namespace lumidrax
