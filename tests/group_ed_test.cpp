// The ED-prefixed instructions: this machine's T-states and R amounts, the
// block instructions' passes and flags, and the opcodes it leaves out.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "core/text.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"
#include "tools/debugger.h"

namespace lumidrax {
namespace {

constexpr int kStart = 0x8000;                          // the ED byte
constexpr int kOperandLow = 0x34, kOperandHigh = 0x12;  // nn = 0x1234
constexpr int kStackTop = 0xC000, kReturnAddress = 0x5678;
constexpr int kHL = 0x9000, kDE = 0x9800;
constexpr int kQuietPort = 0x01;  // a port latch without any action
constexpr int kStartR = 0x10;

// v has to be 0 to FFFFh, since the high half is not masked: 9000h gives 90h and 00h.
void SetPair(int& high, int& low, int v) {
    high = v >> 8;
    low = v & 0xFF;
}

// A machine with ED op nn at kStart, a return address on the stack, HL and
// DE pointing at RAM and BC = 1: C names a quiet port, and the block
// instructions take their last step.
std::unique_ptr<RamMachine> Prepared(std::initializer_list<int> afterEd) {
    auto r = std::make_unique<RamMachine>();
    r->Load(kStart, {0xED});
    r->Load(kStart + 1, afterEd);
    // Low byte first, as a return pops it: 78h, then 56h.
    r->Load(kStackTop, {kReturnAddress & 0xFF, kReturnAddress >> 8});
    auto& c = r->m.CpuState;
    c.PC = kStart;
    c.SP = kStackTop;
    SetPair(c.H, c.L, kHL);
    SetPair(c.D, c.E, kDE);
    // B = 0 and C = 1 together make BC = 1, so one setup serves both the port instructions and the
    // block instructions.
    c.B = 0;
    c.C = kQuietPort;
    c.R = kStartR;
    r->m.options.SpeedMode = Speed::Fast;
    return r;
}

// A group of opcodes that share T-states, the amount added to R and the place where PC lands.
struct TimingRow {
    const char* what;
    std::vector<int> opcodes;
    int tstates, r;
    int length;       // from the ED byte, unless
    // -1 means that PC is kStart + length. RETN and RETI set this instead, and their length is not
    // used.
    int target = -1;  // PC lands here
};

// Shared by two tests: one checks the values, the other takes any opcode not listed here as
// missing. The table is built on the first call.
const std::vector<TimingRow>& TimingTable() {
    // The block instructions are timed with BC = 1, so LDIR, LDDR and CPIR appear with the 16
    // T-states of their last pass; a repeating pass takes 21.
    static const std::vector<TimingRow> rows = {
        {"IN r,(C)", {0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x78}, 12, 1, 2},
        {"OUT (C),r", {0x41, 0x49, 0x51, 0x59, 0x61, 0x69, 0x79}, 12, 1, 2},
        {"SBC HL,rr", {0x42, 0x52, 0x62, 0x72}, 15, 1, 2},
        {"ADC HL,BC/DE/HL", {0x4A, 0x5A, 0x6A}, 15, 1, 2},
        {"ADC HL,SP", {0x7A}, 11, 1, 2},
        {"LD (nn),rr", {0x43, 0x53, 0x63, 0x73}, 20, 2, 4},
        {"LD rr,(nn)", {0x4B, 0x5B, 0x6B, 0x7B}, 20, 1, 4},
        {"NEG", {0x44}, 8, 1, 2},
        {"RETN RETI", {0x45, 0x4D}, 14, 1, 0, kReturnAddress},
        {"IM 0/1/2", {0x46, 0x56, 0x5E}, 8, 2, 2},
        {"LD I,A", {0x47}, 9, 0, 2},
        {"LD A,I", {0x57}, 9, 1, 2},
        {"LD A,R", {0x5F}, 9, 2, 2},
        {"RRD RLD", {0x67, 0x6F}, 18, 5, 2},
        {"LDI LDD", {0xA0, 0xA8}, 16, 1, 2},
        {"CPI OUTI", {0xA1, 0xA3}, 16, 0, 2},
        {"LDIR LDDR CPIR, last step", {0xB0, 0xB8, 0xB1}, 16, 1, 2},
    };
    return rows;
}

constexpr int kLdRA = 0x4F;  // sets R itself: its own test

TEST(EdPrefixed, TimingRAndPcOfEveryInstruction) {
    for (const auto& row : TimingTable()) {
        for (const int op : row.opcodes) {
            SCOPED_TRACE(testing::Message() << row.what << ", opcode " << std::hex << op);
            // The operand bytes are there for each opcode. Where an instruction takes none, they
            // lie behind it and a single step does not reach them.
            auto r = Prepared({op, kOperandLow, kOperandHigh});
            auto& c = r->m.CpuState;
            // One step covers the prefix and the opcode.
            r->Step();
            EXPECT_TRUE(r->host.messages.empty());
            EXPECT_EQ(r->m.TStates, row.tstates);
            // Compared as an amount above kStartR: RRD and RLD add 5, LD I,A adds 0.
            EXPECT_EQ(c.R, kStartR + row.r);
            EXPECT_EQ(c.PC, row.target >= 0 ? row.target : kStart + row.length);
            EXPECT_EQ(r->m.PrefixState, Prefix::None);
        }
    }
}

TEST(EdPrefixed, EveryOtherOpcodeGoesToTheMissingOpcodeHandler) {
    // LD R,A is not in the table, so it is added by hand.
    std::set<int> implemented = {kLdRA};
    for (const auto& row : TimingTable()) implemented.insert(row.opcodes.begin(), row.opcodes.end());
    // 48 opcodes in the table plus LD R,A. Since this is a set, an opcode listed twice would make
    // the number too small.
    ASSERT_EQ(implemented.size(), 49u);
    for (int op = 0; op < 256; ++op) {
        SCOPED_TRACE(testing::Message() << "opcode " << std::hex << op);
        auto r = Prepared({op, kOperandLow, kOperandHigh});
        // Queued for each opcode; one that is implemented opens no dialog and leaves it unused.
        r->host.answers.push_back(MsgAnswer::Yes);
        r->Step();
        if (implemented.count(op)) {
            EXPECT_TRUE(r->host.messages.empty());
            // What it does is checked elsewhere; here it is enough that no dialog came up.
            continue;
        }
        ASSERT_EQ(r->host.messages.size(), 1u);
        EXPECT_EQ(r->host.messages[0].caption, "CPU ERROR!");
        EXPECT_NE(r->host.messages[0].text.find("ED " + HexByte(op) + "???"), std::string::npos)
            << r->host.messages[0].text;
        // "Yes" steps over the opcode: the handler had PC on it and charges 4.
        EXPECT_EQ(r->m.CpuState.PC, kStart + 2);
        EXPECT_EQ(r->m.TStates, 4);
        // R does not move for an opcode that was stepped over.
        EXPECT_EQ(r->m.CpuState.R, kStartR);
        EXPECT_EQ(r->m.PrefixState, Prefix::None);
    }
}

TEST(EdPrefixed, MissingOpcodeAnswers) {
    TempDir dir;
    // The power cycle behind the answer No needs ROM files it can find.
    for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(rom, std::vector<uint8_t>(8192, 0));

    // Cancel ends the program with PC and the prefix where the handler found them.
    auto cancel = Prepared({0xB3});  // OTIR
    // With no answer queued the dialog counts as cancelled.
    cancel->Step();
    EXPECT_TRUE(cancel->m.EndRequested);
    EXPECT_EQ(cancel->m.CpuState.PC, kStart + 1);
    EXPECT_EQ(cancel->m.PrefixState, Prefix::ED);

    // No resets and power-cycles the machine.
    auto no = Prepared({0x70});
    // Points the reset at the directory with the ROM files.
    no->m.WorkingDir = dir.path();
    no->host.answers.push_back(MsgAnswer::No);
    no->Step();
    EXPECT_FALSE(no->m.EndRequested);
    // Execution starts again at address 0, and the ED prefix is dropped.
    EXPECT_EQ(no->m.CpuState.PC, 0);
    EXPECT_EQ(no->m.PrefixState, Prefix::None);

    // Yes continues with the byte after the opcode.
    auto yes = Prepared({0xA2, 0x3C});  // INI, then INC A
    yes->host.answers.push_back(MsgAnswer::Yes);
    yes->m.CpuState.A = 1;
    // The first step skips INI and the second runs INC A, taking A from 1 to 2.
    yes->Step();
    yes->Step();
    EXPECT_EQ(yes->m.CpuState.A, 2);
    EXPECT_FALSE(yes->m.EndRequested);
}

TEST(EdPrefixed, SixteenBitLoadsLowByteFirst) {
    struct Case {
        int store, load;
        // Pointers to members, so that one loop can handle B and C, D and E, and H and L.
        int Z80State::*high;
        int Z80State::*low;
    };
    const Case pairs[] = {{0x43, 0x4B, &Z80State::B, &Z80State::C},
                          {0x53, 0x5B, &Z80State::D, &Z80State::E},
                          {0x63, 0x6B, &Z80State::H, &Z80State::L}};
    for (const auto& k : pairs) {
        // Storing ABCDh puts CDh at FFFFh and ABh at 0000h.
        auto r = Prepared({k.store, 0xFF, 0xFF});  // nn = 0xFFFF: the high byte wraps to 0x0000
        auto& c = r->m.CpuState;
        c.*k.high = 0xAB;
        c.*k.low = 0xCD;
        r->Step();
        EXPECT_EQ(r->m.ReadMemory(0xFFFF), 0xCD) << k.store;
        EXPECT_EQ(r->m.ReadMemory(0x0000), 0xAB) << k.store;

        // Loads from the same address, so the read has to wrap in the same way as the write.
        r->Load(kStart, {0xED, k.load, 0xFF, 0xFF});
        c.PC = kStart;
        // Cleared, so ABCDh can only come from the load.
        c.*k.high = c.*k.low = 0;
        r->Step();
        EXPECT_EQ(c.*k.high * 256 + c.*k.low, 0xABCD) << k.load;
    }
    // SP is a single 16-bit field and not two halves, so it is checked apart from the pairs.
    auto r = Prepared({0x73, 0x00, 0xA0});  // LD (A000),SP
    r->Step();
    EXPECT_EQ(r->m.ReadMemory(0xA000), kStackTop & 0xFF);
    EXPECT_EQ(r->m.ReadMemory(0xA001), kStackTop >> 8);
    r->Load(kStart, {0xED, 0x7B, 0x00, 0xA0});  // LD SP,(A000)
    r->m.CpuState.PC = kStart;
    // Moved away from C000h, so that the load has to bring it back.
    r->m.CpuState.SP = 0;
    r->Step();
    EXPECT_EQ(r->m.CpuState.SP, kStackTop);
}

TEST(EdPrefixed, Neg) {
    struct Case {
        int a, result, s, z, h, p, c;
    };
    // The result is 0 - A. 01h borrows from both nibbles and sets H and C; 10h has a low nibble of
    // 0, so H stays 0; 80h is its own negative, the overflow that P shows; 00h is the case without
    // a carry.
    const Case cases[] = {
        {0x00, 0x00, 0, 1, 0, 0, 0},
        {0x01, 0xFF, 1, 0, 1, 0, 1},
        {0x80, 0x80, 1, 0, 0, 1, 1},
        {0x10, 0xF0, 1, 0, 0, 0, 1},
    };
    for (const auto& k : cases) {
        auto r = Prepared({0x44});
        auto& c = r->m.CpuState;
        c.A = k.a;
        r->Step();
        EXPECT_EQ(c.A, k.result) << k.a;
        // Flags are compared as one list in the order S, Z, H, P, N, C. N is 1 in each case.
        EXPECT_EQ(std::vector<int>({c.SF, c.ZF, c.HF, c.PF, c.NF, c.CF}),
                  std::vector<int>({k.s, k.z, k.h, k.p, 1, k.c}))
            << k.a;
    }
}

TEST(EdPrefixed, PortsThroughCAlone) {
    auto in = Prepared({0x78});  // IN A,(C)
    auto& c = in->m.CpuState;
    in->m.options.IoCards[0] = true;  // port 0x5A answers 0xF2
    // B is set to show that it plays no part: with 12h in B the port is still 5Ah.
    c.B = 0x12;
    c.C = 0x5A;
    // H and N have to be cleared by the instruction, while C must keep its 1.
    c.HF = c.NF = c.CF = 1;
    in->Step();
    EXPECT_EQ(c.A, 0xF2);
    // F2h has its top bit set, so S is 1, and five one bits, so the parity flag is 0.
    EXPECT_EQ(std::vector<int>({c.SF, c.ZF, c.HF, c.PF, c.NF, c.CF}), std::vector<int>({1, 0, 0, 0, 0, 1}));
}

// OUT (C),r goes through the port map; OUTI stores into the latch directly.
TEST(EdPrefixed, OutiSkipsThePortActions) {
    // Each port is written once by each instruction with the same byte, so a difference can only
    // come from the port's action.
    struct Case {
        const char* what;
        int op, port;
        bool actionRuns;
    };
    const Case cases[] = {
        {"OUT (C),A to the border", 0x79, 0x00, true},
        {"OUTI to the border", 0xA3, 0x00, false},
        {"OUT (C),A acknowledging the interrupt", 0x79, 0x07, true},
        {"OUTI acknowledging the interrupt", 0xA3, 0x07, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto r = Prepared({k.op});
        auto& m = r->m;
        m.CpuState.A = 0xAA;
        // OUTI takes its byte from (HL) and OUT (C),A from A, so both places hold AAh.
        m.WriteMemory(kHL, 0xAA);
        m.CpuState.C = k.port;
        m.IoPorts[0x59] = 0xEF;  // an interrupt pending
        // The state before the step, to see whether the border was drawn.
        const auto border = m.video.BorderLines;
        r->Step();
        // The latch of port 00h takes the byte in both cases; only OUT changes the border lines as
        // well.
        if (k.port == 0x00) {
            EXPECT_EQ(m.IoPorts[0x00], 0xAA);
            EXPECT_EQ(m.video.BorderLines != border, k.actionRuns);
        } else {
            // The acknowledge turns 59h from EFh to FFh and leaves the latch of port 07h at 0.
            // OUTI leaves the request pending and puts AAh in the latch.
            EXPECT_EQ(m.IoPorts[0x59] == 0xFF, k.actionRuns);
            EXPECT_EQ(m.IoPorts[0x07], k.actionRuns ? 0x00 : 0xAA);
        }
    }
}

TEST(EdPrefixed, OutiCountsB) {
    struct Case {
        int b, newB, z, h, s;
    };
    // The flags follow the decrement of B: 1 to 0 sets Z, 0 wraps to FFh and sets H and S, 10h to
    // 0Fh borrows from the high nibble and sets H.
    const Case cases[] = {{1, 0, 1, 0, 0}, {0, 0xFF, 0, 1, 1}, {0x10, 0x0F, 0, 1, 0}};
    for (const auto& k : cases) {
        auto r = Prepared({0xA3});
        auto& c = r->m.CpuState;
        c.B = k.b;
        // N starts at 0 and must become 1; C starts at 1 and must survive.
        c.NF = 0;
        c.CF = 1;
        r->Step();
        EXPECT_EQ(c.B, k.newB) << k.b;
        EXPECT_EQ(c.ZF, k.z) << k.b;
        EXPECT_EQ(c.HF, k.h) << k.b;
        EXPECT_EQ(c.SF, k.s) << k.b;
        EXPECT_EQ(c.NF, 1) << k.b;
        EXPECT_EQ(c.CF, 1) << k.b;
        EXPECT_EQ(r->m.HL(), kHL + 1) << k.b;
    }
}

TEST(EdPrefixed, ReturnsCopyIff2IntoIff1) {
    // RETN and RETI, which behave alike here.
    for (int op : {0x45, 0x4D}) {
        auto r = Prepared({op});
        auto& c = r->m.CpuState;
        // The two differ beforehand, so the copy can be seen in IFF1.
        c.IFF1 = 0;
        c.IFF2 = 1;
        r->Step();
        EXPECT_EQ(c.IFF1, 1) << op;
        EXPECT_EQ(c.PC, kReturnAddress) << op;
        // The return address has been popped, two bytes.
        EXPECT_EQ(c.SP, kStackTop + 2) << op;
    }
}

TEST(EdPrefixed, IAndRTransfers) {
    // LD A,R reads R before the instruction adds its 2.
    auto ldar = Prepared({0x5F});
    auto& c = ldar->m.CpuState;
    c.R = 5;
    c.IFF2 = 1;
    c.CF = 1;
    ldar->Step();
    EXPECT_EQ(c.A, 5);
    EXPECT_EQ(c.R, 7);
    // The parity flag takes IFF2, here 1, and the carry keeps its value.
    EXPECT_EQ(std::vector<int>({c.SF, c.ZF, c.HF, c.PF, c.NF, c.CF}), std::vector<int>({0, 0, 0, 1, 0, 1}));

    auto ldai = Prepared({0x57});
    auto& d = ldai->m.CpuState;
    d.I = 0x80;
    d.IFF2 = 0;
    // Both must be cleared. With IFF2 at 0 the parity flag is 0 this time, and 80h sets S.
    d.HF = d.NF = 1;
    ldai->Step();
    EXPECT_EQ(d.A, 0x80);
    EXPECT_EQ(std::vector<int>({d.SF, d.ZF, d.HF, d.PF, d.NF}), std::vector<int>({1, 0, 0, 0, 0}));

    // LD R,A gives A + 1; 0xFF + 1 leaves the pass as 0.
    for (const auto& [a, r] : {std::pair{0x41, 0x42}, std::pair{0xFF, 0x00}}) {
        auto ldra = Prepared({kLdRA});
        ldra->m.CpuState.A = a;
        ldra->Step();
        // The 1 that this instruction adds to R comes after the load, so A does not arrive
        // unchanged.
        EXPECT_EQ(ldra->m.CpuState.R, r) << a;
        EXPECT_EQ(ldra->m.TStates, 9) << a;
    }

    auto ldia = Prepared({0x47});
    ldia->m.CpuState.A = 0x3C;
    ldia->Step();
    EXPECT_EQ(ldia->m.CpuState.I, 0x3C);
}

// BC = 3 takes three steps, as the instruction repeats by putting PC back on its ED byte: 21 + 21
// + 16 = 58 T-states, and R grows by 2 + 2 + 1.
TEST(EdPrefixed, LdirOverThreeBytes) {
    auto r = Prepared({0xB0});
    auto& m = r->m;
    auto& c = m.CpuState;
    r->Load(kHL, {0x11, 0x22, 0x33});
    SetPair(c.B, c.C, 3);
    c.HF = c.NF = 1;
    const int passes[][3] = {{21, 2, kStart}, {21, 2, kStart}, {16, 1, kStart + 2}};  // T, R, PC after
    for (const auto& [tstates, rAmount, pc] : passes) {
        // Both counters run on from pass to pass, so each pass is measured as a difference.
        const int t0 = m.TStates, r0 = c.R;
        r->Step();
        EXPECT_EQ(m.TStates - t0, tstates);
        EXPECT_EQ(c.R - r0, rAmount);
        EXPECT_EQ(c.PC, pc);
        // P is 1 while bytes remain and 0 after the last one.
        EXPECT_EQ(c.PF, pc == kStart ? 1 : 0);
        EXPECT_EQ(c.HF, 0);
        EXPECT_EQ(c.NF, 0);
    }
    EXPECT_EQ(m.BC(), 0);
    // HL and DE are one beyond the last byte copied.
    EXPECT_EQ(m.HL(), kHL + 3);
    EXPECT_EQ(m.DE(), kDE + 3);
    EXPECT_EQ(m.ReadMemory(kDE), 0x11);
    EXPECT_EQ(m.ReadMemory(kDE + 2), 0x33);
}

// BC = 0 counts down through 0xFFFF: 65,536 bytes, one pass each.  The
// code sits in the system ROM, where the copy's writes are dropped.
TEST(EdPrefixed, LdirWithBcZeroCopiesTheWholeSpace) {
    // No opcode is given, because the code under test goes into the ROM below and not to kStart.
    auto r = Prepared({});
    auto& m = r->m;
    auto& c = m.CpuState;
    constexpr int kCode = 0x0100;
    // Written straight into the latch. With the ROM in slot 0, writes to 0000h to 3FFFh are
    // dropped; in RAM the copy would overwrite the instruction while it runs.
    m.IoPorts[0x02] = 0xA0;  // slot 0 system ROM, then U1, U2, U3
    m.MemoryImage[0x18000 + kCode] = 0xED;
    m.MemoryImage[0x18000 + kCode + 1] = 0xB0;
    // HL runs from 4000h up through FFFFh and on to 3FFFh. DE is 4000h ahead, so this last byte
    // lands at 7FFFh.
    m.MemoryImage[0x18000 + 0x3FFF] = 0xA5;  // the last byte read
    m.WriteMemory(0x4000, 0x5A);             // the first byte read
    c.PC = kCode;
    SetPair(c.H, c.L, 0x4000);
    SetPair(c.D, c.E, 0x8000);
    SetPair(c.B, c.C, 0);
    Debugger debugger(m);
    debugger.SetDebugChecks(true);
    debugger.AddressBreakOn = true;
    // The address behind the instruction: the run stops there once the copy is over.
    debugger.AddressBreak = kCode + 2;
    // Marks the machine as running before the loop is entered.
    m.RunState = 1;
    m.RunLoop();
    // Each pass counts as an instruction.
    EXPECT_EQ(m.InstCount, 65536);
    // The elapsed time is spread over the two counters, so their sum is compared: 65535 x 21 + 16
    // = 1,376,251.
    EXPECT_EQ(m.TStates + m.ClockCycles, 65535 * 21 + 16);
    EXPECT_EQ(m.BC(), 0);
    // After 65,536 steps both pointers have gone round once and are back where they started.
    EXPECT_EQ(m.HL(), 0x4000);
    EXPECT_EQ(m.DE(), 0x8000);
    EXPECT_EQ(c.PF, 0);
    EXPECT_EQ(m.ReadMemory(0x8000), 0x5A);
    EXPECT_EQ(m.ReadMemory(0x7FFF), 0xA5);
}

TEST(EdPrefixed, LdiAndLddLeavePZero) {
    // LDI moves the pointers up by 1, LDD down by 1.
    for (const auto& [op, step] : {std::pair{0xA0, 1}, std::pair{0xA8, -1}}) {
        auto r = Prepared({op});
        auto& m = r->m;
        SetPair(m.CpuState.B, m.CpuState.C, 5);
        m.WriteMemory(kHL, 0x77);
        // Preset to 1, so zeros afterwards are the instruction's work. P is cleared although BC
        // still holds 4.
        m.CpuState.HF = m.CpuState.PF = m.CpuState.NF = 1;
        r->Step();
        EXPECT_EQ(m.BC(), 4) << op;
        EXPECT_EQ(m.CpuState.PF, 0) << op;
        EXPECT_EQ(m.CpuState.HF, 0) << op;
        EXPECT_EQ(m.CpuState.NF, 0) << op;
        EXPECT_EQ(m.ReadMemory(kDE), 0x77) << op;
        EXPECT_EQ(m.HL(), kHL + step) << op;
        EXPECT_EQ(m.DE(), kDE + step) << op;
    }
}

TEST(EdPrefixed, LddrKeepsHAndNUntilTheLastStep) {
    auto r = Prepared({0xB8});
    auto& m = r->m;
    auto& c = m.CpuState;
    // HL starts on the last byte of the block, because LDDR works downwards: 22h is copied first.
    r->Load(kHL - 1, {0x11, 0x22});
    SetPair(c.B, c.C, 2);
    c.HF = c.NF = 1;
    c.PF = 0;
    r->Step();
    EXPECT_EQ(m.TStates, 21);
    // A repeating pass adds 1 to R here, where LDIR adds 2.
    EXPECT_EQ(c.R, kStartR + 1);
    EXPECT_EQ(c.PC, kStart);
    // H and N keep the 1 they had, and P is set because a byte remains. The last pass clears all
    // three.
    EXPECT_EQ(std::vector<int>({c.HF, c.PF, c.NF}), std::vector<int>({1, 1, 1}));
    r->Step();
    EXPECT_EQ(m.TStates, 21 + 16);
    EXPECT_EQ(c.R, kStartR + 2);
    EXPECT_EQ(c.PC, kStart + 2);
    EXPECT_EQ(std::vector<int>({c.HF, c.PF, c.NF}), std::vector<int>({0, 0, 0}));
    EXPECT_EQ(m.ReadMemory(kDE), 0x22);
    EXPECT_EQ(m.ReadMemory(kDE - 1), 0x11);
    EXPECT_EQ(m.HL(), kHL - 2);
}

TEST(EdPrefixed, Cpi) {
    struct Case {
        int a, byte, bc;
        int s, z, h, p;
    };
    // 20h - 11h borrows in the low nibble, so H is 1. P tells whether BC still has bytes left: 5
    // goes to 4 and gives 1, 1 goes to 0 and gives 0.
    const Case cases[] = {
        {0x20, 0x11, 5, 0, 0, 1, 1},
        {0x10, 0x20, 5, 0, 0, 0, 1},  // a negative difference leaves S at 0
        {0x90, 0x10, 5, 1, 0, 0, 1},  // a difference of 128 or more sets it
        {0x42, 0x42, 1, 0, 1, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.a << " vs " << k.byte);
        auto r = Prepared({0xA1});
        auto& m = r->m;
        auto& c = m.CpuState;
        c.A = k.a;
        m.WriteMemory(kHL, k.byte);
        SetPair(c.B, c.C, k.bc);
        // CPI leaves the carry alone, so it must still be 1 afterwards; N must turn from 0 to 1.
        c.CF = 1;
        c.NF = 0;
        r->Step();
        EXPECT_EQ(std::vector<int>({c.SF, c.ZF, c.HF, c.PF, c.NF, c.CF}),
                  std::vector<int>({k.s, k.z, k.h, k.p, 1, 1}));
        // The comparison does not store its difference.
        EXPECT_EQ(c.A, k.a);
        EXPECT_EQ(m.HL(), kHL + 1);
        EXPECT_EQ(m.BC(), k.bc - 1);
    }
}

TEST(EdPrefixed, Cpir) {
    struct Case {
        const char* what;
        std::vector<int> block;
        int bc;
        // Totals over the passes, then BC and HL at the end.
        int passes, tstates, r, bcAfter, hlAfter;
        int z, c;  // after the last pass
    };
    // In the second case the search stops at the first match: BC goes from 4 to 1 and the other
    // 42h is not reached. In the third, 42h - 60h borrows, so the carry ends as 1.
    const Case cases[] = {
        {"found with BC = 1", {0x42}, 1, 1, 16, 1, 0, kHL + 1, 1, 0},
        {"found third", {0x01, 0x02, 0x42, 0x42}, 4, 3, 21 + 21 + 16, 3, 1, kHL + 3, 1, 0},
        {"BC runs out", {0x50, 0x60}, 2, 2, 21 + 16, 2, 0, kHL + 2, 0, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto r = Prepared({0xB1});
        auto& m = r->m;
        auto& c = m.CpuState;
        int at = kHL;
        for (int b : k.block) m.WriteMemory(at++, b);
        c.A = 0x42;
        SetPair(c.B, c.C, k.bc);
        for (int pass = 1; pass <= k.passes; ++pass) {
            r->Step();
            // P is 1 after the last pass too, even where BC has reached 0.
            EXPECT_EQ(c.PF, 1) << pass;
            if (pass < k.passes) {
                // PC is back on the ED byte, so the next step repeats the instruction.
                EXPECT_EQ(c.PC, kStart) << pass;
                EXPECT_EQ(c.CF, 0) << pass;  // cleared on every repetition
            }
        }
        EXPECT_EQ(c.PC, kStart + 2);
        EXPECT_EQ(m.TStates, k.tstates);
        EXPECT_EQ(c.R, kStartR + k.r);
        EXPECT_EQ(m.BC(), k.bcAfter);
        EXPECT_EQ(m.HL(), k.hlAfter);
        EXPECT_EQ(c.ZF, k.z);
        EXPECT_EQ(c.CF, k.c);  // the last compare's borrow
    }
}

TEST(EdPrefixed, InterruptModesZeroAndTwoRefuseInterrupts) {
    // The opcodes of IM 0, IM 1 and IM 2; IM 1 is the mode that accepts the interrupt.
    for (const auto& [op, accepted] :
         {std::pair{0x46, false}, std::pair{0x56, true}, std::pair{0x5E, false}}) {
        SCOPED_TRACE(testing::Message() << "IM opcode " << std::hex << op);
        auto r = Prepared({op});
        auto& m = r->m;
        // Interrupts are enabled before the step, and the request is raised after it, so the mode
        // is already set when the interrupt is due.
        m.CpuState.IFF1 = 1;
        r->Step();
        m.IoPorts[0x59] = 0xEF;  // the frame interrupt's request
        Debugger debugger(m);
        debugger.SetDebugChecks(true);
        debugger.AddressBreakOn = true;
        // The handler of IM 1 starts at 38h. Stopping one byte further shows that it was entered.
        debugger.AddressBreak = 0x39;  // after the handler's first instruction
        m.RunState = 1;
        m.RunLoop();
        if (accepted) {
            EXPECT_TRUE(r->host.messages.empty());
            // The return address was pushed, two bytes.
            EXPECT_EQ(m.CpuState.SP, kStackTop - 2);
            continue;
        }
        ASSERT_EQ(r->host.messages.size(), 1u);
        EXPECT_EQ(r->host.messages[0].text, "IM MODE 0 or 2 not allowed!");
        // The refusal stops the run by itself, and SP shows that nothing was pushed.
        EXPECT_EQ(m.RunState, 0);
        EXPECT_EQ(m.CpuState.SP, kStackTop);
    }
}

}  // namespace
}  // namespace lumidrax
