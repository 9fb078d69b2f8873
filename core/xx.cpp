#include "core/Machine.h"
namespace lumidrax {
// Placeholder until the unprefixed group lands: completes as a NOP.
void Machine::xx() { CpuState.PC += 1; TStates += 4; PrefixState = Prefix::None; }
}  // namespace lumidrax
