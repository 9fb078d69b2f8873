#include "files/cartridge.h"

#include "core/Machine.h"
#include "files/save_file.h"

namespace lumidrax {

bool LoadCartridge(Machine& m, const std::string& name) {
    const std::string previous = m.CartridgeName;
    m.CartridgeName = name;
    if (m.TryPowerCycle(true)) return true;
    m.CartridgeName = previous;  // the cartridge that was in stays in
    return false;
}

bool UnloadCartridge(Machine& m) { return LoadCartridge(m, ""); }

std::string UnloadCaption(const Machine& m) {
    return m.CartridgeName.empty() ? "Unload" : "Unload: " + m.CartridgeName;
}

bool SaveMex4(const Machine& m) {
    // The pages outlive "Unload", so what was written to them can still be saved.
    if (m.Mex4Pages.empty()) {
        m.host.ShowMessage("No MEX4MB cartridge is loaded.", kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    return SaveUserFile(m, "mex4mb.bin", m.Mex4Pages.data(), m.Mex4Pages.size());
}

}  // namespace lumidrax
