// The main window's file panel without its widgets: which pattern and mode a
// command opens it in, the files it lists, the name a click puts into the
// name field, and what its action button does.
//
//   const auto& setup = PanelSetupFor(PanelKind::SaveCas);   // "*.cas", Save, location shown
//   auto files = ListPanelFiles(m.WorkingDir, setup.pattern);
//   nameField = NameFromListedFile(files[row]);
//   PanelAction(m, PanelKind::SaveCas, selected, nameField, casFields);
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Machine.h"
#include "files/cas.h"

namespace lumidrax {

enum class PanelKind { LoadCas, SaveCas, LoadSnap, SaveSnap, LoadCrt };

struct PanelSetup {
    const char* pattern;  // "*.cas", "*.tvs" or "*.crt"
    bool save;            // Save mode: the name field is editable
    bool location;        // the location frame (start, end, third field)
    const char* caption;  // the panel's and the action button's caption
};

const PanelSetup& PanelSetupFor(PanelKind kind);

// The regular files of the folder whose name matches "*.ext" (the extension
// in any letter case), sorted by name.  An unreadable folder lists nothing.
std::vector<std::string> ListPanelFiles(const std::filesystem::path& folder, const std::string& pattern);

// A listed file's name without its last four characters (the extension);
// a name shorter than four characters gives "".
std::string NameFromListedFile(const std::string& fileName);

// Why a typed save name cannot be used, or "" when it can: the file is
// always made in the working folder.
std::string SaveNameProblem(const std::string& name);

// The action button: Open mode loads the selected file, Save mode saves
// under the name field (a bad name gets its message and saves nothing).
// Returns false when nothing was done or the loader or saver failed.
bool PanelAction(Machine& m, PanelKind kind, const std::string& selectedFile, const std::string& nameField,
                 CasSaveFields& casFields);

}  // namespace lumidrax
