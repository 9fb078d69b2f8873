// The Z80 monitor without its window: views, entries and the CPU-error
// dialog.
#include "tools/monitor.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// EnterBox reads the typed text as hex and limits it to what the box may hold, so 1FF (511)
// becomes 255 in an 8-bit box and 12345 (74565) becomes 65535 in a 16-bit one. Text that is no
// number stores 0. FFFFFFFF stores 0 as well, so limiting it as a large unsigned value, which
// would give 255, breaks this test.
TEST(MonitorBoxes, EntryIsHexLimitedToTheBox) {
    struct Case {
        const RegisterBox& box;
        const char* typed;
        int stored;
    };
    const Case cases[] = {
        {kRegister8Boxes[1], "1FF", 255},
        {kRegister8Boxes[1], "zz", 0},
        {kRegister8Boxes[1], "FFFFFFFF", 0},
        {kRegister8Boxes[7], "7f", 0x7F},
        {kInterruptBoxes[2], "2", 1},
        {kInterruptBoxes[0], "1", 1},
        {kSpecialBoxes[0], "1234", 255},
        {kSpecialBoxes[1], "1234", 255},
        {kRegister16Boxes[3], "12345", 65535},
        {kRegister16Boxes[0], "c000", 0xC000},
        {kFlagBoxes[0], "5", 1},
        {kFlagBoxes[15], "0", 0},
    };
    for (const auto& c : cases) {
        // A new machine for each case keeps a value stored by an earlier case from passing for the
        // result of this one.
        RamMachine r;
        EnterBox(r.m, c.box, c.typed);
        // The box holds a pointer to a Z80State member, so one constant table serves every
        // machine; the machine is chosen where the pointer is applied.
        EXPECT_EQ(r.m.CpuState.*c.box.field, c.stored) << c.box.label << " " << c.typed;
    }
    RamMachine r;
    // Cleared first, so that a 1 let through by a greyed box would show.
    r.m.CpuState.YF = 0;
    for (int greyed : {2, 4, 10, 12}) EnterBox(r.m, kFlagBoxes[greyed], "1");
    EXPECT_EQ(r.m.CpuState.YF, 0);
    EXPECT_EQ(r.m.CpuState.XF1, 1);  // power-on value, untouched
    // The cases above pick boxes by index. These two checks pin the order of the tables: the
    // second register set starts at A' in box 7, the second flag set at SF1 in box 8.
    EXPECT_EQ(kRegister8Boxes[7].label, std::string("A'"));
    EXPECT_EQ(kFlagBoxes[8].field, &Z80State::SF1);
}

TEST(MonitorViews, Redraw) {
    RamMachine r;
    auto& c = r.m.CpuState;
    c.PC = 0x2710;
    c.A = 0xA5;
    c.R = 0x33;
    c.IX = 0x1F;
    c.IM = 1;
    r.m.TStates = 1234;
    r.m.InstCount = 77;
    // 3E 05 is a two-byte LD A,05, so the next listing line must start at 2712, where 00 is a NOP.
    r.Load(0x2710, {0x3E, 0x05, 0x00});
    r.m.PcHistory.fill(0x2710);
    MonitorView view;
    BuildMonitorView(r.m, 0x2710, 0, view);
    EXPECT_EQ(view.listing[0], " 2710 LD A,05");
    EXPECT_EQ(view.listing[1], " 2712 NOP");
    EXPECT_EQ(view.instCount, "77");
    EXPECT_EQ(view.clockCycles, "1234");
    EXPECT_EQ(view.registers16[0], "001F");
    EXPECT_EQ(view.registers8[0], "A5");
    EXPECT_EQ(view.special[1], "33");
    EXPECT_EQ(view.interrupt[2], "1");
    // A5 is 1010 0101, shown with the highest bit first. The length 8 is given, so the test does
    // not rely on a terminating zero.
    EXPECT_EQ(std::string(view.accumulatorBits.data(), 8), "10100101");
    EXPECT_EQ(view.memory[0], "02710: 3E 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 >...............");
    // The bars are fractions of the full range: 2710h is 10000, so 10000/65535, and 33h is 51, so
    // 51/255 = 0.2.
    EXPECT_DOUBLE_EQ(view.pcBar, 0x2710 / 65535.0);
    EXPECT_DOUBLE_EQ(view.rBar, 0x33 / 255.0);
    std::string history;
    for (int i = 0; i < kHistoryLines; ++i) history += " 2710 LD A,05\r\n";
    EXPECT_EQ(view.history, history);
}

TEST(MonitorViews, MemoryAndPortLines) {
    RamMachine r;
    r.Load(0xFF50, {0x7F, 0xA0, 0x41, 0x1F, 0x80, 0x9F, 0x95, 0x20});
    r.m.IoPorts[0xFF] = 0x12;
    r.m.IoPorts[0x80] = 0xAB;
    MonitorView view;
    BuildMonitorView(r.m, kMemoryScrollMax * 16, kPortScrollMax * 16, view);
    EXPECT_EQ(view.memory[0].substr(0, 7), "0FF50: ");
    // The text column starts after 7 characters of address and 16 bytes of three characters each.
    // Its characters can take several bytes in UTF-8, so offsets are reckoned only up to its
    // start.
    EXPECT_EQ(view.memory[0].substr(7 + 48), "█.A.ÁŠő ........");
    EXPECT_EQ(view.memory[7].substr(0, 7), "0FFC0: ");
    r.m.MemoryImage[0xFFFF] = 0x42;
    // Seven zero bytes, then FFFF itself and eight positions beyond it: nine times B.
    EXPECT_EQ(MemoryViewLine(r.m, 0xFFF8).substr(7 + 48), ".......BBBBBBBBB");  // past FFFF reads FFFF

    std::string ports = "00080: AB ";
    for (int k = 1; k < 16; ++k) ports += "00 ";
    EXPECT_EQ(view.ports[0], ports);
    // Ports stop at FF in the same way: three zeros for FC to FE, then the value of FF thirteen
    // times.
    EXPECT_EQ(PortViewLine(r.m, 0xFC), "000FC: 00 00 00 12 12 12 12 12 12 12 12 12 12 12 12 12 ");
    EXPECT_EQ(ViewChar(0x7F), "█");
    EXPECT_EQ(ViewChar(159), "Š");
    EXPECT_EQ(ViewChar(160), ".");
    EXPECT_EQ(ViewChar(126), "~");
}

TEST(MonitorControls, SpeedPokeAndAddressBox) {
    EXPECT_DOUBLE_EQ(SpeedMhz(312500, 0), 3.12);
    // The count has grown by 312999, which is 3.12999 MHz; the result 3.12 shows that further
    // decimals are cut, not rounded.
    EXPECT_DOUBLE_EQ(SpeedMhz(1312999, 1000000), 3.12);
    EXPECT_DOUBLE_EQ(SpeedMhz(5, 5), 0);

    RamMachine r;
    // Poke takes decimal text and rounds the address, so 100.6 means 101.
    EXPECT_EQ(Poke(r.m, "100.6", "65"), "");
    EXPECT_EQ(r.m.MemoryImage[101], 65);
    EXPECT_NE(Poke(r.m, "100", "256"), "");
    EXPECT_NE(Poke(r.m, "70000", "1"), "");
    // Still 0: the rounded address above did not land here, and the refused value 256 stored
    // nothing.
    EXPECT_EQ(r.m.MemoryImage[100], 0);

    EXPECT_EQ(AddressBoxEnter("C000"), "49152");
    EXPECT_EQ(AddressBoxEnter("xyz"), "0");
    EXPECT_EQ(LenientDecimal("C000"), 0);  // without Enter the box reads as address 0
}

TEST(MonitorStep, RunsAWholeIndexBitInstruction) {
    RamMachine r;
    r.m.CpuState.IX = 0x3000;
    r.m.CpuState.PC = 0x2710;
    r.Load(0x2710, {0xDD, 0xCB, 0x05, 0xC6});  // SET 0,(IX+5)
    // One step must take both prefixes, the offset and the opcode, four bytes in all, and count
    // them as one instruction.
    r.Step();
    EXPECT_EQ(r.m.CpuState.PC, 0x2714);
    EXPECT_EQ(r.m.MemoryImage[0x3005], 0x01);
    EXPECT_EQ(r.m.InstCount, 1);
    // The newest address stands in the last of the ten history entries.
    EXPECT_EQ(r.m.PcHistory[9], 0x2710);
    EXPECT_EQ(r.host.stops, 1);
}

// The CPU-error dialog for ED 77 at 2710h.
struct CpuErrorMachine : RamMachine {
    CpuErrorMachine() {
        Load(0x2710, {0xED, 0x77});
        m.PcHistory.fill(0x2710);
        m.LastPC = 0x2710;
        // PC still points at the second opcode byte, with the ED prefix pending. UnknownOpcode has
        // to move PC on to 2712 and drop the prefix, or the next fetch would be decoded as an ED
        // opcode.
        m.CpuState.PC = 0x2711;
        m.PrefixState = Prefix::ED;
        m.OpcodeByte = 0x77;
    }
};

TEST(MonitorCpuError, MessageAndAnswers) {
    {
        CpuErrorMachine e;
        e.host.answers = {MsgAnswer::Yes};
        const int t = e.m.TStates;
        e.m.UnknownOpcode();
        ASSERT_EQ(e.host.messages.size(), 1u);
        const auto& shown = e.host.messages[0];
        EXPECT_EQ(shown.caption, "CPU ERROR!");
        EXPECT_EQ(shown.buttons, MsgButtons::YesNoCancel);
        std::string text = "\r\n";
        // The dialog prints addresses in decimal, so 2710h appears as 10000, once for each of the
        // ten history entries.
        for (int i = 0; i < 10; ++i) text += "10000: Unknown!>ED77 \r\n";
        EXPECT_EQ(shown.text, text + "10000: ED 77???\r\nContinue?");
        EXPECT_EQ(e.host.redraws, 1);
        EXPECT_EQ(e.m.CpuState.PC, 0x2712);
        EXPECT_EQ(e.m.PrefixState, Prefix::None);
        EXPECT_EQ(e.m.TStates, t + 4);
    }
    {
        CpuErrorMachine e;
        e.host.answers = {MsgAnswer::Cancel};
        e.m.UnknownOpcode();
        EXPECT_TRUE(e.m.EndRequested);
        EXPECT_EQ(e.m.RunState, 0);
    }
    {
        CpuErrorMachine e;
        // With this option no question is asked, yet PC and the prefix must end up as they do
        // after a Yes.
        e.m.options.IgnoreCpuError = true;
        e.m.UnknownOpcode();
        EXPECT_TRUE(e.host.messages.empty());
        EXPECT_EQ(e.m.CpuState.PC, 0x2712);
        EXPECT_EQ(e.m.PrefixState, Prefix::None);
    }
}

TEST(MonitorCpuError, NoPowerCyclesTheMachine) {
    TempDir dir;
    // Filled with C9 so that reloaded ROM can be told from cleared memory, which reads 0.
    std::vector<uint8_t> rom(8192, 0xC9);
    for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"}) dir.Write(name, rom);
    CpuErrorMachine e;
    // The power cycle loads its ROM files from the working folder, so this must be set before the
    // dialog is answered.
    e.m.WorkingDir = dir.path();
    e.host.answers = {MsgAnswer::No};
    e.m.UnknownOpcode();
    EXPECT_FALSE(e.m.EndRequested);
    EXPECT_EQ(e.m.CpuState.PC, 0);
    EXPECT_EQ(e.m.MemoryImage[0x2710], 0);      // RAM cleared
    EXPECT_EQ(e.m.MemoryImage[0x18000], 0xC9);  // ROM reloaded
    EXPECT_EQ(e.m.IoPorts[0x02], 0);
}

}  // namespace
}  // namespace lumidrax
