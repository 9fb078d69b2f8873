// Files from any folder: opened by the command line or dropped onto the main
// window, each goes where its extension says, as the file panel, the tape
// window and the floppy window would load it.
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <filesystem>

#include "cards/floppy.h"
#include "files/snapshot.h"
#include "gui/CommandLine.h"
#include "gui/FloppyWindow.h"
#include "gui/TapeWindow.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Adds a second folder, apart from the fixture's own, and creates the other windows, since tapes
// and disks end up in the tape and floppy windows.
class OpenFilesTest : public GuiTest {
   protected:
    TempDir elsewhere;

    void SetUp() override {
        GuiTest::SetUp();
        // Comes after the base class's SetUp, whose objects it is given. The tests then
        // dereference windows.tape and windows.floppy.
        CreateWindows(windows, debugger, controller);
    }
    std::filesystem::path At(const char* name) const { return elsewhere.path() / name; }
    // Plays the drag of one file: the enter event, then the drop. Both events only point to
    // `data`, which therefore has to outlive them.
    void Drop(const std::filesystem::path& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen.get(), &enter);
        // Qt sends no drop to a widget that refused the drag. sendEvent() bypasses that rule, so
        // the acceptance is checked here.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen.get(), &drop);
    }
};

TEST_F(OpenFilesTest, EachExtensionGoesWhereTheWindowsWouldLoadIt) {
    // Three bytes follow 144 leading ones, and the first of the three, 0x3E, has to land at
    // 0x19EF. The upper-case file name shows that the extension's case does not matter.
    std::vector<uint8_t> cas(144 + 3, 0);
    cas[144] = 0x3E;
    elsewhere.Write("PROG.CAS", cas);
    elsewhere.Write("game.crt", std::vector<uint8_t>(16384, 0x5C));
    elsewhere.Write("Song.WAV", std::vector<uint8_t>(100, 0x80));
    elsewhere.Write("work.dsk", std::vector<uint8_t>(1024, 0xE5));
    m.MemoryImage[0x3000] = 0x77;
    // Saved while 0x3000 holds 0x77, then moved out of the fixture's folder. The byte is zeroed
    // before the drop, so the 0x77 seen afterwards comes from the snapshot.
    ASSERT_TRUE(SaveSnapshot(m, "state"));
    std::filesystem::rename(dir.path() / "state.tvs", At("state.tvs"));

    screen->OpenFile(At("PROG.CAS"));
    EXPECT_EQ(m.MemoryImage[0x19EF], 0x3E);
    m.MemoryImage[0x3000] = 0;
    Drop(At("state.tvs"));
    EXPECT_EQ(m.MemoryImage[0x3000], 0x77);
    screen->OpenFile(At("game.crt"));
    EXPECT_EQ(m.CartridgeName, At("game.crt").string());
    EXPECT_EQ(Action("xUnloadCRT")->text(), QString::fromStdString("Unload: " + At("game.crt").string()));
    EXPECT_EQ(m.MemoryImage[0x14000], 0x5C);
    screen->OpenFile(At("Song.WAV"));
    EXPECT_EQ(windows.tape->Deck()->Label(), "song.wav");
    const uint32_t loads = m.Floppy().DiskImageLoads;
    Drop(At("work.dsk"));
    // Exactly one more: the enter event must not load the image as well.
    EXPECT_EQ(m.Floppy().DiskImageLoads, loads + 1);
    EXPECT_EQ(windows.floppy->DiskName(0)->text(), "work.dsk");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), Picture());
}

TEST_F(OpenFilesTest, AMissingFileOrAnUnknownKindIsSaidAndChangesNothing) {
    elsewhere.Write("notes.txt", {1, 2, 3});
    // A folder with a known extension is neither an unknown kind nor missing, so it fails only on
    // reading and gets the third message.
    std::filesystem::create_directory(At("adir.tvs"));
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"notes.txt", "Cannot open " + At("notes.txt").string() +
                          ": LUMIDRAX opens .cas, .tvs, .crt, .wav and .dsk files"},
        {"gone.crt", "File not found: gone.crt (looked in " + elsewhere.path().string() + ")"},
        {"adir.tvs", "adir.tvs could not be read. (Is a directory, in " + elsewhere.path().string() + ")"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a count of 1 means one message for this file.
        host.messages.clear();
        screen->OpenFile(At(c.name));
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].text, c.message);
    }
    EXPECT_TRUE(m.CartridgeName.empty());
}

TEST(CommandLineTest, FileDirAndHelp) {
    const auto parse = [](QStringList arguments) {
        // The first argument stands for the program's name, as in argv, so the cases below can
        // list just the real ones.
        arguments.prepend("LUMIDRAX");
        return ParseCommandLine(arguments);
    };
    const CommandLine none = parse({});
    EXPECT_TRUE(none.workingDir.empty());
    EXPECT_TRUE(none.file.empty());
    EXPECT_FALSE(none.help);
    EXPECT_TRUE(none.error.isEmpty());

    // --dir does not move a relative file: it is resolved against the current folder, not to
    // /srv/tvc/games/a.cas.
    const CommandLine both = parse({"--dir", "/srv/tvc", "games/a.cas"});
    EXPECT_EQ(both.workingDir, "/srv/tvc");
    EXPECT_EQ(both.file, std::filesystem::current_path() / "games/a.cas");  // against the starting folder
    EXPECT_TRUE(both.error.isEmpty());

    EXPECT_TRUE(parse({"--user-folder"}).userFolder);
    EXPECT_FALSE(none.userFolder);

    const CommandLine help = parse({"--help"});
    EXPECT_TRUE(help.help);
    for (const char* listed : {"--dir <DIR>", "--user-folder", "--version", "[FILE]", ".dsk"}) EXPECT_TRUE(help.helpText.contains(listed)) << listed;
    EXPECT_TRUE(parse({"--version"}).version);
    EXPECT_FALSE(none.version);

    // An unknown option, a second file and an option without its value each have to come back as
    // text in `error`.
    for (const QStringList& bad : {QStringList{"--bogus"}, QStringList{"a.cas", "b.cas"}, QStringList{"--dir"}})
        EXPECT_FALSE(parse(bad).error.isEmpty()) << bad.join(' ').toStdString();
}

}  // namespace
}  // namespace lumidrax
