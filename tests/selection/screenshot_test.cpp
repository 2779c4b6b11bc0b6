// Renders the main window after a calculation to PNG files in the build folder, for a look.
#include <QDir>
#include <QPixmap>

#include "selection/hr_misc.h"
#include "selection_fixture.h"

namespace qbk::test {
namespace {

// The tests drive the window through several mode combinations and keep a picture of each. Nothing
// compares the pictures; a test fails when a file can't be written or the first calculation shows
// a dialog.
class Screenshot : public SelectionTest {
protected:
    void save(const char* name) {
        QDir().mkpath(QBK_SCREENSHOT_DIR);
        // Pending layout and paint events are handled first, so the picture shows the state just
        // set.
        QCoreApplication::processEvents();
        const QString path = QDir(QBK_SCREENSHOT_DIR).filePath(name);
        // ASSERT in a helper returns only from the helper: the failure is recorded, but the
        // calling test goes on to its next picture.
        ASSERT_TRUE(win().grab().save(path)) << path.toStdString();
    }
};

TEST_F(Screenshot, MainWindowAfterCalculation) {
    win().show();
    win().cmdCalculate->click();
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    save("frmHR-heating-vertical.png");
    HRMisc::SetSupplyCooling();
    HRMisc::UpdateStatusBar();
    HRMisc::SetRatingMode();
    win().cmdCalculate->click();
    save("frmHR-cooling-vertical-rating.png");
    HRMisc::SetHorizontal();
    HRMisc::SetSupplyHeating();
    HRMisc::UpdateStatusBar();
    win().cmdCalculate->click();
    save("frmHR-heating-horizontal-rating.png");
    win().selectOption("optWB");
    // Selection comes before cooling because it writes 15 as the leaving-air temperature; the
    // cooling defaults then replace it with 33.
    HRMisc::SetSelectionMode();
    HRMisc::SetSupplyCooling();
    HRMisc::UpdateStatusBar();
    win().cmdCalculate->click();
    save("frmHR-cooling-horizontal-wb.png");
}

}  // namespace
}  // namespace qbk::test

namespace qbk::test {
namespace {

TEST_F(Screenshot, SplashAndAbout) {
    ShowSplash();
    frmSplashHR* splash = FormInstance<frmSplashHR>::get();
    splash->ProgressBar1->setValue(60);
    QDir().mkpath(QBK_SCREENSHOT_DIR);
    ASSERT_TRUE(splash->grab().save(QDir(QBK_SCREENSHOT_DIR).filePath("frmSplashHR.png")));
    ShowAboutWindow();
    ASSERT_TRUE(FormInstance<frmAboutKesvar>::get()->grab().save(QDir(QBK_SCREENSHOT_DIR).filePath("frmAboutKesvar.png")));
    for (QMenu* m : {win().mnuFile, win().mnuMode, win().mnuOrientation, win().mnuHelp}) {
        // These menus have not been opened, so they are sized to their entries before they are
        // drawn.
        m->adjustSize();
        ASSERT_TRUE(m->grab().save(QDir(QBK_SCREENSHOT_DIR).filePath(m->objectName() + ".png")));
    }
}

}  // namespace
}  // namespace qbk::test
