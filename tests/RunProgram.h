// Runs a program of ours with arguments and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace lumidrax {

struct ProgramResult {
    int exitStatus = -1;
    std::string out, err;
};

// Runs `program args...` without a shell; stdout and stderr are captured apart.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace lumidrax
