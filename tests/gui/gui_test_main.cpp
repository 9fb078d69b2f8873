// The window tests share one QApplication, on the offscreen platform unless
// the environment names another.  Its screens (screens.json) are a large
// desk screen, the primary one, beside a 1366 x 768 laptop screen and a HiDPI
// one of as many points at twice the pixels: tests that want a small screen
// put their windows there.  Settings go to a folder of this process's
// own, so tests running side by side never see each other's, nor the user's;
// the programs the tests start keep theirs there too.
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/TestEnvironment.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LUMIDRAX_TEST_SCREENS);
    lumidrax::KeepTestsOffTheDesktop();
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
