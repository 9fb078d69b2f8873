// Each card on its own, as it sits in a slot: its ports, its identification
// and its frame end, with no machine around it.  Then the machine's slots:
// which card answers which port, and port 0x5A.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "cards/floppy.h"
#include "cards/saa1099.h"
#include "cards/serial.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

TEST(FloppyCardAlone, ReadsASectorThroughItsPortsFromTheImageItLoaded) {
    TempDir dir;
    TestHost host;
    const std::filesystem::path workingDir = dir.path();
    FloppyCard fdc(host, workingDir);
    std::vector<uint8_t> image(2048 * 3 + 512);
    for (size_t k = 0; k < image.size(); ++k) image[k] = static_cast<uint8_t>(k * 13 + 1);
    dir.Write("a.dsk", image);

    StartOptions start;
    start.disk = "a.dsk";
    ASSERT_EQ(fdc.Start(start), StartFailure::None);
    EXPECT_EQ(fdc.Identification(), kFloppyCardId);
    fdc.Out(0x14, 0x41);  // drive A, motor on
    fdc.Out(0x11, 3);
    fdc.Out(0x10, 0x10);  // Seek to track 3
    fdc.Out(0x0D, 0x80);  // Read Sector through a mirror of the command port
    EXPECT_EQ(fdc.In(0x10), 0x02);
    std::vector<uint8_t> sector;
    for (int k = 0; k < 512; ++k) sector.push_back(fdc.In(0x13));
    EXPECT_EQ(sector, std::vector<uint8_t>(image.begin() + 2048 * 3, image.end()));
    EXPECT_EQ(fdc.In(0x14), 0x01);
    EXPECT_EQ(fdc.In(0x15), 0xFF);  // no register behind it

    start.disk = "missing.dsk";
    EXPECT_EQ(fdc.Start(start), StartFailure::Disk);
    start.media = false;
    EXPECT_EQ(fdc.Start(start), StartFailure::None);
    EXPECT_TRUE(host.messages.empty());
}

TEST(SerialCardAlone, QueuesWhatIsWrittenAndHandsOutWhatCame) {
    TestHost host;
    SerialCard serial(host);
    EXPECT_EQ(serial.Identification(), kSerialCardId);
    EXPECT_EQ(serial.In(0x21), kSerialStatusIdle);
    EXPECT_EQ(serial.In(0x20), 0);
    serial.Out(0x20, 'H');
    serial.Out(0x20, 'i');
    serial.Out(0x21, 'x');  // the control byte is not the card's to keep

    SerialBlock block{};
    block[kRxDataOffset] = 'o';
    block[kRxDataOffset + 1] = 'k';
    block[kRxCountOffset] = 2;
    const auto pass = serial.Exchange(block);
    EXPECT_TRUE(pass.blockChanged && pass.received && !pass.overlong);
    EXPECT_EQ(block[kTxCountOffset], 2);
    EXPECT_EQ(block[kTxDataOffset], 'H');
    EXPECT_EQ(block[kTxDataOffset + 1], 'i');
    EXPECT_EQ(block[kRxCountOffset], 0);

    EXPECT_EQ(serial.In(0x21), kSerialStatusReady);
    EXPECT_EQ(serial.In(0x20), 'o');
    EXPECT_EQ(serial.In(0x20), 'k');
    EXPECT_EQ(serial.In(0x21), kSerialStatusIdle);
    StartOptions start;  // no links: no block, no companion
    EXPECT_EQ(serial.Start(start), StartFailure::None);
    EXPECT_FALSE(serial.Mapper.IsOpen());
    EXPECT_TRUE(host.startedPrograms.empty());
}

TEST(SaaCardAlone, MixesTheMachineLevelsIntoEachFrameAndHandsOverFiveSlots) {
    TestHost host;
    const std::filesystem::path workingDir;
    std::array<uint8_t, kSaaFrameSamples> levels{};
    bool ended = false;
    SaaCard saa(host, workingDir, levels, ended);
    EXPECT_EQ(saa.Identification(), kNoCardId);
    EXPECT_EQ(saa.In(0xFE), 0xFF);
    saa.Out(0xFF, 0x08);
    saa.Out(0xFE, 0x5A);
    EXPECT_EQ(saa.Chip.Registers.Frequency[0], 0x5A);

    std::vector<std::array<uint8_t, kSaaBlockBytes>> taken;
    saa.BlockTaker = [&](const std::array<uint8_t, kSaaBlockBytes>& block) { taken.push_back(block); };
    for (int frame = 0; frame < kSaaSlots; ++frame) {
        levels.fill(static_cast<uint8_t>(frame));
        saa.FrameEnd();
    }
    ASSERT_EQ(taken.size(), 1u);
    for (int slot = 0; slot < kSaaSlots; ++slot) {
        EXPECT_EQ(taken[0][slot * kSaaSlotBytes], 128 + slot);      // left
        EXPECT_EQ(taken[0][slot * kSaaSlotBytes + 1], 128 + slot);  // right
    }
    EXPECT_EQ(saa.Chip.SlotCount, 0);
    EXPECT_FALSE(ended);
}

TEST(CardSlots, ThePortMapReachesEachCardAndPort5AShowsTheSlots) {
    RamMachine r;
    Machine& m = r.m;
    m.WritePort(0x20, 'A');
    EXPECT_EQ(m.Serial().TxQueue, std::deque<uint8_t>{'A'});
    m.WritePort(0x12, 7);
    EXPECT_EQ(m.Floppy().Sector, 7);
    m.WritePort(0xFF, 0x09);
    m.WritePort(0xFE, 0x33);
    EXPECT_EQ(m.Saa().Chip.Registers.Frequency[1], 0x33);
    EXPECT_EQ(m.ReadPort(0x5A), 0xF3);  // no floppy mark: slot 0 shows no card
    m.options.IoCards[0] = true;
    EXPECT_EQ(m.ReadPort(0x5A), 0xF2);
    m.Slots[kSerialSlot].reset();
    EXPECT_EQ(m.ReadPort(0x5A), 0xFE);
    EXPECT_EQ(m.ReadPort(0x21), 0xFF);  // an empty slot answers nothing
    m.WritePort(0x20, 'B');
}

}  // namespace
}  // namespace lumidrax
