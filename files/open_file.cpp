/*
 * Sorts a path by its extension through one table, and words the message for a path that cannot be
 * opened: the extension is tested before the disk is touched.
 */
#include "files/open_file.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace lumidrax {

namespace {

constexpr std::pair<const char*, OpenedFile> kExtensions[] = {
    {".cas", OpenedFile::Cas},       {".tvs", OpenedFile::Snapshot}, {".crt", OpenedFile::Cartridge},
    {".wav", OpenedFile::Tape},      {".dsk", OpenedFile::Disk},
};

}  // namespace

OpenedFile OpenedFileKind(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Taking unsigned char keeps bytes above 0x7F from reaching tolower as negative values, which
    // is undefined. "GAME.TVS" gives ".tvs"; a name with no extension gives "" and ends as
    // Unknown.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, kind] : kExtensions)
        if (extension == known) return kind;
    return OpenedFile::Unknown;
}

std::string OpenFileProblem(const std::filesystem::path& path) {
    if (OpenedFileKind(path) == OpenedFile::Unknown)
        return "Cannot open " + path.string() + ": LUMIDRAX opens .cas, .tvs, .crt, .wav and .dsk files";
    // With an error_code a failed lookup gives false instead of throwing; a folder named "x.dsk"
    // also ends here.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "File not found: " + path.string();
    return {};
}

}  // namespace lumidrax
