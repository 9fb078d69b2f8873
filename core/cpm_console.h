// A CP/M program on the bare machine: RAM in all four slots, the interrupts
// off, a console BDOS behind CALL 0005h.  A BDOS call jumps to a trap
// (FD F3, the emulator's stop opcode) that stops the machine; the caller
// serves the call and resumes.  A jump to 0000h, where a RET from the
// program lands, stops it for good.
//
//   PrepareCpm(m);                       // after StartUp
//   ... the program's bytes to kCpmStart through WriteMemory ...
//   std::string console;
//   do m.RunState = 1; while (m.RunLoop() == RunResult::Stopped && ServeCpm(m, console));
#pragma once

#include <string>

namespace lumidrax {

class Machine;

constexpr int kCpmStart = 0x0100;

void PrepareCpm(Machine& m);
// Serves the BDOS call the machine stopped on: 2 prints E, 9 the text at DE
// up to "$".  The output goes to the end of console.  false when the
// program has ended (or the machine stopped anywhere but the trap).
bool ServeCpm(Machine& m, std::string& console);

}  // namespace lumidrax
