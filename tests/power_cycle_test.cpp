/*
 * Checks how the machine answers the speed items, the two resets and the menu commands that cycle
 * its power. The speed test takes one machine through a chain of choices, so its rows depend on
 * their order. The reset tests tell the reset that waits for the next instruction from the one
 * done at once. The power-cycle tests start a machine on ROM files with known filling bytes in a
 * temporary folder, run a menu command and look for those bytes in memory. Values planted in PC
 * and RAM beforehand show whether the machine was reset or left alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/Machine.h"
#include "files/cartridge.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// The tables below fill this by position, so the order pause, slow, normal, fast must not change.
struct Marks {
    bool pause, slow, normal, fast;
};

// The trace carries the step's name into all four checks, so one run shows which marks are wrong
// and at which step.
void ExpectMarks(const Machine& m, Marks want, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(m.options.SpeedItems.Pause, want.pause);
    EXPECT_EQ(m.options.SpeedItems.Slow, want.slow);
    EXPECT_EQ(m.options.SpeedItems.Normal, want.normal);
    EXPECT_EQ(m.options.SpeedItems.Fast, want.fast);
}

// resume is the value SetSpeed returns: true just where Pause is chosen while already marked and
// the machine runs again. Marks and mode are checked apart because having no mark at all still
// means Speed::Normal.
struct SpeedStep {
    Speed item;
    Marks marks;
    bool resume;
    int runState;
    Speed mode;
};

// The rows act on one machine, each starting from what the row before left. In steps 5 to 8 Pause
// stops it (RunState 0), Slow takes the Pause mark off without starting it, the next Pause
// therefore sets the mark again and returns false, and the one after returns true with RunState 1.
TEST(SetSpeed, ItemsFollowTheirToggleRules) {
    TestHost host;
    Machine m(host);
    m.RunState = 1;
    ExpectMarks(m, {false, false, true, false}, "defaults");
    const SpeedStep steps[] = {
        {Speed::Pause, {true, false, true, false}, false, 0, Speed::Pause},   // pause: "Normal" stays marked
        {Speed::Pause, {false, false, true, false}, true, 1, Speed::Normal},  // resume
        {Speed::Fast, {false, false, false, true}, false, 1, Speed::Fast},
        {Speed::Fast, {false, false, false, false}, false, 1, Speed::Normal},  // none marked: paced
        {Speed::Fast, {false, false, false, true}, false, 1, Speed::Fast},
        {Speed::Pause, {true, false, true, false}, false, 0, Speed::Pause},   // "Fast" goes, pacing returns
        {Speed::Slow, {false, true, false, false}, false, 0, Speed::Slow},    // unpaused mark, still stopped
        {Speed::Pause, {true, false, true, false}, false, 0, Speed::Pause},   // first "Pause": marks only
        {Speed::Pause, {false, false, true, false}, true, 1, Speed::Normal},  // second: resumes
        {Speed::Normal, {false, false, false, false}, false, 1, Speed::Normal},
        {Speed::Normal, {false, false, true, false}, false, 1, Speed::Normal},
    };
    int n = 0;
    for (const auto& s : steps) {
        // Counted from 0, so "step 8" in a failure is the ninth row.
        const std::string step = "step " + std::to_string(n++);
        EXPECT_EQ(m.SetSpeed(s.item), s.resume) << step;
        ExpectMarks(m, s.marks, step.c_str());
        EXPECT_EQ(m.RunState, s.runState) << step;
        EXPECT_EQ(m.options.SpeedMode, s.mode) << step;
    }
}

// Reset works in two parts: port 02h is 0 at once, while the CPU waits for ResetRequest to be
// served by the next pass. PC ends at 1 because the reset makes it 0 and the one-byte NOP there
// runs in the same Step.
TEST(Reset, ResetPagesTheSystemRomAndResetsBeforeTheNextInstruction) {
    RamMachine r;
    r.m.MemoryImage[0x5000] = 0x42;
    r.m.CpuState.PC = 0x4000;
    r.m.CpuState.SP = 0x1234;
    r.m.Reset();
    EXPECT_EQ(r.m.IoPorts[0x02], 0);
    EXPECT_TRUE(r.m.ResetRequest);
    r.Step();  // the reset, then the system ROM's first byte (0: NOP)
    EXPECT_FALSE(r.m.ResetRequest);
    EXPECT_EQ(r.m.CpuState.PC, 1);
    EXPECT_EQ(r.m.CpuState.SP, 0xFFFF);
    EXPECT_EQ(r.m.MemoryImage[0x5000], 0x42);
}

// No Step is called: the work is done on return and no request is left behind. The byte at 5000h
// survives, unlike after a power cycle. Port 59h goes to FFh and not to 0, because its interrupt
// bits are active low.
TEST(Reset, Reset2MarksRamAndResetsCpuAndPortsAtOnce) {
    RamMachine r;
    r.m.MemoryImage[0x5000] = 0x42;
    r.m.CpuState.PC = 0x4000;
    r.m.IoPorts[0x60] = 0x55;
    r.m.CrtcRegs[12] = 3;
    r.m.Reset2();
    EXPECT_EQ(r.m.MemoryImage[0x0B22], 0xFF);
    EXPECT_EQ(r.m.MemoryImage[0x5000], 0x42);
    EXPECT_EQ(r.m.CpuState.PC, 0);
    EXPECT_EQ(r.m.IoPorts[0x02], 0);
    EXPECT_EQ(r.m.IoPorts[0x60], 0);
    EXPECT_EQ(r.m.IoPorts[0x59], 0xFF);
    EXPECT_EQ(r.m.CrtcRegs[12], 0);
    EXPECT_FALSE(r.m.ResetRequest);
}

// The two ROM sets are filled with 12h and 22h, so a single byte of ROM in memory tells which set
// is loaded.
class PowerCycleTest : public ::testing::Test {
   protected:
    TempDir dir;
    TestHost host;
    // Takes host in its initializer, so host must be declared before it.
    Machine m{host};

    // Also called by hand for each row of the missing-file table, to put all six files back and
    // start the same machine again.
    void SetUp() override {
        for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
            dir.Write(name, std::vector<uint8_t>(8192, 0x12));
        for (const char* name : {"TVC22_D6.rom", "TVC22_D4.rom", "TVC22_D7.rom"})
            dir.Write(name, std::vector<uint8_t>(8192, 0x22));
        ASSERT_EQ(m.StartUp(TestStart(dir.path(), true)), StartFailure::None);
    }
};

// RAM and port 02h get non-zero values first, so the zeros afterwards come from the power cycle.
// The second toggle brings the first set back: the byte at 1A000h goes from 22h to 12h.
TEST_F(PowerCycleTest, Basic22SwitchesTheRomSetAndClearsRam) {
    m.MemoryImage[0x5000] = 0x42;
    m.IoPorts[0x02] = 0xB0;
    EXPECT_TRUE(m.ToggleBasic22());
    EXPECT_TRUE(m.options.Basic22);
    EXPECT_EQ(m.MemoryImage[0x1A000], 0x22);
    EXPECT_EQ(m.MemoryImage[0x5000], 0);
    EXPECT_EQ(m.IoPorts[0x02], 0);
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    EXPECT_TRUE(m.ToggleBasic22());
    EXPECT_EQ(m.MemoryImage[0x1A000], 0x12);
    EXPECT_TRUE(host.messages.empty());
}

// Card 0 needs hbf.rom and would be refused without it, so the file is written before the loop. PC
// and RAM are planted anew in each round because the toggles clear them.
TEST_F(PowerCycleTest, IoCardsToggleOnlyTheirOwnMarkAndResetTheMachine) {
    dir.Write("hbf.rom", std::vector<uint8_t>(16384, 0x4B));
    for (int card = 0; card < 4; ++card) {
        SCOPED_TRACE(card);
        m.CpuState.PC = 0x1234;
        m.MemoryImage[0x5000] = 0x42;
        EXPECT_TRUE(m.ToggleIoCard(card));
        for (int other = 0; other < 4; ++other) EXPECT_EQ(m.options.IoCards[other], other == card);
        EXPECT_EQ(m.CpuState.PC, 0);
        EXPECT_EQ(m.MemoryImage[0x5000], 0);
        EXPECT_TRUE(m.ToggleIoCard(card));
        EXPECT_FALSE(m.options.IoCards[card]);
    }
    // The loop has taken each card out again, so this puts card 0 in once more.
    m.ToggleIoCard(0);
    EXPECT_EQ(m.MemoryImage[0x38000], 0x4B);  // the floppy card's ROM came with the power cycle
}

// A menu command whose file cannot be read, or is too short, says which file
// and where it looked, and is undone: the mark goes back and the machine runs
// on untouched.
TEST_F(PowerCycleTest, AMissingFileUndoesTheMenuCommand) {
    // removed is null where the file was not there to begin with, as with hbf.rom and none.crt.
    // message is the start of the expected text; the folder and the closing bracket are added at
    // the comparison.
    struct Case {
        const char* what;
        const char* removed;
        bool (*command)(Machine&);
        std::string message;
        bool cut = false;  // the file is cut to 100 bytes instead
    };
    const Case cases[] = {
        {"Basic 2.2", "TVC22_D4.rom", [](Machine& m) { return m.ToggleBasic22(); },
         "Rom File error: TVC22_D4.rom (looked in "},
        {"I/O card 0: Floppy", nullptr, [](Machine& m) { return m.ToggleIoCard(0); },
         "Rom File error: hbf.rom (looked in "},
        {"I/O card 2 with a system ROM gone", "TVC12_D3.rom", [](Machine& m) { return m.ToggleIoCard(2); },
         "Rom File error: TVC12_D3.rom (looked in "},
        {"Load CRT", nullptr, [](Machine& m) { return LoadCartridge(m, "none.crt"); },
         "CRT Rom File error: none.crt (looked in "},
        {"Unload with a system ROM gone", "TVC12_D7.rom", [](Machine& m) { return UnloadCartridge(m); },
         "Rom File error: TVC12_D7.rom (looked in "},
        {"Basic 2.2 with a short ROM", "TVC22_D6.rom", [](Machine& m) { return m.ToggleBasic22(); },
         "Rom File error: TVC22_D6.rom (holds 100 of its 8192 bytes, in ", true},
    };
    dir.Write("game.crt", std::vector<uint8_t>(16384, 0xCA));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The framework has already run this once; here it undoes the removal or cut of the row
        // before.
        SetUp();
        // Done while the ROMs are still whole, so that the row's command is the first to meet the
        // bad file and has a cartridge name to preserve.
        ASSERT_TRUE(LoadCartridge(m, "game.crt"));
        if (k.removed) std::filesystem::remove(dir / k.removed);
        // The name is back in the folder but too short, so the message gives the length instead of
        // "looked in".
        if (k.cut) dir.Write(k.removed, std::vector<uint8_t>(100, 0x22));
        host.messages.clear();
        m.RunState = 1;
        m.CpuState.PC = 0x1234;
        m.CpuState.IM = 1;
        m.IoPorts[0x02] = 0x70;
        m.MemoryImage[0x5000] = 0x42;
        // Copied after the planting and before the command. Comparing the whole image also catches
        // a ROM copied in before another was found missing.
        const auto memory = m.MemoryImage;

        EXPECT_FALSE(k.command(m));
        EXPECT_FALSE(m.EndRequested);
        EXPECT_EQ(m.RunState, 1);
        EXPECT_FALSE(m.options.Basic22);
        EXPECT_FALSE(m.options.IoCards[0]);
        EXPECT_FALSE(m.options.IoCards[2]);
        EXPECT_EQ(m.CartridgeName, "game.crt");
        EXPECT_EQ(m.CpuState.PC, 0x1234);
        EXPECT_EQ(m.CpuState.IM, 1);
        EXPECT_TRUE(m.MemoryImage == memory);
        EXPECT_TRUE(host.startedPrograms.empty());  // no tonkavu for a card that did not go in
        // Ends the test if there is no message, since the next lines index the first one.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, k.message + dir.path().string() + ")");
        EXPECT_EQ(host.messages[0].caption, "Error");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
    }
}

}  // namespace
}  // namespace lumidrax
