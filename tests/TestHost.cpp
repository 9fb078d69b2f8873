/*
 * Implements the scripted message answers of the test host and the small driver for the RAM-only
 * machine. Tests load bytes, call Step for each pass and inspect the machine afterwards.
 */
#include "tests/TestHost.h"

namespace lumidrax {

MsgAnswer TestHost::ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                                MsgButtons buttons) {
    messages.push_back({std::string(text), std::string(caption), icon, buttons});
    // An Ok box takes nothing from the script, so answers lists only replies to Yes/No/Cancel
    // boxes.
    if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
    if (answers.empty()) return MsgAnswer::Cancel;
    const MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

RamMachine::RamMachine() {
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
