// The windows in Hungarian: the catalogue the build made from
// translations/lumidrax_hu.ts, loaded for a Hungarian locale whatever
// locales the system has installed.  Without it (every other window test)
// the English texts stand as they are.
#include "gui/Translations.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <memory>
#include <string_view>

#include "companions/sound/KorvaneWindow.h"
#include "gui/FloppyWindow.h"
#include "gui/QtHost.h"
#include "gui/TapeWindow.h"
#include "tests/gui/GuiFixture.h"

namespace lumidrax {

namespace {

const QLocale kHungarian(QLocale::Hungarian, QLocale::Hungary);
const QStringList kBuiltCatalogues = {LUMIDRAX_TRANSLATIONS_DIR};

// What a widget shows: an item's or button's text, a menu's or frame's
// title, a label's text.
QString Shown(const QObject* object) {
    if (auto* item = qobject_cast<const QAction*>(object)) return item->text();
    if (auto* menu = qobject_cast<const QMenu*>(object)) return menu->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(object)) return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(object)) return frame->title();
    if (auto* label = qobject_cast<const QLabel*>(object)) return label->text();
    return "(no text)";
}

class HungarianTest : public GuiTest {
   protected:
    std::unique_ptr<Translations> hungarian;
    std::unique_ptr<tonkavu::KorvaneWindow> korvane;

    void SetUp() override {
        hungarian = std::make_unique<Translations>(kHungarian, kBuiltCatalogues);
        ASSERT_TRUE(hungarian->Loaded());
        GuiTest::SetUp();
        CreateWindows(windows, debugger, controller);
        const std::string blocks = "translations-test-" + std::to_string(::getpid()) + "-";
        korvane = std::make_unique<tonkavu::KorvaneWindow>(blocks + "MMDemo", blocks + "MMDemo2");
    }

    QWidget* Window(std::string_view which) const {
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
                                                             {"tonkavu", korvane.get()}};
        for (const auto& [name, window] : all)
            if (name == which) return window;
        ADD_FAILURE() << "no window " << which;
        return nullptr;
    }
};

// A window, one of its widgets by object name (none: the window's caption)
// and the Hungarian text it shows.
struct HungarianText {
    const char* window;
    const char* widget;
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
    {"screen", "xQuit", "Kilépés"},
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
    {"screen", "xZoom2", "Nagyítás 2×"},
    {"screen", "xStatusBar", "Állapotsor"},
    {"screen", "xHelp", "Súgó"},
    {"screen", "StatusTape", "Magnó"},
    {"z80Monitor", nullptr, "Z80mon"},
    {"z80Monitor", "Run", "Futtatás"},
    {"z80Monitor", "Stop", "Állj"},
    {"z80Monitor", "Step", "Léptetés"},
    {"z80Monitor", "Debug", "Hibakeresés"},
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
    {"errorSim", nullptr, "Hibaszimuláció"},
    {"errorSim", "Check0", "0. bit"},
    {"errorSim", "Option3", "bit=véletlen"},
    {"errorSim", "Enabled", "Bekapcsolva"},
    {"saa", nullptr, "SAA1099P"},
    {"saa", "ManualSetup", "Kézi beállítás"},
    {"saa", "EXIT", "KILÉPÉS"},
    {"serial", nullptr, "Soros port"},
    {"tools", nullptr, "Tools"},
};

}  // namespace

TEST_F(HungarianTest, WindowsShowTheirTextsInHungarianUnderTheirOwnObjectNames) {
    for (const HungarianText& row : kHungarianTexts) {
        SCOPED_TRACE(std::string(row.window) + " " + (row.widget ? row.widget : "caption"));
        const QWidget* window = Window(row.window);
        ASSERT_NE(window, nullptr);
        if (!row.widget) {
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8(row.text));
            continue;
        }
        const auto* widget = window->findChild<QObject*>(row.widget);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(Shown(widget), QString::fromUtf8(row.text));
    }
    EXPECT_EQ(korvane->Command1->text(), "Lejátszás");
}

TEST_F(HungarianTest, TheFilePanelAndTheMachinesMessagesSpeakHungarian) {
    Trigger("xSaveCAS");
    EXPECT_EQ(Child<QPushButton>("Command2")->text(), "Mentés");
    EXPECT_EQ(Child<QGroupBox>("Location")->title(), "hely");
    Trigger("xLoadSnap");
    EXPECT_EQ(Child<QPushButton>("Command2")->text(), "Megnyitás");

    QtHost qtHost;
    QString text, caption;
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
    // A file name that holds a place marker of its own is left as it is.
    {"100%2.cas could not be written.", "100%2.cas: nem sikerült kiírni."},
    {"A message the catalogue lacks", "A message the catalogue lacks"},
};

}  // namespace

TEST(Translations, MachineMessagesInHungarianAndUnchangedWithoutTheCatalogue) {
    for (const auto& [english, hungarian] : kMessages) EXPECT_EQ(TranslatedMessage(english), english);
    const Translations catalogue(kHungarian, kBuiltCatalogues);
    ASSERT_TRUE(catalogue.Loaded());
    for (const auto& [english, hungarian] : kMessages)
        EXPECT_EQ(TranslatedMessage(english), QString::fromUtf8(hungarian)) << english;
}

TEST(Translations, TheCAndEnglishLocalesAndLanguagesWithoutACatalogueLoadNothing) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        const Translations none(locale, kBuiltCatalogues);
        EXPECT_FALSE(none.Loaded()) << locale.name().toStdString();
        EXPECT_EQ(TranslatedMessage("Application is already running!"), "Application is already running!");
    }
}

// LANG=hu_HU.UTF-8 chooses Hungarian as Qt reads the variable, with or
// without a hu_HU locale installed: ctest runs this under that LANG
// (LUMIDRAX.LangHuChoosesHungarian); under another it is skipped.
TEST(Translations, TheSystemLocaleOfLangHuChoosesTheHungarianCatalogue) {
    if (qEnvironmentVariable("LANG") != "hu_HU.UTF-8") GTEST_SKIP() << "runs under LANG=hu_HU.UTF-8";
    EXPECT_EQ(QLocale::system().language(), QLocale::Hungarian);
    const Translations chosen(QLocale::system(), kBuiltCatalogues);
    EXPECT_TRUE(chosen.Loaded());
    EXPECT_EQ(TranslatedMessage("Error"), "Hiba");
}

}  // namespace lumidrax
