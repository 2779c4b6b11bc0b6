// The bin payback as the program runs it: the real main window in rating mode, the costing
// window's Calculate with the bin payback chosen, and the bin windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <map>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/windows/frmBinDataResults.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/program_fixture.h"
#include "engine/controls.h"
#include "platform/printing/fake_window_printer.h"
#include "selection/frmHR.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"

namespace qbk {
namespace {

// Adds to the shared fixture a way to snapshot the main window, so that a test can compare its
// texts before and after a bin payback. The windows here are the real ones, and only the message
// boxes and the printer are fakes.
class PaybackProgram : public test::PaybackProgramFixture {
protected:
    // Reads the texts of the named boxes and lists into one map keyed by control name. Comparing
    // two such maps is an exact string comparison, so "0.50" and "0.5" count as different even
    // though they are the same number.
    static std::map<std::string, std::string> Fields(frmHR& w) {
        std::map<std::string, std::string> f;
        for (auto c : engine::controls::kTextBoxes) f[std::string(c)] = w.text(c);
        for (auto c : engine::controls::kLists) f[std::string(c)] = w.text(c);
        return f;
    }
};

TEST_F(PaybackProgram, BinPaybackFromTheCostingWindowLeavesTheMainWindowAsItWas) {
    frmHR& main = MainWindow();
    main.frmHR_cmdCalculate_Click();   // select a coil for the default conditions
    // The first Calculate selected a coil, and rating mode now needs a calculation of its own
    // before costing is open to it.
    main.frmHR_mnuRating_Click();
    main.frmHR_cmdCalculate_Click();
    ASSERT_TRUE(main.costingEnabled()) << dialogs.lastText();
    main.setText("txtDBSupplyOn", "0.50");   // a text that reads back differently as a number
    // Calculate again, so that the snapshot and the engine copy below belong to the edited text.
    main.frmHR_cmdCalculate_Click();
    ASSERT_TRUE(main.costingEnabled()) << dialogs.lastText();
    const auto before = Fields(main);
    // A copy rather than a reference, because the payback works on the same engine state and the
    // checks below need the values from before it.
    const engine::HRCalcState hr = App().Engine.HR;
    dialogs.clear();

    costing::HRMisc::OpenCostingWindow();
    costing::frmHRCosting* c = FormInstance<costing::frmHRCosting>::get();
    // The bin payback can be chosen because the main window is in rating mode; in selection mode
    // this option is disabled.
    ASSERT_TRUE(c->optBinPayback->isEnabled());
    c->optBinPayback->click();
    // Choosing the option is enough to give a location, without the location window being
    // confirmed.
    EXPECT_EQ(c->txtSelectedBinCountry->text(), "United Kingdom - London");
    c->cmdcost->click();

    EXPECT_EQ(Fields(main), before);
    EXPECT_EQ(main.text("txtDBSupplyOn"), "0.50");
    EXPECT_EQ(App().Engine.HR.SupplyOffDB, hr.SupplyOffDB);
    EXPECT_EQ(App().Engine.HR.CoilCode, hr.CoilCode);
    EXPECT_FALSE(App().Engine.InputError);
    EXPECT_TRUE(main.costingEnabled());

    ASSERT_TRUE(FormInstance<frmBinDataResults>::isLoaded());
    frmBinDataResults* r = FormInstance<frmBinDataResults>::get();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->lblCoilCost->text(), QString::fromUtf8("Coil Cost (\u00a3)"));
    // London's fifth bin, the one at 8.0 dry bulb, has 2170 hours.
    EXPECT_EQ(r->txtBinHours[5]->text(), "2170");
    EXPECT_EQ(r->txtCoilCost->text(), c->txtExWorksPriceForeign->text());
    // Rules out the comparison above passing on two empty texts.
    EXPECT_FALSE(r->txtCoilCost->text().isEmpty());
    EXPECT_EQ(r->txtPayback->text(), c->txtPayBackCost->text());
    EXPECT_EQ(c->txtAnnualEnergySaving->text(), r->txtSavingKWhTotal->text());
    EXPECT_TRUE(c->Command1->isEnabled());
    EXPECT_TRUE(costing::Costing().Cost.CostingDone);

    // The summary reads both windows as they now stand.
    const std::string report = summary::SummaryText(frmSummary::BuildFromWindows());
    // "Mode:" and 36 spaces fill 41 characters, so the mode text starts at the 42nd. The space
    // after "Rating" belongs to the mode text itself.
    EXPECT_NE(report.find("Mode:" + std::string(36, ' ') + "Rating "), std::string::npos);
    EXPECT_NE(report.find("Using Bin Data:\t\tYes\t"), std::string::npos);
    EXPECT_NE(report.find("Bin Country:\t\tUnited Kingdom - London\t"), std::string::npos);
    EXPECT_NE(report.find("Payback Period:\t\t" + c->txtPayBackCost->text().toStdString() +
                          "\tMonths"),
              std::string::npos);
}

// The costing is finished before the payback input is checked, so a refusal empties the payback
// result but leaves the price, the size and the done flag.
TEST_F(PaybackProgram, RefusedPaybackInputKeepsTheCosting) {
    frmHR& main = MainWindow();
    main.frmHR_cmdCalculate_Click();
    ASSERT_TRUE(main.costingEnabled()) << dialogs.lastText();
    costing::HRMisc::OpenCostingWindow();
    costing::frmHRCosting* c = FormInstance<costing::frmHRCosting>::get();
    // One below the lower limit of 100, so the smallest whole-number step that is refused.
    c->txtAnnualRunHours->setText("99");
    dialogs.clear();
    c->cmdcost->click();
    EXPECT_EQ(dialogs.lastText(),
              "Annual running hours must be between 100 and 8760 hours. Please enter a valid value.");
    // The refused box is emptied as well as reported.
    EXPECT_EQ(c->txtAnnualRunHours->text(), "");
    EXPECT_NE(c->txtExWorksPriceSterling->text(), "");
    EXPECT_NE(c->txtSize->text(), "");
    EXPECT_EQ(c->txtPayBackCost->text(), "");
    EXPECT_TRUE(c->Command1->isEnabled());
    EXPECT_TRUE(costing::Costing().Cost.CostingDone);
}

}  // namespace
}  // namespace qbk
