#include "files/save_file.h"

#include "core/Machine.h"
#include "core/file_io.h"

namespace lumidrax {

bool SaveUserFile(const Machine& m, const std::string& name, const uint8_t* data, size_t size) {
    if (WriteFileAtomic(m.Resolve(name), data, size)) return true;
    m.host.ShowMessage(name + " could not be written.", kAppTitle, MsgIcon::Critical, MsgButtons::Ok);
    return false;
}

}  // namespace lumidrax
