// The Z80 monitor window: its controls drive the machine as a user does.
#include "gui/Z80MonitorWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>

#include "gui/QtHost.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// The monitor over a main window and the program's own host, so the run
// loop's redraw and stop reach the window as they do in LUMIDRAX.
class MonitorTest : public ::testing::Test {
   protected:
    TempDir dir;
    QtHost host;
    Machine m{host};
    Debugger debugger{m};
    MachineController controller{m};
    AppWindows windows;
    std::unique_ptr<MainWindow> screen;
    std::unique_ptr<Z80MonitorWindow> mon;

    void SetUp() override {
        WriteTestRoms(dir);
        ASSERT_EQ(m.StartUp(TestStart(dir.path(), true)), StartFailure::None);
        m.IoPorts[0x02] = 0xB0;  // all RAM
        m.options.SpeedMode = Speed::Fast;
        host.controller = &controller;
        screen = std::make_unique<MainWindow>(debugger, controller, windows);
        windows.screen = screen.get();
        mon = std::make_unique<Z80MonitorWindow>(controller, debugger, screen.get());
        windows.z80Monitor = mon.get();
    }
    void Trigger(const char* name) { screen->findChild<QAction*>(name)->trigger(); }
    template <class W>
    W* Get(const char* name) const {
        auto* w = mon->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void Click(const char* button) { QTest::mouseClick(Get<QPushButton>(button), Qt::LeftButton); }
    void Type(const char* box, const QString& text) {
        auto* edit = Get<QLineEdit>(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void Load(int address, std::initializer_list<int> bytes) {
        for (int b : bytes) m.WriteMemory(address++, b);
    }
};

TEST_F(MonitorTest, WindowAndDefaults) {
    EXPECT_EQ(mon->windowTitle(), "Z80mon");
    EXPECT_FALSE(mon->isVisible());  // hidden until the View menu shows it
    Trigger("xZ80mon");
    EXPECT_TRUE(mon->isVisible());
    EXPECT_EQ(mon->minimumSize(), mon->maximumSize());
    EXPECT_FALSE(mon->windowFlags() & Qt::WindowMinimizeButtonHint);
    mon->close();
    EXPECT_FALSE(mon->isVisible());  // the close box only hides it
    EXPECT_EQ(Get<QLineEdit>("AddressBreak")->text(), "65536");
    EXPECT_EQ(Get<QLineEdit>("CountBreak")->text(), "-1");
    EXPECT_EQ(Get<QLineEdit>("PokeAddress")->text(), "0");
    EXPECT_TRUE(Get<QCheckBox>("Screen")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>("Border")->isChecked());
    for (const char* greyed : {"YF", "XF", "YF'", "XF'"}) EXPECT_FALSE(Get<QLineEdit>(greyed)->isEnabled());
    EXPECT_FALSE(Get<QCheckBox>("Address")->isEnabled());  // its frame follows "Debug"
    Get<QCheckBox>("Debug")->click();
    EXPECT_TRUE(Get<QCheckBox>("Address")->isEnabled());
    EXPECT_TRUE(debugger.DebugChecks());
    Get<QCheckBox>("Screen")->click();
    EXPECT_FALSE(debugger.ScreenRender);
}

TEST_F(MonitorTest, StepRunsAWholeIndexBitInstruction) {
    m.CpuState.PC = 0x2710;
    m.CpuState.IX = 0x3000;
    Load(0x2710, {0xDD, 0xCB, 0x05, 0xC6, 0x00});  // SET 0,(IX+5)
    mon->Redraw();
    EXPECT_EQ(Get<QLabel>("CurrentInstruction")->text(), " 2710 SET 0,(IX+$05)");
    Click("Step");
    EXPECT_EQ(m.CpuState.PC, 0x2714);
    EXPECT_EQ(m.MemoryImage[0x3005], 0x01);
    EXPECT_EQ(Get<QLineEdit>("PC")->text(), "2714");
    EXPECT_EQ(Get<QLineEdit>("InstCount")->text(), "1");
    EXPECT_EQ(Get<QLabel>("CurrentInstruction")->text(), " 2714 NOP");
    EXPECT_TRUE(Get<QLabel>("History")->text().endsWith(" 2710 SET 0,(IX+$05)"));
    EXPECT_TRUE(mon->StopIsRed());
}

TEST_F(MonitorTest, AddressBreakpointTypedInHexWithEnter) {
    Load(0xBFFD, {0x00, 0x00, 0x00, 0x3E, 0x05, 0x18, 0xFE});
    m.CpuState.PC = 0xBFFD;
    m.CpuState.A = 0;
    Get<QCheckBox>("Debug")->click();
    Get<QCheckBox>("Address")->click();
    auto* box = Get<QLineEdit>("AddressBreak");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "C000");
    EXPECT_EQ(debugger.AddressBreak, 0);  // without Enter the text reads as 0
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "49152");
    EXPECT_EQ(debugger.AddressBreak, 0xC000);
    Click("Run");  // returns when the breakpoint stops the machine
    EXPECT_EQ(m.CpuState.PC, 0xC000);
    EXPECT_EQ(m.CpuState.A, 0);
    EXPECT_EQ(Get<QLineEdit>("PC")->text(), "C000");
    EXPECT_TRUE(mon->StopIsRed());
}

TEST_F(MonitorTest, CountBreakpoint) {
    Load(0x0000, {0x18, 0xFE});  // JR 0000
    Get<QCheckBox>("Debug")->click();
    Get<QCheckBox>("Instcount")->click();
    Type("CountBreak", QString::number(m.InstCount + 25));
    const int64_t stopAt = m.InstCount + 25;
    Click("Run");
    EXPECT_EQ(m.InstCount, stopAt);
    EXPECT_EQ(Get<QLineEdit>("InstCount")->text(), QString::number(stopAt));
}

TEST_F(MonitorTest, RegisterEntryLimits) {
    struct Case {
        const char* box;
        const char* typed;
        int Z80State::*field;
        int stored;
        const char* shown;
    };
    const Case cases[] = {
        {"B", "1FF", &Z80State::B, 255, "FF"},
        {"B", "zz", &Z80State::B, 0, "00"},
        {"IM", "2", &Z80State::IM, 1, "1"},
        {"I", "1234", &Z80State::I, 255, "FF"},
        {"R", "1234", &Z80State::R, 255, "FF"},
        {"PC", "c000", &Z80State::PC, 0xC000, "C000"},
        {"SP", "12345", &Z80State::SP, 65535, "FFFF"},
        {"CF'", "1", &Z80State::CF1, 1, "1"},
        {"H'", "3c", &Z80State::H1, 0x3C, "3C"},
    };
    for (const auto& c : cases) {
        Type(c.box, c.typed);
        EXPECT_EQ(m.CpuState.*c.field, c.stored) << c.box << " " << c.typed;
        EXPECT_EQ(Get<QLineEdit>(c.box)->text(), c.shown) << c.box;
    }
    EXPECT_EQ(Get<QLineEdit>("Acc7")->text(), QString(m.CpuState.A & 0x80 ? "1" : "0"));
}

TEST_F(MonitorTest, ViewsPokeAndSpeed) {
    auto* scroll = Get<QScrollBar>("MemoryScroll");
    EXPECT_EQ(scroll->maximum(), 4085);
    EXPECT_EQ(Get<QScrollBar>("PortScroll")->maximum(), 8);
    Type("PokeAddress", "65360");
    Type("PokeValue", "127");
    Click("Poke");
    EXPECT_EQ(m.MemoryImage[0xFF50], 0x7F);
    scroll->setValue(scroll->maximum());
    const QStringList lines = Get<QLabel>("MemoryView")->text().split('\n');
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith("0FF50: 7F 00")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8("█...............")));
    EXPECT_TRUE(lines[7].startsWith("0FFC0: "));

    Type("PokeValue", "300");
    QString refusal;
    AnswerNextBox(QMessageBox::Ok, &refusal);
    Click("Poke");
    EXPECT_TRUE(refusal.contains("0 to 255")) << refusal.toStdString();
    EXPECT_EQ(m.MemoryImage[0xFF50], 0x7F);

    mon->show();
    mon->SpeedTick();         // takes the first sample
    m.ClockCycles += 312999;  // 3.12999 MHz shows as 3.12
    mon->SpeedTick();
    EXPECT_EQ(Get<QLabel>("Speed")->text(), QLocale().toString(3.12, 'f', 2));
}

// Red marks a stopped machine, whoever ran or stopped it: the controller
// from outside the window, or the main window's "Pause" pressed twice.
TEST_F(MonitorTest, StopButtonFollowsTheMachineWhoeverRunsIt) {
    Load(0x0000, {0x18, 0xFE});  // JR 0000
    bool redWhileRunning = true;
    auto pauseSoon = [&] {
        redWhileRunning = true;
        QTimer::singleShot(40, mon.get(), [&] {
            redWhileRunning = mon->StopIsRed();
            Trigger("xS1");
        });
    };
    Click("Step");
    ASSERT_TRUE(mon->StopIsRed());
    pauseSoon();
    controller.Run();  // returns when "Pause" has stopped it
    EXPECT_FALSE(redWhileRunning);
    EXPECT_TRUE(mon->StopIsRed());
    pauseSoon();
    Trigger("xS1");  // the second "Pause" runs the machine on until the timer pauses it again
    EXPECT_FALSE(redWhileRunning);
    EXPECT_TRUE(mon->StopIsRed());
}

TEST_F(MonitorTest, InterruptButtons) {
    m.CpuState.IFF1 = 0;
    Click("INT");
    EXPECT_FALSE(m.IntRequest);  // only while interrupts are enabled
    m.CpuState.IFF1 = 1;
    Click("INT");
    EXPECT_TRUE(m.IntRequest);
    Click("NMI");
    EXPECT_TRUE(m.NmiRequest);
    m.CpuState.PC = 0x1234;
    m.MemoryImage[0x2000] = 0x55;
    Click("RESET");
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_EQ(m.IoPorts[0x02], 0);
    EXPECT_EQ(m.MemoryImage[0x2000], 0x55);  // RAM keeps its contents
    EXPECT_EQ(Get<QLineEdit>("PC")->text(), "0000");
}

// A symbol file's names and the last assembly's labels in the listing and
// the address boxes; a refused file changes nothing and says its line.
TEST_F(MonitorTest, SymbolsFromAFileAndFromTheAssembler) {
    EXPECT_NE(mon->findChild<QPushButton*>("LoadSymbols"), nullptr);
    Get<QCheckBox>("Debug")->click();
    Get<QCheckBox>("Address")->click();
    auto* box = Get<QLineEdit>("AddressBreak");
    box->setText("Loop");  // typed before the file is loaded: reads as 0 until then
    EXPECT_EQ(debugger.AddressBreak, 0);

    const std::string text = "Start\tEQU 02710H\nLoop\tEQU 02713H\nPrint\tEQU 03000H\n";
    dir.Write("prog.sym", std::vector<uint8_t>(text.begin(), text.end()));
    mon->LoadSymbolFile((dir / "prog.sym").string());
    EXPECT_EQ(debugger.AddressBreak, 0x2713);
    EXPECT_EQ(screen->statusBar()->currentMessage(), "prog.sym: 3 symbols read");

    Load(0x2710,
         {0x00, 0x00, 0x00, 0xCD, 0x00, 0x30, 0x18, 0xFB});  // Start: 3 NOP, Loop: CALL Print, JR Loop
    m.CpuState.PC = 0x2710;
    Click("Run");  // the breakpoint by name stops it
    EXPECT_EQ(m.CpuState.PC, 0x2713);
    EXPECT_EQ(Get<QLabel>("CurrentInstruction")->text(), " 2713 Loop: CALL Print");
    EXPECT_TRUE(Get<QLabel>("NextInstructions")->text().startsWith(" 2716 JR Loop\n"))
        << Get<QLabel>("NextInstructions")->text().toStdString();
    Type("PC", "start");
    EXPECT_EQ(m.CpuState.PC, 0x2710);

    // A file loaded again replaces its names; a refused one leaves them all.
    const std::string bad = "Start\tEQU 02710H\nStart\tEQU 02711H\n";
    dir.Write("prog.sym", std::vector<uint8_t>(bad.begin(), bad.end()));
    QString refusal;
    AnswerNextBox(QMessageBox::Ok, &refusal);
    mon->LoadSymbolFile((dir / "prog.sym").string());
    EXPECT_EQ(refusal.toStdString(),
              (dir / "prog.sym").string() + " line 2: \"Start\" is 2710h already, here 2711h");
    EXPECT_EQ(controller.symbols().AddressOf("Loop"), 0x2713);

    // The labels of the last assembly that succeeded join them; typed, a
    // name may differ from them in case.
    box->setText("entry");
    EXPECT_EQ(debugger.AddressBreak, 0);
    ASSERT_TRUE(controller.Assemble("org 10001\r\nentry:\r\nnop\r\n").ok);
    EXPECT_EQ(Get<QLabel>("NextInstructions")->text().split('\n')[0], "ENTRY:");
    EXPECT_EQ(debugger.AddressBreak, 0x2711);
    EXPECT_FALSE(controller.Assemble("jr @nowhere\r\n").ok);
    EXPECT_EQ(controller.symbols().AddressOf("ENTRY"), 0x2711);
}

// The CPU-error dialog as a real message box, answered by its buttons.
class CpuErrorDialogTest : public ::testing::Test {
   protected:
    TempDir dir;
    QtHost host;
    Machine m{host};
    Debugger debugger{m};
    MachineController controller{m};
    std::unique_ptr<Z80MonitorWindow> mon;

    void SetUp() override {
        WriteTestRoms(dir);
        EquipLikeTheProgram(m);
        ASSERT_EQ(m.StartUp(TestStart(dir.path(), true)), StartFailure::None);
        m.IoPorts[0x02] = 0xB0;
        host.controller = &controller;
        mon = std::make_unique<Z80MonitorWindow>(controller, debugger);
        m.MemoryImage[0x2710] = 0xED;  // ED 77: no such instruction here
        m.MemoryImage[0x2711] = 0x77;
        m.MemoryImage[0x2712] = 0x3C;  // INC A
        m.CpuState.PC = 0x2710;
    }
    // Steps the instruction at PC with the dialog answered; returns the dialog's text.
    QString StepAnswering(QMessageBox::StandardButton answer) {
        QString text, caption;
        AnswerNextBox(answer, &text, &caption);
        mon->Step();
        EXPECT_EQ(caption, "CPU ERROR!");
        return text;
    }
};

TEST_F(CpuErrorDialogTest, YesSkipsTheByte) {
    const QString text = StepAnswering(QMessageBox::Yes);
    EXPECT_TRUE(text.endsWith("10000: ED 77???\nContinue?") || text.endsWith("10000: ED 77???\r\nContinue?"))
        << text.toStdString();
    EXPECT_EQ(m.CpuState.PC, 0x2712);
    EXPECT_EQ(m.PrefixState, Prefix::None);
    mon->Step();
    EXPECT_EQ(m.CpuState.PC, 0x2713);  // the next byte is an instruction of its own
}

TEST_F(CpuErrorDialogTest, NoPowerCycles) {
    StepAnswering(QMessageBox::No);
    EXPECT_EQ(m.CpuState.PC, 0);
    EXPECT_EQ(m.MemoryImage[0x2710], 0);  // RAM cleared
    EXPECT_EQ(m.MemoryImage[0x18000], kBasic12Byte);
    EXPECT_FALSE(m.EndRequested);
}

TEST_F(CpuErrorDialogTest, CancelEndsTheProgram) {
    StepAnswering(QMessageBox::Cancel);
    EXPECT_TRUE(m.EndRequested);
}

TEST_F(CpuErrorDialogTest, IgnoreCpuErrorAsksNothing) {
    m.options.IgnoreCpuError = true;
    mon->Step();
    EXPECT_EQ(m.CpuState.PC, 0x2712);
    EXPECT_FALSE(m.EndRequested);
}

}  // namespace
}  // namespace lumidrax
