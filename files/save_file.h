// A user's file is written whole or not at all: a temporary file beside it is
// renamed over the old one, so a failed save leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumidrax {

class Machine;

// Writes NAME in the machine's WorkingDir, and says so in a message when it
// fails: "NAME could not be written. (why, in FOLDER)".
bool SaveUserFile(const Machine& m, const std::string& name, const uint8_t* data, size_t size);

}  // namespace lumidrax
