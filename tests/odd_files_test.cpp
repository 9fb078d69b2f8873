// FIFOs and devices in place of files, writes that fail, saves killed half
// way: every reader answers at once, every failed save says so and keeps
// the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cards/saa1099.h"
#include "core/file_io.h"
#include "files/cas.h"
#include "files/open_file.h"
#include "files/snapshot.h"
#include "tests/RunProgram.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"

namespace lumidrax {
namespace {

// A program that hangs ends after 20 s with status 124 instead of holding the test run.
ProgramResult RunHeadless(const std::vector<std::string>& args, const std::string& shellPrefix = "") {
    // After -c and the script, sh takes the next argument as $0 and the rest as $@. The program's
    // path and options thus reach timeout without being parsed by the shell, whatever characters
    // they hold. The prefix runs in the same shell, and exec keeps its process, so a limit set
    // there also binds the program.
    std::vector<std::string> shellArgs = {"-c", shellPrefix + "exec timeout 20 \"$0\" \"$@\"",
                                          LUMIDRAX_HEADLESS};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", shellArgs);
}

// A working folder with empty ROMs.
struct RomFolder : TempDir {
    RomFolder() {
        for (const char* rom : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
            Write(rom, std::vector<uint8_t>(8192));
    }
    // mkfifo fails if the name is taken, so an existing file, such as a ROM written by the
    // constructor, is removed first. No test opens the writing end: a plain blocking open for
    // reading would wait for ever.
    std::string Fifo(const std::string& name) const {
        std::filesystem::remove(*this / name);
        // ADD_FAILURE rather than an ASSERT, because an ASSERT returns without a value and cannot
        // be used in a function that returns a string.
        if (::mkfifo((*this / name).c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << name;
        return (*this / name).string();
    }
    // The folder and a short run of two frames come first and the caller's options after them, so
    // the recording case below passes its own --frames behind this one.
    std::vector<std::string> Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--dir", path().string(), "--frames", "2"});
        return args;
    }
};

TEST(OddFiles, AFifoGivesEachOptionItsErrorAtOnce) {
    RomFolder dir;
    const std::string fifo = dir.Fifo("pipe");
    struct Case {
        std::vector<std::string> args;
        int status;
        // Only a part of the message is compared. Texts ending in "in " stop just before the name
        // of the temporary folder, which differs from run to run.
        std::string error;
    };
    // The exit status depends on the option: 2 for a tape, CP/M or binary file, 4 for a snapshot
    // or CAS file, 3 for a cartridge, 1 for an assembler source. None of them is 124, so a run
    // that hangs fails its case.
    const Case cases[] = {
        {{"--tape", fifo}, 2, "cannot read"},
        {{"--load-snap", fifo}, 4, "[Error] pipe could not be read. (not a regular file, in "},
        {{"--load-cas", fifo}, 4, "[LUMIDRAX] pipe could not be read. (not a regular file, in "},
        {{"--cart", fifo}, 3, "CRT Rom File error: "},
        {{"--cpm", fifo}, 2, "cannot read"},      {{"--load", fifo + "@1000"}, 2, "cannot read"},
        {{"--assemble", fifo}, 1, "cannot read"},
    };
    for (const auto& c : cases) {
        const auto r = RunHeadless(dir.Run(c.args));
        EXPECT_EQ(r.exitStatus, c.status) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args[0] << ": " << r.err;
    }
}

TEST(OddFiles, FifosInTheWorkingFolder) {
    {  // The start-up tape is skipped with a note and the machine runs on.
        RomFolder dir;
        dir.Fifo("load.wav");
        const auto r = RunHeadless(dir.Run({}));
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.err.find("lumidrax-headless: load.wav is not a regular file: started without an input tape"),
                  std::string::npos)
            << r.err;
    }
    {
        RomFolder dir;
        // Takes the place of the ROM the constructor wrote. Unlike a start-up tape, a ROM is
        // required, so the run ends with status 3 instead of going on with a note.
        dir.Fifo("TVC12_D3.rom");
        const auto r = RunHeadless(dir.Run({}));
        EXPECT_EQ(r.exitStatus, 3) << r.err;
        EXPECT_NE(r.err.find("Rom File error: TVC12_D3.rom"), std::string::npos) << r.err;
    }
    {
        RomFolder dir;
        dir.Fifo("mex4mb.crt");
        // The cartridge is given by its bare name, so it is looked up in the folder passed with
        // --dir.
        const auto r = RunHeadless(dir.Run({"--cart", "mex4mb.crt"}));
        EXPECT_EQ(r.exitStatus, 3) << r.err;
        EXPECT_NE(r.err.find("CRT Rom File error: mex4mb.crt"), std::string::npos) << r.err;
    }
}

TEST(OddFiles, RomImagesMayComeFromACharacterDevice) {
    RomFolder dir;
    // create_symlink fails if the name exists, so the plain ROM file has to go first.
    std::filesystem::remove(dir / "TVC12_D4.rom");
    std::filesystem::create_symlink("/dev/zero", dir / "TVC12_D4.rom");
    const auto r = RunHeadless(dir.Run({"--regs"}));
    EXPECT_EQ(r.exitStatus, 0) << r.err;

    // Other readers take regular files only.
    EXPECT_FALSE(ReadFileBytes("/dev/zero", 16));
    EXPECT_FALSE(ReadFileBytes(dir.path(), 16));
    // /dev/zero has no end, so it is the size of 16 that ends this read. A caller must ask for
    // devices expressly; by default the same path is refused above.
    EXPECT_EQ(ReadFileBytes("/dev/zero", 16, FileKinds::RegularOrDevice), std::vector<uint8_t>(16));
}

// This test calls the card's Init in the test process itself, where RunHeadless and its timeout
// cannot help. The alarm stands in for it: an unhandled SIGALRM ends the process.
TEST(OddFiles, AToneTableFifoIsAReadError) {
    ::alarm(20);  // a hang ends the test
    RomFolder dir;
    dir.Fifo("saatones.dat");
    TestHost host;
    Machine m(host);
    EquipLikeTheProgram(m);
    // Init looks for the tone table in the working folder, so the folder must be set before the
    // call.
    m.WorkingDir = dir.path();
    EXPECT_FALSE(m.Saa().Init());
    ASSERT_FALSE(host.messages.empty());
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // message begins and leaves the folder name after it open.
    EXPECT_EQ(host.messages.back().text.rfind("SAATONES.DAT file read error! (looked in ", 0), 0u) << host.messages.back().text;
    ::alarm(0);
}

TEST(OddFiles, ARecordingNeverReplacesAFolderOrFifoOfItsName) {
    auto makeFolder = [](const RomFolder& dir, const std::string& name) {
        std::filesystem::create_directory(dir / name);
    };
    auto makeFifo = [](const RomFolder& dir, const std::string& name) { dir.Fifo(name); };
    // Both recording names are tried against a folder and against a FIFO, since opening a FIFO can
    // block where opening a folder for writing just fails.
    const struct {
        std::string name;
        std::function<void(const RomFolder&, const std::string&)> make;
    } cases[] = {{"record.wav", makeFolder}, {"save.wav", makeFolder}, {"record.wav", makeFifo},
                 {"save.wav", makeFifo}};
    for (const auto& c : cases) {
        RomFolder dir;
        c.make(dir, c.name);
        // status() looks the type up without opening the file, so it cannot block on the FIFO. The
        // type is compared after both attempts, as a save that renamed its file over the FIFO
        // would leave a regular one.
        const auto before = std::filesystem::status(dir / c.name).type();
        const auto r = RunHeadless(dir.Run({"--record"}));
        EXPECT_EQ(r.exitStatus, 2) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.rfind("lumidrax-headless: --record: ", 0), 0u) << c.name << ": " << r.err;
        EXPECT_EQ(std::filesystem::status(dir / c.name).type(), before) << c.name;

        // The machine's own "Record", as the hardware monitor ticks it, says it cannot.
        TestHost host;
        Machine m(host);
        m.WorkingDir = dir.path();
        // SetRecord has no result to check; a failure shows in the closed recording and in the
        // message sent to the host.
        m.SetRecord(true);
        EXPECT_FALSE(m.sound.Recording.IsOpen()) << c.name;
        ASSERT_FALSE(host.messages.empty()) << c.name;
        EXPECT_EQ(host.messages.back().text, "Wav File create error");
        EXPECT_EQ(std::filesystem::status(dir / c.name).type(), before) << c.name;
    }
    // The SAA1099 card's recording leaves a folder of its name too.
    RomFolder dir;
    // The card needs its tone table to start. With one in place, the failure below comes from the
    // WAV file's name and not from a missing table.
    const std::string tones = SaaToneFileText();
    dir.Write("saatones.dat", std::vector<uint8_t>(tones.begin(), tones.end()));
    makeFolder(dir, "saa.wav");
    const auto r = RunHeadless(dir.Run({"--saa-wav", (dir / "saa.wav").string()}));
    EXPECT_EQ(r.exitStatus, 4) << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "saa.wav"));
}

// Going beyond the limit raises SIGXFSZ, whose default action kills the process. Status 4 with a
// message therefore needs the program to outlive the signal and to notice that its write failed.
TEST(FailedWrites, AWriteBeyondTheFileSizeLimitSaysSoAndKeepsTheOldFile) {
    // dash counts ulimit -f in 512-byte blocks: 16 KB, less than every file below.
    const std::string limit = "ulimit -f 32; ";
    struct Case {
        std::vector<std::string> args;
        std::string file, error;
        int status;
        std::string companion = "";  // a file saved with it, kept as well
    };
    const Case cases[] = {
        {{"--save-snap", "old"}, "old.tvs", "old.tvs could not be written.", 4},
        {{"--dump-ram"}, "ramdump.bin", "ramdump.bin could not be written.", 4},
        {{"--record", "--frames", "100"}, "record.wav", "record.wav could not be written.", 4},
        // A quick save keeps the slot's snapshot and its picture.
        {{"--save-slot", "3"}, "quick3.tvs", "quick3.tvs could not be written.", 4, "quick3.png"},
    };
    for (const auto& c : cases) {
        RomFolder dir;
        // Three bytes no save would produce, so finding them again proves the old file was left
        // alone.
        const std::vector<uint8_t> old = {'o', 'l', 'd'};
        dir.Write(c.file, old);
        if (!c.companion.empty()) dir.Write(c.companion, old);
        // The limit is set in the child's shell, so the test process and its own files are not
        // bound by it.
        const auto r = RunHeadless(dir.Run(c.args), limit);
        EXPECT_EQ(r.exitStatus, c.status) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args[0] << ": " << r.err;
        if (c.file != "record.wav") {  // a recording starts anew
            EXPECT_EQ(dir.Read(c.file), old) << c.file;
        }
        if (!c.companion.empty()) {
            EXPECT_EQ(dir.Read(c.companion), old) << c.companion;
        }
        // A failed save must also remove the temporary file it was writing, or the folder would
        // fill with partial copies.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// Files and folders the user may not read or write: each message says why
// and where, and a file that cannot be read is never "not valid".
TEST(FailedWrites, FilesTheUserMayNotTouchSayPermissionDenied) {
    // Mode bits do not hold root back, so the expected failures would not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes every file: no permission can be denied";
    TempDir dir;
    // Given the full size of a snapshot, so the length of the file offers no other reason to
    // refuse it.
    dir.Write("locked.tvs", std::vector<uint8_t>(kSnapshotSize));
    dir.Write("locked.cas", std::vector<uint8_t>(200));
    std::filesystem::create_directory(dir / "ro");
    // The modes are taken away only after the files are written. Mode 0 denies reading even to the
    // owner; 0555 lets the folder be entered and listed but no file be created in it.
    for (const char* name : {"locked.tvs", "locked.cas"}) ::chmod((dir / name).c_str(), 0);
    ::chmod((dir / "ro").c_str(), 0555);
    TestHost host;
    Machine m(host);
    m.WorkingDir = dir.path();
    const std::string in = ", in " + dir.path().string() + ")";

    EXPECT_FALSE(LoadSnapshot(m, "locked.tvs"));
    EXPECT_FALSE(LoadCas(m, "locked.cas") == CasLoad::Loaded);
    m.WorkingDir = dir / "ro";
    EXPECT_FALSE(SaveSnapshot(m, "ro1"));
    const std::vector<std::string> said = {"locked.tvs could not be read. (Permission denied" + in,
                                           "locked.cas could not be read. (Permission denied" + in,
                                           "ro1.tvs could not be written. (Permission denied, in " +
                                               (dir / "ro").string() + ")"};
    // The sizes must agree before the loop indexes both lists; a surplus message counts as a
    // failure too.
    ASSERT_EQ(host.messages.size(), said.size());
    for (size_t k = 0; k < said.size(); ++k) EXPECT_EQ(host.messages[k].text, said[k]);
    // Called with a full path, OpenFileProblem must split it into name and folder and give the
    // same text as the loader did.
    EXPECT_EQ(OpenFileProblem(dir / "locked.tvs"), "locked.tvs could not be read. (Permission denied" + in);
    ::chmod((dir / "ro").c_str(), 0755);
}

// The number after .tmp is a process id. WriteFileAtomic removes a leftover only if the name
// before it is exactly its own target, the rest is a plain process number, and no such process is
// alive.
TEST(AtomicSave, TheNextSaveRemovesWhatKilledSavesOfTheSameNameLeft) {
    TempDir dir;
    const std::string parent = "a.tvs.tmp" + std::to_string(::getppid());  // a process that lives
    // Linux hands out process ids below 4194304, so neither number can belong to a running
    // process.
    const std::vector<std::string> leftovers = {"a.tvs.tmp999999999", "a.tvs.tmp4194304"};
    // Names that come close but must stay: a live process, no number, a trailing letter, a leading
    // zero, another target, a further suffix, a number too large for a 32-bit int, and a longer
    // name that merely ends in the pattern. The target itself is listed too, as it must exist
    // after the save.
    const std::vector<std::string> others = {
        parent,
        "a.tvs.tmp",
        "a.tvs.tmp12x",
        "a.tvs.tmp0123",
        "b.tvs.tmp999999999",
        "a.tvs.tmp999999999.bak",
        "a.tvs.tmp9999999990",
        "xa.tvs.tmp999999999",
        "a.tvs",
    };
    for (const auto& name : leftovers) dir.Write(name, {1});
    for (const auto& name : others) dir.Write(name, {2});
    // The name fits the pattern and its process is dead, but a folder is no leftover of a save.
    std::filesystem::create_directory(dir / "a.tvs.tmp999999998");

    const uint8_t data[] = {7, 8, 9};
    ASSERT_TRUE(WriteFileAtomic(dir / "a.tvs", data, sizeof data));
    for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a.tvs.tmp999999998"));
    EXPECT_EQ(dir.Read("a.tvs"), (std::vector<uint8_t>{7, 8, 9}));
}

// Largest counts accepted: 10^12 frames and 65536 disassembled lines. Cases just above a limit
// catch a comparison that is off by one, and the huge ones catch a number that overflows while it
// is read.
TEST(HeadlessCounts, CountsBeyondTheLimitsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "99999999999999999999"},  // once taken as the largest 64-bit number
        {"--frames", "1000000000001"},
        {"--frames", "-1"},
        {"--frames", "+5"},
        {"--instructions", "1000000000000001"},
        {"--instructions", "9223372036854775808"},
        {"--disassemble", "0", "9223372036854775807"},  // once printed for ever
        {"--disassemble", "0", "65537"},
    };
    for (const auto& args : cases) {
        // No --dir is passed: the count has to be refused while the options are read, before ROM
        // files matter.
        const auto r = RunHeadless(args);
        EXPECT_EQ(r.exitStatus, 2) << args[0] << " " << args.back();
        EXPECT_NE(r.err.find("usage"), std::string::npos) << args[0] << " " << args.back();
    }
    // The limits themselves are counts: the machine is refused only for its missing ROM.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--frames", "1000000000000"},
                                                                  {"--disassemble", "0", "65536"}}) {
        // With no ROM in the folder the run stops at status 3 as soon as the count has been
        // accepted. With ROMs present, 10^12 frames would run into the timeout.
        TempDir empty;
        std::vector<std::string> run = {"--dir", empty.path().string()};
        run.insert(run.end(), args.begin(), args.end());
        EXPECT_EQ(RunHeadless(run).exitStatus, 3) << args[0];
    }
}

}  // namespace
}  // namespace lumidrax
