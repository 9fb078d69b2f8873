// The file panel loads and saves each kind of file in the test's working
// folder: CAS programs, snapshots and cartridges, and the File menu writes
// the MEX4MB image and the memory dump.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "files/snapshot.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Takes files through the panel in both directions and compares what lands in the machine and in
// the folder. The files must be written before Open is called, because the menu command lists
// them.
class FilesGuiTest : public GuiTest {
   protected:
    QWidget* Panel() const { return Child<QWidget>("FilePanel"); }
    QLineEdit* Field(const char* name) const { return Child<QLineEdit>(name); }
    // Selects a listed file and presses the action button ("Open").
    void Open(const char* item, const QString& file) const {
        Trigger(item);
        auto* files = Child<QListWidget>("File1");
        const auto found = files->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        files->setCurrentItem(found[0]);
        QTest::mouseClick(Child<QPushButton>("Command2"), Qt::LeftButton);
        // Holds for a refused file as well: the panel closes whether or not the load succeeds.
        EXPECT_FALSE(Panel()->isVisible());
    }
    // Opens the panel in Save mode, types the name and presses "Save".
    void Save(const char* item, const QString& name, const QString& end = {}) const {
        Trigger(item);
        // The name and end are set after the menu command, which fills the fields itself. An empty
        // end keeps the address the panel proposes.
        Field("Text3")->setText(name);
        if (!end.isEmpty()) Field("Text7")->setText(end);
        QTest::mouseClick(Child<QPushButton>("Command2"), Qt::LeftButton);
    }
    // Reads a word stored low byte first, as the machine keeps its program addresses.
    int Word(int a) const { return m.MemoryImage[a] + 256 * m.MemoryImage[a + 1]; }
};

TEST_F(FilesGuiTest, CasProgramLoadsAndSavesBack) {
    std::vector<uint8_t> cas(144 + 300);
    // A changing pattern shows up any shift: the first program byte, at 144, is 432 cut to 176,
    // and the next is 179.
    for (size_t k = 144; k < cas.size(); ++k) cas[k] = static_cast<uint8_t>(k * 3);
    dir.Write("prog.cas", cas);
    Open("xLoadCAS", "prog.cas");
    EXPECT_TRUE(std::equal(cas.begin() + 144, cas.end(), m.MemoryImage.begin() + 0x19EF));
    EXPECT_EQ(Word(0x1722), 0x19EF);
    // The word at 1726h is the address just past the program: 19EFh + 300 = 6639 + 300 = 6939 =
    // 1B1Bh.
    EXPECT_EQ(Word(0x1726), 0x1B1B);

    m.IoPorts[0x02] = 0xB0;  // U0 in slot 0, where the program lies
    Save("xSaveCAS", "copy");
    EXPECT_EQ(Field("Text6")->text(), "6639");
    EXPECT_EQ(Field("Text7")->text(), "6939");
    EXPECT_EQ(dir.Read("copy.cas").size(), cas.size());
    const auto copy = dir.Read("copy.cas");
    // Only the program is compared; the first 144 bytes of the two files may differ.
    EXPECT_TRUE(std::equal(cas.begin() + 144, cas.end(), copy.begin() + 144));
}

TEST_F(FilesGuiTest, CasSaveWithItsEndBelowItsStartWritesNothing) {
    m.IoPorts[0x02] = 0xB0;
    // Low byte 00h and high byte 20h make 8192, which is above the end of 7000 given below.
    m.MemoryImage[0x1722] = 0x00, m.MemoryImage[0x1723] = 0x20;  // start 2000h
    Save("xSaveCAS", "short", "7000");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "The end address lies below the start address: nothing was saved.");
    EXPECT_EQ(Field("Text6")->text(), "8192");
    EXPECT_EQ(Field("Text7")->text(), "7000");
    EXPECT_FALSE(std::filesystem::exists(dir / "short.cas"));
}

TEST_F(FilesGuiTest, SnapshotSavesAndLoadsBack) {
    m.RunState = 0;
    m.CpuState.PC = 0x1234;
    m.CpuState.A1 = 0x5A;
    m.CrtcRegs[6] = 60;
    m.MemoryImage[0x8000] = 0x77;
    Save("xSaveSnap", "state");
    EXPECT_EQ(dir.Read("state.tvs").size(), 246360u);

    // Wipes the running state between save and load, so the values checked below can only have
    // come from the file.
    ASSERT_TRUE(m.PowerCycle());
    Open("xLoadSnap", "state.tvs");
    EXPECT_EQ(m.CpuState.PC, 0x1234);
    EXPECT_EQ(m.CpuState.A1, 0x5A);
    EXPECT_EQ(m.CrtcRegs[6], 60);
    EXPECT_EQ(m.MemoryImage[0x8000], 0x77);
    EXPECT_EQ(m.RunState, 0) << "saved while stopped: stays stopped";
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FilesGuiTest, SnapshotOfARunningMachineRunsOnWhenLoaded) {
    m.IoPorts[0x02] = 0xB0;  // all RAM, all NOPs
    // With both interrupts off nothing leads the machine out of its run of NOPs.
    m.options.frameInterruptOn = m.options.soundInterruptOn = false;
    // Only the flag is set and the machine does not run here; it is put back to 0 after saving, so
    // the order to run on must come from the file.
    m.RunState = 1;
    ASSERT_TRUE(SaveSnapshot(m, "running"));
    m.RunState = 0;
    debugger.SetDebugChecks(true);  // the run stops at this count
    debugger.CountBreakOn = true;
    debugger.CountBreak = m.InstCount + 100;
    Open("xLoadSnap", "running.tvs");
    // Checked straight after Open, so the run has to take place within the click on the button,
    // and the count breakpoint is what ends it.
    EXPECT_EQ(m.InstCount, debugger.CountBreak);
    EXPECT_EQ(m.RunState, 0);
}

TEST_F(FilesGuiTest, AFileThatIsNoSnapshotIsRefused) {
    // The size is that of a real snapshot, so the refusal has to come from the contents.
    dir.Write("bad.tvs", std::vector<uint8_t>(246360, 0));
    m.CpuState.PC = 0x4321;
    Open("xLoadSnap", "bad.tvs");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Snapshot not valid!");
    EXPECT_EQ(host.messages[0].caption, "Error");
    EXPECT_EQ(m.CpuState.PC, 0x4321);
}

TEST_F(FilesGuiTest, Mex4mbCartridgeAndTheMemoryDump) {
    std::vector<uint8_t> image(256 * 16384);
    // Each byte holds the number of its 16 KB bank, 0 to 255, so a single read tells which bank is
    // showing.
    for (size_t k = 0; k < image.size(); ++k) image[k] = static_cast<uint8_t>(k / 16384);
    dir.Write("mex4mb.crt", image);
    Open("xLoadCRT", "mex4mb.crt");
    ASSERT_TRUE(m.Mex4Inserted());
    EXPECT_EQ(Action("xUnloadCRT")->text(), "Unload: mex4mb.crt");
    // Selects bank 9, which then appears at C000h.
    m.WritePort(0xA0, 9);
    EXPECT_EQ(m.ReadMemory(0xC000), 9);
    m.WriteMemory(0xC000, 0xEE);
    Trigger("xSvaMEX4");
    const auto saved = dir.Read("mex4mb.bin");
    ASSERT_EQ(saved.size(), image.size());
    // The write at C000h must land at the start of bank 9, offset 147456, and leave bank 10 as it
    // was.
    EXPECT_EQ(saved[9 * 16384], 0xEE);
    EXPECT_EQ(saved[10 * 16384], 10);

    // Marks the last address of the dump, so one that stops short or is shifted is noticed.
    m.MemoryImage[0xFFFF] = 0x31;
    Trigger("xMemDump");
    const auto dump = dir.Read("ramdump.bin");
    ASSERT_EQ(dump.size(), 65536u);
    // The dump is the first 64 KB of the memory image, which itself goes on beyond that.
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), m.MemoryImage.begin()));
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace lumidrax
