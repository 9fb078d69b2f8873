// The page map, the ROM loader and the storage faults.
#include <gtest/gtest.h>

#include "files/cartridge.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// A working folder with the BASIC 1.2 ROM names, each file filled with one
// marker byte, so a read shows which file it reached.
class Roms : public ::testing::Test {
protected:
    // Declared in this order because m is built on host.
    TempDir dir;
    TestHost host;
    Machine m{host};

    // Some tests call this again for each case, to put back ROM files that the case before cut
    // short, lengthened or removed.
    void SetUp() override {
        dir.Write("TVC12_D4.rom", std::vector<uint8_t>(8192, 0x11));
        dir.Write("TVC12_D3.rom", std::vector<uint8_t>(8192, 0x22));
        dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192, 0x77));
        m.WorkingDir = dir.path();
        m.CpuPowerOn();
    }
    // A failed ASSERT leaves only this helper, and the calling test carries on. ResetIoState comes
    // after the load and sets the paging the tests start from.
    void PowerCycle() {
        ASSERT_TRUE(m.LoadRoms());
        m.ResetIoState();
    }
};

TEST_F(Roms, ResetPagingShowsSystemRomUpperRamVideoAndCartridge) {
    PowerCycle();
    // MemoryImage is one flat store, and the slots are windows on it. Writing by offset and
    // reading by CPU address shows which part each slot displays: 0x8000, for example, reaches
    // offset 0x10000.
    m.MemoryImage[0x04000] = 0xA1;  // U1
    m.MemoryImage[0x10000] = 0xB2;  // VID0
    m.MemoryImage[0x14000] = 0xC3;  // CART
    EXPECT_EQ(m.ReadMemory(0x0000), 0x11);
    EXPECT_EQ(m.ReadMemory(0x2000), 0x22);
    EXPECT_EQ(m.ReadMemory(0x4000), 0xA1);
    EXPECT_EQ(m.ReadMemory(0x8000), 0xB2);
    EXPECT_EQ(m.ReadMemory(0xC000), 0xC3);
}

TEST_F(Roms, LowerRomPatch) {
    PowerCycle();
    // The file holds 0x11 throughout, so these two bytes were put in by the loader; the one after
    // them shows that the patch ends there.
    EXPECT_EQ(m.ReadMemory(0x028C), 0xD3);
    EXPECT_EQ(m.ReadMemory(0x028D), 0x00);
    EXPECT_EQ(m.ReadMemory(0x028E), 0x11);
}

// Of a longer file only the first bytes count, up to 100 MB (sparse files
// here, so the test costs no disk).
TEST_F(Roms, LongerImagesGiveTheirFirstBytes) {
    struct Case {
        const char* name;
        uintmax_t size;
        // Where the image lands in MemoryImage, and how many of its bytes count.
        int offset, range;
    };
    const Case cases[] = {
        {"TVC12_D3.rom", 8192 + 1, 0x1A000, 8192},
        {"TVC12_D7.rom", 8u << 20, 0x1E000, 8192},
        {"hbf.rom", 100u << 20, 0x38000, 16384},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        m.options.IoCards[0] = true;
        // Written before the head below, since the last case replaces this same file.
        dir.Write("hbf.rom", std::vector<uint8_t>(16384, 0x4B));
        // The 16 extra bytes catch a load that runs too far: the first of them is (8192 * 7 + 3)
        // mod 256 = 3, so a 0 just past the range proves it was not copied.
        std::vector<uint8_t> head(size_t(k.range) + 16);
        for (size_t i = 0; i < head.size(); ++i) head[i] = static_cast<uint8_t>(i * 7 + 3);
        dir.Write(k.name, head);
        std::filesystem::resize_file(dir / k.name, k.size);
        PowerCycle();
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(std::equal(head.begin(), head.begin() + k.range, m.MemoryImage.begin() + k.offset));
        EXPECT_EQ(m.MemoryImage[k.offset + k.range], 0) << "the byte past the range";
    }
}

TEST_F(Roms, AddressIsMaskedInPlace) {
    PowerCycle();
    // The caller's own variable is cut to 16 bits: 0x10000 becomes 0 and -1 becomes 0xFFFF.
    int address = 0x10000;
    EXPECT_EQ(m.ReadMemory(address), 0x11);
    EXPECT_EQ(address, 0x0000);
    address = -1;
    m.WriteMemory(address, 0);
    EXPECT_EQ(address, 0xFFFF);
}

TEST_F(Roms, SystemRomIsReadOnlyAndRamIsNot) {
    PowerCycle();
    m.WriteMemory(0x0000, 0x55);
    EXPECT_EQ(m.ReadMemory(0x0000), 0x11);
    // Puts RAM in slot 0 in place of the system ROM, so the same write now takes effect.
    m.WritePort(0x02, 0x10);
    m.WriteMemory(0x0000, 0x55);
    EXPECT_EQ(m.ReadMemory(0x0000), 0x55);
    EXPECT_EQ(m.MemoryImage[0x0000], 0x55);
}

TEST_F(Roms, SlotSelectors) {
    PowerCycle();
    struct Case {
        int paging, address, offset;
    };
    // Bits 3-4 of port 02h choose slot 0, bit 2 slot 1, bit 5 slot 2 and bits 6-7 slot 3. The low
    // 14 bits of the address are added to the start of the chosen part: 0xE123 gives 0x2123, and
    // 0x1C000 + 0x2123 = 0x1E123.
    const Case cases[] = {
        {0x18, 0x0123, 0x0C123},  // slot 0: U3
        {0x08, 0x0123, 0x14123},  // slot 0: cartridge
        {0x04, 0x4123, 0x10123},  // slot 1: video page 0
        {0x20, 0x8123, 0x08123},  // slot 2: U2
        {0x40, 0xC123, 0x18123},  // slot 3: system ROM
        {0x80, 0xC123, 0x0C123},  // slot 3: U3
        {0xC0, 0xE123, 0x1E123},  // slot 3: extension ROM
    };
    for (const auto& k : cases) {
        // Set in the image directly, because a write through the ROM slots would be dropped.
        m.MemoryImage[k.offset] = 0x5A;
        m.WritePort(0x02, k.paging);
        EXPECT_EQ(m.ReadMemory(k.address), 0x5A) << std::hex << k.paging << " " << k.address;
        // U3 is reached by two cases at the same offset, so a marker left behind could satisfy the
        // later one.
        m.MemoryImage[k.offset] = 0;
    }
}

TEST_F(Roms, OneVideoByteThroughBothSlots) {
    PowerCycle();
    // Slot 1 takes its page from bits 0-1 and slot 2 from bits 2-3. Page 2 starts at offset
    // 0x24000; the video pages do not follow one another, as 0x14000 is the cartridge.
    m.WritePort(0x0F, 0x02 | 0x08);  // page 2 in slot 1 and in slot 2
    m.WritePort(0x02, 0x04);         // slot 1 video, slot 2 video
    m.WriteMemory(0x4010, 0x66);
    EXPECT_EQ(m.MemoryImage[0x24010], 0x66);
    EXPECT_EQ(m.ReadMemory(0x8010), 0x66);
}

TEST_F(Roms, ExtensionAreaCardWindows) {
    dir.Write("hbf.rom", [] {
        std::vector<uint8_t> rom(16384);
        // Marks the first byte of each 4 KB page, F0 to F3, so a read at 0xC000 tells which page
        // is showing.
        for (int page = 0; page < 4; ++page) rom[page * 4096] = static_cast<uint8_t>(0xF0 + page);
        return rom;
    }());
    m.options.IoCards[0] = true;
    PowerCycle();
    m.WritePort(0x02, 0xC0);
    for (int page = 0; page < 4; ++page) {
        m.WritePort(0x18, page << 4);
        EXPECT_EQ(m.ReadMemory(0xC000), 0xF0 + page);
    }
    m.WriteMemory(0xC000, 0x00);  // the floppy card ROM ignores writes
    // The loop above ended with page 3 selected, hence F3.
    EXPECT_EQ(m.ReadMemory(0xC000), 0xF3);

    m.WriteMemory(0xD000, 0x42);  // card 0 RAM, seen again through card 1's window
    m.WritePort(0x03, 0x40);
    EXPECT_EQ(m.ReadMemory(0xC000), 0x42);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Roms, FaultingWritesStopTheMachineAndAreDropped) {
    PowerCycle();
    m.WritePort(0x02, 0xC0);
    const std::pair<int, const char*> cases[] = {{0x00, " EXT rom write"}, {0x40, " CTL 1-3 IOM write????"}};
    for (const auto& [card, message] : cases) {
        m.WritePort(0x03, card);
        // Set to running so that the drop to 0 below can be seen as the work of the fault.
        m.RunState = 1;
        host.messages.clear();
        // Card 0's own window accepts this address range, so its fault is provoked in the
        // extension ROM at 0xE000; for card 1 the window at 0xC000 does it.
        const int address = card == 0 ? 0xE000 : 0xC000;
        const int before = m.ReadMemory(address);
        m.WriteMemory(address, 0xAA);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, message);
        EXPECT_EQ(m.RunState, 0);
        // A storage fault only stops the machine, whereas a ROM that fails to load ends the
        // program.
        EXPECT_FALSE(m.EndRequested);
        EXPECT_EQ(m.ReadMemory(address), before);
    }
}

// A ROM image shorter than its chip and an empty cartridge are as good as
// missing: the message names the file and what is wrong, and the program ends.
TEST_F(Roms, MissingAndShortFilesEndTheProgram) {
    // Differs from size 0, which writes an empty file and brings the "holds no bytes" message.
    constexpr intmax_t kRemoved = -1;
    struct Case {
        const char* file;
        intmax_t size;
        bool floppy;
        std::string cartridge;
        std::string message;
    };
    const Case cases[] = {
        {"TVC12_D7.rom", kRemoved, false, "", "Rom File error: TVC12_D7.rom (looked in "},
        {"hbf.rom", kRemoved, true, "", "Rom File error: hbf.rom (looked in "},
        {"none.crt", kRemoved, false, "none.crt", "CRT Rom File error: none.crt (looked in "},
        {"TVC12_D4.rom", 0, false, "", "Rom File error: TVC12_D4.rom (holds no bytes, in "},
        {"TVC12_D3.rom", 1, false, "", "Rom File error: TVC12_D3.rom (holds 1 of its 8192 bytes, in "},
        {"TVC12_D7.rom", 8191, false, "", "Rom File error: TVC12_D7.rom (holds 8191 of its 8192 bytes, in "},
        {"hbf.rom", 8192, true, "", "Rom File error: hbf.rom (holds 8192 of its 16384 bytes, in "},
        {"game.crt", 0, false, "game.crt", "CRT Rom File error: game.crt (holds no bytes, in "},
        {"mex4mb.crt", 0, false, "mex4mb.crt", "CRT Rom File error: mex4mb.crt (holds no bytes, in "},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        SetUp();
        std::filesystem::remove(dir / k.file);
        if (k.size != kRemoved) dir.Write(k.file, std::vector<uint8_t>(size_t(k.size), 0x5A));
        host.messages.clear();
        // LoadRoms sets this on failure, so it is cleared for each case; otherwise the first
        // failure would answer for the rest.
        m.EndRequested = false;
        m.options.IoCards[0] = k.floppy;
        m.CartridgeName = k.cartridge;
        EXPECT_FALSE(m.LoadRoms());
        EXPECT_TRUE(m.EndRequested);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, k.message + dir.path().string() + ")");
        EXPECT_EQ(host.messages[0].caption, "Error");
        EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
    }
}

TEST_F(Roms, Mex4Cartridge) {
    // The file stops 0x124 bytes into page 5, which makes offset 0x123 its last byte. The write to
    // 0xC124 below lands one past it, in the part filled up to 4 MB.
    std::vector<uint8_t> image(5 * 16384 + 0x124, 0);
    image[5 * 16384 + 0x123] = 0x77;
    dir.Write("mex4mb.crt", image);
    m.CartridgeName = "mex4mb.crt";
    PowerCycle();
    ASSERT_TRUE(m.Mex4Inserted());
    EXPECT_EQ(m.Mex4Pages.size(), 4194304u);
    // Port A0h picks the 16 KB page seen at 0xC000, so 0xC123 reads offset 5 * 16384 + 0x123.
    m.WritePort(0xA0, 5);
    EXPECT_EQ(m.ReadMemory(0xC123), 0x77);
    m.WriteMemory(0xC124, 0x88);
    EXPECT_EQ(m.Mex4Pages[5 * 16384 + 0x124], 0x88);
    ASSERT_TRUE(SaveMex4(m));
    // The save goes to a .bin of the full 4 MB, not back into the .crt.
    const auto saved = dir.Read("mex4mb.bin");
    ASSERT_EQ(saved.size(), 4194304u);
    EXPECT_EQ(saved[5 * 16384 + 0x124], 0x88);
}

TEST_F(Roms, PowerCycleClearsEverything) {
    PowerCycle();
    m.MemoryImage[0x100] = 1;
    m.IoPorts[0x60] = 1;
    m.KeyMatrix[4] = 0x40;
    m.CpuState.PC = 0x1234;
    m.TStates = 999;
    PowerCycle();
    EXPECT_EQ(m.MemoryImage[0x100], 0);
    EXPECT_EQ(m.IoPorts[0x60], 0);
    // Not every port clears to 0: this one comes up as FF.
    EXPECT_EQ(m.IoPorts[0x59], 0xFF);
    EXPECT_EQ(m.KeyMatrix[4], 0);
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_EQ(m.CpuState.SP, 0xFFFF);
    EXPECT_EQ(m.TStates, 0);
}

}  // namespace
}  // namespace lumidrax
