#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>

#include "gui/QtHost.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

TEST(QtHostTest, MessagesAreModalBoxesThatReturnTheAnswer) {
    QtHost host;
    QString text, caption;
    AnswerNextBox(QMessageBox::No, &text, &caption);
    EXPECT_EQ(host.ShowMessage("Continue?", "CPU ERROR!", MsgIcon::Question, MsgButtons::YesNoCancel),
              MsgAnswer::No);
    EXPECT_EQ(text, "Continue?");
    EXPECT_EQ(caption, "CPU ERROR!");
    AnswerNextBox(QMessageBox::Ok);
    EXPECT_EQ(host.ShowMessage("Done", kAppTitle, MsgIcon::None, MsgButtons::Ok), MsgAnswer::Ok);
}

// A notice returns at once; the same text is not shown twice while its box
// is up, another text is, and once closed it may be shown again.
TEST(QtHostTest, NoticesReturnAtOnceAndShowEachTextOnceWhileUp) {
    auto notices = [](const QString& text) {
        std::vector<QMessageBox*> up;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text)
                up.push_back(box);
        return up;
    };
    QtHost host;
    for (int k = 0; k < 3; ++k) host.ShowNotice("Buffer underrun TX!", kAppTitle, MsgIcon::None);
    host.ShowNotice("Another", kAppTitle, MsgIcon::Exclamation);
    const auto up = notices("Buffer underrun TX!");
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(notices("Another").size(), 1u);
    EXPECT_FALSE(up[0]->isModal());
    EXPECT_EQ(up[0]->windowTitle(), "LUMIDRAX");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    up[0]->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notices("Buffer underrun TX!").empty());
    host.ShowNotice("Buffer underrun TX!", kAppTitle, MsgIcon::None);
    EXPECT_EQ(notices("Buffer underrun TX!").size(), 1u);
}

TEST(QtHostTest, AMessageFromInsideAnInstructionStopsTheMachine) {
    QtHost host;
    Machine m(host);
    m.StartUp(TestStart());
    m.IoPorts[0x02] = 0xF0;   // RAM in slots 0 to 2, the extension area in slot 3
    m.MemoryImage[0] = 0x32;  // LD (E000h),A: a write into the extension ROM
    m.MemoryImage[1] = 0x00;
    m.MemoryImage[2] = 0xE0;
    QString text;
    AnswerNextBox(QMessageBox::Ok, &text);
    m.RunState = 1;
    EXPECT_EQ(m.RunLoop(), RunResult::Stopped);
    EXPECT_EQ(text, " EXT rom write");
    EXPECT_EQ(m.CpuState.PC, 3);
    EXPECT_FALSE(m.EndRequested);
}

// The machine runs on the window thread: window events go on at every frame
// end, "Pause" stops it, a nested Run is refused and closing the window ends
// it, whatever runs.
class LiveRunTest : public ::testing::Test {
   protected:
    TempDir dir;
    QtHost host;
    Machine m{host};
    Debugger debugger{m};
    MachineController controller{m};
    AppWindows windows;
    std::unique_ptr<MainWindow> screen;

    void SetUp() override {
        WriteTestRoms(dir);
        ASSERT_EQ(m.StartUp(TestStart(dir.path(), true)), StartFailure::None);
        m.IoPorts[0x02] = 0xB0;  // all RAM: zeros are NOPs
        host.controller = &controller;
        screen = std::make_unique<MainWindow>(debugger, controller, windows);
        screen->show();
    }
    void Trigger(const char* name) { screen->findChild<QAction*>(name)->trigger(); }
};

TEST_F(LiveRunTest, PauseStopsAndResumesTheRunningMachine) {
    QTimer::singleShot(80, screen.get(), [this] { Trigger("xS1"); });
    controller.Run();  // returns when "Pause" has stopped it
    EXPECT_EQ(m.RunState, 0);
    EXPECT_GT(m.ClockCycles, 0);
    EXPECT_TRUE(screen->findChild<QAction*>("xS1")->isChecked());
    EXPECT_FALSE(m.EndRequested);

    bool nestedReturned = false, stillRunning = false;
    QTimer::singleShot(40, screen.get(), [&] {
        controller.Run();  // a second Run inside the running one
        nestedReturned = true;
        stillRunning = m.RunState == 1;
    });
    QTimer::singleShot(100, screen.get(), [this] { screen->close(); });
    const int64_t before = m.ClockCycles;
    Trigger("xS1");  // runs until the window closes
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(stillRunning);
    EXPECT_GT(m.ClockCycles, before);
    EXPECT_TRUE(m.EndRequested);
    EXPECT_EQ(m.RunState, 0);
    EXPECT_EQ(screen->ExitStatus(), 0);
}

// The controller's signals tell the windows how the run loop left: a step
// or a stop signals stopped() and redrawWanted(); a run that ends the
// program signals ended() alone, and the main window ends the program.
TEST_F(LiveRunTest, TheControllerSignalsHowTheRunLoopLeft) {
    QSignalSpy started(&controller, &MachineController::started), stopped(&controller, &MachineController::stopped),
        redraws(&controller, &MachineController::redrawWanted), ended(&controller, &MachineController::ended);
    controller.Step();
    EXPECT_EQ(m.InstCount, 1);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_EQ(redraws.count(), 1);

    QTimer::singleShot(40, screen.get(), [this] { controller.Stop(); });
    controller.Run();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(stopped.count(), 2);
    EXPECT_EQ(ended.count(), 0);

    screen->findChild<QTimer*>("Timer2")->stop();  // its redraw would notice the end too
    int endStatus = -1;
    screen->onEnd = [&endStatus](int status) { endStatus = status; };
    QTimer::singleShot(40, screen.get(), [this] { m.EndRequested = true; });
    controller.Run();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(stopped.count(), 2);
    EXPECT_EQ(endStatus, 1);  // the machine, not the user, ended it
}

}  // namespace
}  // namespace lumidrax
