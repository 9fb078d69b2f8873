// A main window over a machine with a scripted host and ROM files of our
// own: what most window tests want.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cards/saa1099.h"
#include "core/Machine.h"
#include "gui/MainWindow.h"
#include "gui/AppWindows.h"
#include "gui/MachineController.h"
#include "gui/QtHost.h"
#include "tests/TempDir.h"
#include "tests/TestHost.h"
#include "tools/debugger.h"

namespace lumidrax {

// The ROM sets fill their banks with a byte of their own, so a test can
// tell which set a power cycle read.
constexpr uint8_t kBasic12Byte = 0x12, kBasic22Byte = 0x22, kFloppyRomByte = 0x4B;

inline void WriteTestRoms(const TempDir& dir) {
    for (const char* name : {"TVC12_D4.rom", "TVC12_D3.rom", "TVC12_D7.rom"})
        dir.Write(name, std::vector<uint8_t>(8192, kBasic12Byte));
    for (const char* name : {"TVC22_D6.rom", "TVC22_D4.rom", "TVC22_D7.rom"})
        dir.Write(name, std::vector<uint8_t>(8192, kBasic22Byte));
    dir.Write("hbf.rom", std::vector<uint8_t>(16384, kFloppyRomByte));
    const std::string tones = SaaToneFileText();  // start-up needs the SAA1099 card's tone table
    dir.Write("saatones.dat", std::vector<uint8_t>(tones.begin(), tones.end()));
}

// A screen of screens.json ("Desk", "Laptop", "HiDPI"), or null on a
// platform without it.
inline QScreen* ScreenNamed(const char* name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}

// Answers the next modal message box with the given button once it is up;
// its text and caption go to *text and *caption.
inline void AnswerNextBox(QMessageBox::StandardButton answer, QString* text = nullptr, QString* caption = nullptr) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer, text, caption] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (text) *text = box->text();
        if (caption) *caption = box->windowTitle();
        box->button(answer)->click();
        poll->deleteLater();
    });
    poll->start(5);
}

// The program's host, with the companions' start and end only noted.
struct QtHostWithoutCompanions : QtHost {
    bool StartProgram(const std::string&) override { return true; }
    void EndProgram(const std::string& program) override { ended.push_back(program); }
    std::vector<std::string> ended;
};

// Start-up with the lock folder in a runtime folder of the test's own.
class StartUpTest : public ::testing::Test {
   protected:
    TempDir dir, runtime;
    TestHost host;

    void SetUp() override {
        WriteTestRoms(dir);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("XDG_RUNTIME_DIR"); }
};

class GuiTest : public ::testing::Test {
   protected:
    TempDir dir;
    TestHost host;
    Machine m{host};
    Debugger debugger{m};
    MachineController controller{m};
    AppWindows windows;
    std::unique_ptr<MainWindow> screen;
    QTimer* timer2 = nullptr;
    bool timer2Started = false;

    void SetUp() override {
        WriteTestRoms(dir);
        EquipLikeTheProgram(m);
        ASSERT_EQ(m.StartUp(TestStart(dir.path(), true)), StartFailure::None);
        screen = std::make_unique<MainWindow>(debugger, controller, windows);
        windows.screen = screen.get();
        // Tests redraw when they want to: a render between two steps would
        // follow the CRTC (all zero after a reset) to a picture of no lines.
        timer2 = screen->findChild<QTimer*>("Timer2");
        ASSERT_NE(timer2, nullptr);
        timer2Started = timer2->isActive();
        timer2->stop();
        screen->show();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }

    QAction* Action(const char* name) const {
        auto* a = screen->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    void Trigger(const char* name) const {
        if (auto* a = Action(name)) a->trigger();
    }
    template <class W>
    W* Child(const char* name) const {
        auto* w = screen->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QWidget* Picture() const { return screen->Picture(); }
};

}  // namespace lumidrax
