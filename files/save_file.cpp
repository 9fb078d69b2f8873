/*
 * Resolves the name through the machine, hands the bytes to WriteFileAtomic, and turns a failure
 * into a message box and a false result.
 */
#include "files/save_file.h"

#include <cerrno>

#include "core/Machine.h"
#include "core/file_io.h"

namespace lumidrax {

bool SaveUserFile(const Machine& m, const std::string& name, const uint8_t* data, size_t size) {
    const auto path = m.Resolve(name);
    if (WriteFileAtomic(path, data, size)) return true;
    m.host.ShowMessage(UnwritableFileText(name + " could not be written.", path, errno), kAppTitle,
                       MsgIcon::Critical, MsgButtons::Ok);
    return false;
}

}  // namespace lumidrax
