// Points the user's private folder at a fresh folder of the test's own and
// puts the environment back afterwards: through XDG_RUNTIME_DIR, or (Kind::
// TempOnly) with XDG_RUNTIME_DIR unset, through TMPDIR.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "ipc/private_folder.h"
#include "tests/TempDir.h"

namespace lumidrax {

// The file that holds the block of this name: a test cuts it short there
// as a hostile peer would.
inline std::filesystem::path BlockFile(const std::string& name) {
    return PrivateFolderPath() / PrivateFileName(name, ".block");
}

class ScopedRuntime {
   public:
    enum class Kind { Runtime, TempOnly };
    explicit ScopedRuntime(Kind kind = Kind::Runtime)
        : savedRuntime_(Get("XDG_RUNTIME_DIR")), savedTemp_(Get("TMPDIR")) {
        if (kind == Kind::Runtime) {
            ::setenv("XDG_RUNTIME_DIR", base_.path().c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("TMPDIR", base_.path().c_str(), 1);
        }
    }
    ~ScopedRuntime() {
        Put("XDG_RUNTIME_DIR", savedRuntime_);
        Put("TMPDIR", savedTemp_);
    }
    ScopedRuntime(const ScopedRuntime&) = delete;
    ScopedRuntime& operator=(const ScopedRuntime&) = delete;

    // The folder that holds the private folder.
    const std::filesystem::path& Base() const { return base_.path(); }
    std::filesystem::path Folder() const { return PrivateFolderPath(); }

   private:
    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<std::string> savedRuntime_, savedTemp_;
    TempDir base_;
};

}  // namespace lumidrax
