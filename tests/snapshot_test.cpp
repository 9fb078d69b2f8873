// "Save Snap" and "Load Snap": the file's layout, the round trip, the
// refused files and the limits on what a file can put into the machine.
#include "files/snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Reads four bytes lowest first, so 34 12 00 00 gives 0x1234. The top byte is widened to uint32_t
// before its shift, because as a promoted int a value of 0x80 or more would not fit in the sign
// bit. There is no bounds check: the caller must know that at + 3 lies inside the file.
uint32_t Get32(const std::vector<uint8_t>& f, size_t at) {
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t{f[at + 3]} << 24;
}
// The inverse of Get32. It overwrites bytes in place, so the vector must already reach past at +
// 3.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) f[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// A machine in a state where every field the file holds has a value of its own.
void FillDistinctState(Machine& m) {
    auto& c = m.CpuState;
    // Counting up from 0x10 gives A 0x10, A1 0x17 and L1 0x1D, so two registers stored in each
    // other's place would show.
    int v = 0x10;
    for (int* r : {&c.A, &c.B, &c.C, &c.D, &c.E, &c.H, &c.L, &c.A1, &c.B1, &c.C1, &c.D1, &c.E1, &c.H1, &c.L1})
        *r = v++;
    // Bit k of 0xA5C3 goes to flag k of the list, CF being bit 0. The low byte 0xC3 fills the main
    // set and 0xA5 the alternate one; they differ, so exchanging the two sets cannot go unnoticed.
    int bit = 0;
    for (int* f : {&c.CF, &c.NF, &c.PF, &c.XF, &c.HF, &c.YF, &c.ZF, &c.SF, &c.CF1, &c.NF1, &c.PF1, &c.XF1,
                   &c.HF1, &c.YF1, &c.ZF1, &c.SF1})
        *f = (0xA5C3 >> bit++) & 1;
    c.IX = 0x1111, c.IY = 0x2222, c.SP = 0xFFFE, c.PC = 0x1234;
    c.I = 0x3F, c.R = 0x7E, c.IFF1 = 1, c.IFF2 = 0, c.IM = 1;
    // XOR with a constant maps the 256 port numbers to 256 different values, so a table shifted by
    // one port fails the comparison.
    for (int p = 0; p < 256; ++p) m.IoPorts[p] = static_cast<uint8_t>(p ^ 0x5A);
    m.ResetRequest = false, m.IntRequest = true, m.NmiRequest = true;
    m.RunState = 1;
    // Loading keeps just the low four bits of register 14. The general pattern would store 0x8E
    // there and get 0x0E back, so it has a value that survives the round trip.
    for (int r = 0; r < 18; ++r) m.CrtcRegs[r] = r == 14 ? 0x0C : 0x80 + r;
    m.CrtcRegs[18] = 13;
    // The k / 256 term makes neighbouring 256-byte pages differ: byte 0 is 0, but byte 256 is 1.
    // With k * 13 alone each page would look the same and a misplaced page would pass. The pattern
    // repeats after 65536 bytes.
    for (size_t k = 0; k < m.MemoryImage.size(); ++k)
        m.MemoryImage[k] = static_cast<uint8_t>(k * 13 + k / 256);
}

class Snapshot : public ::testing::Test {
   protected:
    // The order of these members matters. The machine is built with a reference to the host, so
    // the host must come first, and in reverse order the machine goes before its host and the
    // directory.
    TempDir dir;
    TestHost host;
    Machine m{host};

    void SetUp() override {
        m.StartUp(TestStart(dir.path()));
    }
    // Builds the smallest content that loads: the magic, then zeros. Tests overwrite single fields
    // in it. The min lets a size below ten cut the magic instead of copying past the end of the
    // vector.
    std::vector<uint8_t> ValidFile(size_t size = kSnapshotSize) const {
        std::vector<uint8_t> f(size, 0);
        std::memcpy(f.data(), "LUMIDRAX02", std::min<size_t>(size, 10));
        return f;
    }
};

// Checks the saved bytes at literal offsets. A round trip alone cannot do this, since a save and a
// load that agree on a wrong offset would still restore each other's data.
TEST_F(Snapshot, SavedFileHasTheFixedLayout) {
    FillDistinctState(m);
    ASSERT_TRUE(SaveSnapshot(m, "state"));
    const auto f = dir.Read("state.tvs");
    // The size is written out instead of using kSnapshotSize, so changing the constant by mistake
    // breaks this test.
    ASSERT_EQ(f.size(), 246360u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 10), "LUMIDRAX02");
    EXPECT_EQ(f[19], 0x10);  // A
    EXPECT_EQ(f[26], 0x17);  // A1
    EXPECT_EQ(f[32], 0x1D);  // L1
    // Each flag takes a whole byte of 0 or 1, not a bit of a packed F register. The main set is at
    // 33 to 40 and the alternate set at 41 to 48.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(f[33 + k], (0xA5C3 >> k) & 1) << "flag byte " << k;
    // Registers of 16 bits sit in four-byte slots, lowest byte first: PC 0x1234 becomes 34 12 00
    // 00.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 61, f.begin() + 65),
              (std::vector<uint8_t>{0x34, 0x12, 0x00, 0x00}));
    EXPECT_EQ(Get32(f, 49), 0x1111u);
    EXPECT_EQ(Get32(f, 57), 0xFFFEu);
    EXPECT_EQ(Get32(f, 65), 0x3Fu);
    EXPECT_EQ(Get32(f, 69), 0x7Eu);
    EXPECT_EQ(Get32(f, 73), 1u);
    EXPECT_EQ(Get32(f, 77), 0u);
    EXPECT_EQ(Get32(f, 81), 1u);
    // Ports take one byte each from offset 99, so port 0x59 is at 188 and holds 0x03. The last
    // one, at 354, ends where a gap begins.
    EXPECT_EQ(f[99 + 0x59], 0x59 ^ 0x5A);
    EXPECT_EQ(f[99 + 255], 255 ^ 0x5A);
    EXPECT_EQ(Get32(f, 403), 0u);
    EXPECT_EQ(Get32(f, 407), 1u);
    EXPECT_EQ(Get32(f, 411), 1u);
    EXPECT_EQ(f[415], 1);
    // The CRTC registers are four bytes apart, unlike the ports. Register 6 is at 499 + 24 = 523
    // and holds 0x80 + 6. Entry 18, the selected register, is at 571 and ends at 575.
    EXPECT_EQ(Get32(f, 499 + 4 * 6), 0x86u);
    EXPECT_EQ(Get32(f, 499 + 4 * 18), 13u);
    EXPECT_TRUE(std::equal(m.MemoryImage.begin(), m.MemoryImage.end(), f.begin() + 599));
    // Half-open ranges between the fields. They have to be zero, so nothing left over in a buffer
    // can leak into the file.
    const std::pair<size_t, size_t> gaps[] = {{10, 19}, {85, 99}, {355, 403}, {416, 499}, {575, 599}};
    for (const auto& [from, to] : gaps)
        EXPECT_EQ(std::count(f.begin() + from, f.begin() + to, 0), static_cast<long>(to - from)) << from;
}

// Saves one machine and loads into another that starts out different, so a field the load forgets
// keeps the wrong value and is found.
TEST_F(Snapshot, LoadIntoAFreshMachineRestoresEveryField) {
    FillDistinctState(m);
    ASSERT_TRUE(SaveSnapshot(m, "state"));

    TestHost freshHost;
    Machine fresh{freshHost};
    fresh.WorkingDir = dir.path();
    fresh.CpuPowerOn();
    // From here to Halted the fresh machine gets marks in state that the file has no place for.
    // The checks at the end expect them unchanged, except Halted, which the load has to clear.
    fresh.options.Basic22 = true;
    fresh.options.IoCards[0] = true;
    fresh.CartridgeName = "game.crt";
    fresh.KeyMatrix[3] = 0x40;
    fresh.TStates = 1234;
    fresh.Halted = true;
    ASSERT_TRUE(LoadSnapshot(fresh, "state.tvs"));

    const auto& a = m.CpuState;
    const auto& b = fresh.CpuState;
    // Pointers to members let one loop compare all 39 registers and flags. The number in a failure
    // message is the index in this table: "register 33" is PC.
    const int Z80State::*fields[] = {
        &Z80State::A,   &Z80State::B,    &Z80State::C,    &Z80State::D,   &Z80State::E,   &Z80State::H,
        &Z80State::L,   &Z80State::A1,   &Z80State::B1,   &Z80State::C1,  &Z80State::D1,  &Z80State::E1,
        &Z80State::H1,  &Z80State::L1,   &Z80State::SF,   &Z80State::ZF,  &Z80State::YF,  &Z80State::HF,
        &Z80State::XF,  &Z80State::PF,   &Z80State::NF,   &Z80State::CF,  &Z80State::SF1, &Z80State::ZF1,
        &Z80State::YF1, &Z80State::HF1,  &Z80State::XF1,  &Z80State::PF1, &Z80State::NF1, &Z80State::CF1,
        &Z80State::IX,  &Z80State::IY,   &Z80State::SP,   &Z80State::PC,  &Z80State::I,   &Z80State::R,
        &Z80State::IM,  &Z80State::IFF1, &Z80State::IFF2,
    };
    for (size_t k = 0; k < std::size(fields); ++k) EXPECT_EQ(b.*fields[k], a.*fields[k]) << "register " << k;
    EXPECT_EQ(fresh.IoPorts, m.IoPorts);
    EXPECT_EQ(fresh.ResetRequest, m.ResetRequest);
    EXPECT_EQ(fresh.IntRequest, m.IntRequest);
    EXPECT_EQ(fresh.NmiRequest, m.NmiRequest);
    EXPECT_EQ(fresh.RunState, m.RunState);
    EXPECT_EQ(fresh.CrtcRegs, m.CrtcRegs);
    EXPECT_TRUE(fresh.MemoryImage == m.MemoryImage);
    EXPECT_TRUE(freshHost.messages.empty());
    // What the file does not hold stays as it was; a HALT under PC would halt again.
    EXPECT_TRUE(fresh.options.Basic22);
    EXPECT_TRUE(fresh.options.IoCards[0]);
    EXPECT_EQ(fresh.CartridgeName, "game.crt");
    EXPECT_EQ(fresh.KeyMatrix[3], 0x40);
    EXPECT_EQ(fresh.TStates, 1234);
    EXPECT_FALSE(fresh.Halted);
}

TEST_F(Snapshot, TheBorderFollowsTheLoadedLatchAtOnce) {
    m.IoPorts[0x00] = 0x02;  // colour 1, dark blue
    ASSERT_TRUE(SaveSnapshot(m, "blue"));
    TestHost freshHost;
    Machine fresh{freshHost};
    fresh.WorkingDir = dir.path();
    // No frame runs between the load and the check, so the load itself has to recolour the border
    // lines. Waiting for the next port write would leave the old colour on the screen.
    ASSERT_TRUE(LoadSnapshot(fresh, "blue.tvs"));
    for (uint32_t line : fresh.video.BorderLines) ASSERT_EQ(line, 0x800000u);  // 0x00BBGGRR
}

TEST_F(Snapshot, WrongMagicIsRefusedAndChangesNothing) {
    // In turn: another version, a missing digit, lower case, a wrong first letter, a file that
    // ends inside the magic, and an empty file.
    const std::vector<std::string> heads = {"LUMIDRAX01", "LUMIDRAX2", "lumidrax02",
                                            "XUMIDRAX02", "LUMIDRAX0", ""};
    FillDistinctState(m);
    // A copy, compared after all the refused loads below. It shows that the magic is checked
    // before anything is written into the machine.
    const auto before = m.MemoryImage;
    const int pc = m.CpuState.PC;
    for (const auto& head : heads) {
        std::vector<uint8_t> f(head.begin(), head.end());
        // Padding to full size leaves the magic as the sole reason for refusal. The last two heads
        // stay as files of nine and zero bytes to test the length as well.
        if (head.size() == 10 || head == "LUMIDRAX2") f.resize(kSnapshotSize, 0);
        dir.Write("bad.tvs", f);
        host.messages.clear();
        EXPECT_FALSE(LoadSnapshot(m, "bad.tvs")) << head;
        ASSERT_EQ(host.messages.size(), 1u) << head;
        EXPECT_EQ(host.messages[0].text, "Snapshot not valid!");
        EXPECT_EQ(host.messages[0].caption, "Error");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
    }
    // A file that cannot be read is not said to be invalid.
    std::filesystem::create_directory(dir / "adir.tvs");
    // A missing file and a directory fail in different ways, and the text has to tell the user
    // which it was.
    EXPECT_FALSE(LoadSnapshot(m, "missing.tvs"));
    EXPECT_EQ(host.messages.back().text, "missing.tvs could not be read. (looked in " + dir.path().string() + ")");
    EXPECT_FALSE(LoadSnapshot(m, "adir.tvs"));
    EXPECT_EQ(host.messages.back().text,
              "adir.tvs could not be read. (Is a directory, in " + dir.path().string() + ")");
    EXPECT_EQ(host.messages.back().caption, "Error");
    EXPECT_TRUE(m.MemoryImage == before);
    EXPECT_EQ(m.CpuState.PC, pc);
}

TEST_F(Snapshot, ShortFileReadsZerosPastItsEnd) {
    // Distinct values first: SP, IM, the port and the CRTC selection are non-zero here, so the
    // zeros found below must come from the load and not from a fresh machine.
    FillDistinctState(m);
    // 62 bytes end just after the first byte of PC at 61. PC then loads as 0x0034: the stored byte
    // counts and the three absent ones read as zero.
    auto f = ValidFile(62);
    f[19] = 0x42;  // A
    f[61] = 0x34;  // the first byte of PC only
    dir.Write("short.tvs", f);
    ASSERT_TRUE(LoadSnapshot(m, "short.tvs"));
    EXPECT_EQ(m.CpuState.A, 0x42);
    EXPECT_EQ(m.CpuState.PC, 0x34);
    EXPECT_EQ(m.CpuState.SP, 0);
    EXPECT_EQ(m.CpuState.IM, 0);
    EXPECT_EQ(m.IoPorts[0x59], 0);
    EXPECT_EQ(m.RunState, 0);
    EXPECT_EQ(m.CrtcRegs[18], 0);
    // Absent memory is cleared as well. Loading a short file does not leave the previous program
    // in RAM.
    EXPECT_EQ(std::count(m.MemoryImage.begin(), m.MemoryImage.end(), 0), kMemoryImageSize);

    ASSERT_TRUE(LoadSnapshot(m, "short.tvs"));  // the magic alone is a valid, empty snapshot
    // Ten bytes is the lower limit; the nine-byte file in the test above is refused.
    dir.Write("magic.tvs", ValidFile(10));
    EXPECT_TRUE(LoadSnapshot(m, "magic.tvs"));
}

// A file can hold 32-bit values that no register can. Loading has to bring each into range, since
// the rest of the machine works with the result.
TEST_F(Snapshot, ValuesOutsideTheirRegistersAreLimited) {
    struct Case {
        size_t offset;
        uint32_t stored;
        const char* what;
        std::function<int(const Machine&)> read;
        int loaded;
    };
    // Three rules are at work. Address and data registers keep their low bits: 0x12345678 gives PC
    // 0x5678, and 1000 gives 0xE8 in CRTC register 6. IM is limited to 2, also for 0xFFFFFFFF,
    // which a signed comparison would take for -1 and let through. Truth values are 1 for anything
    // non-zero: 0x80000000 and 0x100 have a zero low byte, so testing that byte alone would fail.
    const Case cases[] = {
        {61, 0x12345678, "PC wraps to 16 bits", [](const Machine& x) { return x.CpuState.PC; }, 0x5678},
        {57, 0xFFFFFFFF, "SP", [](const Machine& x) { return x.CpuState.SP; }, 0xFFFF},
        {65, 0x1FF, "I wraps to 8 bits", [](const Machine& x) { return x.CpuState.I; }, 0xFF},
        {69, 0x300, "R", [](const Machine& x) { return x.CpuState.R; }, 0x00},
        {73, 5, "IFF1 is 0 or 1", [](const Machine& x) { return x.CpuState.IFF1; }, 1},
        {77, 0x80000000, "IFF2", [](const Machine& x) { return x.CpuState.IFF2; }, 1},
        {81, 7, "IM is at most 2", [](const Machine& x) { return x.CpuState.IM; }, 2},
        {81, 0xFFFFFFFF, "IM, negative", [](const Machine& x) { return x.CpuState.IM; }, 2},
        {499 + 4 * 18, 0xFFFFFFFF, "selected CRTC register", [](const Machine& x) { return x.CrtcRegs[18]; },
         31},
        {499 + 4 * 6, 1000, "CRTC register 6", [](const Machine& x) { return x.CrtcRegs[6]; }, 1000 & 0xFF},
        {499 + 4 * 14, 0xFF, "CRTC register 14", [](const Machine& x) { return x.CrtcRegs[14]; }, 0x0F},
        {407, 0x100, "IntRequest", [](const Machine& x) { return int{x.IntRequest}; }, 1},
    };
    for (const auto& k : cases) {
        // Each case starts from a new file of zeros, so one field is out of range at a time.
        auto f = ValidFile();
        Put32(f, k.offset, k.stored);
        dir.Write("wide.tvs", f);
        ASSERT_TRUE(LoadSnapshot(m, "wide.tvs"));
        EXPECT_EQ(k.read(m), k.loaded) << k.what;
    }
    // The fields of a single byte: a register takes all 256 values, while a flag and RunState
    // become 1 for any non-zero byte.
    auto f = ValidFile();
    f[19] = 0xFF;  // A: any byte is a register value
    f[40] = 9;     // SF
    f[415] = 7;    // RunState
    dir.Write("wide.tvs", f);
    ASSERT_TRUE(LoadSnapshot(m, "wide.tvs"));
    EXPECT_EQ(m.CpuState.A, 0xFF);
    EXPECT_EQ(m.CpuState.SF, 1);
    EXPECT_EQ(m.RunState, 1);
}

// Loads a snapshot at the first frame end, as the file panel does between two frames.
class LoadingHost : public TestHost {
   public:
    // Set after construction, because the machine needs its host first. It must be set before the
    // first DoEvents, which uses it unchecked.
    Machine* machine = nullptr;
    std::string file;
    int frames = 0;
    void DoEvents() override {
        TestHost::DoEvents();
        if (++frames == 1) LoadSnapshot(*machine, file);
        // Ends the run at the third frame; otherwise a loaded RunState of 1 would keep RunLoop
        // going forever.
        if (frames == 3) machine->RunState = 0;
    }
};

TEST(SnapshotRunState, TakesEffectAfterTheLoad) {
    TempDir dir;
    for (const int savedRunState : {0, 1}) {
        {
            RamMachine saved;  // all RAM, all NOPs, interrupts off
            saved.m.WorkingDir = dir.path();
            saved.m.RunState = static_cast<uint8_t>(savedRunState);
            ASSERT_TRUE(SaveSnapshot(saved.m, "run"));
        }
        LoadingHost host;
        Machine m{host};
        m.StartUp(TestStart(dir.path()));
        m.IoPorts[0x02] = 0xB0;
        host.machine = &m;
        host.file = "run.tvs";
        m.RunState = 1;
        EXPECT_EQ(m.RunLoop(), RunResult::Stopped);
        // A saved 0 replaces the running machine's 1, and the loop stops after the frame in which
        // the load happened. A saved 1 runs on until the host stops it at frame three.
        EXPECT_EQ(host.frames, savedRunState == 0 ? 1 : 3) << "saved RunState " << savedRunState;
    }
}

TEST_F(Snapshot, AlapIsLoadedAsItIs) {
    FillDistinctState(m);
    ASSERT_TRUE(SaveSnapshot(m, "alap"));
    const auto before = dir.Read("alap.tvs");
    TestHost freshHost;
    Machine fresh{freshHost};
    fresh.WorkingDir = dir.path();
    ASSERT_TRUE(LoadSnapshot(fresh, "alap.tvs"));
    // Loading must leave the file alone, byte for byte.
    EXPECT_EQ(dir.Read("alap.tvs"), before);
    EXPECT_EQ(fresh.CpuState.PC, 0x1234);
}

TEST_F(Snapshot, SaveReplacesTheOldFileOrSaysItCannot) {
    // The old file is 53640 bytes longer than a snapshot, so overwriting without truncating would
    // leave a tail and show up in the size.
    dir.Write("state.tvs", std::vector<uint8_t>(300000, 0xFF));
    ASSERT_TRUE(SaveSnapshot(m, "state"));
    EXPECT_EQ(dir.Read("state.tvs").size(), kSnapshotSize);

    // A directory in the target's place makes the write fail even for root, whom permission bits
    // would not stop.
    std::filesystem::create_directories(dir / "busy.tvs" / "inside");
    EXPECT_FALSE(SaveSnapshot(m, "busy"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "busy.tvs could not be written. (Is a directory, in " + dir.path().string() + ")");
    EXPECT_EQ(host.messages[0].caption, "LUMIDRAX");
}

// lumidrax-headless: --save-snap after the last frame, --load-snap before the first.
TEST(SnapshotHeadless, SavesAfterTheRunAndLoadsBeforeIt) {
    TempDir dir;
    // ROMs of zeros are enough to start the program: 0x00 is NOP on the Z80, so the CPU simply
    // runs through them.
    for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(rom, std::vector<uint8_t>(8192));
    const std::string d = dir.path().string();

    const auto saved =
        RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--frames", "2", "--save-snap", "after", "--regs"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    const auto after = dir.Read("after.tvs");
    ASSERT_EQ(after.size(), kSnapshotSize);
    EXPECT_EQ(after[415], 1) << "stopped by the frame limit, not paused: it runs on when loaded";
    TestHost host;
    Machine m{host};
    m.WorkingDir = dir.path();
    ASSERT_TRUE(LoadSnapshot(m, "after.tvs"));
    // The quotes and the comma are part of the search, so a PC of 12 cannot match a printed 123.
    // Equal values show that the snapshot was taken after the last frame.
    EXPECT_NE(saved.out.find("\"PC\":" + std::to_string(m.CpuState.PC) + ","), std::string::npos)
        << saved.out;
    EXPECT_NE(saved.out.find("\"R\":" + std::to_string(m.CpuState.R) + ","), std::string::npos) << saved.out;

    const auto resumed =
        RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--load-snap", "after.tvs", "--frames", "1", "--regs"});
    ASSERT_EQ(resumed.exitStatus, 0) << resumed.err;
    EXPECT_EQ(resumed.out.find("\"InstCount\":0}"), std::string::npos) << resumed.out;

    // A snapshot saved while paused keeps the machine stopped: not one instruction runs.
    m.RunState = 0;
    m.CpuState.PC = 0x1234;
    m.CpuState.A = 0x42;
    ASSERT_TRUE(SaveSnapshot(m, "paused"));
    // No frame limit is given: with RunState 0 in the file the program has to end by itself. A is
    // printed in decimal as 66 for 0x42, and PC as 4660 for 0x1234.
    const auto paused = RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--load-snap", "paused.tvs", "--regs"});
    ASSERT_EQ(paused.exitStatus, 0) << paused.err;
    EXPECT_NE(paused.out.find("\"A\":66,"), std::string::npos) << paused.out;
    EXPECT_NE(paused.out.find("\"PC\":4660,"), std::string::npos) << paused.out;
    EXPECT_NE(paused.out.find("\"InstCount\":0}"), std::string::npos) << paused.out;

    dir.Write("bad.tvs", {'L', 'U', 'M'});
    const auto bad = RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--load-snap", "bad.tvs"});
    // A refused snapshot has an exit status of its own, and the message box appears on stderr as
    // its caption in brackets followed by its text.
    EXPECT_EQ(bad.exitStatus, 4);
    EXPECT_NE(bad.err.find("[Error] Snapshot not valid!"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace lumidrax
