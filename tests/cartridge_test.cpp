// "Load CRT", "Unload", the MEX4MB cartridge, "Save MEX4MB" and "Memory dump",
// and the headless runner's --cart and --dump-ram.
#include <gtest/gtest.h>

#include "files/cartridge.h"
#include "files/memory_dump.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// Loads cartridge files into a started machine and checks the slot's 16 KB at 0x14000 of
// MemoryImage, the power cycle that goes with a change of cartridge, and the messages when a file
// is refused. A file named exactly mex4mb.crt goes to Mex4Pages instead, 256 pages of 16 KB chosen
// through port 0xA0. The same folder receives the saved pages and the RAM dump, which are read
// back and compared byte by byte. The last test repeats loading and dumping through the headless
// program.
constexpr size_t kMex4Size = 256 * 16384;

// Since 16384 * 31 is a multiple of 256, the page number k / 16384 is what makes the same offset
// differ from page to page: with seed 5, offset 0x123 of page 5 is 9021 + 5 + 5 = 9031, or 71
// modulo 256. A byte depends on its position and the seed but not on the size, so a shorter
// pattern equals the start of a longer one.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> v(size);
    for (size_t k = 0; k < size; ++k) v[k] = static_cast<uint8_t>(k * 31 + k / 16384 + seed);
    return v;
}

// A working folder with the BASIC 1.2 ROM names; the lower system ROM jumps
// into the cartridge at C000.
class Cartridge : public ::testing::Test {
   protected:
    TempDir dir;
    // Declared before the machine, which is constructed from it.
    TestHost host;
    Machine m{host};

    void SetUp() override {
        std::vector<uint8_t> lower(8192, 0);
        lower[0] = 0xC3, lower[1] = 0x00, lower[2] = 0xC0;  // JP C000
        dir.Write("TVC12_D4.rom", lower);
        dir.Write("TVC12_D3.rom", std::vector<uint8_t>(8192, 0x22));
        dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192, 0x77));
        // StartUp needs the ROM files, so they are written first. A failure here is fatal and
        // keeps the test body from running.
        ASSERT_EQ(m.StartUp(TestStart(dir.path(), true)), StartFailure::None);
    }
    // Compares as many bytes as are expected, starting at the slot's first. With a short pattern
    // the rest of the slot goes unchecked, and the caller has to count the zeros there itself.
    bool CartEquals(const std::vector<uint8_t>& expected) const {
        return std::equal(expected.begin(), expected.end(), m.MemoryImage.begin() + 0x14000);
    }
};

TEST_F(Cartridge, LoadIsAPowerCycleWithTheCartridgeInserted) {
    const auto image = Pattern(16384, 1);
    dir.Write("game.crt", image);
    // RAM, latch, registers and the NMI request are given marks beforehand, so that the values
    // checked after the load can come from nothing but the power cycle.
    m.MemoryImage[0x100] = 0x55;  // RAM
    m.IoPorts[0x02] = 0xB0;
    m.CpuState.PC = 0x4321;
    m.CpuState.IX = 0x1111;
    m.NmiRequest = true;
    ASSERT_TRUE(LoadCartridge(m, "game.crt"));
    EXPECT_EQ(m.CartridgeName, "game.crt");
    EXPECT_EQ(UnloadCaption(m), "Unload: game.crt");
    EXPECT_TRUE(CartEquals(image));
    EXPECT_EQ(m.MemoryImage[0x100], 0);
    EXPECT_EQ(m.IoPorts[0x02], 0);
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_EQ(m.CpuState.IX, 0xFFFF);
    EXPECT_FALSE(m.NmiRequest);
    // With port 0x02 at 0 the cartridge shows in slot 3, so C000 and FFFF are the first and last
    // bytes of its 16 KB.
    EXPECT_EQ(m.ReadMemory(0xC000), image[0]);
    EXPECT_EQ(m.ReadMemory(0xFFFF), image[16383]);
    EXPECT_FALSE(m.Mex4Inserted());
}

TEST_F(Cartridge, FileLengthsOtherThanTheSlot) {
    dir.Write("long.crt", Pattern(20000, 2));
    dir.Write("huge.crt", Pattern(20000, 4));
    // Growing the file adds zeros at its end; the 20000 patterned bytes at the start stay, and the
    // slot takes the first 16384 of them.
    std::filesystem::resize_file(dir / "huge.crt", 100u << 20);  // sparse: 100 MB that cost no disk
    dir.Write("short.crt", Pattern(100, 3));
    for (const char* name : {"long.crt", "huge.crt"}) {
        ASSERT_TRUE(LoadCartridge(m, name)) << name;
        EXPECT_TRUE(CartEquals(Pattern(16384, name[0] == 'l' ? 2 : 4))) << name;
        // 0x18000 follows directly on the slot, and 0xC3 is the first byte of the JP written by
        // SetUp. A load that ran past 16 KB would overwrite it.
        EXPECT_EQ(m.MemoryImage[0x18000], 0xC3) << "the system ROM behind the slot";
    }
    ASSERT_TRUE(LoadCartridge(m, "short.crt"));
    EXPECT_TRUE(CartEquals(Pattern(100, 3)));
    // The slot was full from huge.crt just before, so these zeros show that a short file does not
    // leave the old cartridge's bytes behind it.
    EXPECT_EQ(std::count(m.MemoryImage.begin() + 0x14000 + 100, m.MemoryImage.begin() + 0x18000, 0),
              16384 - 100);

    // An empty file is no cartridge: refused like a missing one, the one in stays.
    for (const char* name : {"empty.crt", "mex4mb.crt"}) {
        SCOPED_TRACE(name);
        dir.Write(name, {});
        host.messages.clear();
        // PC would be 0 after a power cycle; finding 0x1000 again shows that the refused load did
        // not cause one.
        m.CpuState.PC = 0x1000;
        EXPECT_FALSE(LoadCartridge(m, name));
        EXPECT_FALSE(m.EndRequested);
        EXPECT_EQ(m.CartridgeName, "short.crt");
        EXPECT_FALSE(m.Mex4Inserted());
        EXPECT_TRUE(CartEquals(Pattern(100, 3)));
        EXPECT_EQ(m.CpuState.PC, 0x1000);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text,
                  "CRT Rom File error: " + std::string(name) + " (holds no bytes, in " + dir.path().string() + ")");
    }
}

TEST_F(Cartridge, UnloadEmptiesTheSlotAndStillPowerCycles) {
    dir.Write("game.crt", Pattern(16384, 4));
    ASSERT_TRUE(LoadCartridge(m, "game.crt"));
    ASSERT_TRUE(UnloadCartridge(m));
    EXPECT_EQ(m.CartridgeName, "");
    EXPECT_EQ(UnloadCaption(m), "Unload");
    EXPECT_EQ(std::count(m.MemoryImage.begin() + 0x14000, m.MemoryImage.begin() + 0x18000, 0), 16384);
    // The slot is already empty here, and the marks in RAM and PC must still be cleared.
    m.MemoryImage[0x200] = 0x66;
    m.CpuState.PC = 0x1000;
    ASSERT_TRUE(UnloadCartridge(m));  // nothing inserted
    EXPECT_EQ(m.MemoryImage[0x200], 0);
    EXPECT_EQ(m.CpuState.PC, 0);
}

// "Load CRT" of a file that cannot be read leaves the machine and the
// cartridge that was in as they were.
TEST_F(Cartridge, UnreadableFileKeepsTheMachineAsItWas) {
    const auto game = Pattern(16384, 9);
    dir.Write("game.crt", game);
    ASSERT_TRUE(LoadCartridge(m, "game.crt"));
    // Each name is paired with the folder that the message must give. A bare name is looked up in
    // the working folder, while a full path is reported with its own folder.
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {"none.crt", dir.path()},
        {"mex4mb.crt", dir.path()},
        {(dir / "elsewhere" / "none.crt").string(), dir / "elsewhere"},  // a file from another folder
    };
    for (const auto& [name, folder] : cases) {
        SCOPED_TRACE(name);
        host.messages.clear();
        m.CpuState.PC = 0x1000;
        EXPECT_FALSE(LoadCartridge(m, name));
        EXPECT_FALSE(m.EndRequested);
        EXPECT_EQ(m.CartridgeName, "game.crt");
        // The special name alone must not switch the paging on when there is no file behind it.
        EXPECT_FALSE(m.Mex4Inserted());
        EXPECT_TRUE(CartEquals(game));
        EXPECT_EQ(m.CpuState.PC, 0x1000);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "CRT Rom File error: " + name + " (looked in " + folder.string() + ")");
        EXPECT_EQ(host.messages[0].caption, "Error");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
    }
}

TEST_F(Cartridge, Mex4mbPagesThroughPortA0InBothSlots) {
    const auto image = Pattern(kMex4Size, 5);
    dir.Write("mex4mb.crt", image);
    ASSERT_TRUE(LoadCartridge(m, "mex4mb.crt"));
    ASSERT_TRUE(m.Mex4Inserted());
    ASSERT_EQ(m.Mex4Pages.size(), kMex4Size);
    // The paged cartridge leaves the ordinary slot memory at zero; its bytes are held in
    // Mex4Pages.
    EXPECT_EQ(std::count(m.MemoryImage.begin() + 0x14000, m.MemoryImage.begin() + 0x18000, 0), 16384);
    struct Case {
        int page, address, port02, index;
    };
    // The index is the address within its 16 KB slot: FFFF - C000 = 3FFF. Port 0x02 at 0x08 puts
    // the cartridge into slot 0, and at 0 it is in slot 3.
    const Case cases[] = {
        {5, 0xC123, 0x00, 0x123},  // slot 3
        {255, 0xFFFF, 0x00, 0x3FFF},
        {0, 0x0000, 0x08, 0},  // slot 0
        {200, 0x3ABC, 0x08, 0x3ABC},
    };
    for (const auto& k : cases) {
        m.IoPorts[0x02] = static_cast<uint8_t>(k.port02);
        m.WritePort(0xA0, k.page);
        // Page 200 at 3ABC is byte 200 * 16384 + 15036 = 3291836 of the file.
        EXPECT_EQ(m.ReadMemory(k.address), image[k.page * 16384 + k.index]) << k.page << " " << k.address;
        // The pages can be written: the byte changes in Mex4Pages, while the local image keeps the
        // file's contents for the comparisons.
        m.WriteMemory(k.address, 0xE7);
        EXPECT_EQ(m.Mex4Pages[k.page * 16384 + k.index], 0xE7);
    }
}

TEST_F(Cartridge, Mex4mbNameIsExactAndItsFileIsBounded) {
    dir.Write("MEX4MB.crt", Pattern(kMex4Size, 6));  // another name: an ordinary cartridge
    ASSERT_TRUE(LoadCartridge(m, "MEX4MB.crt"));
    EXPECT_FALSE(m.Mex4Inserted());
    EXPECT_TRUE(CartEquals(Pattern(16384, 6)));

    // 8 MB and 100 MB (sparse): the first 4 MB.
    auto longer = Pattern(kMex4Size + 1000, 7);
    for (uintmax_t size : {uintmax_t{8} << 20, uintmax_t{100} << 20}) {
        SCOPED_TRACE(size);
        dir.Write("mex4mb.crt", longer);
        std::filesystem::resize_file(dir / "mex4mb.crt", size);
        ASSERT_TRUE(LoadCartridge(m, "mex4mb.crt"));
        EXPECT_EQ(m.Mex4Pages.size(), kMex4Size);
        EXPECT_TRUE(std::equal(m.Mex4Pages.begin(), m.Mex4Pages.end(), longer.begin()));
    }

    // Three full pages and five bytes. The last byte of the file is at 3 * 16384 + 4, and from
    // there on the pages must be zero although the load before had filled all 4 MB.
    dir.Write("mex4mb.crt", Pattern(3 * 16384 + 5, 8));
    ASSERT_TRUE(LoadCartridge(m, "mex4mb.crt"));
    EXPECT_EQ(m.Mex4Pages.size(), kMex4Size);
    EXPECT_EQ(m.Mex4Pages[3 * 16384 + 4], Pattern(3 * 16384 + 5, 8).back());
    EXPECT_EQ(std::count(m.Mex4Pages.begin() + 3 * 16384 + 5, m.Mex4Pages.end(), 0),
              static_cast<long>(kMex4Size - 3 * 16384 - 5));
}

TEST_F(Cartridge, SaveMex4WritesThePagesAlsoAfterUnload) {
    EXPECT_FALSE(SaveMex4(m));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "No MEX4MB cartridge is loaded.");
    EXPECT_FALSE(std::filesystem::exists(dir / "mex4mb.bin"));

    dir.Write("mex4mb.crt", Pattern(kMex4Size, 9));
    ASSERT_TRUE(LoadCartridge(m, "mex4mb.crt"));
    // Page 7 at C010 is offset 7 * 16384 + 0x10, the one byte in which the saved file may differ
    // from the loaded one.
    m.WritePort(0xA0, 7);
    m.WriteMemory(0xC010, 0x99);
    ASSERT_TRUE(UnloadCartridge(m));
    // The power cycle of the unload keeps the pages, so what was written to them can still be
    // saved.
    ASSERT_TRUE(SaveMex4(m));
    auto expected = Pattern(kMex4Size, 9);
    expected[7 * 16384 + 0x10] = 0x99;
    EXPECT_TRUE(dir.Read("mex4mb.bin") == expected);
    EXPECT_TRUE(dir.Read("mex4mb.crt") == Pattern(kMex4Size, 9)) << "the cartridge file is never written";

    std::filesystem::remove(dir / "mex4mb.bin");
    // A folder of the same name makes the write fail. The file has to go first to make room for
    // it, and the inner folder keeps it from being empty.
    std::filesystem::create_directories(dir / "mex4mb.bin" / "inside");
    host.messages.clear();
    EXPECT_FALSE(SaveMex4(m));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "mex4mb.bin could not be written. (Is a directory, in " + dir.path().string() + ")");
}

TEST_F(Cartridge, MemoryDumpIsTheFourRamBanks) {
    // Each byte is the low half of its address XOR the high half, 0x26 at 0x1234, so exchanged or
    // repeated banks would show.
    for (int k = 0; k < 0x10000; ++k) m.MemoryImage[k] = static_cast<uint8_t>(k ^ (k >> 8));
    m.MemoryImage[0x10000] = 0xAB;  // video page 0: not RAM
    // An older, longer file is in the way: the dump must replace it and end at 65536 bytes, not
    // overwrite its start.
    dir.Write("ramdump.bin", std::vector<uint8_t>(100000, 0xFF));
    ASSERT_TRUE(MemoryDump(m));
    const auto dump = dir.Read("ramdump.bin");
    ASSERT_EQ(dump.size(), 0x10000u);
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), m.MemoryImage.begin()));

    std::filesystem::remove(dir / "ramdump.bin");
    std::filesystem::create_directories(dir / "ramdump.bin" / "inside");
    EXPECT_FALSE(MemoryDump(m));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "ramdump.bin could not be written. (Is a directory, in " + dir.path().string() + ")");
}

TEST_F(Cartridge, HeadlessRunsTheCartridgeAndDumpsRam) {
    // C000: LD A,42h / LD (4000h),A / JR $
    dir.Write("game.crt", {0x3E, 0x42, 0x32, 0x00, 0x40, 0x18, 0xFE});
    // The system ROM from SetUp jumps to C000, where the program stores 42h and then loops on its
    // own JR. A therefore still holds 66, which is 42h, when the frame ends.
    const auto r = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--cart", "game.crt",
                                                  "--frames", "1", "--dump-ram", "--regs"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("\"A\":66,"), std::string::npos) << r.out;
    const auto dump = dir.Read("ramdump.bin");
    ASSERT_EQ(dump.size(), 0x10000u);
    EXPECT_EQ(dump[0x4000], 0x42);

    // A cartridge that cannot be loaded ends the program with status 3, and the text the machine
    // would show as a message goes to the error output.
    const auto missing = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--cart", "none.crt"});
    EXPECT_EQ(missing.exitStatus, 3);
    EXPECT_NE(missing.err.find("[Error] CRT Rom File error: none.crt"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace lumidrax
