// The costing window with the real main window: opened from a calculation, costing it, the
// eliminator allowance in the main window's box, and the main window closing it.
#include "costing_fixture.h"

#include "app/wiring.h"
#include "common/numtext.h"
#include "selection/frmHR.h"
#include "selection/hooks.h"

namespace qbk::costing::test {
namespace {

struct WithMainWindow : CostingFixture {
    int programEnds = 0;
    frmHR* hr = nullptr;
    void SetUp() override {
        CostingFixture::SetUp();
        Hooks() = SelectionHooks{};
        Hooks().endProgram = [this] { ++programEnds; };
        app::WireWindows();
        App().Engine = engine::EngineState{};
        hr = FormInstance<frmHR>::get();
        hr->show();
        hr->frmHR_cmdCalculate_Click();   // the designed conditions
        ASSERT_FALSE(App().Engine.InputError);
        ASSERT_TRUE(hr->costingEnabled());
        dialogs.clear();
    }
    void TearDown() override {
        CostingFixture::TearDown();
        if (FormInstance<frmHR>::isLoaded()) delete FormInstance<frmHR>::get();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Hooks() = SelectionHooks{};
    }
};

TEST_F(WithMainWindow, CostsTheCalculatedCoil) {
    hr->frmHR_cmdCosting_Click();
    ASSERT_TRUE(FormInstance<frmHRCosting>::isLoaded());
    frmHRCosting* w = FormInstance<frmHRCosting>::get();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->text("txtCoilCode"), hr->text("txtCoilCode"));
    EXPECT_EQ(w->text("txtNoRows"), hr->text("cmbNoRows"));
    EXPECT_EQ(w->text("txtFPI"), hr->text("cmbFPI"));
    EXPECT_EQ(w->text("txtFinMaterial"), "Aluminium");
    EXPECT_FALSE(w->optBinPayback->isEnabled());   // selection mode

    SetCostingUnlocked(true);
    w->setText("cmbDrainpanType", "Standard Drainpan");   // vertical: eliminators ticked
    ASSERT_TRUE(w->checked("chkEliminators"));
    const std::string before = hr->text("txtPDHPExtract");
    dialogs.clear();
    w->cmdcost_Click();
    EXPECT_FALSE(App().Engine.InputError);
    EXPECT_NE(w->text("txtExWorksPriceSterling"), "");
    EXPECT_NE(w->text("txtWeight"), "");
    EXPECT_NE(w->text("txtSize"), "");
    EXPECT_TRUE(w->Command1->isEnabled());
    // The extract stream of a heated unit carries the allowance for 2.5 m3/s: 31.25 Pa.
    const double base = LeadingNumber(before);
    EXPECT_EQ(hr->text("txtPDHPExtract"), FormatMask(static_cast<float>(base + 31.25), 0));
    EXPECT_EQ(dialogs.lastText(), "The extract air pressure drop has been increased from " + before + " Pa to " +
                                      PlainNumber(static_cast<float>(base + 31.25)) + " Pa to include eliminators.");

    // Close: the defaults are kept and the main window needs a new calculation.
    w->cmdclosecost->click();
    EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());
    EXPECT_FALSE(hr->costingEnabled());
    EXPECT_FALSE(hr->printEnabled());
    EXPECT_EQ(GetSetting("PaybackCalc", "Country"), "0");
}

TEST_F(WithMainWindow, MainWindowActivationUnloadsTheCostingWindow) {
    hr->frmHR_cmdCosting_Click();
    FormInstance<frmHRCosting>::get()->setText("cmbCountry", "Oman");
    hr->frmHR_Form_Activate();
    EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());
    EXPECT_EQ(GetSetting("PaybackCalc", "Country"), "");   // not saved
    EXPECT_FALSE(hr->costingEnabled());
    // Asking whether the bin payback runs creates nothing.
    EXPECT_FALSE(hr->binPaybackRunning());
    EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());
}

TEST_F(WithMainWindow, ExitKeepsARememberedPasswordOfEarlierRuns) {
    store.secrets[kPasswordSecret] = "abcd1234";
    SaveSetting(kRememberSection, kRememberKey, "True");
    hr->frmHR_mnuExit_Click();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "True");
    EXPECT_EQ(store.secrets.at(kPasswordSecret), "abcd1234");
    // A run that used the password window writes what it holds.
    hr->frmHR_mnuAdditionalInfomation_Click();
    ASSERT_TRUE(FormInstance<frmPassword>::get()->isVisible());
    FormInstance<frmPassword>::get()->txtPassword->setText("ABCD1234");
    FormInstance<frmPassword>::get()->chkRememberPassword->setChecked(false);
    FormInstance<frmPassword>::get()->cmdOK->click();
    hr->frmHR_mnuExit_Click();
    EXPECT_EQ(GetSetting(kRememberSection, kRememberKey), "False");
    EXPECT_EQ(store.secrets.count(kPasswordSecret), 0u);
}

}  // namespace
}  // namespace qbk::costing::test

#include <QDir>

namespace qbk::costing::test {
namespace {

// Renders the costing windows after a costing to PNG files in the build folder, for a look.
TEST_F(WithMainWindow, Screenshots) {
    hr->frmHR_cmdCosting_Click();
    frmHRCosting* w = FormInstance<frmHRCosting>::get();
    w->setText("cmbCountry", "Korea");
    w->txtEnergyCost->setText("95");
    w->setText("cmbDrainpanType", "Sloping Drainpan");
    onPasswordWindow = [](frmPassword* p) {
        p->txtPassword->setText("abcd1234");
        p->cmdOK->click();
    };
    w->cmdcost_Click();
    QDir().mkpath(QBK_SCREENSHOT_DIR);
    QCoreApplication::processEvents();
    const QDir dir(QBK_SCREENSHOT_DIR);
    EXPECT_TRUE(w->grab().save(dir.filePath("frmHRCosting.png")));
    EXPECT_TRUE(FormInstance<frmAddInfo>::get()->grab().save(dir.filePath("frmAddInfo.png")));
    frmPassword* p = FormInstance<frmPassword>::get();
    p->txtPassword->setText("abcd");
    p->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(p->grab().save(dir.filePath("frmPassword.png")));
}

}  // namespace
}  // namespace qbk::costing::test
