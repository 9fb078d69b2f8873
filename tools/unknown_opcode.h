// The Z80 monitor's question when the processor meets an opcode this machine
// does not implement: the last PCs with their instructions and the opcode
// met, "CPU ERROR!", and Yes (skip the byte), No (power cycle) or Cancel
// (quit).  With "Ignore CPU error" the byte is skipped without asking.
//
//   m.OnUnknownOpcode = AskAboutUnknownOpcode;  // before the machine runs
#pragma once

namespace lumidrax {

class Machine;

void AskAboutUnknownOpcode(Machine& m);

}  // namespace lumidrax
