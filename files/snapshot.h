// Snapshots ("*.tvs"): the whole machine in one file of fixed layout.
#pragma once

#include <cstddef>
#include <string>

namespace lumidrax {

class Machine;

constexpr size_t kSnapshotSize = 246360;
constexpr char kSnapshotMagic[] = "LUMIDRAX02";  // the first ten bytes, no terminator

// Saves NAME.tvs / loads a file, names in the machine's WorkingDir.  After a
// load RunState holds the snapshot's: inside the run loop 0 stops it after
// the current pass; a caller outside it enters RunLoop when it is 1.
bool SaveSnapshot(const Machine& m, const std::string& name);
bool LoadSnapshot(Machine& m, const std::string& fileName);

}  // namespace lumidrax
