// The windows in Hungarian: the catalogue the build made from
// translations/lumidrax_hu.ts, loaded for a Hungarian locale whatever
// locales the system has installed.  Without it (every other window test)
// the English texts stand as they are.
#include "gui/Translations.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <memory>
#include <string_view>

#include "companions/sound/KorvaneWindow.h"
#include "gui/FloppyWindow.h"
#include "gui/GamepadWindow.h"
#include "gui/QtHost.h"
#include "gui/TapeWindow.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {

namespace {

// Loads the Hungarian catalogue and compares what the program then shows with tables of expected
// texts. The fixture loads the catalogue first and builds the windows after it. The tests then
// look widgets up by object name, trigger menu actions and read the status bar, the file panel and
// a message box. The later tests need no windows: they give English messages straight to
// TranslatedMessage(). That function is not handed a catalogue, so what it returns depends on
// whether a loaded Translations object exists at that moment, and each test controls this by where
// it constructs one.
const QLocale kHungarian(QLocale::Hungarian, QLocale::Hungary);
// A list with the one folder the build passes in as a macro, so the tests read the freshly built
// catalogue and not an installed one.
const QStringList kBuiltCatalogues = {LUMIDRAX_TRANSLATIONS_DIR};

// What a widget shows: an item's or button's text, a menu's or frame's
// title, a label's text, a list's choice.
QString Shown(const QObject* object) {
    // qobject_cast gives null for an object of another class, so the first cast that succeeds
    // decides. None of these six classes derives from another, so their order does not change the
    // result. The parameter is a QObject because a QAction is not a widget.
    if (auto* item = qobject_cast<const QAction*>(object)) return item->text();
    if (auto* menu = qobject_cast<const QMenu*>(object)) return menu->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(object)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(object)) return frame->title();
    if (auto* label = qobject_cast<const QLabel*>(object)) return label->text();
    if (auto* choice = qobject_cast<const QComboBox*>(object)) return choice->currentText();
    // An object of another class gives a text that matches no expected one, so the comparison
    // fails with something readable.
    return "(no text)";
}

// A GuiTest whose windows are built while the Hungarian catalogue is loaded. Window() maps the
// short names used in the tables to the windows.
class HungarianTest : public GuiTest {
   protected:
    // Declared before korvane, so it is destroyed after it: members go in reverse order, and that
    // window never outlives the catalogue it was built with.
    std::unique_ptr<Translations> hungarian;
    std::unique_ptr<tonkavu::KorvaneWindow> korvane;

    void SetUp() override {
        // The catalogue has to come before the base set-up and CreateWindows(), since a text
        // looked up while a window is being built is translated only if the catalogue is already
        // there.
        hungarian = std::make_unique<Translations>(kHungarian, kBuiltCatalogues);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so a missing catalogue
        // is reported once and not as a failure for every text.
        ASSERT_TRUE(hungarian->Loaded());
        GuiTest::SetUp();
        CreateWindows(windows, debugger, controller);
        // The process id keeps the two names apart between test processes running at the same
        // time: process 4242 passes "translations-test-4242-MMDemo" and
        // "translations-test-4242-MMDemo2".
        const std::string blocks = "translations-test-" + std::to_string(::getpid()) + "-";
        korvane = std::make_unique<tonkavu::KorvaneWindow>(blocks + "MMDemo", blocks + "MMDemo2");
    }

    // Finds a window by its short name with a linear search. The pointer stays owned by the
    // fixture or its windows, and it is null for an unknown name.
    QWidget* Window(std::string_view which) const {
        // Built anew on each call, so it holds the pointers as they are now; a static table could
        // keep those of an earlier test's windows.
        const std::pair<std::string_view, QWidget*> all[] = {{"screen", screen.get()},
                                                             {"z80Monitor", windows.z80Monitor},
                                                             {"assembler", windows.assembler},
                                                             {"tape", windows.tape},
                                                             {"floppy", windows.floppy},
                                                             {"print", windows.print},
                                                             {"hardwareMonitor", windows.hardwareMonitor},
                                                             {"errorSim", windows.errorSim},
                                                             {"saa", windows.saa},
                                                             {"serial", windows.serial},
                                                             {"tools", windows.tools},
                                                             {"gamepad", windows.gamepad},
                                                             {"tonkavu", korvane.get()}};
        for (const auto& [name, window] : all)
            if (name == which) return window;
        // ADD_FAILURE() records the error and carries on. The fatal macros return without a value,
        // so they do not compile in a function that returns a pointer.
        ADD_FAILURE() << "no window " << which;
        return nullptr;
    }
};

// A window, one of its widgets by object name (none: the window's caption)
// and the Hungarian text it shows.
struct HungarianText {
    // One of the short names Window() knows, not the window's object name.
    const char* window;
    // The object name passed to findChild(), which is the same in every language and so can serve
    // as the key.
    const char* widget;
    // UTF-8, compared in full: spaces and punctuation count. "Megnyitás…" ends in one ellipsis
    // character, while "Szimbólumok..." ends in three dots.
    const char* text;
};

constexpr HungarianText kHungarianTexts[] = {
    {"screen", nullptr, "LUMIDRAX"},
    {"screen", "cFile", "Fájl"},
    {"screen", "xLoadCAS", "CAS betöltése"},
    {"screen", "xSaveSnap", "Pillanatkép mentése"},
    {"screen", "xUnloadCRT", "Eltávolítás"},
    {"screen", "xio2", "I/O kártya 2: SAA1190"},
    {"screen", "xMemDump", "Memóriakép mentése"},
    {"screen", "xQuickSave", "Gyorsmentés"},
    {"screen", "xQuickLoad", "Gyorsbetöltés"},
    {"screen", "cSlot", "Mentési hely"},
    {"screen", "xSlot1", "1   üres"},
    {"screen", "xScreenshot", "Képernyőkép"},
    {"screen", "xScreenshotZoom", "Képernyőkép az ablak nagyításában"},
    {"screen", "xQuit", "Kilépés"},
    {"screen", "cEdit", "Szerkesztés"},
    {"screen", "xPasteText", "Szöveg beillesztése"},
    {"screen", "xTypeFile", "Fájl begépelése…"},
    {"screen", "xStopTyping", "Gépelés leállítása"},
    {"screen", "xReset", "Reset"},
    {"screen", "cMedia", "Adathordozók"},
    {"screen", "xTapeLoad", "Magnószalag betöltése"},
    {"screen", "cOptions", "Beállítások"},
    {"screen", "xFullsc", "Teljes képernyő"},
    {"screen", "xIgnore", "CPU-hiba figyelmen kívül hagyása"},
    {"screen", "cSpeed", "Sebesség"},
    {"screen", "xS1", "Szünet"},
    {"screen", "xS4", "Gyors"},
    {"screen", "cView", "Nézet"},
    {"screen", "xPrinter", "Nyomtató"},
    {"screen", "xGamepad", "Játékvezérlő"},
    {"screen", "xZoom2", "Nagyítás 2×"},
    {"screen", "xStatusBar", "Állapotsor"},
    {"screen", "xHelp", "Súgó"},
    {"screen", "StatusTape", "Magnó"},
    {"z80Monitor", nullptr, "Z80mon"},
    {"z80Monitor", "Run", "Futtatás"},
    {"z80Monitor", "Stop", "Állj"},
    {"z80Monitor", "Step", "Léptetés"},
    {"z80Monitor", "Debug", "Hibakeresés"},
    {"z80Monitor", "LoadSymbols", "Szimbólumok..."},
    {"assembler", "Assemble", "Fordítás"},
    {"assembler", "Help", "Súgó"},
    {"tape", nullptr, "MAGNÓ"},
    {"floppy", nullptr, "Floppy"},
    {"print", nullptr, "Nyomtató"},
    {"print", "Command1", "Nyomtatás"},
    {"print", "Command2", "Törlés"},
    {"hardwareMonitor", nullptr, "HW monitor"},
    {"hardwareMonitor", "intEnable", "INT engedélyezés"},
    {"hardwareMonitor", "record", "Felvétel"},
    {"hardwareMonitor", "ACTIVE", "AKTÍV"},
    {"errorSim", nullptr, "Hibaszimuláció"},
    {"errorSim", "Check0", "0. bit"},
    {"errorSim", "Option3", "bit=véletlen"},
    {"errorSim", "Enabled", "Bekapcsolva"},
    {"saa", nullptr, "SAA1099P"},
    {"saa", "ManualSetup", "Kézi beállítás"},
    {"saa", "EXIT", "KILÉPÉS"},
    {"serial", nullptr, "Soros port"},
    {"tools", nullptr, "Tools"},
    {"gamepad", nullptr, "Játékvezérlő"},
    {"gamepad", "PadOpen", "Megnyitás…"},
    {"gamepad", "PadSave", "Mentés…"},
    {"gamepad", "PadDefaults", "Alapértékek"},
    {"gamepad", "Pad_back", "(nincs)"},
};

// Texts of widgets without a name of their own: a label of the window shows each.
constexpr std::pair<const char*, const char*> kHungarianLabels[] = {
    {"hardwareMonitor", "Hang IT"},
    {"hardwareMonitor", " Kimenet engedélyezés"},
    {"gamepad", "Talált játékvezérlők:"},
};

// tonkavu's effects, as its window shows them.
constexpr const char* kHungarianEffects[] = {"Frekvenciakettőző",     "J+90°",           "Monó keverés",
                                             "Széles sztereó",        "Felüláteresztő ", "Torzítás",
                                             "Korai visszaverődések", "Aluláteresztő ",  "Mindentáteresztő",
                                             "Késleltetés",           "Kis visszhang",   "Gyűrűmodulátor"};
// The test indexes this table and EffectChecks with the same number, so an effect added without
// its text stops the build instead of reading past the end. Only the count is checked here; the
// order must follow that of EffectChecks.
static_assert(std::size(kHungarianEffects) == tonkavu::EffectCount);

}  // namespace

// Walks the three tables in turn, then checks two things that are not in them: the play button of
// korvane and the list of controllers.
TEST_F(HungarianTest, WindowsShowTheirTextsInHungarianUnderTheirOwnObjectNames) {
    for (const HungarianText& row : kHungarianTexts) {
        // Names the row in every failure below it. The null check is needed because a std::string
        // must not be built from a null pointer.
        SCOPED_TRACE(std::string(row.window) + " " + (row.widget ? row.widget : "caption"));
        const QWidget* window = Window(row.window);
        // Fatal, because the next lines use the pointer; it ends the whole test, not just this
        // row.
        ASSERT_NE(window, nullptr);
        if (!row.widget) {
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(row.text));
            continue;
        }
        // Searches all descendants, and as QObject, so that menu actions are found as well as
        // widgets.
        const auto* widget = window->findChild<QObject*>(row.widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(Shown(widget), QString::fromUtf8(row.text));
    }
    for (const auto& [window, text] : kHungarianLabels) {
        QStringList labels;
        // Without a name to search by, the texts of all labels in the window are gathered and the
        // expected one must be among them. The window needs no null check here: hardwareMonitor
        // and gamepad both have rows in the first table, which ends the test if either is missing.
        for (const QLabel* label : Window(window)->findChildren<QLabel*>()) labels << label->text();
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << window << ": " << text;
    }
    EXPECT_EQ(korvane->Command1->text(), "Lejátszás");
    // The effects are checked by position, and a failure prints the index of the effect.
    for (int e = 0; e < tonkavu::EffectCount; ++e)
        EXPECT_EQ(korvane->EffectChecks[e]->text(), QString::fromUtf8(kHungarianEffects[e])) << e;
    auto* gamepad = static_cast<GamepadWindow*>(windows.gamepad);
    // Brings the list up to date before its first row is read. The expected row is the one that
    // says there is no controller.
    gamepad->Refresh();
    EXPECT_EQ(gamepad->findChild<QListWidget*>("PadList")->item(0)->text(), "Nincs játékvezérlő");
}

// The status bar's notes of "Quick save", "Quick load" and "Screenshot".
TEST_F(HungarianTest, TheQuickSlotsAndTheScreenshotNoteInHungarian) {
    // The save goes first, as the load after it is expected to report the same quick1.tvs. Each
    // note is read before the next action replaces it.
    Trigger("xQuickSave");
    EXPECT_EQ(screen->statusBar()->currentMessage(), "Gyorsmentés: 1. hely, quick1.tvs");
    Trigger("xQuickLoad");
    EXPECT_EQ(screen->statusBar()->currentMessage(), "Gyorsbetöltés: 1. hely, quick1.tvs");
    Trigger("xScreenshot");
    EXPECT_EQ(screen->statusBar()->currentMessage(), "Képernyőkép: lumidrax-0001.png");
}

// The same button, Command2, is read after opening the panel for saving and again for loading, so
// a text that changes with the panel's use must be translated each time and not only when the
// window is built.
TEST_F(HungarianTest, TheFilePanelAndTheMachinesMessagesSpeakHungarian) {
    Trigger("xSaveCAS");
    EXPECT_EQ(Child<QPushButton>("Command2")->text(), "Mentés");
    EXPECT_EQ(Child<QGroupBox>("Location")->title(), "hely");
    Trigger("xLoadSnap");
    EXPECT_EQ(Child<QPushButton>("Command2")->text(), "Megnyitás");

    // A real QtHost, because this part is about the message box it puts up.
    QtHost qtHost;
    QString text, caption;
    // Has to be arranged before ShowMessage(), which returns only once the box is answered. The
    // box's text and caption are stored through the two pointers and compared afterwards.
    AnswerNextBox(QMessageBox::Ok, &text, &caption);
    qtHost.ShowMessage("Snapshot not valid!", "Error", MsgIcon::Critical, MsgButtons::Ok);
    EXPECT_EQ(text, "Érvénytelen pillanatkép!");
    EXPECT_EQ(caption, "Hiba");
}

namespace {

// A message of the machine and its Hungarian: whole, or a form whose file
// names stay and whose inner messages and reasons are translated in turn.
constexpr std::pair<const char*, const char*> kMessages[] = {
    {"Application is already running!", "Az alkalmazás már fut!"},
    {"mex4mb.bin could not be written.", "mex4mb.bin: nem sikerült kiírni."},
    {"Rom File error: TVC12_D4.rom (looked in /roms)", "ROM-fájl hiba: TVC12_D4.rom (keresve itt: /roms)"},
    {"CRT Rom File error: a.crt (holds no bytes, in /c)", "CRT ROM-fájl hiba: a.crt (üres, itt: /c)"},
    {"Rom File error: hbf.rom (holds 5 of its 16384 bytes, in /r)",
     "ROM-fájl hiba: hbf.rom (16384 bájtjából csak 5 van meg, itt: /r)"},
    {"MMapper error 2: gone\nThe link to tonkavu has stopped.",
     "MMapper hiba 2: gone\nMegszakadt a kapcsolat ezzel: tonkavu."},
    {"Unload: game.crt", "Eltávolítás: game.crt"},
    {"Paused", "Szünet"},
    {"Rom File error: TVC12_D4.rom (looked in /r)\nLUMIDRAX --user-folder starts with the self-test "
     "firmware.",
     "ROM-fájl hiba: TVC12_D4.rom (keresve itt: /r)\nA LUMIDRAX --user-folder az önteszt-firmware-rel "
     "indul."},
    {"ro.tvs could not be read. (not a regular file, in /w)",
     "ro.tvs: nem sikerült beolvasni. (nem közönséges fájl, itt: /w)"},
    // The first part takes all it can: a file name may hold " (".
    {"game (1).cas could not be read. (Permission denied, in /w)",
     "game (1).cas: nem sikerült beolvasni. (Permission denied, itt: /w)"},
    // Typing: the Edit menu's files, the left-out note, the status bar's progress.
    {"big.txt could not be read: it is 16 MB or more.",
     "big.txt: nem sikerült beolvasni, mert 16 MB vagy nagyobb."},
    {"a.bin is neither UTF-8 nor code page 1250 text.", "a.bin: nem UTF-8 és nem is 1250-es kódlapú szöveg."},
    {"Typing: 1 character left out (typed only with AltGr, or not at all)",
     "Gépelés: 1 karakter kimaradt (csak AltGr-rel gépelhető, vagy sehogy)"},
    {"Typing: 1,024 characters left out (typed only with AltGr, or not at all)",
     "Gépelés: 1,024 karakter kimaradt (csak AltGr-rel gépelhető, vagy sehogy)"},
    {"Typing 120 / 2,400", "Gépelés 120 / 2,400"},
    {"Slot 2 is empty: there is no quick2.tvs in the working folder.",
     "A(z) 2. mentési hely üres: a munkamappában nincs quick2.tvs."},
    // The Gamepad window's map files.
    {"/m/pad.txt: line 1: unknown button \"q\"", "/m/pad.txt: 1. sor: ismeretlen gomb: \"q\""},
    {"/m/pad.txt: line 2: not BUTTON = KEY: \"a b\"",
     "/m/pad.txt: 2. sor: nem GOMB = BILLENTYŰ alakú: \"a b\""},
    {"/m/pad.txt: line 3: \"F9\" is not a key of the TVC's keyboard",
     "/m/pad.txt: 3. sor: \"F9\" nem a TVC billentyűzetének billentyűje"},
    {"Cannot read /m/pad.txt", "Nem olvasható: /m/pad.txt"},
    {"Cannot write /m/pad.txt", "Nem írható: /m/pad.txt"},
    // The Z80 monitor's symbol files.
    {"lower.sym: 12 symbols read", "lower.sym: 12 szimbólum beolvasva"},
    {"/s/lower.sym: cannot be read", "/s/lower.sym: nem olvasható"},
    {"/s/big.sym: larger than 16 MB, not a symbol file", "/s/big.sym: nagyobb 16 MB-nál, nem szimbólumfájl"},
    {"/s/a.sym line 7: not a symbol line \"NAME EQU VALUE\"",
     "/s/a.sym 7. sor: nem „NÉV EQU ÉRTÉK” alakú szimbólumsor"},
    {"/s/a.sym line 8: the value \"0XYZH\" is no number", "/s/a.sym 8. sor: a(z) \"0XYZH\" érték nem szám"},
    {"/s/a.sym line 9: the value \"10000H\" is above FFFFh",
     "/s/a.sym 9. sor: a(z) \"10000H\" érték nagyobb FFFFh-nál"},
    {"/s/a.sym line 10: \"Start\" is C28Eh already, here C28Fh",
     "/s/a.sym 10. sor: \"Start\" már C28Eh, itt C28Fh"},
    // ORVELserial's port.
    {"Unable to set timeouts for port /dev/pts/3 Error: 25",
     "A(z) /dev/pts/3 port időkorlátjai nem állíthatók be. Hiba: 25"},
    {"Unable to build Comm DCB 115200,n,8,1 Error: 22",
     "A(z) 115200,n,8,1 Comm DCB nem építhető fel. Hiba: 22"},
    {"Unable to set Comm DCB 115200,n,8,1 Error: 5", "A(z) 115200,n,8,1 Comm DCB nem állítható be. Hiba: 5"},
    // A file name that holds a place marker of its own is left as it is.
    {"100%2.cas could not be written.", "100%2.cas: nem sikerült kiírni."},
    {"A message the catalogue lacks", "A message the catalogue lacks"},
};

}  // namespace

TEST(Translations, MachineMessagesInHungarianAndUnchangedWithoutTheCatalogue) {
    // Runs before the catalogue below exists, so every message must come back word for word.
    for (const auto& [english, hungarian] : kMessages) EXPECT_EQ(TranslatedMessage(english), english);
    // Stays loaded until the end of the test, which covers the second pass over the table.
    const Translations catalogue(kHungarian, kBuiltCatalogues);
    ASSERT_TRUE(catalogue.Loaded());
    // The parts of a message may change places: "holds 5 of its 16384 bytes" becomes "16384
    // bájtjából csak 5 van meg", with the larger number first.
    for (const auto& [english, hungarian] : kMessages)
        EXPECT_EQ(TranslatedMessage(english), QString::fromUtf8(hungarian)) << english;
}

TEST(Translations, TheCAndEnglishLocalesAndLanguagesWithoutACatalogueLoadNothing) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        // Lives for one pass of the loop only, so each locale is tried on its own.
        const Translations none(locale, kBuiltCatalogues);
        EXPECT_FALSE(none.Loaded()) << locale.name().toStdString();
        EXPECT_EQ(TranslatedMessage("Application is already running!"), "Application is already running!");
    }
}

// LANG=hu_HU.UTF-8 chooses Hungarian as Qt reads the variable, with or
// without a hu_HU locale installed: ctest runs this under that LANG
// (LUMIDRAX.LangHuChoosesHungarian); under another it is skipped.
TEST(Translations, TheSystemLocaleOfLangHuChoosesTheHungarianCatalogue) {
    // An unset LANG reads as an empty string and skips the test too.
    if (qEnvironmentVariable("LANG") != "hu_HU.UTF-8") GTEST_SKIP() << "runs under LANG=hu_HU.UTF-8";
    // Checked apart from the loading, so a failure shows whether the locale was read differently
    // or its catalogue was not found. On Unix, Qt lets LC_ALL override LANG, so LC_ALL must not
    // name another language here.
    EXPECT_EQ(QLocale::system().language(), QLocale::Hungarian);
    const Translations chosen(QLocale::system(), kBuiltCatalogues);
    EXPECT_TRUE(chosen.Loaded());
    EXPECT_EQ(TranslatedMessage("Error"), "Hiba");
}

}  // namespace lumidrax
