// What happens when the processor meets an opcode this machine does not
// implement: the Z80 monitor reports it and the user skips the byte, power
// cycles the machine or quits.  With "Ignore CPU error" the byte is skipped
// without asking.  A skip always leaves the prefix group, so the bytes that
// follow decode as new instructions, not as more opcodes of the same group.
#include "core/Machine.h"
#include "core/text.h"

namespace lumidrax {

std::string Machine::UnknownOpcodeMessage() {
    std::string text = "\r\n";
    for (int address : PcHistory) text += std::to_string(address) + ": " + Disassemble(address) + "\r\n";
    text += std::to_string(LastPC) + ": " + PrefixText(PrefixState) + " " + HexByte(OpcodeByte) + "???\r\n";
    text += "Continue?";
    return text;
}

void Machine::UnknownOpcode() {
    if (!options.IgnoreCpuError) {
        host.MonitorRedraw();
        switch (host.ShowMessage(UnknownOpcodeMessage(), "CPU ERROR!", MsgIcon::None, MsgButtons::YesNoCancel)) {
            case MsgAnswer::Yes: break;
            case MsgAnswer::No:
                CpuReset();
                if (LoadRoms()) ResetIoState();
                return;
            default:
                RunState = 0;
                EndRequested = true;
                return;
        }
    }
    PrefixState = Prefix::None;
    CpuState.PC += 1;
    TStates += 4;
}

}  // namespace lumidrax
