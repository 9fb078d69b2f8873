// The floppy card: its commands and registers, drive selection, sector
// reads from the disk image, loading images, the command log and the boot
// sector's fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cards/floppy.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// An image whose byte k is (k / 7 + k) mod 251: no two nearby tracks alike.
std::vector<uint8_t> PatternImage(size_t size) {
    // Sized up front, so the loop below assigns by index and a size of 0 gives an empty vector.
    std::vector<uint8_t> image(size);
    // The result of the modulo is 0 to 250, so the cast to a byte loses nothing. Byte 7 is 1 + 7 =
    // 8; byte 10240, where track 5 starts, is (1462 + 10240) mod 251 = 156, or 9Ch.
    for (size_t k = 0; k < size; ++k) image[k] = static_cast<uint8_t>((k / 7 + k) % 251);
    return image;
}

// A log line's hexadecimal: upper case, no leading zero.
std::string Hex(int v) {
    // Room for seven digits and the terminator. The callers pass bytes, which need two digits at
    // most: 5 gives "5" and 156 gives "9C".
    char text[8];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
}

// A log line's character: printable ASCII, or ".".
std::string Shown(int byte) {
    // 20h, the space, still counts as printable and 7Fh no longer does: 41h gives "A", 9Ch gives
    // ".".
    return byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte)) : ".";
}

// Fixture with a fresh machine and a temporary directory per test. The tests drive the card
// through its ports and then look at its public state and its log.
class Floppy : public ::testing::Test {
   protected:
    // Declared before the machine, so it is destroyed after it.
    TempDir dir;
    RamMachine r;
    // Shorthand for the machine inside r. It has to come after r, because members are initialised
    // in the order of their declaration.
    Machine& m = r.m;
    // Lets the tests load images by bare file name from the temporary directory.
    void SetUp() override { m.WorkingDir = dir.path(); }

    // Writes the pattern as a full-size image and loads it into drive A. It returns void because
    // ASSERT_TRUE leaves the function with a plain return.
    void LoadPattern() {
        dir.Write("disk.dsk", PatternImage(kDiskImageSize));
        ASSERT_TRUE(m.Floppy().LoadImage("disk.dsk"));
    }
    std::string LastLine() const { return m.Floppy().Log.Line(m.Floppy().Log.Size() - 1); }
    // The track register has to be written first: Seek moves the head of the selected drive to
    // whatever the register holds at that moment. Until port 14h is written the selected drive is
    // A.
    void SeekTo(int track) {
        m.WritePort(0x11, track);
        m.WritePort(0x10, 0x10);
    }
};

// Runs the whole path as Z80 code: select the drive, seek, start a read, then fetch 512 bytes from
// the data port. B starts at 0, so DJNZ loops 256 times, and C repeats that twice.
TEST_F(Floppy, ProgramReadsASectorOfTrack5ThroughThePorts) {
    LoadPattern();
    constexpr int kOrigin = 0x1000;
    r.Load(kOrigin, {
                        0x3E, 0x41, 0xD3, 0x14,  // LD A,41h / OUT (14h),A: drive A, motor on
                        0x3E, 0x05, 0xD3, 0x11,  // track register 5
                        0x3E, 0x10, 0xD3, 0x10,  // Seek
                        0x3E, 0x80, 0xD3, 0x0C,  // Read Sector, through the command mirror 0Ch
                        0x21, 0x00, 0x80,        // LD HL,8000h
                        0x0E, 0x02,              // LD C,2
                        0x06, 0x00,              // outer: LD B,0
                        0xDB, 0x13,              // inner: IN A,(13h)
                        0x77, 0x23,              // LD (HL),A / INC HL
                        0x10, 0xFA,              // DJNZ inner
                        0x0D, 0x20, 0xF5,        // DEC C / JR NZ,outer
                        0x76,                    // HALT
                    });
    m.CpuState.PC = kOrigin;
    // The HALT is at offset 20h, and the loop stops before executing it. The program takes 10 + 2
    // x (1 + 256 x 4 + 2) = 2064 instructions, so the bound of 5000 is reached only when it goes
    // astray.
    for (int pass = 0; pass < 5000 && m.CpuState.PC != kOrigin + 0x20; ++pass) r.Step();
    ASSERT_EQ(m.CpuState.PC, kOrigin + 0x20);

    const std::vector<uint8_t> image = PatternImage(kDiskImageSize);
    // Tracks lie 2048 bytes apart in the image, so track 5 starts at 5 x 2048 = 10240.
    for (int k = 0; k < 512; ++k) ASSERT_EQ(m.MemoryImage[0x8000 + k], image[10240 + k]) << k;
    EXPECT_EQ(m.Floppy().DriveTrack[0], 5);
    EXPECT_EQ(m.Floppy().DriveMotor[0], 1);
    // Read Sector had set the status to 02h and the hardware status to 80h. The 512th data read
    // ends the sector: the status goes to 0, the hardware status to 01h and the byte count wraps
    // to 0.
    EXPECT_EQ(m.Floppy().Status, 0);
    EXPECT_EQ(m.Floppy().HwStatus, 0x01);
    EXPECT_EQ(m.Floppy().ByteCount, 0);
    // The heading, four register accesses and 512 data reads.
    ASSERT_EQ(m.Floppy().Log.Size(), 1u + 4 + 512);
    const std::vector<std::string> first = {kFdcLogTitle, "Write Parameter REG: 41", "Write Track REG 5",
                                            "CMD Seek: 5", "CMD Read Sector"};
    for (size_t k = 0; k < first.size(); ++k) EXPECT_EQ(m.Floppy().Log.Line(k), first[k]);
    // The number before the dash is the byte count after the read, so the first byte logs 1 and
    // the last one, after the wrap, 0. With this pattern the lines are "Read Data: 1-9C : ." and
    // "Read Data: 0-EE : .".
    const int b0 = image[10240], b511 = image[10240 + 511];
    EXPECT_EQ(m.Floppy().Log.Line(5), "Read Data: 1-" + Hex(b0) + " : " + Shown(b0));
    EXPECT_EQ(LastLine(), "Read Data: 0-" + Hex(b511) + " : " + Shown(b511));
}

// The upper four bits choose the command, so 20h and 3Fh are both Step. Commands expected to leave
// the status registers alone are recognised by the marker 55h surviving.
TEST_F(Floppy, CommandsByTheirHighBits) {
    struct Case {
        int value;
        int status, hwStatus;  // 0x55: left alone
        const char* line;
    };
    // Restore logs track 0, Seek logs the track register, which the loop sets to 1Fh, and the
    // other commands log their name alone.
    const Case cases[] = {
        {0x0B, 0x80, 0x80, "CMD Restore: 0"},   {0x1A, 0x00, 0x80, "CMD Seek: 1F"},
        {0x20, 0x55, 0x55, "CMD Step"},         {0x3F, 0x55, 0x55, "CMD Step"},
        {0x50, 0x55, 0x55, "CMD Step-in"},      {0x70, 0x55, 0x55, "CMD Step-out"},
        {0x9F, 0x02, 0x80, "CMD Read Sector"},  {0xB0, 0x55, 0x55, "CMD Write Sector"},
        {0xC4, 0x00, 0x81, "CMD Read Address"}, {0xD0, 0x55, 0x55, "CMD Force Interrupt"},
        {0xE0, 0x55, 0x55, "CMD Read Track"},   {0xF0, 0x55, 0x55, "CMD Write Track"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Set again for each case, since Restore clears the track register and the head position,
        // and Seek moves the head.
        m.Floppy().Track = 0x1F;
        m.Floppy().DriveTrack[0] = 7;
        // 55h is none of the values a command sets here, so an untouched register can be told from
        // a written one.
        m.Floppy().Status = m.Floppy().HwStatus = 0x55;
        m.Floppy().ByteCount = 100;
        m.WritePort(0x10, c.value);
        EXPECT_EQ(m.Floppy().Status, c.status);
        EXPECT_EQ(m.Floppy().HwStatus, c.hwStatus);
        EXPECT_EQ(m.Floppy().Command, c.value);
        EXPECT_EQ(m.Floppy().ByteCount, 100);  // no command starts a sector afresh
        EXPECT_EQ(LastLine(), c.line);
    }
    // Restore and Seek: the head, the step rate and the head-load bit.
    m.Floppy().Track = 9;
    // 1Ah is 0001 1010 in binary: Seek, with step rate 2 in the low bits and bit 3 set. The
    // head-load field keeps the weight of that bit, 8, where a write to port 14h stores 1.
    m.WritePort(0x10, 0x1A);
    EXPECT_EQ(m.Floppy().DriveTrack[0], 9);
    EXPECT_EQ(m.Floppy().DriveStepRate[0], 2);
    EXPECT_EQ(m.Floppy().DriveHeadLoad[0], 8);
    // Restore with step rate 1 and bit 3 clear. Besides the head it takes the track register back
    // to 0, and it overwrites the rate and head-load bit left by the Seek.
    m.WritePort(0x10, 0x01);
    EXPECT_EQ(m.Floppy().DriveTrack[0], 0);
    EXPECT_EQ(m.Floppy().Track, 0);
    EXPECT_EQ(m.Floppy().DriveStepRate[0], 1);
    EXPECT_EQ(m.Floppy().DriveHeadLoad[0], 0);
}

// Writes to 0Ch, 0Dh and 0Eh act as commands; reads there do not reach the card.
TEST_F(Floppy, CommandMirrorsAreWriteOnly) {
    for (int port : {0x0C, 0x0D, 0x0E}) {
        // C0h is Read Address, which leaves 81h in the hardware status: the sign that the command
        // ran.
        m.WritePort(port, 0xC0);
        EXPECT_EQ(m.Floppy().HwStatus, 0x81) << port;
        // Cleared so that the next port has to set 81h by itself.
        m.Floppy().HwStatus = 0;
        const size_t lines = m.Floppy().Log.Size();
        // A read gives FFh and adds no line to the log, unlike the reads of the card's own
        // registers.
        EXPECT_EQ(m.ReadPort(port), 0xFF) << port;
        EXPECT_EQ(m.Floppy().Log.Size(), lines) << port;
    }
}

TEST_F(Floppy, RegistersReadBackAndEveryAccessLogsOneLine) {
    // Restore comes first because it zeroes the track register; after the write of 1Fh it would
    // undo it. It also leaves 80h in both status registers, which the reads below expect.
    m.WritePort(0x10, 0x00);  // Restore on drive A
    m.WritePort(0x11, 0x1F);
    m.WritePort(0x12, 0x09);
    m.WritePort(0x13, 0xFF);
    EXPECT_EQ(m.Floppy().Data, 0xFF);
    // The texts are compared exactly, including the colons that have no space after them.
    const std::pair<int, const char*> reads[] = {
        {0x10, "Read Status REG: 80"},
        {0x11, "Read Track:1F"},
        {0x12, "Read Sector:9"},
        {0x14, "Read HW status REG:80"},
    };
    for (const auto& [port, line] : reads) {
        const size_t lines = m.Floppy().Log.Size();
        m.ReadPort(port);
        EXPECT_EQ(m.Floppy().Log.Size(), lines + 1);
        EXPECT_EQ(LastLine(), line);
    }
    // A second read of each register: reading the status has not cleared it, nor have the other
    // reads changed track and sector.
    EXPECT_EQ(m.ReadPort(0x10), 0x80);
    EXPECT_EQ(m.ReadPort(0x11), 0x1F);
    EXPECT_EQ(m.ReadPort(0x12), 0x09);
    const std::vector<std::string> writes = {"CMD Restore: 0", "Write Track REG 1F", "Write Sector REG: 9",
                                             "Write Data: FF"};
    for (size_t k = 0; k < writes.size(); ++k) EXPECT_EQ(m.Floppy().Log.Line(1 + k), writes[k]);
}

// Bits 0 to 3 ask for drives A to D and the highest one set wins: 03h gives drive 1, 0Fh drive 3.
// The upper four bits set the lamps of that drive.
TEST_F(Floppy, ParameterSelectsTheHighestDriveAndSetsItsLamps) {
    struct Case {
        int value, drive, head, dd, motor, side;
    };
    // 60h sets bits 6 and 5, the motor and double density; 94h sets bits 7 and 4, which give head
    // load and side, together with drive 2.
    const Case cases[] = {
        {0x03, 1, 0, 0, 0, 0}, {0x00, kNoDrive, 0, 0, 0, 0}, {0x0F, 3, 0, 0, 0, 0},
        {0xF1, 0, 1, 1, 1, 1}, {0x94, 2, 1, 0, 0, 1},        {0x60, kNoDrive, 0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m.WritePort(0x14, c.value);
        EXPECT_EQ(m.Floppy().Parameter, c.value);
        EXPECT_EQ(m.Floppy().SelectedDrive, c.drive);
        // With no drive bit set the lamps go to the entry at kNoDrive, so that constant has to be
        // a valid index into the per-drive arrays.
        EXPECT_EQ(m.Floppy().DriveHeadLoad[c.drive], c.head);
        EXPECT_EQ(m.Floppy().DriveDoubleDensity[c.drive], c.dd);
        EXPECT_EQ(m.Floppy().DriveMotor[c.drive], c.motor);
        EXPECT_EQ(m.Floppy().DriveSide[c.drive], c.side);
    }
}

TEST_F(Floppy, OnlyDriveAReadsItsImage) {
    LoadPattern();
    const std::vector<uint8_t> image = PatternImage(kDiskImageSize);
    m.WritePort(0x14, 0x01);
    EXPECT_EQ(m.ReadPort(0x13), image[0]);
    // No drive, drive B and drive D. Their reads give 0 whatever image drive A holds.
    for (int parameter : {0x00, 0x02, 0x08}) {
        m.WritePort(0x14, parameter);
        EXPECT_EQ(m.ReadPort(0x13), 0) << parameter;
    }
}

TEST_F(Floppy, DataReadsOffTheImageReadZero) {
    LoadPattern();
    const std::vector<uint8_t> image = PatternImage(kDiskImageSize);
    struct Case {
        // The byte read is at track x 2048 + count in the image.
        int track, count, expected;
    };
    // 16 x 2048 = 32768 does not fit a signed 16-bit number. 179 x 2048 + 511 = 367103 is still
    // inside the 368640 bytes; 180 x 2048 = 368640 is the first offset beyond them.
    const Case cases[] = {
        {16, 0, image[32768]},                // past a 16-bit offset
        {179, 511, image[179 * 2048 + 511]},  // the last byte a track reaches
        {180, 0, 0},
        {255, 511, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        SeekTo(c.track);
        // Set after the seek, straight into the card, which spares the test up to 511 reads.
        // Commands leave the count alone.
        m.Floppy().ByteCount = static_cast<uint16_t>(c.count);
        EXPECT_EQ(m.ReadPort(0x13), c.expected);
        // The data register takes the value as well, the 0 of a read beyond the image included.
        EXPECT_EQ(m.Floppy().Data, c.expected);
    }
}

TEST_F(Floppy, ImageFilesOfAnyLength) {
    // Twice the image, 8 MB and 100 MB (sparse): the first 360 KB.
    const std::vector<uint8_t> twice = PatternImage(2 * kDiskImageSize);
    // Written as uintmax_t because the elements of a braced list in a range-for must share one
    // type.
    for (uintmax_t size : {uintmax_t{2} * kDiskImageSize, uintmax_t{8} << 20, uintmax_t{100} << 20}) {
        SCOPED_TRACE(size);
        // Rewritten for each size, so the file begins with the pattern again; resizing then
        // extends it with zeros or, for the first size, changes nothing.
        dir.Write("long.dsk", twice);
        std::filesystem::resize_file(dir / "long.dsk", size);
        // Cleared so that the 80h checked below must come from this load.
        m.Floppy().Status = 0;
        ASSERT_TRUE(m.Floppy().LoadImage("long.dsk"));
        ASSERT_EQ(m.Floppy().DiskImages[0].size(), static_cast<size_t>(kDiskImageSize));
        // Compares the image with the first half of the file: the bytes beyond kDiskImageSize are
        // ignored.
        EXPECT_TRUE(std::equal(m.Floppy().DiskImages[0].begin(), m.Floppy().DiskImages[0].end(), twice.begin()));
        EXPECT_EQ(m.Floppy().Status, 0x80);
    }

    // A short file leaves the rest of the image zero, whatever was there.
    dir.Write("short.dsk", std::vector<uint8_t>(100, 0xE5));
    ASSERT_TRUE(m.Floppy().LoadImage("short.dsk"));
    // The file's 100 bytes fill indices 0 to 99. Index 100 held the pattern after the previous
    // load and must now be 0.
    EXPECT_EQ(m.Floppy().DiskImages[0][99], 0xE5);
    EXPECT_EQ(m.Floppy().DiskImages[0][100], 0);
    EXPECT_EQ(m.Floppy().DiskImages[0][kDiskImageSize - 1], 0);
    // Three long files and the short one. The failing loads below must leave this count at 4.
    EXPECT_EQ(m.Floppy().DiskImageLoads, 4u);

    // Missing, empty and non-regular files change nothing and say nothing.
    dir.Write("empty.dsk", {});
    // A directory under an image's name: it exists but cannot be read as a file.
    std::filesystem::create_directory(dir / "folder.dsk");
    m.Floppy().Status = 0;
    for (const char* name : {"missing.dsk", "empty.dsk", "folder.dsk"}) {
        EXPECT_FALSE(m.Floppy().LoadImage(name)) << name;
        EXPECT_EQ(m.Floppy().DiskImages[0][99], 0xE5) << name;
    }
    EXPECT_EQ(m.Floppy().Status, 0);
    EXPECT_EQ(m.Floppy().DiskImageLoads, 4u);
    EXPECT_TRUE(r.host.messages.empty());
}

TEST_F(Floppy, LogGrowsPastTenThousandLinesUntilTheRefreshEmptiesIt) {
    // A reference, so the lines logged through the port reads show up in it.
    FloppyLog& log = m.Floppy().Log;
    // One line per read. With the heading that makes exactly kFdcLogLimit lines, which is not yet
    // over the limit.
    for (size_t k = 0; k < kFdcLogLimit - 1; ++k) m.ReadPort(0x13);
    log.ClearIfOverLimit();
    EXPECT_EQ(log.Size(), kFdcLogLimit) << "10,000 lines, the heading among them, stay";
    EXPECT_EQ(log.Clears(), 0u);

    // Lines logged past the limit before the refresh are all kept, in order.
    for (size_t k = 0; k < kFdcLogLimit; ++k) m.ReadPort(0x13);
    m.ReadPort(0x10);
    // 10,000 lines, 10,000 more and the status read make 20,001. Logging by itself never trims;
    // that happens in ClearIfOverLimit.
    ASSERT_EQ(log.Size(), 2 * kFdcLogLimit + 1);
    EXPECT_EQ(log.Line(0), kFdcLogTitle);
    EXPECT_EQ(log.Line(2 * kFdcLogLimit), "Read Status REG: 0");
    EXPECT_EQ(log.Clears(), 0u);

    // Over the limit the log is emptied completely, heading included, and the clear is counted.
    log.ClearIfOverLimit();
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(log.Clears(), 1u);
    m.ReadPort(0x10);
    log.ClearIfOverLimit();
    EXPECT_EQ(log.Size(), 1u);
    EXPECT_EQ(log.Line(0), "Read Status REG: 0");

    log.Clear();  // the "X" button
    EXPECT_EQ(log.Size(), 0u);
    // A line that does not exist reads as an empty string.
    EXPECT_EQ(log.Line(0), "");
    EXPECT_EQ(log.Clears(), 2u);
}

TEST_F(Floppy, BootSectorFields) {
    // With no image loaded the fields are still readable: zero bytes show as dots in the name and
    // as 0 in the numbers.
    FdcBootInfo none = m.Floppy().BootInfo();
    EXPECT_EQ(none.creator, ".......");
    EXPECT_EQ(none.sectorSize, 0);
    EXPECT_EQ(none.totalSector, 0);

    std::vector<uint8_t> boot(512, 0);
    const std::string maker = "MSDOS5.0";
    // The name starts at offset 3. BootInfo takes seven characters of it, so the final "0" of the
    // eight is dropped.
    std::copy(maker.begin(), maker.end(), boot.begin() + 3);
    boot[11] = 0x00, boot[12] = 0x02;  // 512 bytes a sector
    boot[21] = 0xFD;
    boot[24] = 9;
    boot[26] = 0xFE, boot[27] = 0xFF;                   // -2 as a signed 16-bit number
    boot[32] = 0xFF, boot[33] = 0xFF, boot[34] = 0x01;  // 1 x 65536 + (-1)
    boot[5] = 0x01;                                     // a control byte in the name
    // 512 bytes are enough: the loader fills the rest of the image with zeros.
    dir.Write("boot.dsk", boot);
    ASSERT_TRUE(m.Floppy().LoadImage("boot.dsk"));
    const FdcBootInfo info = m.Floppy().BootInfo();
    EXPECT_EQ(info.creator, "MS.OS5.");
    EXPECT_EQ(info.sectorSize, 512);
    // The low word counts as signed: FFFFh is -1, so 65536 - 1 = 65535, where an unsigned reading
    // would give 131071.
    EXPECT_EQ(info.totalSector, 65535);
    EXPECT_EQ(info.media, 0xFD);
    EXPECT_EQ(info.secPerTrack, 9);
    EXPECT_EQ(info.heads, -2);
}

// lumidrax-headless opens default.dsk as start-up does, or the image of --disk.
TEST(FloppyHeadless, DefaultDiskAndTheDiskOption) {
    // Holds the ROM files and both disk images; --dir points the program at it.
    TempDir dir;
    // Drive A, Read Sector, one data read into B, then HALT.
    std::vector<uint8_t> rom(8192, 0);
    // Placed at the start of the D4 ROM, where execution begins. B ends up with byte 0 of the
    // disk, which tells the two images apart.
    const uint8_t program[] = {0x3E, 0x01, 0xD3, 0x14, 0x3E, 0x80, 0xD3, 0x10, 0xDB, 0x13, 0x47, 0x76};
    std::copy(std::begin(program), std::end(program), rom.begin());
    dir.Write("TVC12_D4.rom", rom);
    dir.Write("TVC12_D3.rom", std::vector<uint8_t>(8192));
    dir.Write("TVC12_D7.rom", std::vector<uint8_t>(8192));
    // One byte is a valid image. 5Ah is 90 and A5h is 165 in the decimal register output.
    dir.Write("default.dsk", {0x5A});
    dir.Write("other.dsk", {0xA5});
    const std::vector<std::string> run = {"--dir", dir.path().string(), "--frames", "1", "--regs"};

    auto withDisk = run;
    const auto def = RunProgram(LUMIDRAX_HEADLESS, run);
    ASSERT_EQ(def.exitStatus, 0) << def.err;
    // The quotes and the comma are part of the search, so B must be exactly 90 and not a longer
    // number starting with it.
    EXPECT_NE(def.out.find("\"B\":90,"), std::string::npos) << def.out;

    withDisk.insert(withDisk.end(), {"--disk", (dir / "other.dsk").string()});
    const auto other = RunProgram(LUMIDRAX_HEADLESS, withDisk);
    ASSERT_EQ(other.exitStatus, 0) << other.err;
    EXPECT_NE(other.out.find("\"B\":165,"), std::string::npos) << other.out;

    const auto missing = RunProgram(LUMIDRAX_HEADLESS, {"--dir", dir.path().string(), "--disk", "no.dsk"});
    // A named image that cannot be loaded ends the program with status 2 and the name on its error
    // output.
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("cannot load the disk image no.dsk"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace lumidrax
