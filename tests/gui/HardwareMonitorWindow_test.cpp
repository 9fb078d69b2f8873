// The hardware monitor window: its views over a machine set by hand, its
// three switches, shown from the View menu.
#include "cards/floppy.h"
#include "gui/HardwareMonitorWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/wav_file.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Sets ports, registers and the floppy card by hand and reads what the hardware monitor shows for
// them. The views are filled by Refresh, which runs from the window's timer or is called by a test
// directly, and they change only while the window is shown. The three switches act on the machine
// in either case, and so does the trimming of the floppy log. Setup creates the window hidden;
// tests that need the views call ShowMonitor first.
class HwMonitorWindowTest : public GuiTest {
   protected:
    HardwareMonitorWindow* mon = nullptr;

    void SetUp() override {
        GuiTest::SetUp();
        CreateWindows(windows, debugger, controller);
        mon = dynamic_cast<HardwareMonitorWindow*>(windows.hardwareMonitor);
        ASSERT_NE(mon, nullptr);
    }
    template <class W = QLabel>
    W* Get(const char* name) const {
        auto* w = mon->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* name) const { return Get(name)->text(); }
    QString Sheet(const char* name) const { return Get(name)->styleSheet(); }
    void ShowMonitor() {
        Trigger("xTVCmon");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mon));
    }
};

// Green marks the bank chosen in a slot, black the others.
const QString kGreenText = "color: #00c000;", kBlackText = "color: #000000;";

TEST_F(HwMonitorWindowTest, ViewMenuShowsItAndItsTimerPaintsTheHardware) {
    EXPECT_FALSE(mon->isVisible());
    EXPECT_EQ(mon->windowTitle(), "HW Monitor");
    m.IoPorts[0x02] = 0x70;
    m.IoPorts[0x04] = 0xFF;
    // The low four bits are the top of the pitch, above the eight bits of port 0x04: 0xF * 256 +
    // 0xFF = 4095.
    m.IoPorts[0x05] = 0x2F;  // pitch 4095, sound interrupt on
    m.IoPorts[0x60] = 0x45;
    m.CrtcRegs[3] = 0xAB;
    m.options.IoCards[0] = true;
    ShowMonitor();
    QTest::qWait(60);  // the 20 ms timer
    for (const char* green : {"slot0_U0", "slot1_U1", "slot2_U2", "slot3_SYS"})
        EXPECT_EQ(Sheet(green), kGreenText) << green;
    for (const char* black : {"slot0_SYS", "slot1_VID*", "slot2_VID", "slot3_CART"})
        EXPECT_EQ(Sheet(black), kBlackText) << black;
    EXPECT_EQ(Text("Hz"), "195312");
    EXPECT_EQ(Text("Pitch"), "4095");
    EXPECT_TRUE(Sheet("Sound IT").contains("background-color: rgb(0,192,0)"));
    // Registers of the CRTC are shown in hex, palette entries in decimal: 0x45 is 69.
    EXPECT_EQ(Text("crtc3"), "AB");
    EXPECT_EQ(Text("palette0"), "69");
    EXPECT_TRUE(Sheet("palette0").contains("background-color: #f800fe")) << Sheet("palette0").toStdString();
    EXPECT_EQ(Text("slotId0"), "Floppy");
    EXPECT_EQ(Text("slotId1"), "RS232");
    EXPECT_EQ(Text("mode"), "2");
}

// The countdown's box changes every frame; it keeps the place and size the
// layout gave its column, whatever the number.
TEST_F(HwMonitorWindowTest, TheCounterBoxKeepsItsColumnsSize) {
    ShowMonitor();
    QTest::qWait(60);
    // The object name begins with a space, and findChild matches names exactly.
    QLabel* counter = Get(" Counter");
    const QRect volume = Get("Volume")->geometry();
    EXPECT_EQ(counter->geometry().x(), volume.x());
    EXPECT_EQ(counter->width(), volume.width());
    const QRect before = counter->geometry();
    // Five digits, to try the box with a wide number.
    m.sound.ItCountdown = 65536;
    QTest::qWait(60);
    EXPECT_EQ(counter->text(), "65536");
    EXPECT_EQ(counter->geometry(), before);
}

TEST_F(HwMonitorWindowTest, HiddenItPaintsNothing) {
    m.IoPorts[0x04] = 0x10;
    ShowMonitor();
    mon->Refresh();
    EXPECT_EQ(Text("Pitch"), "16");
    mon->hide();
    m.IoPorts[0x04] = 0x20;
    // The port now stands for 32, but a hidden window must keep the old 16.
    mon->Refresh();
    EXPECT_EQ(Text("Pitch"), "16");
}

// The window is not shown here. The two names are easily confused: "intEnable" switches the frame
// interrupt and "intEnabled" the sound interrupt.
TEST_F(HwMonitorWindowTest, InterruptSwitchesAreTheMachinesAndWorkHidden) {
    auto* intEnable = Get<QCheckBox>("intEnable");
    auto* intEnabled = Get<QCheckBox>("intEnabled");
    EXPECT_TRUE(intEnable->isChecked());
    EXPECT_TRUE(intEnabled->isChecked());
    EXPECT_EQ(intEnable->text(), "Int enable");
    EXPECT_EQ(intEnabled->text(), "Int enabled");
    intEnable->click();
    EXPECT_FALSE(m.options.frameInterruptOn);
    EXPECT_TRUE(m.options.soundInterruptOn);
    intEnabled->click();
    EXPECT_FALSE(m.options.soundInterruptOn);
    intEnable->click();
    EXPECT_TRUE(m.options.frameInterruptOn);
}

TEST_F(HwMonitorWindowTest, RecordWritesBothFilesUntilUnticked) {
    auto* record = Get<QCheckBox>("record");
    EXPECT_FALSE(record->isChecked());
    record->click();
    EXPECT_TRUE(m.sound.Record);
    // Each call adds 441 bytes to the recording, so two make 882 after the header.
    m.sound.FrameUpdate(m.IoPorts, m.options.SoundOn);
    m.sound.FrameUpdate(m.IoPorts, m.options.SoundOn);
    record->click();
    EXPECT_FALSE(m.sound.Record);
    const auto sound = dir.Read("record.wav");
    ASSERT_EQ(sound.size(), static_cast<size_t>(kWavHeaderSize + 2 * 441));
    // Sizes in a WAV file are stored low byte first. The one at 4 leaves out the first 8 bytes of
    // the file, and the one at 40 counts the sound data alone. Two bytes are enough for a file
    // this short.
    EXPECT_EQ(sound[4] | sound[5] << 8, static_cast<int>(sound.size()) - 8);
    EXPECT_EQ(sound[40] | sound[41] << 8, 2 * 441);
    // Nothing was saved to tape, so this file is a header without data.
    EXPECT_EQ(dir.Read("save.wav").size(), static_cast<size_t>(kWavHeaderSize));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(HwMonitorWindowTest, RecordThatCannotCreateItsFilesSaysSoAndStaysTicked) {
    // The folder does not exist, so neither file can be created.
    m.WorkingDir = dir / "no such folder";
    auto* record = Get<QCheckBox>("record");
    record->click();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Wav File create error");
    EXPECT_TRUE(record->isChecked());
    // A frame passes with Record ticked and no file open; it must not bring a second message.
    m.sound.FrameUpdate(m.IoPorts, m.options.SoundOn);
    record->click();  // harmless
    EXPECT_FALSE(m.sound.Record);
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(HwMonitorWindowTest, FloppyFrameLogAndDiskInfo) {
    // The start of a boot sector: the creator's name at 3, then numbers stored low byte first.
    // Bytes 11 and 12 give 0x0200 = 512.
    std::vector<uint8_t> image(512, 0);
    const std::string creator = "LUMIDRX";
    std::copy(creator.begin(), creator.end(), image.begin() + 3);
    image[11] = 0x00, image[12] = 0x02;  // 512 bytes per sector
    image[21] = 0xFD;
    image[24] = 9, image[26] = 2;
    dir.Write("disk.dsk", image);
    ShowMonitor();
    auto* log = Get<QListWidget>("List1");
    ASSERT_EQ(log->count(), 1);
    EXPECT_EQ(log->item(0)->text(), "*** FDD command log ***");

    ASSERT_TRUE(m.Floppy().LoadImage(dir / "disk.dsk"));
    m.Floppy().Write(4, 0x41);  // drive A, motor on
    m.Floppy().Read(0);
    mon->Refresh();
    // The heading, the write and the read make three lines.
    EXPECT_EQ(log->count(), 3);
    EXPECT_EQ(log->item(2)->text(), "Read Status REG: 80");
    EXPECT_EQ(Text("Creator"), "LUMIDRX");
    EXPECT_EQ(Text("Sector Size"), "512");
    EXPECT_EQ(Text("Media"), "253");
    EXPECT_EQ(Text("SecPerTrack"), "9");
    EXPECT_EQ(Text("Heads"), "2");
    EXPECT_TRUE(Sheet("driveA").contains("#00c000"));
    EXPECT_TRUE(Sheet("AM").contains("#00c000"));
    EXPECT_TRUE(Sheet("BM").contains("black"));
    // The byte written above, in decimal: 0x41 is 65.
    EXPECT_EQ(Text("fd1793Parameterf"), "65");

    QTest::mouseClick(Get<QPushButton>("clearLog"), Qt::LeftButton);
    // Clearing takes the heading too, so the next read is line one.
    EXPECT_EQ(log->count(), 0);
    m.Floppy().Read(1);
    mon->Refresh();
    EXPECT_EQ(log->count(), 1);
}

TEST_F(HwMonitorWindowTest, TheRefreshEmptiesALogOfMoreThanTenThousandLinesShownOrHidden) {
    const FloppyLog& log = m.Floppy().Log;
    auto logReads = [&](size_t count) {
        for (size_t k = 0; k < count; ++k) m.Floppy().Read(0);
    };
    ASSERT_FALSE(mon->isVisible());
    // Each status read adds one line. With the heading the log is exactly at the limit, which is
    // still allowed.
    logReads(kFdcLogLimit - 1);  // 10,000 lines with the heading
    mon->Refresh();
    EXPECT_EQ(log.Size(), kFdcLogLimit);
    logReads(2);  // past the limit: kept until the refresh
    EXPECT_EQ(log.Size(), kFdcLogLimit + 2);
    // The window is hidden and paints nothing, yet its refresh must empty the log, or it would
    // grow without end.
    mon->Refresh();
    EXPECT_EQ(log.Size(), 0u);

    ShowMonitor();
    auto* list = Get<QListWidget>("List1");
    logReads(3);
    mon->Refresh();
    EXPECT_EQ(list->count(), 3);
    // 3 + the limit - 2 is one line over, the smallest number that empties the log.
    logReads(kFdcLogLimit - 2);
    mon->Refresh();
    EXPECT_EQ(list->count(), 0);
    logReads(1);
    mon->Refresh();
    // The list must start again from the new line and not wait for the log to reach its old
    // length.
    ASSERT_EQ(list->count(), 1);
    EXPECT_TRUE(list->item(0)->text().startsWith("Read Status REG: "));
}

}  // namespace
}  // namespace lumidrax
