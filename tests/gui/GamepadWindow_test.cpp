// Gamepads through SDL's virtual joystick: the default and an edited map,
// pads plugged in and pulled out while the program runs, a key held on the
// keyboard and a pad, the Gamepad window's files, and the map kept across
// a restart.
#include "gui/GamepadWindow.h"

#include <SDL.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

#include "gui/LumidraxApp.h"
#include "machine/key_names.h"
#include "platform/gamepad/gamepads.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {
namespace {

// Feeds made-up pads to SDL and follows their buttons to the machine's key matrix. A VirtualPad
// changes its state, PollGamepads carries it through the controller's map, and Down tells whether
// the key is pressed in the matrix. The window's lists edit that same map, which can go to a file
// or last until the next start. In the fixture's tests nothing moves until PollGamepads is called;
// in the restart test the running program polls by itself.
constexpr int kVkUp = 38, kVkF5 = 116;

// A game controller of SDL's own making, with every button and axis, in
// SDL's numbering.  SDL's joystick part must be running (a Gamepads).
class VirtualPad {
   public:
    explicit VirtualPad(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each button from 0 up to the last. The axes work the same way: six of them
        // give 0x3F.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = name;
        // Attaching gives a device index, negative on failure. The state is set through an opened
        // joystick, so the index is opened at once.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    }
    // A pad that a test has already unplugged is left alone, since Unplug clears the handle.
    ~VirtualPad() { Unplug(); }
    // Two copies would close the same joystick twice.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
    }
    void Unplug() {
        if (!joystick_) return;
        // The instance id is read before closing, while the handle is still good. Detaching wants
        // a device index, and indexes shift as pads come and go, so the current one is looked up
        // by the id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }

   private:
    SDL_Joystick* joystick_ = nullptr;
};

// Presses the key alone in an empty matrix to learn its row and bits, then looks for those bits in
// the machine's matrix. Only the first row that the key sets is compared. A key that sets nothing
// counts as up.
bool Down(const Machine& m, int virtualKey) {
    std::array<uint8_t, 16> alone{};
    PressPcKey(alone, virtualKey);
    for (size_t row = 0; row < alone.size(); ++row)
        if (alone[row]) return (m.KeyMatrix[row] & alone[row]) != 0;
    return false;
}

class GamepadTest : public GuiTest {
   protected:
    // Destroyed after the window and before the controller of the base. Pads local to a test body
    // go earlier still, so they are detached while SDL's joystick part is running.
    Gamepads gamepads;
    std::unique_ptr<GamepadWindow> window;

    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(gamepads.Available());
        controller.AttachGamepads(&gamepads);
        window = std::make_unique<GamepadWindow>(controller);
    }
    QStringList PadList() {
        // The list is brought up to date first, so the names are those of the pads present now.
        window->Refresh();
        auto* list = window->findChild<QListWidget*>("PadList");
        QStringList names;
        for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
        return names;
    }
    void Choose(const char* input, const char* keyName) {
        auto* choice = window->findChild<QComboBox*>(QString("Pad_") + input);
        ASSERT_NE(choice, nullptr) << input;
        const int at = choice->findText(QString::fromUtf8(keyName));
        ASSERT_GE(at, 0) << keyName;
        choice->setCurrentIndex(at);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it.
        emit choice->activated(at);
    }
};

TEST_F(GamepadTest, APadPluggedInMovesTheCursorKeysAndPulledOutLetsGo) {
    EXPECT_EQ(window->windowTitle(), "Gamepad");
    EXPECT_EQ(PadList(), QStringList{"No gamepad found"});
    VirtualPad pad("Pad of the test");
    EXPECT_EQ(PadList(), QStringList{"Pad of the test"});

    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    controller.PollGamepads();
    EXPECT_TRUE(Down(m, kVkUp));
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    // The far right end of the stick's range. Letting go of the button and moving the stick are
    // both seen by the one poll that follows.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    controller.PollGamepads();
    EXPECT_FALSE(Down(m, kVkUp));
    EXPECT_TRUE(Down(m, *VirtualKeyByName("Right")));
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    controller.PollGamepads();
    EXPECT_TRUE(Down(m, *VirtualKeyByName("Space")));

    // Pulled out with the stick to the right and A still down. No release comes from the pad, so
    // the poll has to clear those keys itself.
    pad.Unplug();
    controller.PollGamepads();
    EXPECT_EQ(m.KeyMatrix, decltype(m.KeyMatrix){});
    EXPECT_EQ(PadList(), QStringList{"No gamepad found"});
}

// Up held on the keyboard and on the pad goes up when both let go; the
// picture losing the focus lets go of the keyboard's keys only.
TEST_F(GamepadTest, AKeyHeldOnTheKeyboardAndThePad) {
    VirtualPad pad("Pad");
    QApplication::setActiveWindow(screen.get());
    Picture()->setFocus();
    QTest::keyPress(Picture(), Qt::Key_Up);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    controller.PollGamepads();
    QTest::keyRelease(Picture(), Qt::Key_Up);
    EXPECT_TRUE(Down(m, kVkUp));
    // The same again in the other order: now the pad lets go first and the keyboard holds the key.
    QTest::keyPress(Picture(), Qt::Key_Up);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    controller.PollGamepads();
    EXPECT_TRUE(Down(m, kVkUp));
    QTest::keyRelease(Picture(), Qt::Key_Up);
    EXPECT_FALSE(Down(m, kVkUp));

    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    controller.PollGamepads();
    QTest::keyPress(Picture(), Qt::Key_A);
    Picture()->clearFocus();
    EXPECT_FALSE(Down(m, 'A'));
    // B on the pad gives Enter in the default map, and it stays down without the focus.
    EXPECT_TRUE(Down(m, *VirtualKeyByName("Enter")));
}

TEST_F(GamepadTest, AnEditedMapActsAndGoesToAFileAndBack) {
    VirtualPad pad("Pad");
    controller.PollGamepads();
    Choose("a", "F5");
    Choose("dpup", "(none)");
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    controller.PollGamepads();
    EXPECT_TRUE(Down(m, kVkF5));
    EXPECT_FALSE(Down(m, kVkUp));
    // No poll between this choice and the checks: the new map must act on a held button at once.
    Choose("a", "Space");  // a held: Space now, F5 up
    EXPECT_FALSE(Down(m, kVkF5));
    EXPECT_TRUE(Down(m, *VirtualKeyByName("Space")));

    // A letter outside ASCII, to show that key names survive the way to the file and back.
    Choose("x", "Ö");
    const std::string file = (dir.path() / "mine.pad").string();
    EXPECT_EQ(window->SaveMap(file), "");
    const PadMap saved = controller.padMap();
    // Back to the defaults, so that only the file can restore the edited map.
    window->findChild<QPushButton*>("PadDefaults")->click();
    EXPECT_EQ(controller.padMap(), DefaultPadMap());
    EXPECT_EQ(window->OpenMap(file), "");
    EXPECT_EQ(controller.padMap(), saved);
    EXPECT_EQ(window->findChild<QComboBox*>("Pad_x")->currentText(), QString::fromUtf8("Ö"));

    dir.Write("bad.pad", std::vector<uint8_t>{'q', ' ', '=', ' ', 'A'});
    const std::string bad = (dir.path() / "bad.pad").string();
    // An empty text means success. An error names the file, the line and the word that was not
    // understood.
    EXPECT_EQ(window->OpenMap(bad), bad + ": line 1: unknown button \"q\"");
    EXPECT_EQ(controller.padMap(), saved);  // a bad file changes nothing
}

// The map chosen in the Gamepad window is there at the next start; the
// running program reads the pad at its frame ends.
TEST_F(StartUpTest, TheGamepadMapIsKeptAcrossARestart) {
    // These settings are kept outside the test's folder, so they are cleared before and after, or
    // one run would show in the next.
    QSettings("LUMIDRAX", "LUMIDRAX").clear();
    // Host and application are new at each call, so a map found in the second run must have been
    // stored by the first.
    const auto run = [this](const std::function<void(LumidraxApp&)>& whileRunning) {
        QtHostWithoutCompanions qtHost;
        LumidraxApp app(qtHost, dir.path());
        qtHost.controller = &app.controller();
        ASSERT_TRUE(app.StartUp());
        whileRunning(app);
        app.RunToEnd();
    };
    bool pressed = false;
    run([&pressed](LumidraxApp& app) {
        EXPECT_EQ(app.controller().padMap(), DefaultPadMap());
        auto* choice = app.windows().gamepad->findChild<QComboBox*>("Pad_a");
        const int at = choice->findText("F5");
        choice->setCurrentIndex(at);
        emit choice->activated(at);
        // RunToEnd begins only after this function has returned. The timer's connection shares the
        // pad and keeps it plugged in until then.
        auto pad = std::make_shared<VirtualPad>("Pad");
        pad->Button(SDL_CONTROLLER_BUTTON_A, true);
        auto* poll = new QTimer(&app.screen());
        QObject::connect(poll, &QTimer::timeout, &app.screen(), [&app, &pressed, pad] {
            pressed = Down(app.machine(), kVkF5);
            if (pressed) app.screen().close();
        });
        poll->start(10);
        QTimer::singleShot(10000, &app.screen(), [&app] { app.screen().close(); });  // F5 never came
    });
    EXPECT_TRUE(pressed) << "the running program never read the pad";
    run([](LumidraxApp& app) {
        PadMap expected = DefaultPadMap();
        // Just this entry differs from the defaults.
        expected[static_cast<size_t>(*PadInputByName("a"))] = kVkF5;
        EXPECT_EQ(app.controller().padMap(), expected);
        QTimer::singleShot(50, &app.screen(), [&app] { app.screen().close(); });
    });
    QSettings("LUMIDRAX", "LUMIDRAX").clear();
}

}  // namespace
}  // namespace lumidrax
