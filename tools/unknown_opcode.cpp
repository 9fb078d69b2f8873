// A skip always leaves the prefix group, so the bytes that follow decode as
// new instructions, not as more opcodes of the same group.
#include "tools/unknown_opcode.h"

#include "core/Machine.h"
#include "core/text.h"
#include "tools/disassembler.h"

namespace lumidrax {

namespace {

std::string UnknownOpcodeMessage(Machine& m) {
    std::string text = "\r\n";
    for (int address : m.PcHistory) text += std::to_string(address) + ": " + Disassemble(m, address) + "\r\n";
    text +=
        std::to_string(m.LastPC) + ": " + PrefixText(m.PrefixState) + " " + HexByte(m.OpcodeByte) + "???\r\n";
    text += "Continue?";
    return text;
}

}  // namespace

void AskAboutUnknownOpcode(Machine& m) {
    if (!m.options.IgnoreCpuError) {
        m.host.MonitorRedraw();
        switch (m.host.ShowMessage(UnknownOpcodeMessage(m), "CPU ERROR!", MsgIcon::None,
                                   MsgButtons::YesNoCancel)) {
            case MsgAnswer::Yes: break;
            case MsgAnswer::No:
                m.CpuReset();
                if (m.LoadRoms()) m.ResetIoState();
                return;
            default:
                m.RunState = 0;
                m.EndRequested = true;
                return;
        }
    }
    m.PrefixState = Prefix::None;
    m.CpuState.PC += 1;
    m.TStates += 4;
}

}  // namespace lumidrax
