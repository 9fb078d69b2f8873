#include "core/Machine.h"
namespace lumidrax {
// Placeholder until the unprefixed group lands: completes as a NOP.
void Machine::xx() { CpuState.PC += 1; TStates += 4; PrefixState = Prefix::None; }
void Machine::xxCB() { MissingOP(); }
void Machine::xxED() { MissingOP(); }
void Machine::xxDD() { MissingOP(); }
void Machine::xxFD() { MissingOP(); }
void Machine::xxDDCB() { MissingOP(); }
void Machine::xxFDCB() { MissingOP(); }
}  // namespace lumidrax
