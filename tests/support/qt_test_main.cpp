// gtest main for window tests: offscreen platform, test-mode standard paths and a throwaway
// settings folder, so that no test touches the user's settings or needs a display. Built with
// QBK_TEST_MAIN_ON_DISPLAY (qbk_test_main_qt_display), the tests run on the X server of the run
// when there is one (xvfb-run in scripts/test), and offscreen without.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv) {
#ifdef QBK_TEST_MAIN_ON_DISPLAY
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (settingsDir.path() + "/data").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QBKVANTA_INSTALL_SETTINGS"))
        qputenv("QBKVANTA_INSTALL_SETTINGS", (settingsDir.path() + "/install/QBKVANTA.ini").toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
