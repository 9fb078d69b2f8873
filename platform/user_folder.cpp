/*
 * Finds the user's working folder from the environment and fills it from the installed data.
 * PrepareWorkFolder creates the folder, then copies ROM sets and card files through CopyNew, and
 * stops at the first problem, which it returns as text.
 */
#include "platform/user_folder.h"

#include <array>
#include <cstdlib>

namespace lumidrax {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::array<const char*, 3>, 2> kRomSets = {{
    {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"},
    {"TVC22_D6.rom", "TVC22_D4.rom", "TVC22_D7.rom"},
}};
constexpr const char* kCardFiles[] = {"saatones.dat", "techno.wav"};

// Copies without ever replacing a file that exists.
std::string CopyNew(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) return {};
    // Should the target appear after the check above, copy_options::none makes the copy fail
    // rather than replace it.
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) return "Cannot copy " + from.string() + " to " + to.string();
    return {};
}

}  // namespace

fs::path UserWorkFolder() {
    // An unset, empty or relative value is passed over, and HOME is tried under the same rule.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "lumidrax";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".local" / "share" / "lumidrax";
    return {};
}

fs::path InstalledDataFolder(const fs::path& programDir) {
    // /opt/bin gives /opt/share/lumidrax; programDir must have no trailing slash, since
    // parent_path would remove only that.
    return programDir.parent_path() / "share" / "lumidrax";
}

std::string PrepareWorkFolder(const fs::path& data, const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // This test decides, not the result of create_directories, which also returns false for a
    // folder that already exists.
    if (!fs::is_directory(folder, ec)) return "Cannot make the working folder " + folder.string();
    for (const auto& set : kRomSets) {
        bool anyPresent = false;
        // A folder holding just TVC12_D3.rom keeps its first set as it is, while the second set is
        // still copied.
        for (const char* image : set) anyPresent = anyPresent || fs::exists(folder / image, ec);
        if (anyPresent) continue;  // the user's set, whole or not, is theirs
        for (const char* image : set)
            if (std::string problem = CopyNew(data / "firmware" / image, folder / image); !problem.empty())
                return problem;
    }
    for (const char* file : kCardFiles)
        if (std::string problem = CopyNew(data / file, folder / file); !problem.empty()) return problem;
    return {};
}

}  // namespace lumidrax
