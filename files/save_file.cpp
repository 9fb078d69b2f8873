// A user's file is written whole or not at all: a temporary file beside it is
// renamed over the old one, so a failed save leaves the old file as it was.
#include "core/Machine.h"
#include "core/file_io.h"

namespace lumidrax {

bool Machine::SaveUserFile(const std::string& name, const uint8_t* data, size_t size) {
    if (WriteFileAtomic(Resolve(name), data, size)) return true;
    host.ShowMessage(name + " could not be written.", kAppTitle, MsgIcon::Critical, MsgButtons::Ok);
    return false;
}

}  // namespace lumidrax
