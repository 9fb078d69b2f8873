// "Load cas" and "Save cas": the body and the system words in RAM, the
// header, the save panel's fields and their limits.
#include "files/cas.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

class Cas : public ::testing::Test {
   protected:
    TempDir dir;
    TestHost host;
    // The machine is built from host, so host has to be declared before it; destruction runs in
    // reverse, so the machine goes before its host and the directory goes last.
    Machine m{host};

    void SetUp() override {
        m.StartUp(TestStart(dir.path()));
    }
    // Reads a low-byte-first word straight from the image, so the result does not depend on what
    // port 02h has paged in.
    int Word(int offset) const { return m.MemoryImage[offset] + 256 * m.MemoryImage[offset + 1]; }
    static std::vector<uint8_t> File(size_t bodyLength, uint8_t headerFill = 0) {
        std::vector<uint8_t> f(kCasHeaderSize + bodyLength, headerFill);
        // The factor 7 is odd, so the pattern runs through 256 different bytes before it repeats
        // and a shifted body shows up; the first body byte is 1, which tells a loaded body from
        // cleared memory.
        for (size_t k = 0; k < bodyLength; ++k) f[kCasHeaderSize + k] = static_cast<uint8_t>(k * 7 + 1);
        return f;
    }
    static int FileWord(const std::vector<uint8_t>& f, size_t at) { return f[at] + 256 * f[at + 1]; }
};

// The end word is 19EFh + file length - 144, the first address after the body. For 444 bytes that
// is 19EFh + 12Ch = 1B1Bh. The same sum holds for a file shorter than the header: 100 bytes give
// 19EFh - 44 = 19C3h, and such a file still counts as loaded.
TEST_F(Cas, LoadPutsTheBodyAtTheProgramStartAndSetsTheWords) {
    struct Case {
        size_t fileLength;
        int endWord;
    };
    const Case cases[] = {
        {144, 0x19EF},        // header only
        {144 + 300, 0x1B1B},  // body at 0x19EF..0x1B1A
        {100, 0x19C3},        // too short for a header: no body, the end word below the start
        {0, 0x195F},
    };
    for (const auto& k : cases) {
        // Each case starts the machine anew, and the fill comes after that so that a byte the
        // loader leaves alone still reads EEh.
        SetUp();
        m.MemoryImage.fill(0xEE);
        auto f = File(k.fileLength > 144 ? k.fileLength - 144 : 0);
        // Only the cases under 144 bytes change here: File(0) yields a full header, which is cut
        // to 100 or 0 bytes.
        f.resize(k.fileLength);
        dir.Write("prog.cas", f);
        ASSERT_EQ(LoadCas(m, "prog.cas"), CasLoad::Loaded);
        EXPECT_EQ(Word(0x1722), 0x19EF) << k.fileLength;
        EXPECT_EQ(Word(0x1726), k.endWord) << k.fileLength;
        for (size_t i = 144; i < k.fileLength; ++i) ASSERT_EQ(m.MemoryImage[0x19EF + i - 144], f[i]);
        // With no body this is the start address itself, so a short file must leave even the byte
        // at 19EFh alone.
        const size_t bodyEnd = 0x19EF + (k.fileLength > 144 ? k.fileLength - 144 : 0);
        EXPECT_EQ(m.MemoryImage[bodyEnd], 0xEE) << "nothing past the body";
        EXPECT_EQ(m.MemoryImage[0x19EE], 0xEE);
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Cas, LoadIgnoresHeaderAndPaging) {
    m.IoPorts[0x02] = 0x00;  // system ROM in slot 0: the loader writes around the page map
    dir.Write("zero.cas", File(50, 0x00));
    dir.Write("junk.cas", File(50, 0xA5));
    ASSERT_EQ(LoadCas(m, "zero.cas"), CasLoad::Loaded);
    const auto afterZero = m.MemoryImage;
    // Cleared so that the second load cannot pass on bytes left by the first. The images can only
    // match if both headers, all 00h and all A5h, are ignored and the rest of the image is zero in
    // both.
    m.MemoryImage.fill(0);
    ASSERT_EQ(LoadCas(m, "junk.cas"), CasLoad::Loaded);
    EXPECT_EQ(m.MemoryImage, afterZero);
    // Guards against two loads that agree because neither wrote a body.
    EXPECT_EQ(m.MemoryImage[0x19EF], 1);
}

// A file that cannot be read is said with why and where, and changes nothing.
TEST_F(Cas, UnreadableFileSaysWhyAndChangesNothing) {
    m.MemoryImage.fill(0x5A);
    std::filesystem::create_directory(dir / "folder.cas");
    const std::string folder = dir.path().string();
    const std::pair<const char*, std::string> cases[] = {
        {"missing.cas", "missing.cas could not be read. (looked in " + folder + ")"},
        {"folder.cas", "folder.cas could not be read. (Is a directory, in " + folder + ")"},
    };
    for (const auto& [name, text] : cases) {
        // The message list grows over the host's life, so it is emptied to let each case expect
        // exactly one.
        host.messages.clear();
        EXPECT_EQ(LoadCas(m, name), CasLoad::Unreadable);
        ASSERT_EQ(host.messages.size(), 1u) << name;
        EXPECT_EQ(host.messages[0].text, text);
    }
    for (uint8_t b : m.MemoryImage) ASSERT_EQ(b, 0x5A);
}

// 19EFh is 6639, so 65536 - 6639 = 58897 bytes fit. A body of that length fills FFFFh, and 58898
// is the first length refused.
TEST_F(Cas, ABodyMustEndInRam) {
    // The longest body ends at FFFFh; its end word, 10000h, keeps 16 bits.
    m.MemoryImage.fill(0xEE);
    auto f = File(kCasMaxBody);
    dir.Write("full.cas", f);
    ASSERT_EQ(LoadCas(m, "full.cas"), CasLoad::Loaded);
    EXPECT_EQ(m.MemoryImage[0xFFFF], f.back());
    EXPECT_EQ(m.MemoryImage[0x10000], 0xEE) << "video RAM untouched";
    EXPECT_EQ(Word(0x1726), 0x0000);
    EXPECT_TRUE(host.messages.empty());

    // One byte more, or far more, would run into video RAM, the cartridge
    // and the ROMs: refused whole, with the file's name and the limit.
    const std::pair<const char*, size_t> tooLong[] = {{"over.cas", kCasMaxBody + 1}, {"big.cas", 100000}};
    for (const auto& [name, body] : tooLong) {
        host.messages.clear();
        // Filled again for each file, because the full-length load above has already changed RAM;
        // a refusal must come before the first byte is stored, not after a partial copy.
        m.MemoryImage.fill(0x5A);
        dir.Write(name, File(body, 0x11));
        EXPECT_EQ(LoadCas(m, name), CasLoad::TooLong) << name;
        EXPECT_TRUE(std::all_of(m.MemoryImage.begin(), m.MemoryImage.end(), [](uint8_t b) {
            return b == 0x5A;
        })) << name;
        ASSERT_EQ(host.messages.size(), 1u) << name;
        EXPECT_EQ(host.messages[0].text, std::string(name) + " was not loaded: its program has " +
                                             std::to_string(body) +
                                             " bytes, and the RAM from 19EFh to FFFFh holds at most 58897.");
    }
}

// The fields are the words in decimal: 1722h holds 19EFh = 6639, 1726h holds 1B1Bh = 6939 and
// 1720h holds 1234h = 4660.
TEST_F(Cas, SavePanelFieldsAreTheWordsThroughThePageMap) {
    m.MemoryImage[0x1720] = 0x34, m.MemoryImage[0x1721] = 0x12;
    m.MemoryImage[0x1722] = 0xEF, m.MemoryImage[0x1723] = 0x19;
    m.MemoryImage[0x1726] = 0x1B, m.MemoryImage[0x1727] = 0x1B;
    m.MemoryImage[0x18000 + 0x1722] = 0x01;  // the system ROM behind the same address
    m.IoPorts[0x02] = 0x10;                  // U0 in slot 0
    auto f = CasSavePanelFields(m);
    EXPECT_EQ(f.start, "6639");
    EXPECT_EQ(f.end, "6939");
    EXPECT_EQ(f.third, "4660");
    m.IoPorts[0x02] = 0x00;
    // With the system ROM paged in, the low byte comes from 18000h + 1722h and the high byte there
    // is zero, so the same address now gives 1.
    EXPECT_EQ(CasSavePanelFields(m).start, "1");
}

// The end address is exclusive: 6939 - 6639 = 300 body bytes, 444 with the header. The header's
// word at 2 counts whole 128-byte blocks of the file and byte 4 holds the rest: 444 = 3 * 128 +
// 60. The word at 130 is the body length alone.
TEST_F(Cas, SaveBuildsTheHeaderAndReadsTheBodyThroughThePageMap) {
    m.IoPorts[0x02] = 0x10;  // U0 in slot 0, U1 in slot 1
    // Each byte is the low half of its own address, so a body read from the wrong offset does not
    // match.
    for (int a = 0x19EF; a < 0x1B1B; ++a) m.MemoryImage[a] = static_cast<uint8_t>(a);
    CasSaveFields fields{"6639", "6939", "0"};
    ASSERT_TRUE(SaveCas(m, "prog", fields));
    const auto f = dir.Read("prog.cas");
    ASSERT_EQ(f.size(), 444u);
    EXPECT_EQ(f[0], 0x11);
    EXPECT_EQ(f[1], 0x00);
    EXPECT_EQ(FileWord(f, 2), 3);
    EXPECT_EQ(f[4], 60);
    EXPECT_EQ(f[129], 0x01);
    EXPECT_EQ(FileWord(f, 130), 300);
    // Bytes 5 to 128 and 132 to 143 have to be zero, which together with the checks above covers
    // the whole header.
    EXPECT_EQ(std::count(f.begin() + 5, f.begin() + 129, 0), 124);
    EXPECT_EQ(std::count(f.begin() + 132, f.begin() + 144, 0), 12);
    for (int a = 0x19EF; a < 0x1B1B; ++a) ASSERT_EQ(f[144 + a - 0x19EF], static_cast<uint8_t>(a));

    // Slot 2 shows video page 0 while port 0x02 bit 5 is clear: the body comes from there.
    m.MemoryImage[0x8000] = 0x11;
    m.MemoryImage[0x10000] = 0x99;
    CasSaveFields video{"32768", "32769", "0"};
    ASSERT_TRUE(SaveCas(m, "video", video));
    EXPECT_EQ(dir.Read("video.cas").at(144), 0x99);
}

TEST_F(Cas, SaveLimitsTheFieldsAndWritesThemBack) {
    struct Case {
        std::string start, end;
        std::string savedStart, savedEnd;
    };
    const Case cases[] = {
        {"100", "70000", "6639", "65535"},    {"6639", "6639.6", "6639", "6640"},
        {" 7000abc", "1e9", "7000", "65535"}, {"", "-5", "6639", "6639"},
        {"x", "1e999", "6639", "65535"},
    };
    for (const auto& k : cases) {
        CasSaveFields fields{k.start, k.end, "0"};
        ASSERT_TRUE(SaveCas(m, "limits", fields)) << k.start << " " << k.end;
        EXPECT_EQ(fields.start, k.savedStart);
        EXPECT_EQ(fields.end, k.savedEnd);
        const auto f = dir.Read("limits.cas");
        // The size must follow from the limited values, not the typed ones: 6639 to 6640 gives 145
        // bytes, and equal addresses give a bare header of 144.
        EXPECT_EQ(f.size(), 144u + std::stoi(k.savedEnd) - std::stoi(k.savedStart))
            << k.start << " " << k.end;
    }
    EXPECT_TRUE(host.messages.empty());
}

// The order of the two addresses is checked before the file is opened for writing, so an earlier
// prog.cas keeps its three bytes.
TEST_F(Cas, EndBelowStartIsRefusedAndWritesNothing) {
    dir.Write("prog.cas", {1, 2, 3});
    CasSaveFields fields{"8000", "7000", "0"};
    EXPECT_FALSE(SaveCas(m, "prog", fields));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The end address lies below the start address: nothing was saved.");
    EXPECT_EQ(dir.Read("prog.cas"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(fields.start, "8000");
}

// The old file is filled with FFh, so a leftover tail or an unwritten header byte would be
// counted; 144 + 10 = 154 bytes remain.
TEST_F(Cas, SaveReplacesALongerFileWholly) {
    dir.Write("prog.cas", std::vector<uint8_t>(5000, 0xFF));
    CasSaveFields fields{"6639", "6649", "0"};
    ASSERT_TRUE(SaveCas(m, "prog", fields));
    const auto f = dir.Read("prog.cas");
    EXPECT_EQ(f.size(), 154u);
    EXPECT_EQ(std::count(f.begin(), f.end(), 0xFF), 0);
}

TEST_F(Cas, SaveThatCannotBeWrittenSaysSo) {
    std::filesystem::create_directory(dir / "busy.cas");
    // The inner directory shows afterwards that the failed save left what stood under the name
    // untouched.
    std::filesystem::create_directory(dir / "busy.cas" / "inside");
    CasSaveFields fields{"6639", "6649", "0"};
    EXPECT_FALSE(SaveCas(m, "busy", fields));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "busy.cas could not be written. (Is a directory, in " + dir.path().string() + ")");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.cas" / "inside"));
}

// The panel's fields are taken unedited from the words that loading set, so this joins both
// directions: the end word must be exclusive in each, or the copy would differ in length.
TEST_F(Cas, SavedProgramLoadsBackIntoAFreshMachine) {
    dir.Write("orig.cas", File(1234));
    ASSERT_EQ(LoadCas(m, "orig.cas"), CasLoad::Loaded);
    m.IoPorts[0x02] = 0x10;
    auto fields = CasSavePanelFields(m);
    ASSERT_TRUE(SaveCas(m, "copy", fields));
    const auto orig = dir.Read("orig.cas"), copy = dir.Read("copy.cas");
    ASSERT_EQ(copy.size(), orig.size());
    // Only the bodies are compared: the original's header is all zero, while SaveCas writes a real
    // one.
    EXPECT_TRUE(std::equal(orig.begin() + 144, orig.end(), copy.begin() + 144));

    TestHost freshHost;
    Machine fresh{freshHost};
    // This machine is not started up; it gets just the directory in which LoadCas looks for the
    // name.
    fresh.WorkingDir = dir.path();
    ASSERT_EQ(LoadCas(fresh, "copy.cas"), CasLoad::Loaded);
    // The first 64 KB include the words at 1722h and 1726h, so the copy has to restore them as
    // well as the body.
    EXPECT_TRUE(
        std::equal(m.MemoryImage.begin(), m.MemoryImage.begin() + 0x10000, fresh.MemoryImage.begin()));
}

// lumidrax-headless: --load-cas before the first frame, --save-cas after the last.
TEST(CasHeadless, LoadsBeforeTheRunAndSavesAfterIt) {
    TempDir dir;
    for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(rom, std::vector<uint8_t>(8192));
    std::vector<uint8_t> cas(144 + 300);
    for (size_t k = 144; k < cas.size(); ++k) cas[k] = static_cast<uint8_t>(k);
    dir.Write("prog.cas", cas);
    dir.Write("loop.bin", {0x18, 0xFE});  // JR $, in U3
    const std::string d = dir.path().string(), loop = (dir / "loop.bin").string() + "@C000";
    // The loop at C000h keeps the processor away from the loaded program for the one frame, so the
    // body is still intact when it is saved.
    auto run = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"--dir",  d,    "--load-cas", "prog.cas", "--paging", "B0",
                                         "--load", loop, "--pc",       "C000",     "--frames", "1"};
        args.insert(args.end(), more.begin(), more.end());
        return RunProgram(LUMIDRAX_HEADLESS, args);
    };

    // The command line takes the addresses in hex, unlike the panel's decimal fields: 19EF and
    // 1B1B are the 300 bytes just loaded.
    const auto saved = run({"--save-cas", "copy", "19EF", "1B1B"});
    ASSERT_EQ(saved.exitStatus, 0) << saved.err;
    const auto copy = dir.Read("copy.cas");
    ASSERT_EQ(copy.size(), 444u);
    EXPECT_TRUE(std::equal(cas.begin() + 144, cas.end(), copy.begin() + 144));

    // A failed load or save gives status 4, while a malformed command line, tested at the end,
    // gives 2.
    const auto refused = run({"--save-cas", "bad", "1B1B", "19EF"});
    EXPECT_EQ(refused.exitStatus, 4);
    EXPECT_NE(refused.err.find("[LUMIDRAX] The end address lies below the start address"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.cas"));

    const auto missing = RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--load-cas", "none.cas"});
    EXPECT_EQ(missing.exitStatus, 4);
    EXPECT_NE(missing.err.find("none.cas could not be read. (looked in "), std::string::npos) << missing.err;

    std::vector<uint8_t> big(144, 0);
    big.resize(144 + 100000, 0x76);  // HALTs past the end of RAM
    dir.Write("big.cas", big);
    const auto tooLong =
        RunProgram(LUMIDRAX_HEADLESS, {"--dir", d, "--load-cas", "big.cas", "--regs", "--frames", "5"});
    EXPECT_EQ(tooLong.exitStatus, 4);
    EXPECT_NE(tooLong.err.find("[LUMIDRAX] big.cas was not loaded: its program has 100000 bytes"),
              std::string::npos)
        << tooLong.err;
    // A file that is too long has its own message and must not also be reported as unreadable.
    EXPECT_EQ(tooLong.err.find("could not be read"), std::string::npos) << tooLong.err;
    // --regs would print the state after a run, so empty output shows that the failed load stopped
    // the program before it.
    EXPECT_TRUE(tooLong.out.empty()) << "no run: " << tooLong.out;

    // One argument too few, and an end address that is not hex.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--save-cas", "x", "19EF"},
                                                std::vector<std::string>{"--save-cas", "x", "19EF", "G"}}) {
        const auto r = RunProgram(LUMIDRAX_HEADLESS, bad);
        EXPECT_EQ(r.exitStatus, 2) << bad.size();
        EXPECT_NE(r.err.find("--save-cas wants NAME START END"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace lumidrax
