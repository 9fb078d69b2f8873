// The CB-prefixed group: this machine's T-states per operation, R + 1 for
// the whole instruction, BIT reading only, and the missing SLL.
#include <gtest/gtest.h>

#include <memory>

#include "core/text.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

constexpr int kStart = 0x8000;
constexpr int kHL = 0x9000;
constexpr int kStartR = 0x20;

// A machine with one CB instruction at kStart and HL pointing at kHL, for the operations on (HL).
// The caller sets the registers and flags its test depends on.
std::unique_ptr<RamMachine> CbMachine(int op) {
    auto r = std::make_unique<RamMachine>();
    r->Load(kStart, {0xCB, op});
    auto& c = r->m.CpuState;
    c.PC = kStart;
    c.H = kHL >> 8;
    c.L = kHL & 0xFF;
    c.R = kStartR;
    return r;
}

TEST(CbPrefixed, TimingOfEveryOpcode) {
    struct Row {
        const char* what;
        // The first opcode of the operation, then its T-states on a register and on (HL).
        int first, reg, memory;
    };
    const Row rows[] = {
        {"RLC", 0x00, 2, 4},  {"RRC", 0x08, 8, 15}, {"RL", 0x10, 8, 15}, {"RR", 0x18, 8, 15},
        {"SLA", 0x20, 8, 15}, {"SRA", 0x28, 8, 15}, {"SRL", 0x38, 8, 8}, {"BIT", 0x40, 4, 12},
        {"RES", 0x80, 2, 2},  {"SET", 0xC0, 8, 15},
    };
    for (const auto& row : rows) {
        // BIT, RES and SET encode a bit number too, so they span 64 opcodes, 40h to 7Fh for BIT;
        // the shifts and rotates span 8. No row covers 30h to 37h.
        const int last = row.first >= 0x40 ? row.first + 0x3F : row.first + 7;
        for (int op = row.first; op <= last; ++op) {
            SCOPED_TRACE(testing::Message() << row.what << ", CB " << std::hex << op);
            auto r = CbMachine(op);
            r->Step();
            // The low three bits name the operand and 6 means (HL). BIT 7,(HL), opcode 7Eh, is an
            // exception: 4 T-states where the other bits take 12.
            const int expected = op == 0x7E ? 4 : ((op & 7) == 6 ? row.memory : row.reg);
            EXPECT_EQ(r->m.TStates, expected);
            EXPECT_EQ(r->m.CpuState.R, kStartR + 1);
            EXPECT_EQ(r->m.CpuState.PC, kStart + 2);
            EXPECT_EQ(r->m.PrefixState, Prefix::None);
            EXPECT_TRUE(r->host.messages.empty());
        }
    }
}

TEST(CbPrefixed, RlcBOfTopBit) {
    auto r = CbMachine(0x00);
    auto& c = r->m.CpuState;
    c.B = 0x80;
    // Set to the opposite of the expected result, so the instruction has to clear them itself.
    c.HF = c.NF = c.PF = 1;
    c.CF = 0;
    r->Step();
    // The top bit goes both to bit 0 and to the carry: 80h becomes 01h with carry 1.
    EXPECT_EQ(c.B, 0x01);
    EXPECT_EQ(c.CF, 1);
    EXPECT_EQ(c.HF + c.NF + c.PF + c.ZF + c.SF, 0);
}

TEST(CbPrefixed, OperandFieldsReachEachRegisterAndHL) {
    // SET 7,r for every operand field: only the named register (or (HL)) changes.
    for (int field = 0; field < 8; ++field) {
        auto r = CbMachine(0xF8 + field);
        auto& c = r->m.CpuState;
        // H and L keep the address, so that field 6 reaches the byte at kHL.
        c.A = c.B = c.C = c.D = c.E = 0;
        r->m.MemoryImage[kHL] = 0;
        r->Step();
        // In the order of the operand field: 0 is B, 6 is (HL), 7 is A. The memory byte is taken
        // at the fixed address, so it is right even after L has changed.
        const int regs[8] = {c.B, c.C, c.D, c.E, c.H, c.L, r->m.MemoryImage[kHL], c.A};
        const int before[8] = {0, 0, 0, 0, kHL >> 8, kHL & 0xFF, 0, 0};
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(regs[k], k == field ? (before[k] | 0x80) : before[k]) << field << " " << k;
    }
}

TEST(CbPrefixed, ResAndSetOnMemory) {
    auto r = CbMachine(0x86);  // RES 0,(HL)
    r->m.MemoryImage[kHL] = 0xFF;
    r->Step();
    EXPECT_EQ(r->m.MemoryImage[kHL], 0xFE);
    // A new machine, whose RAM starts at 0: setting bit 0 gives 01h.
    r = CbMachine(0xC6);  // SET 0,(HL)
    r->Step();
    EXPECT_EQ(r->m.MemoryImage[kHL], 0x01);
    EXPECT_EQ(r->m.TStates, 15);
}

TEST(CbPrefixed, BitOnMemoryOnlyReads) {
    // HL in the extension ROM, where any write would end the program.
    for (const int op : {0x46, 0x7E}) {
        auto r = CbMachine(op);
        r->m.IoPorts[0x02] = 0xF0;         // slot 3: extension area
        // Of 80h, bit 0 is clear and bit 7 set: BIT 0 must give Z = 1, and BIT 7 must give Z = 0
        // and S = 1.
        r->m.MemoryImage[0x1E000] = 0x80;  // EXT at E000
        auto& c = r->m.CpuState;
        c.H = 0xE0;
        c.L = 0x00;
        r->Step();
        EXPECT_TRUE(r->host.messages.empty()) << op;
        EXPECT_FALSE(r->m.EndRequested) << op;
        EXPECT_EQ(c.ZF, op == 0x46 ? 1 : 0) << op;
        EXPECT_EQ(c.SF, op == 0x7E ? 1 : 0) << op;
    }
}

TEST(CbPrefixed, SllGoesToTheMissingOpcodeHandler) {
    for (int op = 0x30; op <= 0x37; ++op) {
        // No answer is queued for the dialog.
        auto r = CbMachine(op);
        r->m.CpuState.B = 0x41;
        r->Step();  // the dialog is answered Cancel: the program ends
        ASSERT_EQ(r->host.messages.size(), 1u) << op;
        EXPECT_EQ(r->host.messages[0].caption, "CPU ERROR!");
        EXPECT_NE(r->host.messages[0].text.find("CB " + HexByte(op) + "???"), std::string::npos)
            << r->host.messages[0].text;
        // The prefix stays pending, and B and R are as before: the instruction had no effect.
        EXPECT_EQ(r->m.PrefixState, Prefix::CB);
        EXPECT_EQ(r->m.CpuState.PC, kStart + 1);  // still on the opcode
        EXPECT_EQ(r->m.CpuState.B, 0x41);
        EXPECT_EQ(r->m.CpuState.R, kStartR);
        EXPECT_TRUE(r->m.EndRequested);
    }
}

TEST(CbPrefixed, SllSkippedByTheUserContinuesAfterIt) {
    auto r = CbMachine(0x37);
    // Queued before the step, because the dialog is answered inside it.
    r->host.answers.push_back(MsgAnswer::Yes);
    r->Load(kStart + 2, {0x04});  // INC B
    r->m.CpuState.B = 0;
    r->Step();
    // The prefix has to be dropped, or the next byte would run as a CB opcode instead of INC B.
    EXPECT_EQ(r->m.PrefixState, Prefix::None);
    EXPECT_EQ(r->m.CpuState.PC, kStart + 2);
    r->Step();
    EXPECT_EQ(r->m.CpuState.B, 1);
}

}  // namespace
}  // namespace lumidrax
