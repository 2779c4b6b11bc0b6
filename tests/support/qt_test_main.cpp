// gtest main for window tests: offscreen platform, test-mode standard paths and a throwaway
// settings folder, so that no test touches the user's settings or needs a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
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
