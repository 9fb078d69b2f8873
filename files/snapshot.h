// Snapshots ("*.tvs"): the whole machine in one file of fixed layout.
#pragma once

#include <cstddef>

namespace lumidrax {

constexpr size_t kSnapshotSize = 246360;
constexpr char kSnapshotMagic[] = "LUMIDRAX02";  // the first ten bytes, no terminator

}  // namespace lumidrax
