// Quick save slots (quickN.tvs with its picture quickN.png) and the numbered
// screenshots of the main window.
#include "platform/quick_slot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "files/snapshot.h"
#include "platform/screenshot_file.h"
#include "tests/PngFile.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// The temporary folder is the machine's working folder, where the slot files are written and
// looked for.
class QuickSlot : public ::testing::Test {
   protected:
    TempDir dir;
    TestHost host;
    Machine m{host};
    void SetUp() override { m.StartUp(TestStart(dir.path())); }
};

// The slot is loaded into a second machine started on the same folder, so a match cannot come from
// state left over in the one that saved it.
TEST_F(QuickSlot, ASavedSlotRestoresTheMachineAndKeepsItsPicture) {
    m.CpuState.A = 0x42, m.CpuState.B1 = 0x17, m.CpuState.IX = 0xBEEF, m.CpuState.PC = 0x1234;
    m.CpuState.IFF1 = 1, m.CpuState.IM = 2;
    m.IoPorts[0x02] = 0xB0;  // U0, U1, VID, U3
    // k * 7 alone would repeat every 256 bytes and make all pages alike. The slow term k / 251
    // shifts it: the byte at 0 is 0, the one at 4000h is 65, so pages restored to the wrong place
    // show up.
    for (size_t k = 0; k < m.MemoryImage.size(); ++k)
        m.MemoryImage[k] = static_cast<uint8_t>(k * 7 + k / 251);
    std::array<uint32_t, 288> strips{};
    // Red is the low byte in these values, while Rgb() of the decoded picture has it in the high
    // byte. That is why 0x0000FF here is expected as 0xFF0000 at the top of the picture.
    for (size_t k = 0; k < strips.size(); ++k) strips[k] = k < 144 ? 0x0000FF : 0xFF0000;  // red, then blue
    const RgbImage window = MainWindowImage(m, &strips);
    ASSERT_TRUE(SaveQuickSlot(m, 3, window));
    EXPECT_TRUE(QuickSlotSaved(dir.path(), 3));
    EXPECT_FALSE(QuickSlotSaved(dir.path(), 4));

    TestHost otherHost;
    Machine other{otherHost};
    other.StartUp(TestStart(dir.path()));
    ASSERT_EQ(LoadQuickSlot(other, 3), SlotLoad::Loaded);
    EXPECT_EQ(other.CpuState.A, 0x42);
    EXPECT_EQ(other.CpuState.B1, 0x17);
    EXPECT_EQ(other.CpuState.IX, 0xBEEF);
    EXPECT_EQ(other.CpuState.PC, 0x1234);
    EXPECT_EQ(other.CpuState.IFF1, 1);
    EXPECT_EQ(other.CpuState.IM, 2);
    EXPECT_EQ(other.IoPorts[0x02], 0xB0);
    EXPECT_TRUE(other.MemoryImage == m.MemoryImage);
    // An ordinary snapshot: "Load Snap" takes it as well.
    EXPECT_EQ(dir.Read("quick3.tvs").size(), kSnapshotSize);

    // PNG loses nothing, so the decoded bytes must equal the reduced window exactly. The window is
    // 576 pixels wide, and 144 is a quarter of that.
    const DecodedPng picture = ReadPng(dir.Read("quick3.png"));
    ASSERT_EQ(picture.width, 144);
    ASSERT_EQ(picture.height, 144);
    EXPECT_EQ(picture.rgb, Reduced(window, kSlotPictureReduction).rgb);
    EXPECT_EQ(picture.Rgb(0, 0), 0xFF0000u);
    EXPECT_EQ(picture.Rgb(0, 143), 0x0000FFu);
    EXPECT_TRUE(otherHost.messages.empty());
}

// Empty and Refused are separate results: the first means there is no file, the second a file that
// is not a snapshot. Both give a message and leave memory as it was.
TEST_F(QuickSlot, AnEmptySlotSaysSoAndChangesNothing) {
    m.CpuState.PC = 0x4321;
    m.MemoryImage[0x100] = 0x99;
    const auto before = m.MemoryImage;
    EXPECT_EQ(LoadQuickSlot(m, 5), SlotLoad::Empty);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Slot 5 is empty: there is no quick5.tvs in the working folder.");
    EXPECT_EQ(m.CpuState.PC, 0x4321);
    EXPECT_TRUE(m.MemoryImage == before);
    // A file that is no snapshot is refused as "Load Snap" refuses it.
    dir.Write("quick6.tvs", {'n', 'o'});
    // The two-byte file exists, so the answer is no longer Empty. Its message is the second one,
    // hence back() below.
    EXPECT_EQ(LoadQuickSlot(m, 6), SlotLoad::Refused);
    EXPECT_EQ(host.messages.back().text, "Snapshot not valid!");
    EXPECT_TRUE(m.MemoryImage == before);
}

TEST_F(QuickSlot, APictureThatCannotBeWrittenIsSaidAndTheSnapshotStays) {
    // The folder inside keeps quick2.png from being empty, so a plain remove or rename cannot
    // clear it out of the way.
    std::filesystem::create_directories(dir / "quick2.png" / "inside");  // a folder in its place stays
    const RgbImage window = MainWindowImage(m, nullptr);
    // False here does not mean that nothing was saved: quick2.tvs is written all the same and the
    // slot counts as saved.
    EXPECT_FALSE(SaveQuickSlot(m, 2, window));
    EXPECT_EQ(host.messages.back().text, "quick2.png could not be written.");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "quick2.png"));
    EXPECT_TRUE(QuickSlotSaved(dir.path(), 2));
}

// lumidrax-headless: --save-slot after the last frame, --load-slot before the first.
TEST(QuickSlotHeadless, SavesAfterTheRunAndLoadsBeforeIt) {
    // The ROMs are all zeros, which the Z80 runs as NOPs, so a single instruction after loading
    // moves PC on by exactly 1.
    TempDir dir;
    for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(rom, std::vector<uint8_t>(8192));
    const std::string d = dir.path().string();
    const auto saved =
        RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--frames", "2", "--save-slot", "9", "--regs"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    ASSERT_EQ(ReadPng(dir.Read("quick9.png")).width, 144);
    const auto loaded =
        RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--load-slot", "9", "--instructions", "1", "--regs"});
    ASSERT_EQ(loaded.exitStatus, 0) << loaded.err;
    TestHost host;
    Machine m{host};
    m.WorkingDir = dir.path();
    // Loads the slot in this process to learn the saved PC, which both programs' output is then
    // compared with.
    ASSERT_EQ(LoadQuickSlot(m, 9), SlotLoad::Loaded);
    // The comma belongs to the search text: without it a PC of 12 would also be found in 123.
    EXPECT_NE(saved.out.find("\"PC\":" + std::to_string(m.CpuState.PC) + ","), std::string::npos)
        << saved.out;
    // One instruction on from the saved state: the NOP at PC.
    EXPECT_NE(loaded.out.find("\"PC\":" + std::to_string(m.CpuState.PC + 1) + ","), std::string::npos)
        << loaded.out;

    // Nothing was saved in slot 1, so the program gives the window's message on its error output
    // and exits with 4.
    const auto empty = RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--load-slot", "1"});
    EXPECT_EQ(empty.exitStatus, 4);
    EXPECT_NE(empty.err.find("Slot 1 is empty: there is no quick1.tvs in the working folder."),
              std::string::npos)
        << empty.err;
}

// The next number is the highest plus one, not the first gap: with 0003 and 0007 present it is
// 0008. The decoys each break one rule, such as two digits, a letter among the digits, a capital
// extension or something before or after the name.
TEST(ScreenshotFile, NamesCountOnFromTheHighestAndNeverOverwrite) {
    TempDir dir;
    EXPECT_EQ(NextScreenshotName(dir.path()), "lumidrax-0001.png");
    // Only "lumidrax-" with four digits or more and ".png" counts.
    for (const char* other : {"lumidrax-12.png", "lumidrax-00x9.png", "lumidrax-0100.PNG",
                              "lumidrax-0200.png.bak", "xlumidrax-0300.png", "lumidrax--0400.png"})
        dir.Write(other, {1});
    EXPECT_EQ(NextScreenshotName(dir.path()), "lumidrax-0001.png");
    dir.Write("lumidrax-0007.png", {1});
    dir.Write("lumidrax-0003.png", {1});
    EXPECT_EQ(NextScreenshotName(dir.path()), "lumidrax-0008.png");
    // Four digits are a minimum width, so 9999 is followed by five digits and does not wrap.
    dir.Write("lumidrax-9999.png", {1});
    EXPECT_EQ(NextScreenshotName(dir.path()), "lumidrax-10000.png");

    TestHost host;
    Machine m{host};
    const RgbImage image = MainWindowImage(m, nullptr);
    // The returned name is the one really used; the first save makes 10000 the highest, so the
    // second gets 10001.
    EXPECT_EQ(SaveScreenshot(dir.path(), image), "lumidrax-10000.png");
    EXPECT_EQ(SaveScreenshot(dir.path(), image), "lumidrax-10001.png");
    EXPECT_EQ(ReadPng(dir.Read("lumidrax-10001.png")).width, 576);
    EXPECT_EQ(dir.Read("lumidrax-9999.png"), std::vector<uint8_t>{1});
    // Past the highest number a name can count, nothing is overwritten.
    dir.Write("lumidrax-999999999.png", {2});
    // This is the name that 999999999 plus one would give. Its single byte 3 shows afterwards that
    // it was not written over.
    dir.Write("lumidrax-1000000000.png", {3});
    EXPECT_EQ(SaveScreenshot(dir.path(), image), std::nullopt);
    EXPECT_EQ(dir.Read("lumidrax-1000000000.png"), std::vector<uint8_t>{3});
    // A folder that does not exist gives no name either, so callers have one failure value to
    // check.
    EXPECT_EQ(SaveScreenshot(dir / "no-such-folder", image), std::nullopt);
}

// Pixels are three bytes each, row after row. With a factor of 2 each pixel is doubled across and
// the whole row is then repeated, so 2 x 1 becomes 4 x 2.
TEST(ScreenshotFile, TheWindowsZoomEnlargesEachPixel) {
    RgbImage image{2, 1, {1, 2, 3, 4, 5, 6}};
    const RgbImage big = Enlarged(image, 2);
    ASSERT_EQ(big.width, 4);
    ASSERT_EQ(big.height, 2);
    const std::vector<uint8_t> row = {1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6};
    std::vector<uint8_t> both = row;
    both.insert(both.end(), row.begin(), row.end());
    EXPECT_EQ(big.rgb, both);
    // Reduced takes the average of each square, rounded.
    const RgbImage small = Reduced(RgbImage{2, 2, {0, 0, 0, 1, 1, 1, 2, 2, 2, 255, 255, 255}}, 2);
    // (0 + 1 + 2 + 255) / 4 is 64.5, which rounds up to 65; cutting the fraction off would give
    // 64.
    EXPECT_EQ(small.rgb, (std::vector<uint8_t>{65, 65, 65}));
}

}  // namespace
}  // namespace lumidrax
