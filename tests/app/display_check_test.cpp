// The program's start without a display: one clear line and a non-zero exit instead of a Qt abort.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <string>

#include "app/display_check.h"

namespace qbk {
namespace {

// The environment seen by FakeGetenv. It is global because a function of getenv's shape has no
// parameter through which to receive a map.
std::map<std::string, std::string> g_env;
// Answers as getenv does, with null for an unset name. The returned pointer belongs to g_env and
// holds until the map is changed.
const char* FakeGetenv(const char* name) {
    auto it = g_env.find(name);
    return it == g_env.end() ? nullptr : it->second.c_str();
}

// One environment with the verdict expected for it; name also becomes part of the test's name.
struct DisplayCase {
    const char* name;
    std::map<std::string, std::string> env;
    bool ok;
    const char* problem;   // part of the reason, when refused
};

class CheckDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(CheckDisplayTest, DecidesBeforeQtStarts) {
    // The assignment replaces the whole map, so no variable is left over from the case before.
    g_env = GetParam().env;
    const DisplayCheck c = CheckDisplay(FakeGetenv);
    EXPECT_EQ(c.ok, GetParam().ok) << c.problem;
    // Accepted cases carry an empty text, which find() would match anywhere, so the reason is
    // compared only for refusals.
    if (!GetParam().ok) {
        EXPECT_NE(c.problem.find(GetParam().problem), std::string::npos) << c.problem;
    }
}

// QT_QPA_PLATFORM may list platforms separated by semicolons: "cocoa;offscreen" passes on its
// second entry, while "cocoa;windows" has none installed. What follows a colon is options, so
// "offscreen:fontengine=freetype" counts as offscreen. The names must be unique and free of
// spaces, as googletest requires.
INSTANTIATE_TEST_SUITE_P(
    Environments, CheckDisplayTest,
    ::testing::Values(DisplayCase{"Nothing", {}, false, "DISPLAY is not set"},
                      DisplayCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true, ""},
                      DisplayCase{"Minimal", {{"QT_QPA_PLATFORM", "minimal"}}, true, ""},
                      DisplayCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true, ""},
                      DisplayCase{"WaylandWithoutDisplay", {{"QT_QPA_PLATFORM", "wayland"}}, false, "WAYLAND_DISPLAY"},
                      DisplayCase{"XcbWithoutDisplay", {{"QT_QPA_PLATFORM", "xcb"}}, false, "DISPLAY is not set"},
                      DisplayCase{"UnreachableX11", {{"DISPLAY", ":987"}}, false, "cannot connect to the display :987"},
                      DisplayCase{"WaylandThenUnreachableX11", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":987"}}, false, ":987"},
                      DisplayCase{"NotInstalled", {{"QT_QPA_PLATFORM", "cocoa"}}, false, "\"cocoa\", a platform not installed here"},
                      DisplayCase{"NoneInstalled", {{"QT_QPA_PLATFORM", "cocoa;windows"}}, false, "installed: "},
                      DisplayCase{"ThenOneInstalled", {{"QT_QPA_PLATFORM", "cocoa;offscreen"}}, true, ""},
                      DisplayCase{"WithOptions", {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}}, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoDisplayMessage, IsOneLineNamingXvfbRun) {
    const std::string m = NoDisplayMessage("qbkvanta", "no display (DISPLAY is not set)");
    EXPECT_EQ(m.find('\n'), std::string::npos);
    // The -a option lets xvfb-run pick a free display number, so the suggested command also works
    // beside another server.
    EXPECT_NE(m.find("xvfb-run -a qbkvanta"), std::string::npos);
}

// The current environment without its display settings. QT_QPA_PLATFORM goes too, since a test run
// that is itself offscreen would otherwise hand that platform to the program.
QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

TEST(Program, WithoutADisplayPrintsOneLineAndFails) {
    QProcess p;
    p.setProcessEnvironment(WithoutDisplay());
    p.start(QBK_PROGRAM, {});
    ASSERT_TRUE(p.waitForFinished(20000));
    // An abort inside Qt would show up as CrashExit, so this separates a deliberate exit from a
    // crash.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    // trimmed() removes the closing line break, so a count of zero below means a single line.
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    EXPECT_EQ(err.count('\n'), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("xvfb-run")) << err.toStdString();
}

TEST(Program, APlatformThatIsNotInstalledGetsTheHintNotAnAbort) {
    QProcess p;
    QProcessEnvironment env = WithoutDisplay();
    // cocoa is Qt's macOS platform. Left to itself, Qt aborts when a requested platform plugin
    // cannot be loaded.
    env.insert("QT_QPA_PLATFORM", "cocoa");
    p.setProcessEnvironment(env);
    p.start(QBK_PROGRAM, {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    EXPECT_EQ(err.count('\n'), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("QT_QPA_PLATFORM") && err.contains("cocoa")) << err.toStdString();
}

TEST(Program, StartsIntoTheMainWindow) {
    QProcess p;
    QProcessEnvironment env = WithoutDisplay();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // With this set, the program is expected to report on its main window and end by itself within
    // the wait below.
    env.insert("QBKVANTA_STARTUP_PROBE", "1");
    p.setProcessEnvironment(env);
    p.start(QBK_PROGRAM, {});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(), "main window shown: yes");
}

}  // namespace
}  // namespace qbk
