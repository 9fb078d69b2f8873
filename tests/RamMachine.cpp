/*
 * Equips a test machine before StartUp and sets its paging afterwards; Load then writes bytes to
 * consecutive addresses, and Step enters RunLoop with RunState at 0.
 */
#include "cards/slots.h"
#include "tests/TestHost.h"
#include "tools/unknown_opcode.h"

namespace lumidrax {

void EquipLikeTheProgram(Machine& m) {
    PlugCards(m);
    m.OnUnknownOpcode = AskAboutUnknownOpcode;
}

RamMachine::RamMachine() {
    EquipLikeTheProgram(m);
    m.StartUp(TestStart());
    m.IoPorts[0x02] = 0xB0;  // U0, U1, U2, U3 in the four slots
}

void RamMachine::Load(int address, std::initializer_list<int> bytes) {
    for (int b : bytes) m.WriteMemory(address++, b);
}

void RamMachine::Step() {
    m.RunState = 0;
    m.RunLoop();
}

}  // namespace lumidrax
