// The costing window: what it opens with, the country, casing and drainpan rules, clearing of
// results, the Calculate command and closing.
#include "costing_fixture.h"

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "costing/countries.h"

namespace qbk::costing::test {
namespace {

using CostingWindow = CostingFixture;

// SetUp has cleared the user settings, so these are the built-in defaults. The coil boxes are
// filled from the engine state and the main window, not from settings.
TEST_F(CostingWindow, FirstOpeningWithoutSavedDefaults) {
    frmHRCosting* w = Open();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), " VANTA Costing");
    // The coil of the calculation.
    EXPECT_EQ(w->text("txtCoilCode"), "HP-4R-10-20");
    EXPECT_EQ(w->text("txtFinMaterial"), "Aluminium");
    EXPECT_EQ(w->text("txtNoRows"), "4");
    EXPECT_EQ(w->text("txtFPI"), "10");
    EXPECT_EQ(w->text("txtTubesHigh"), "20");
    EXPECT_EQ(w->text("txtFinnedHeightSupply"), "766");
    EXPECT_EQ(w->text("txtFinnedLengthExtract"), "1000");
    // Options and payback defaults.
    EXPECT_EQ(w->text("cmbCasingMaterial"), "Galvanised");
    EXPECT_EQ(w->cmbCasingMaterial->count(), 2);
    EXPECT_EQ(w->text("cmbDrainpanType"), "None");
    EXPECT_EQ(w->cmbDrainpanType->count(), 4);
    EXPECT_FALSE(w->checked("chkDPCaseMat"));
    EXPECT_FALSE(w->chkDPCaseMat->isEnabled());
    EXPECT_FALSE(w->checked("chkEliminators"));
    EXPECT_EQ(w->text("txtGrossMargin"), "65");
    EXPECT_EQ(w->text("txtOEMMargin"), "0");
    EXPECT_EQ(w->text("cmbCountry"), "United Kingdom");
    EXPECT_EQ(w->cmbCountry->count(), 13);
    EXPECT_EQ(w->text("txtEnergyCost"), "0.03");
    EXPECT_EQ(w->text("txtExchangeRate"), "1");
    // The exchange rate has a value even while its box is hidden: pounds are costed at a rate of
    // 1.
    EXPECT_FALSE(Shown(w->txtExchangeRate));
    EXPECT_FALSE(Shown(w->lblExchangeRate));
    EXPECT_FALSE(Shown(w->frmExWorksPriceForeign));
    EXPECT_EQ(w->text("lblenergycost"), "Energy Cost (\u00a3/kWh)");
    EXPECT_EQ(w->text("txtSelectedBinCountry"), "United Kingdom - London");
    EXPECT_FALSE(Shown(w->txtSelectedBinCountry));
    EXPECT_FALSE(Shown(w->cmdBinData));
    EXPECT_EQ(w->text("txtAnnualRunHours"), "3000");
    EXPECT_TRUE(w->checked("optPaybackDesign"));
    EXPECT_FALSE(w->checked("optBinPayback"));
    EXPECT_FALSE(w->optBinPayback->isEnabled());   // selection mode
    EXPECT_FALSE(Shown(w->Save));                  // stand-alone
    EXPECT_FALSE(w->Command1->isEnabled());
    EXPECT_FALSE(w->mnuAddInfo->isEnabled());
    for (const char* result : {"txtAnnualEnergySaving", "txtAnnualEnergyCostSaving", "txtPayBackCost",
                               "txtExWorksPriceSterling", "txtExWorksPriceForeign", "txtWeight", "txtSize"})
        EXPECT_EQ(w->text(result), "") << result;
}

// The country is saved as its position in the list, counted from 0, so 6 is Korea. Choosing a
// country fills in its own energy cost and rate, and the saved amounts have to win over those.
TEST_F(CostingWindow, SavedDefaultsAreRestored) {
    SaveSetting("PaybackCalc", "Country", "6");
    SaveSetting("PaybackCalc", "EnergyCost", "95");
    SaveSetting("PaybackCalc", "ExchangeRate", "1900");
    frmHRCosting* w = Open();
    EXPECT_EQ(w->text("cmbCountry"), "Korea");
    EXPECT_EQ(w->text("txtEnergyCost"), "95");
    EXPECT_EQ(w->text("txtExchangeRate"), "1900");
    EXPECT_TRUE(Shown(w->txtExchangeRate));
    EXPECT_EQ(w->text("lblExWorksPriceForeign"), "Ex-Works Price (WON)");
}

// The list has 13 countries, so 12 is the last valid position and 13 is just past it. When the
// country can't be used, the saved energy cost and rate are dropped too, since they belong to
// another currency.
TEST_F(CostingWindow, UnusableSavedCountryKeepsTheUnitedKingdom) {
    for (const char* bad : {"13", "-1", "Korea", ""}) {
        UserSettings()->clear();
        // The empty text stands for a setting that is absent, not for one saved as empty.
        if (*bad) SaveSetting("PaybackCalc", "Country", bad);
        SaveSetting("PaybackCalc", "EnergyCost", "95");
        SaveSetting("PaybackCalc", "ExchangeRate", "1900");
        frmHRCosting* w = Open();
        EXPECT_EQ(w->text("cmbCountry"), "United Kingdom") << bad;
        EXPECT_EQ(w->text("txtEnergyCost"), "0.03") << bad;
        EXPECT_EQ(w->text("txtExchangeRate"), "1") << bad;
        // Unloading saves no defaults, so the next round starts from its own settings. It also
        // makes the next Open load the window afresh, which is when the settings are read.
        HRMisc::UnloadCostingWindow();
    }
}

TEST_F(CostingWindow, EveryCountry) {
    frmHRCosting* w = Open();
    // Start from a costed window so that clearing shows.
    for (int i : {6, 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 0}) {
        const Country& c = kCountries[i];
        SCOPED_TRACE(std::string(c.entry));
        w->txtExWorksPriceSterling->setText("123");
        w->txtWeight->setText("9");
        w->Command1->setEnabled(true);
        w->mnuAddInfo->setEnabled(true);
        // A cost the user typed for the previous country must not survive the change, so it is
        // replaced by the new default.
        w->txtEnergyCost->setText("7");
        w->setText("cmbCountry", std::string(c.entry));
        const std::string cur(c.currency);
        EXPECT_EQ(w->text("lblenergycost"), "Energy Cost (" + cur + "/kWh)");
        EXPECT_EQ(w->text("lblAnnualEnergyCostSaving"), "Annual Energy Saving (" + cur + ")");
        EXPECT_EQ(w->text("txtEnergyCost"), std::string(c.defaultEnergyCost));
        // A country priced in pounds gets a rate of 1, whatever rate the country before it had.
        EXPECT_EQ(w->text("txtExchangeRate"), std::string(c.showForeign ? c.defaultRate : "1"));
        EXPECT_EQ(Shown(w->txtExchangeRate), c.showForeign);
        EXPECT_EQ(Shown(w->lblExchangeRate), c.showForeign);
        EXPECT_EQ(Shown(w->frmExWorksPriceForeign), c.showForeign);
        if (c.showForeign) {
            EXPECT_EQ(w->text("lblExWorksPriceForeign"), "Ex-Works Price (" + cur + ")");
        }
        // This label keeps the same text for all countries; the other labels checked here name the
        // currency.
        EXPECT_EQ(w->text("lblExchangeRate"), "Exchange Rate (#/\u00a3)");
        EXPECT_EQ(w->text("txtSelectedBinCountry"), std::string(DefaultBinLocationText(c)));
        EXPECT_EQ(w->text("txtExWorksPriceSterling"), "");
        EXPECT_EQ(w->text("txtWeight"), "");
        EXPECT_FALSE(w->Command1->isEnabled());
        EXPECT_FALSE(w->mnuAddInfo->isEnabled());
    }
}

TEST_F(CostingWindow, StainlessCasingAndDrainpanRules) {
    // The unit is made horizontal before the window opens, which keeps the eliminator rule and its
    // message out of this test.
    main.checks.erase("mnuVertical");
    main.checks.insert("mnuHorizontal");
    frmHRCosting* w = Open();
    w->setText("cmbDrainpanType", "Standard Drainpan");
    EXPECT_TRUE(w->chkDPCaseMat->isEnabled());
    EXPECT_FALSE(w->checked("chkDPCaseMat"));
    EXPECT_FALSE(w->checked("chkEliminators"));   // horizontal: no eliminators, no message
    EXPECT_TRUE(dialogs.shown.empty());
    // With a drainpan already chosen, stainless casing brings a stainless drainpan with it: the
    // box is ticked and hidden, so the user can't undo it. Going back to galvanised reverses both
    // steps.
    w->setText("cmbCasingMaterial", "Stainless Steel");
    EXPECT_TRUE(w->checked("chkDPCaseMat"));
    EXPECT_FALSE(Shown(w->chkDPCaseMat));
    w->setText("cmbCasingMaterial", "Galvanised");
    EXPECT_FALSE(w->checked("chkDPCaseMat"));
    EXPECT_TRUE(Shown(w->chkDPCaseMat));
    // Drainpan chosen after the stainless casing: enabled, neither ticked nor hidden.
    w->setText("cmbDrainpanType", "None");
    // Without a drainpan the casing has nothing to tick, so the box stays clear. The order of the
    // two choices matters: the tick comes from changing the casing, not from the combination of
    // casing and drainpan.
    w->setText("cmbCasingMaterial", "Stainless Steel");
    EXPECT_FALSE(w->checked("chkDPCaseMat"));
    w->setText("cmbDrainpanType", "Sloping Drainpan");
    EXPECT_TRUE(w->chkDPCaseMat->isEnabled());
    EXPECT_FALSE(w->checked("chkDPCaseMat"));
    EXPECT_TRUE(Shown(w->chkDPCaseMat));
    w->setChecked("chkDPCaseMat", true);
    // Taking the drainpan away clears and disables the box but leaves it in view, so a tick can't
    // outlive the drainpan it applies to.
    w->setText("cmbDrainpanType", "None");
    EXPECT_FALSE(w->checked("chkDPCaseMat"));
    EXPECT_FALSE(w->chkDPCaseMat->isEnabled());
    EXPECT_TRUE(Shown(w->chkDPCaseMat));
}

TEST_F(CostingWindow, VerticalUnitWithDrainpanGetsEliminators) {
    frmHRCosting* w = Open();
    // The standard pan comes twice, to show that the message belongs to each change of drainpan
    // and isn't given only once per window. The box is unticked before each round, so a tick found
    // afterwards was set by that change.
    for (const char* pan : {"Standard Drainpan", "Sloping Drainpan", "Perforated Base", "Standard Drainpan"}) {
        dialogs.clear();
        w->setChecked("chkEliminators", false);
        w->setText("cmbDrainpanType", pan);
        EXPECT_TRUE(w->checked("chkEliminators")) << pan;
        ASSERT_EQ(dialogs.shown.size(), 1u) << pan;
        EXPECT_EQ(dialogs.shown[0].text,
                  "Eliminators have been selected for a vertical Heat Pipe with drainpan.  If deselected, then "
                  "moisture carryover will result.");
        EXPECT_EQ(dialogs.shown[0].title, "Moisture Carryover Likely");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    }
    dialogs.clear();
    w->setChecked("chkEliminators", false);   // the user may untick it
    // Choosing no drainpan neither ticks the eliminators nor gives the message, although the unit
    // is vertical.
    w->setText("cmbDrainpanType", "None");
    EXPECT_FALSE(w->checked("chkEliminators"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CostingWindow, EveryInputChangeClearsTheResults) {
    frmHRCosting* w = Open();
    // The changes run one after another in the same window, so each must differ from what the
    // earlier ones left: a box set to the text it already holds signals no change. The two check
    // boxes are therefore inverted rather than set to a fixed state.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"gross margin", [&] { w->txtGrossMargin->setText("50"); }},
        {"OEM margin typed", [&] { QTest::keyClicks(w->txtOEMMargin, "5"); }},
        {"energy cost", [&] { w->txtEnergyCost->setText("0.05"); }},
        {"exchange rate", [&] { w->txtExchangeRate->setText("2"); }},
        {"running hours", [&] { w->txtAnnualRunHours->setText("2000"); }},
        {"eliminators", [&] { w->setChecked("chkEliminators", !w->checked("chkEliminators")); }},
        {"stainless drainpan", [&] { w->setChecked("chkDPCaseMat", !w->checked("chkDPCaseMat")); }},
        {"casing", [&] { w->setText("cmbCasingMaterial", "Stainless Steel"); }},
        {"drainpan", [&] { w->setText("cmbDrainpanType", "Perforated Base"); }},
        {"country", [&] { w->setText("cmbCountry", "Oman"); }},
        {"design payback", [&] { w->optPaybackDesign_Click(); }},
        {"bin data", [&] { w->cmdBinData_Click(); }},
    };
    for (const auto& [what, change] : changes) {
        // The change before has emptied the results, so they are filled again; otherwise the
        // checks below would pass without anything being cleared.
        for (const char* box : {"txtExWorksPriceForeign", "txtExWorksPriceSterling", "txtAnnualEnergyCostSaving",
                                "txtAnnualEnergySaving", "txtPayBackCost", "txtWeight", "txtSize"})
            w->setText(box, "1");
        w->Command1->setEnabled(true);
        w->mnuAddInfo->setEnabled(true);
        change();
        for (const char* box : {"txtExWorksPriceForeign", "txtExWorksPriceSterling", "txtAnnualEnergyCostSaving",
                                "txtAnnualEnergySaving", "txtPayBackCost", "txtWeight", "txtSize"})
            EXPECT_EQ(w->text(box), "") << what << ": " << box;
        EXPECT_FALSE(w->Command1->isEnabled()) << what;
        EXPECT_FALSE(w->mnuAddInfo->isEnabled()) << what;
    }
}

TEST_F(CostingWindow, EnterBecomesCharacterSeven) {
    frmHRCosting* w = Open();
    // These four boxes take Enter as a character and insert it at the cursor, here after the 12.
    // The gross margin box is the exception checked below: Enter leaves its text alone.
    for (QLineEdit* box : {w->txtAnnualRunHours, w->txtEnergyCost, w->txtExchangeRate, w->txtOEMMargin}) {
        box->setText("12");
        box->setCursorPosition(2);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), QString("12") + QChar(7)) << box->objectName().toStdString();
    }
    w->txtGrossMargin->setText("65");
    QTest::keyClick(w->txtGrossMargin, Qt::Key_Return);
    EXPECT_EQ(w->text("txtGrossMargin"), "65");
}

TEST_F(CostingWindow, BinPaybackOfferedOnlyWhenLoadedInRatingMode) {
    EXPECT_FALSE(Open()->optBinPayback->isEnabled());
    // The mode is read when the window loads, so it has to be unloaded before the change to rating
    // mode can show.
    HRMisc::UnloadCostingWindow();
    main.checks.erase("mnuSelection");
    main.checks.insert("mnuRating");
    frmHRCosting* w = Open();
    EXPECT_TRUE(w->optBinPayback->isEnabled());
    main.checks.erase("mnuRating");
    main.checks.insert("mnuSelection");
    EXPECT_TRUE(w->optBinPayback->isEnabled());   // a later mode change does not change it
    EXPECT_FALSE(HRMisc::BinPaybackRunning());
    // The bin location is set by the country even while its box is hidden, and one country may use
    // the data of another: Pakistan takes Mumbai. Choosing the bin payback then shows the location
    // in place of the yearly running hours.
    w->setText("cmbCountry", "Pakistan");
    w->setChecked("optBinPayback", true);
    EXPECT_TRUE(HRMisc::BinPaybackRunning());
    EXPECT_EQ(w->text("txtSelectedBinCountry"), "India - Mumbai");
    EXPECT_TRUE(Shown(w->txtSelectedBinCountry));
    EXPECT_TRUE(Shown(w->cmdBinData));
    EXPECT_FALSE(Shown(w->txtAnnualRunHours));
    EXPECT_FALSE(Shown(w->lblannual));
    w->setChecked("optPaybackDesign", true);
    EXPECT_FALSE(Shown(w->txtSelectedBinCountry));
    EXPECT_FALSE(Shown(w->cmdBinData));
    EXPECT_TRUE(Shown(w->txtAnnualRunHours));
    HRMisc::UnloadCostingWindow();
    // With no window loaded the answer is simply false. FormInstance get would create a window, so
    // the question must not be asked through it.
    EXPECT_FALSE(HRMisc::BinPaybackRunning());
    EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());   // asking created nothing
}

// ---- Calculate -------------------------------------------------------------------------------

struct Calculate : CostingFixture {
    // The window last opened by the test. It must be set again after an unload, as the old pointer
    // then leads to a window on its way to deletion.
    frmHRCosting* w = nullptr;
    void SetUp() override {
        CostingFixture::SetUp();
        // Unlocked, so that Calculate doesn't ask for a password; the tests of the lock turn this
        // off again.
        SetCostingUnlocked(true);
        w = Open();
        // Cleared so that the counts of messages below start with the first Calculate.
        dialogs.clear();
    }
    // Calls the handler itself, so it can also be used from a timer while an earlier Calculate is
    // still running.
    void Press() { w->cmdcost_Click(); }
};

TEST_F(Calculate, CostsTheUnit) {
    Press();
    EXPECT_FALSE(App().Engine.InputError);
    // Aluminium, 10 FPI, 4 rows, 20 tubes high, 2000 mm, galvanised, no drainpan, margin 65.
    EXPECT_EQ(w->text("txtExWorksPriceSterling"), "2020");
    EXPECT_EQ(w->text("txtExWorksPriceForeign"), "2020");
    frmAddInfo* info = FormInstance<frmAddInfo>::get();
    EXPECT_FALSE(info->isVisible());   // filled, not shown
    EXPECT_EQ(info->text("txtFinCost"), "95.34");
    EXPECT_EQ(info->text("txtSheetMetalCost"), "185.80");
    EXPECT_EQ(info->text("txtNumbSideplates"), "2");
    EXPECT_EQ(w->text("txtWeight"), "77");
    EXPECT_EQ(w->text("txtSize"), "2250x866x220");
    EXPECT_TRUE(Costing().Cost.CostingDone);
    EXPECT_TRUE(w->Command1->isEnabled());
    EXPECT_TRUE(w->mnuAddInfo->isEnabled());
    // The main window's pressure drop belongs to the calculation and is only written to when
    // eliminators are costed.
    EXPECT_EQ(main.text("txtPDHPExtract"), "100");   // no eliminators
}

TEST_F(Calculate, WithEliminatorsOnceAndNeverLost) {
    w->setChecked("chkEliminators", true);
    Press();
    EXPECT_EQ(dialogs.lastText(),
              "The extract air pressure drop has been increased from 100 Pa to 120 Pa to include eliminators.");
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
    EXPECT_EQ(w->text("txtWeight"), "86");   // 76.8 x 1.125
    EXPECT_EQ(w->text("txtSize"), "2250x866x400");
    // The allowance of 20 Pa goes in once. Calculating again neither repeats the message nor
    // raises 120 to 140, because the costing state remembers that it was added.
    const size_t shown = dialogs.shown.size();
    Press();
    Press();
    EXPECT_EQ(dialogs.shown.size(), shown);
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
    // Unticking takes the 20 Pa off at once, without waiting for Calculate. The next Calculate
    // must not take them off a second time, which would leave 80.
    w->setChecked("chkEliminators", false);
    EXPECT_EQ(main.text("txtPDHPExtract"), "100");
    Press();
    EXPECT_EQ(main.text("txtPDHPExtract"), "100");
    // Closing and a new calculation: the next opening adds the allowance again.
    w->cmdclosecost_Click();
    // Puts back the plain figure, as a new calculation of the coil would. Closing has cleared the
    // note that the allowance was added, so the next Calculate adds it to this figure.
    main.texts["txtPDHPExtract"] = "100";
    w = Open();
    w->setChecked("chkEliminators", true);
    dialogs.clear();
    Press();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
}

TEST_F(Calculate, MarginRefusals) {
    // 101 fails the range check, while 100 passes it, as that range includes both ends, and is
    // then stopped by a separate check. An empty margin counts as not numeric rather than as 0.
    const struct {
        const char *gross, *oem, *text, *field;
    } cases[] = {
        {"abc", "0", "The margin must be numeric.", "txtGrossMargin"},
        {"", "0", "The margin must be numeric.", "txtGrossMargin"},
        {"101", "0", "The margin must be greater than or equal to 0% and less than or equal to 100%.",
         "txtGrossMargin"},
        {"100", "0", "The margin must be less than 100%.", "txtGrossMargin"},
        {"65", "x", "The OEM margin must be numeric.", "txtOEMMargin"},
        {"65", "-1", "The OEM margin must be greater than or equal to 0%.", "txtOEMMargin"},
    };
    w->show();
    // Made the active window, so that the focus moved by a refusal can be checked.
    QApplication::setActiveWindow(w);
    for (const auto& c : cases) {
        w->txtGrossMargin->setText(c.gross);
        w->txtOEMMargin->setText(c.oem);
        // Reset for each case; left true by the case before, it would hide a refusal that no
        // longer sets it.
        App().Engine.InputError = false;
        dialogs.clear();
        Press();
        EXPECT_TRUE(App().Engine.InputError) << c.gross << " " << c.oem;
        EXPECT_EQ(dialogs.lastText(), c.text);
        EXPECT_EQ(w->focusWidget(), w->control(c.field)) << c.field;
        EXPECT_EQ(w->text("txtExWorksPriceSterling"), "");
        EXPECT_FALSE(w->Command1->isEnabled());
        // The margins are checked before any costing starts, so the cost breakdown window hasn't
        // even been created.
        EXPECT_FALSE(FormInstance<frmAddInfo>::isLoaded());
        EXPECT_EQ(w->text("txtGrossMargin"), c.gross);   // kept for correction
    }
}

TEST_F(Calculate, ReadsTheCoilOfTheCalculationNotAListChangedSince) {
    // The lists now read copper and 10 rows, while the engine still holds the aluminium coil with
    // 4 rows. The price stays at 2020, so the lists have no part in it.
    main.texts["cmbFinMaterial"] = "Copper";
    main.texts["cmbNoRows"] = "10";
    App().Engine.HR.FinMaterial = "Aluminium";   // as calculated
    Press();
    EXPECT_EQ(w->text("txtExWorksPriceSterling"), "2020");
}

TEST_F(Calculate, LockedAsksForThePassword) {
    // Locked again after SetUp has opened the window: the lock is looked at when Calculate is
    // pressed, not when the window loads.
    SetCostingUnlocked(false);
    // Cancel: nothing happens but InputError.
    Press();
    EXPECT_TRUE(App().Engine.InputError);
    EXPECT_EQ(w->text("txtExWorksPriceSterling"), "");
    EXPECT_FALSE(CostingUnlocked());
    // The second password, typed in mixed case: unlocked, costed, no cost breakdown shown.
    App().Engine.InputError = false;
    // Runs in place of the dialog's modal loop: it types the password and presses OK before
    // Calculate continues. The installed password is in capitals, so the match doesn't depend on
    // case.
    onPasswordWindow = [](frmPassword* p) {
        p->txtPassword->setText("AbcdEFG12");
        p->cmdOK->click();
    };
    Press();
    EXPECT_TRUE(CostingUnlocked());
    EXPECT_FALSE(App().Engine.InputError);
    EXPECT_EQ(w->text("txtExWorksPriceSterling"), "2020");
    // The window exists and is filled by the costing, but only the first password brings it on
    // screen.
    EXPECT_FALSE(FormInstance<frmAddInfo>::get()->isVisible());
    // Once unlocked it no longer asks.
    int asked = 0;
    // The handler is called only when a password window is run, so a count of 0 means the lock was
    // passed without asking.
    onPasswordWindow = [&](frmPassword*) { ++asked; };
    Press();
    EXPECT_EQ(asked, 0);
}

TEST_F(Calculate, FirstPasswordOpensTheCostBreakdownThatFillsAsItCosts) {
    SetCostingUnlocked(false);
    onPasswordWindow = [](frmPassword* p) {
        p->txtPassword->setText("abcd1234");
        p->cmdOK->click();
    };
    Press();
    frmAddInfo* info = FormInstance<frmAddInfo>::get();
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->text("txtLabourCost"), "107.21");
    // Hidden by its Close button it keeps its values, and a later Calculate updates them.
    info->CmdClose->click();
    EXPECT_FALSE(info->isVisible());
    // A gross margin of 0 is accepted, as the lower end of the range is included. This change and
    // the eliminators also clear the old results, so what follows comes from a new costing.
    w->txtGrossMargin->setText("0");
    w->setChecked("chkEliminators", true);
    Press();
    // The same window as before: its Close button only hid it, and Calculate fills it again
    // without showing it or creating another.
    EXPECT_EQ(FormInstance<frmAddInfo>::get(), info);
    EXPECT_NE(info->text("txtElimCost"), "0.00");
    // File > Close discards it.
    info->MnuClose_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormInstance<frmAddInfo>::isLoaded());
    // Asking again creates a new window, which shows its starting text and none of the figures of
    // the discarded one.
    EXPECT_EQ(FormInstance<frmAddInfo>::get()->text("txtNumbcsp"), "?");
}

TEST_F(Calculate, BlygoldAtTenRowsSaysSoOncePerCalculate) {
    // The coating is refused above 8 rows, and this coil has 10. The refusal is only a message:
    // Calculate goes on, with the coating costed at 0.00.
    App().Engine.HR.FinMaterial = "Blygold Coated Aluminium";
    App().Engine.HR.NoRows = 10;
    w = Open();
    dialogs.clear();
    Press();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Blygold not available for coils greater than 8 rows");
    EXPECT_EQ(FormInstance<frmAddInfo>::get()->text("txtBlygoldCost"), "0.00");
}

// A payback entry refused: the payback empties its box and takes the focus there, and the rest of
// Calculate runs as always: prices, eliminator allowance with its message, weight and size, the
// costing done. Only the refused box and the payback results are empty. The same whatever the box
// held before (emptying a box that held text is a write from code, not the user's change).
TEST_F(Calculate, ARefusedPaybackEntryKeepsTheCosting) {
    // All twelve combinations are run. The boxes are checked even when they are out of sight: the
    // exchange rate is hidden for the United Kingdom, and the running hours are hidden during a
    // bin payback.
    for (const bool bin : {false, true}) {
        for (const char* box : {"txtExchangeRate", "txtEnergyCost", "txtAnnualRunHours"}) {
            for (const char* before : {"", "abc"}) {
                SCOPED_TRACE(std::string(bin ? "bin " : "design ") + box + " \"" + before + "\"");
                // Unloaded before the mode is changed, because the bin payback is enabled or
                // disabled on loading. The pressure drop goes back to 100, as the round before has
                // left it at 120.
                HRMisc::UnloadCostingWindow();
                main.texts["txtPDHPExtract"] = "100";
                main.checks.erase(bin ? "mnuSelection" : "mnuRating");
                main.checks.insert(bin ? "mnuRating" : "mnuSelection");
                w = Open();
                w->setChecked(bin ? "optBinPayback" : "optPaybackDesign", true);
                w->setChecked("chkEliminators", true);
                w->setText(box, before);
                dialogs.clear();
                Press();
                EXPECT_EQ(w->text(box), "");
                EXPECT_EQ(w->text("txtExWorksPriceSterling"), "2221");   // with eliminators
                // The foreign price is there even when the exchange rate is the refused entry.
                EXPECT_NE(w->text("txtExWorksPriceForeign"), "");
                EXPECT_EQ(w->text("txtWeight"), "86");
                EXPECT_EQ(w->text("txtSize"), "2250x866x400");
                EXPECT_EQ(main.text("txtPDHPExtract"), "120");
                // Two messages in a fixed order: first the refusal of the entry, then the pressure
                // drop of the eliminators, which shows that Calculate went on after the refusal.
                ASSERT_EQ(dialogs.shown.size(), 2u);
                EXPECT_EQ(dialogs.shown[1].title, "Eliminator Pressure Drop Added");
                for (const char* result : {"txtAnnualEnergySaving", "txtAnnualEnergyCostSaving", "txtPayBackCost"})
                    EXPECT_EQ(w->text(result), "") << result;
                EXPECT_TRUE(Costing().Cost.CostingDone);
                EXPECT_TRUE(w->Command1->isEnabled());
                EXPECT_TRUE(w->mnuAddInfo->isEnabled());
            }
        }
    }
}

// The bin payback lets waiting clicks and keys through while it runs: the window closed by one of
// them stays intact until the command is over, which then stops; an input changed meanwhile leaves
// no result; a second Calculate is not started.
TEST_F(Calculate, ClicksWhileTheBinPaybackRuns) {
    HRMisc::UnloadCostingWindow();
    main.checks.erase("mnuSelection");
    main.checks.insert("mnuRating");
    w = Open();
    w->setChecked("optBinPayback", true);
    w->setChecked("chkEliminators", true);
    const std::vector<std::pair<std::string, std::function<void(frmHRCosting*)>>> clicks = {
        {"Close button", [](frmHRCosting* c) { c->cmdclosecost->click(); }},
        {"main window activated", [](frmHRCosting*) { HRMisc::UnloadCostingWindow(); }},
    };
    for (const auto& [what, click] : clicks) {
        SCOPED_TRACE(what);
        // Turns null when the window is deleted, so the test can tell a window that is merely
        // unloaded from one that is gone.
        QPointer<frmHRCosting> costing(w);
        // A timer of 0 fires as soon as events are next handled. No event loop runs in the test
        // itself, so that moment comes inside Press, while the payback lets events through.
        QTimer::singleShot(0, w, [c = w, click = click] { click(c); });
        Press();
        // Already unloaded for the rest of the program, while the object itself lives on until the
        // deferred delete below. Calculate needs that, as it is still running in one of the
        // window's own methods when the click arrives.
        EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());
        EXPECT_EQ(main.text("txtPDHPExtract"), "100");   // the rest of the command did not run
        EXPECT_FALSE(Costing().Elim.ElimPressureDropAdded);
        EXPECT_FALSE(Costing().Cost.CostingDone);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(costing.isNull());
        // A new window for the next way of closing, and after the last one for the checks that
        // follow the loop.
        w = Open();
        w->setChecked("optBinPayback", true);
        w->setChecked("chkEliminators", true);
    }
    // An entry typed meanwhile: no result stands beside it, also after a complete costing.
    w->setChecked("optPaybackDesign", true);
    Press();
    ASSERT_TRUE(Costing().Cost.CostingDone);
    // Unticking takes the pressure drop back to 100 and ticking leaves it for the next Calculate
    // to add. That makes it possible to see below that the interrupted command added nothing.
    w->setChecked("chkEliminators", false);
    w->setChecked("chkEliminators", true);
    w->setChecked("optBinPayback", true);
    // The box holds 0.03, so the typed 5 makes it 0.035. The change clears the results, and
    // Calculate must not write its own figures beside an entry they weren't worked out from.
    QTimer::singleShot(0, w, [c = w] { QTest::keyClicks(c->txtEnergyCost, "5"); });
    Press();
    EXPECT_EQ(w->text("txtEnergyCost"), "0.035");
    for (const char* box : {"txtExWorksPriceSterling", "txtExWorksPriceForeign", "txtAnnualEnergySaving",
                            "txtAnnualEnergyCostSaving", "txtPayBackCost", "txtWeight", "txtSize"})
        EXPECT_EQ(w->text(box), "") << box;
    EXPECT_FALSE(w->Command1->isEnabled());
    // It was true after the complete costing above, so the later change has taken it back.
    EXPECT_FALSE(Costing().Cost.CostingDone);
    EXPECT_EQ(main.text("txtPDHPExtract"), "100");
    int started = 0;
    // The inner Press comes while the outer one is running and must return without effect. The
    // counter proves that the timer did fire during the command; without it the test could pass
    // with no second attempt made.
    QTimer::singleShot(0, w, [this, &started] {
        ++started;
        Press();
    });
    dialogs.clear();
    Press();
    EXPECT_EQ(started, 1);
    EXPECT_NE(w->text("txtExWorksPriceSterling"), "");
    EXPECT_NE(w->text("txtSize"), "");
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");   // added once, by the first Calculate
    // Counted by title, so that other messages of the payback don't matter.
    EXPECT_EQ(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                            [](const auto& m) { return m.title == "Eliminator Pressure Drop Added"; }),
              1);
}

// ---- closing ---------------------------------------------------------------------------------

TEST_F(CostingWindow, ClosingSavesTheDefaultsEveryWay) {
    // Three routes to the same closing steps. Each must save the defaults and call the link once,
    // even if one route leads through another.
    const std::vector<std::pair<std::string, std::function<void(frmHRCosting*)>>> ways = {
        {"Close button", [](frmHRCosting* w) { w->cmdclosecost->click(); }},
        {"File > Close", [](frmHRCosting* w) { w->MnuClose->trigger(); }},
        {"close box", [](frmHRCosting* w) { w->close(); }},
    };
    for (const auto& [way, close] : ways) {
        // Emptied each time, so that the values found afterwards were saved by this way of
        // closing.
        UserSettings()->clear();
        disabledMainCosting = 0;
        frmHRCosting* w = Open();
        w->setText("cmbCountry", "Kuwait");
        // Typed after the country is chosen, since choosing it would overwrite the energy cost.
        // The exchange rate is left alone, so the 0.5 saved below is the one Kuwait brought with
        // it.
        w->txtEnergyCost->setText("0.02");
        // Set by hand, without a costing, to show that closing clears both. A later window would
        // otherwise believe that its allowance was already added.
        Costing().Cost.CostingDone = true;
        Costing().Elim.ElimPressureDropAdded = true;
        close(w);
        EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded()) << way;
        EXPECT_EQ(GetSetting("PaybackCalc", "Country"), "7") << way;
        EXPECT_EQ(GetSetting("PaybackCalc", "EnergyCost"), "0.02") << way;
        EXPECT_EQ(GetSetting("PaybackCalc", "ExchangeRate"), "0.5") << way;
        EXPECT_EQ(disabledMainCosting, 1) << way;
        EXPECT_FALSE(Costing().Cost.CostingDone) << way;
        EXPECT_FALSE(Costing().Elim.ElimPressureDropAdded) << way;
        // Deletes the closed window before the next one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(CostingWindow, UnloadedByTheMainWindowWithoutSavingDefaults) {
    // Kuwait is chosen so that there is something to save. A missing setting reads as empty, so
    // the empty text below shows that nothing was written.
    Open()->setText("cmbCountry", "Kuwait");
    HRMisc::UnloadCostingWindow();
    EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());
    EXPECT_EQ(GetSetting("PaybackCalc", "Country"), "");
    EXPECT_EQ(disabledMainCosting, 0);
}

// ---- quotation mode, print, help ----------------------------------------------------------------

TEST_F(CostingWindow, QuotationModeShowsSaveAndLoadsTheEditedItem) {
    int quantityShown = 0, loadedItem = -1;
    // The fixture leaves these links empty, which gives the stand-alone window. Here they describe
    // a quotation in which an existing item is being edited.
    Links().standaloneMode = [] { return false; };
    Links().editingItem = [] { return true; };
    Links().itemScrollPosition = [] { return 3; };
    // Called while the window is opening. The window must already be registered by then, as the
    // loader fetches it through FormInstance to fill it in.
    Links().loadItemCosting = [&](int position) {
        loadedItem = position;
        FormInstance<frmHRCosting>::get()->setText("cmbCountry", "India");
    };
    Links().showQuantityWindow = [&] { ++quantityShown; };
    frmHRCosting* w = Open();
    EXPECT_EQ(loadedItem, 3);
    // The item is loaded after the defaults, so its country replaces the United Kingdom.
    EXPECT_EQ(w->text("cmbCountry"), "India");
    EXPECT_TRUE(Shown(w->Save));
    w->Save->click();   // no Calculate needed
    EXPECT_EQ(quantityShown, 1);
}

TEST_F(CostingWindow, PrintWindowFailureSaysSo) {
    frmHRCosting* w = Open();
    w->mnuPrint->trigger();
    // The fake printer notes the name of the window it was given. Success is silent; only a
    // failure gives a message.
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0], "frmHRCosting");
    EXPECT_TRUE(dialogs.shown.empty());
    printer.succeed = false;
    w->mnuPrint->trigger();
    EXPECT_EQ(dialogs.lastText(), "The window can't be printed.");
    // A failed print leaves the window open, so the user can try again.
    EXPECT_TRUE(w->isVisible());
}

}  // namespace
}  // namespace qbk::costing::test
