// Whole-file reads and crash-safe writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace lumidrax {

// Up to maxBytes from the start of the file; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, size_t maxBytes);

// Writes a temporary file beside the target and renames it over the target,
// so a failed save never destroys the file it replaces.
bool WriteFileAtomic(const std::filesystem::path& path, const uint8_t* data, size_t size);

}  // namespace lumidrax
