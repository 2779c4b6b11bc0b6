// Renders the payback windows after a bin payback to PNG files in the build folder, for a look:
// the costing window with its results, the bin results and both charts, the bin location window
// with its chart, the summary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextCursor>
#include <QTextEdit>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/windows/frmBinDataGraphics.h"
#include "costing/windows/frmBinDataResults.h"
#include "costing/windows/frmBinGraphics.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/program_fixture.h"
#include "platform/printing/fake_window_printer.h"
#include "selection/frmHR.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"

namespace qbk {
namespace {

// Drives the windows through their own click handlers and photographs them. No picture is compared
// with a stored one, so a test fails where a window is not reached, costing stays disabled or a
// file cannot be written.
class PaybackScreenshot : public test::PaybackProgramFixture {
protected:
    static void Save(QWidget* w, const QString& name) {
        QDir().mkpath(QBK_SCREENSHOT_DIR);
        w->show();
        // Runs the layout and resize events that show() has queued, so that grab() takes the
        // window in its final shape.
        QCoreApplication::processEvents();
        const QString path = QDir(QBK_SCREENSHOT_DIR).filePath(name);
        // save() picks the format from the name's suffix. A fatal assertion needs a void function
        // and leaves only Save, so after a failed picture the test goes on to the next window.
        ASSERT_TRUE(w->grab().save(path)) << path.toStdString();
    }
    // A coil rated on the defaults, then a bin payback costed in the given country.
    costing::frmHRCosting* BinPayback(const char* country, const char* energyCost) {
        frmHR& main = MainWindow();
        main.show();
        // The order counts: a calculation first, then the switch to rating, then a second
        // calculation in that mode. Costing is checked only after the last one.
        main.frmHR_cmdCalculate_Click();
        main.frmHR_mnuRating_Click();
        main.frmHR_cmdCalculate_Click();
        // EXPECT, not ASSERT, since this function returns a value and a fatal assertion cannot.
        // The callers therefore check again that the results window is loaded before they use it.
        EXPECT_TRUE(main.costingEnabled()) << dialogs.lastText();
        costing::HRMisc::OpenCostingWindow();
        costing::frmHRCosting* c = FormInstance<costing::frmHRCosting>::get();
        // The inputs go in before the click on cmdcost, and the results window is checked straight
        // afterwards, with no wait.
        c->setText("cmbCountry", country);
        c->txtEnergyCost->setText(energyCost);
        c->optBinPayback->click();
        c->cmdcost->click();
        EXPECT_TRUE(FormInstance<frmBinDataResults>::isLoaded()) << dialogs.lastText();
        return c;
    }
};

TEST_F(PaybackScreenshot, BinPaybackWithResultsChartsAndSummary) {
    costing::frmHRCosting* c = BinPayback("European", "0.12");
    ASSERT_TRUE(FormInstance<frmBinDataResults>::isLoaded());
    Save(c, "frmHRCosting-bin.png");

    frmBinDataResults* r = FormInstance<frmBinDataResults>::get();
    Save(r, "frmBinDataResults.png");
    r->frmBinDataResults_cmdShowGraphics_Click();
    Save(FormInstance<frmBinGraphics>::get(), "frmBinGraphics.png");

    frmSelectBinData* s = FormInstance<frmSelectBinData>::get();
    Save(s, "frmSelectBinData.png");
    s->frmSelectBinData_cmdSowGaphically_Click();
    Save(FormInstance<frmBinDataGraphics>::get(), "frmBinDataGraphics.png");

    frmSummary* summary = FormInstance<frmSummary>::get();
    Save(summary, "frmSummary.png");
    // The text can be longer than the window, so a second picture is taken with the cursor at the
    // end and scrolled into view.
    summary->RichTextBox1->moveCursor(QTextCursor::End);
    summary->RichTextBox1->ensureCursorVisible();
    Save(summary, "frmSummary-end.png");
}

// Large sums: the won, for a hot and a cold location.
TEST_F(PaybackScreenshot, BinPaybackInWonWithLargeSums) {
    costing::frmHRCosting* c = BinPayback("Korea", "95");
    ASSERT_TRUE(FormInstance<frmBinDataResults>::isLoaded());
    Save(c, "frmHRCosting-bin-won.png");
    frmBinDataResults* r = FormInstance<frmBinDataResults>::get();
    Save(r, "frmBinDataResults-won.png");
    r->frmBinDataResults_cmdShowGraphics_Click();
    Save(FormInstance<frmBinGraphics>::get(), "frmBinGraphics-won.png");
    frmSelectBinData* s = FormInstance<frmSelectBinData>::get();
    // In a combo box that cannot be edited, setCurrentText changes the choice only when the text
    // matches an entry exactly.
    s->cmbLocation->setCurrentText("Kuwait - Kuwait City");
    s->frmSelectBinData_cmdSowGaphically_Click();
    Save(FormInstance<frmBinDataGraphics>::get(), "frmBinDataGraphics-kuwait.png");
}

TEST_F(PaybackScreenshot, DesignPaybackInOtherCurrency) {
    frmHR& main = MainWindow();
    main.show();
    // One calculation and no switch to rating, unlike BinPayback. The payback option is left as
    // the window opens with it, and the sign of a finished costing is that Command1 is enabled.
    main.frmHR_cmdCalculate_Click();
    ASSERT_TRUE(main.costingEnabled()) << dialogs.lastText();
    costing::HRMisc::OpenCostingWindow();
    costing::frmHRCosting* c = FormInstance<costing::frmHRCosting>::get();
    c->setText("cmbCountry", "U.A.E.");
    c->txtEnergyCost->setText("0.25");
    c->setText("cmbCasingMaterial", "Stainless Steel");
    c->setText("cmbDrainpanType", "Standard Drainpan");
    c->chkEliminators->click();
    c->cmdcost->click();
    ASSERT_TRUE(c->Command1->isEnabled()) << dialogs.lastText();
    Save(c, "frmHRCosting-design.png");
    Save(FormInstance<frmSummary>::get(), "frmSummary-design.png");
}

// In pounds, in quotation mode: no exchange rate, no foreign price, and the Save button.
TEST_F(PaybackScreenshot, DesignPaybackInPoundsInQuotationMode) {
    frmHR& main = MainWindow();
    main.show();
    main.frmHR_cmdCalculate_Click();
    ASSERT_TRUE(main.costingEnabled()) << dialogs.lastText();
    // Replaced before the window opens, so that both the opening and the costing get false from
    // standaloneMode.
    costing::Links().standaloneMode = [] { return false; };
    costing::HRMisc::OpenCostingWindow();
    costing::frmHRCosting* c = FormInstance<costing::frmHRCosting>::get();
    c->setText("cmbCountry", "United Kingdom");
    c->cmdcost->click();
    ASSERT_TRUE(c->Command1->isEnabled()) << dialogs.lastText();
    Save(c, "frmHRCosting-pounds-quotation.png");
}

}  // namespace
}  // namespace qbk
