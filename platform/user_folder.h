// The per-user working folder of an installed LUMIDRAX started from the
// desktop ("LUMIDRAX --user-folder"): $XDG_DATA_HOME/lumidrax, by default
// ~/.local/share/lumidrax.  Each start fills in what it lacks from the
// installed data, PREFIX/share/lumidrax, as scripts/prepare-workdir.sh
// fills a folder: the self-test firmware's ROM images one set at a time,
// and only a set of which the folder holds no image yet, then the card
// files that are missing.  A file the user has there is never overwritten.
//
//   const auto folder = UserWorkFolder();
//   const std::string problem = PrepareWorkFolder(InstalledDataFolder(programDir), folder);
#pragma once

#include <filesystem>
#include <string>

namespace lumidrax {

// $XDG_DATA_HOME/lumidrax, else $HOME/.local/share/lumidrax; empty without either.
std::filesystem::path UserWorkFolder();

// PREFIX/share/lumidrax for a program installed in PREFIX/bin.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programDir);

// Fills `folder` from `data` (its firmware/ and card files); "" when done,
// else what went wrong, naming the file.
std::string PrepareWorkFolder(const std::filesystem::path& data, const std::filesystem::path& folder);

}  // namespace lumidrax
