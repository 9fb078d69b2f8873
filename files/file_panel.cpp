/*
 * Backs a file panel that loads or saves programs and snapshots and loads cartridges. A table
 * gives each kind its file pattern and its load or save role, a folder scan lists the matching
 * names, and PanelAction checks the input and hands it to the loader or saver of that kind. Saving
 * takes the typed name, loading the selected one.
 */
#include "files/file_panel.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "files/cartridge.h"
#include "files/snapshot.h"

namespace lumidrax {

namespace {

// Indexed by the PanelKind value, so the rows must keep the order of that enum.
constexpr PanelSetup kSetups[] = {
    {"*.cas", false, false, "Open"},  // LoadCas
    {"*.cas", true, true, "Save"},    // SaveCas
    {"*.tvs", false, false, "Open"},  // LoadSnap
    {"*.tvs", true, false, "Save"},   // SaveSnap
    {"*.crt", false, false, "Open"},  // LoadCrt
};

bool EndsWithNoCase(const std::string& name, const std::string& tail) {
    // Without this test the iterator below would start before the first character of a short name.
    if (name.size() < tail.size()) return false;
    return std::equal(
        tail.begin(), tail.end(), name.end() - static_cast<std::ptrdiff_t>(tail.size()), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
}

}  // namespace

const PanelSetup& PanelSetupFor(PanelKind kind) { return kSetups[static_cast<int>(kind)]; }

std::vector<std::string> ListPanelFiles(const std::filesystem::path& folder, const std::string& pattern) {
    // "*.cas" becomes the tail ".cas"; only a leading star is treated as a wildcard.
    const std::string tail = pattern.size() > 1 && pattern[0] == '*' ? pattern.substr(1) : pattern;
    std::vector<std::string> names;
    std::error_code ec;
    const auto dir = folder.empty() ? std::filesystem::path(".") : folder;
    // The error_code forms do not throw: a folder that cannot be opened gives an empty list, and
    // an error midway keeps the names found so far.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        if (EndsWithNoCase(name, tail)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Cuts four characters whatever they are, which fits the three-letter extensions of the table:
// "game.cas" gives "game", ".cas" an empty name.
std::string NameFromListedFile(const std::string& fileName) {
    return fileName.size() < 4 ? std::string() : fileName.substr(0, fileName.size() - 4);
}

std::string SaveNameProblem(const std::string& name) {
    if (name.empty()) return "Type a file name first.";
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return "A file name cannot contain \"/\": files are saved in the working folder.";
    return "";
}

bool PanelAction(Machine& m, PanelKind kind, const std::string& selectedFile, const std::string& nameField,
                 CasSaveFields& casFields) {
    if (PanelSetupFor(kind).save) {
        const std::string problem = SaveNameProblem(nameField);
        if (!problem.empty()) {
            m.host.ShowMessage(problem, kAppTitle, MsgIcon::Exclamation, MsgButtons::Ok);
            return false;
        }
    } else if (selectedFile.empty()) {
        // Nothing selected ends quietly, without the message a bad save name gets.
        return false;
    }
    switch (kind) {
        case PanelKind::LoadCas: return LoadCas(m, selectedFile) == CasLoad::Loaded;
        case PanelKind::SaveCas: return SaveCas(m, nameField, casFields);
        case PanelKind::LoadSnap: return LoadSnapshot(m, selectedFile);
        case PanelKind::SaveSnap: return SaveSnapshot(m, nameField);
        case PanelKind::LoadCrt: return LoadCartridge(m, selectedFile);
    }
    return false;
}

}  // namespace lumidrax
