// The CRM window probe against real X11 windows made by a helper process (xvfb-run gives the
// display in scripts/test).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "platform/crmprobe/x11_window_probe.h"

namespace qbk::test {
namespace {

// Starts a helper process that puts windows with given titles on the X display, then asks the
// probe whether a title is there. The fixture owns the helper: makeWindows returns once the helper
// has reported ready, and TearDown ends it so that its windows do not leak into the next search.
// Cases on the fixture are skipped when no display is set; the last case needs none, because it
// names a display itself.
class X11Probe : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
    }
    void TearDown() override {
        // A skipped case gets here too, with a helper that was never started, so there is nothing
        // to stop.
        if (helper_.state() != QProcess::NotRunning) {
            helper_.closeWriteChannel();
            // After its input closes the helper has five seconds to leave; then it is killed, and
            // the second wait collects it.
            if (!helper_.waitForFinished(5000)) helper_.kill();
            helper_.waitForFinished(2000);
        }
    }
    void makeWindows(const QStringList& windows) {
        helper_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qbk_xcb_window_helper"), windows);
        ASSERT_TRUE(helper_.waitForStarted(5000));
        QByteArray out;
        // Output may arrive in pieces, so it is gathered until the whole line is there. Searching
        // earlier could miss windows not yet made.
        while (!out.contains("ready\n")) {
            ASSERT_TRUE(helper_.waitForReadyRead(5000)) << helper_.readAllStandardError().toStdString();
            out += helper_.readAllStandardOutput();
        }
    }
    QProcess helper_;
};

constexpr const char* kTitle = "Goldmine 6.5 (Corporate Edition)";

TEST_F(X11Probe, FindsTheExactTitleAnywhereInTheTree) {
    X11WindowProbe probe;
    // Proves the title is absent beforehand, so a later hit comes from the helper.
    EXPECT_FALSE(probe.windowExists(kTitle));
    for (const char* kind : {"mapped", "unmapped", "framed", "wmname"}) {
        SCOPED_TRACE(kind);
        makeWindows({QStringLiteral("mapped:Some editor"), QString::fromLatin1(kind) + ':' + QString::fromLatin1(kTitle)});
        EXPECT_TRUE(probe.windowExists(kTitle));
        EXPECT_TRUE(probe.windowExists("Some editor"));
        // Called by hand so that each kind starts with the former windows gone and the process
        // object free to start again. The framework's own call afterwards finds it stopped.
        TearDown();
    }
}

TEST_F(X11Probe, NearMissesAreNotFound) {
    // The four titles differ by a shorter text, by case, by one trailing blank and by a longer
    // text, so prefix, caseless, trimmed and substring matching would each be caught.
    makeWindows({QStringLiteral("mapped:Goldmine 6.5"), QStringLiteral("mapped:goldmine 6.5 (corporate edition)"),
                 QStringLiteral("mapped:Goldmine 6.5 (Corporate Edition) "),
                 QStringLiteral("framed:Goldmine 6.5 (Corporate Edition) - Contacts")});
    X11WindowProbe probe;
    EXPECT_FALSE(probe.windowExists(kTitle));
    EXPECT_TRUE(probe.windowExists("Goldmine 6.5"));
}

TEST_F(X11Probe, LooksInQuickSuccessionAllSeeTheWindow) {
    // The start-up decision looks twice at once; a server that has just seen a connection close
    // must not make the second look miss.
    makeWindows({QStringLiteral("mapped:") + QString::fromLatin1(kTitle)});
    X11WindowProbe probe;
    int found = 0;
    // Counts hits instead of stopping at the first miss, so a failure shows how many of the 300
    // looks went wrong.
    for (int k = 0; k < 300; ++k) found += probe.windowExists(kTitle) ? 1 : 0;
    EXPECT_EQ(found, 300);
}

TEST(X11ProbeNoDisplay, ADisplayThatDoesNotExistIsNotFound) {
    X11WindowProbe probe(":987");
    EXPECT_FALSE(probe.windowExists(kTitle));
}

}  // namespace
}  // namespace qbk::test
