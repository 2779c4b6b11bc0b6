#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/payback/payback_fakes.h"
#include "costing/windows/frmBinDataGraphics.h"
#include "costing/windows/frmBinDataResults.h"
#include "costing/windows/frmBinGraphics.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "engine/engine.h"
#include "engine/memory_form.h"
#include "platform/printing/fake_window_printer.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"

namespace qbk {
namespace {

using engine::MemoryForm;

// The fakes are members and are handed out by address, so they must outlive their use by the
// windows. TearDown therefore unloads the windows first and withdraws the pointers last.
class PaybackWindows : public ::testing::Test {
protected:
    test::FakeDialogs dialogs;
    test::FakeWindowPrinter printer;
    test::MemoryCosting costing;
    // The designer's default texts are enough for a calculation without an input error, which
    // runBinPayback checks.
    MemoryForm main{MemoryForm::Start::DesignerDefaults};

    void SetUp() override {
        SetAppDialogs(&dialogs);
        SetAppWindowPrinter(&printer);
        // Payback and engine state are global, so values left by an earlier test would otherwise
        // leak into this one.
        payback::PaybackData() = {};
        App().Engine = {};
        // The costing window's texts that the payback works from. The foreign price of 5000 comes
        // back as the coil cost in the results window, and the country decides the currency label.
        costing.texts = {{"txtEnergyCost", "0.03"},
                         {"txtAnnualRunHours", "3000"},
                         {"txtExchangeRate", "1"},
                         {"txtExWorksPriceForeign", "5000"},
                         {"cmbCountry", "United Kingdom"},
                         {"txtSelectedBinCountry", "United Kingdom - London"}};
        costing.checks = {{"optBinPayback", true}};
        // These links capture the fixture, so they must not outlive it; TearDown replaces them
        // with empty ones.
        costing::Links().mainWindow = [this] { return &main; };
        costing::Links().mainModeText = [] { return std::string("Rating "); };
        costing::Links().costingWindow = [this] { return &costing; };
    }
    void TearDown() override {
        FormInstance<frmBinGraphics>::unload();
        FormInstance<frmBinDataGraphics>::unload();
        FormInstance<frmBinDataResults>::unload();
        FormInstance<frmSelectBinData>::unload();
        // No event loop runs between tests, so deletions queued with deleteLater are carried out
        // here, while the links and fakes are still in place.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        costing::Links() = {};
        SetAppWindowPrinter(nullptr);
        SetAppDialogs(nullptr);
    }
    // A rated design calculation in the main window, then the bin payback through the costing
    // window's Calculate.
    payback::PaybackOutcome runBinPayback() {
        // Calculates once as the form stands, then once more with rating checked, since the bin
        // payback belongs to rating mode. Nothing here clears the check, so a second call in the
        // same test starts with rating already chosen.
        engine::CalculateHR(App().Engine, main, dialogs, NumberFormat());
        main.check("mnuRating");
        engine::CalculateHR(App().Engine, main, dialogs, NumberFormat());
        // Covers the calculation, not the payback. A refusal by the payback itself is seen in the
        // returned outcome.
        EXPECT_FALSE(App().Engine.InputError) << dialogs.lastText();
        return payback_ui::CalcPayback(costing, main, nullptr);
    }
};

// Creating the window is enough to choose Aberdeen, fill the boxes and load the shared bin arrays;
// no click is needed. Aberdeen is the starting choice although London is first in the list.
TEST_F(PaybackWindows, LocationWindowLoadsAberdeenAndShowsBinsInItsFormats) {
    frmSelectBinData* w = FormInstance<frmSelectBinData>::get();
    EXPECT_EQ(w->windowTitle(), "Select Bin Data");
    ASSERT_EQ(w->cmbLocation->count(), 13);
    EXPECT_EQ(w->cmbLocation->itemText(12), "Saudi Arabia - Riyadh");
    EXPECT_EQ(w->cmbLocation->currentText(), "United Kingdom - Aberdeen");
    // Temperatures and humidity are shown with one decimal, hours without. Boxes and bins are
    // numbered from 1.
    EXPECT_EQ(w->txtBinDB[1]->text(), "-10.8");
    EXPECT_EQ(w->txtBinWB[1]->text(), "-10.5");
    EXPECT_EQ(w->txtBinRH[1]->text(), "98.0");
    EXPECT_EQ(w->txtBinHours[1]->text(), "6");
    // The bins also reach the shared payback data, not just the boxes.
    EXPECT_EQ(payback::PaybackData().Bins.BinHours(4), 1060.0f);
    EXPECT_EQ(w->cmdOK->text(), "Use Selected Bin Data");
    EXPECT_EQ(w->cmdSowGaphically->text(), "Show Graphically");

    w->cmbLocation->setCurrentIndex(0);   // from code, as the costing window does
    // London's bins rise in steps of 4 from -8.0 to 28.0, and their hours add up to 8760, which is
    // 365 days of 24 hours.
    const char* db[] = {"-8.0", "-4.0", "0.0", "4.0", "8.0", "12.0", "16.0", "20.0", "24.0", "28.0"};
    const char* hours[] = {"1", "67", "428", "1294", "2170", "2150", "1767", "713", "156", "14"};
    // Boxes count from 1 and these arrays from 0, so box 5 is compared with entry 4, "2170".
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(w->txtBinDB[i]->text(), db[i - 1]);
        EXPECT_EQ(w->txtBinHours[i]->text(), hours[i - 1]);
    }
    // A change of index made by code must also reload the shared arrays, because the payback
    // calculates from them.
    EXPECT_EQ(payback::PaybackData().Bins.BinDB(10), 28.0f);
}

// OK hides the window instead of unloading it, so its choice survives, and writes the location's
// name to the costing window through the link.
TEST_F(PaybackWindows, LocationOkHidesAndPassesTheLocation) {
    frmSelectBinData* w = FormInstance<frmSelectBinData>::get();
    w->show();
    w->cmbLocation->setCurrentText("Zovor");
    w->cmdOK->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(FormInstance<frmSelectBinData>::isLoaded());
    EXPECT_EQ(costing.text("txtSelectedBinCountry"), "Zovor");
}

// The wording differs on purpose of the check: the results window says "window" and the other
// three say "form".
TEST_F(PaybackWindows, PrintFailuresSayWhichWindow) {
    printer.succeed = false;
    FormInstance<frmSelectBinData>::get()->cmdPrint->click();
    EXPECT_EQ(dialogs.lastText(), "The form can't be printed.");
    EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::None);
    FormInstance<frmBinDataResults>::get()->Command1->click();
    EXPECT_EQ(dialogs.lastText(), "The window can't be printed.");
    FormInstance<frmBinGraphics>::get()->mnuPrintWindow->trigger();
    EXPECT_EQ(dialogs.lastText(), "The form can't be printed.");
    FormInstance<frmBinDataGraphics>::get()->Command2->click();
    EXPECT_EQ(dialogs.lastText(), "The form can't be printed.");
    // Four failed prints give four messages, one for each window.
    EXPECT_EQ(dialogs.shown.size(), 4u);
    printer.succeed = true;
    dialogs.clear();
    // A successful print is silent, reaches the printer under the window's name and leaves the
    // window loaded.
    FormInstance<frmBinDataResults>::get()->Command1->click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(printer.printed.back(), "frmBinDataResults");
    EXPECT_TRUE(FormInstance<frmBinDataResults>::isLoaded());
}

// The currency in the label is chosen when the window is created. Countries without a currency of
// their own here, such as Denmark, get the bare "Coil Cost".
TEST_F(PaybackWindows, ResultsWindowLabelsTheCoilCostByCountryAtLoad) {
    const std::pair<const char*, const char*> cases[] = {
        {"United Kingdom", "Coil Cost (\u00a3)"}, {"Saudi Arabia", "Coil Cost (SR)"},
        {"Bahrain", "Coil Cost (BD)"},            {"Korea", "Coil Cost (WON)"},
        {"Denmark", "Coil Cost"},                 {"European", "Coil Cost"}};
    for (auto [country, label] : cases) {
        costing.texts["cmbCountry"] = country;
        // Without unloading, get() would return the window of the previous country and its old
        // label.
        FormInstance<frmBinDataResults>::unload();
        frmBinDataResults* w = FormInstance<frmBinDataResults>::get();
        EXPECT_EQ(w->lblCoilCost->text(), QString::fromUtf8(label)) << country;
        EXPECT_EQ(w->windowTitle(), "Estimated Payback Based on Bin Data");
    }
    // While it stays open a run for another country keeps the label.
    costing.texts["cmbCountry"] = "Oman";
    // The last window was created for "European", so the bare label stays after the change to
    // Oman.
    EXPECT_EQ(FormInstance<frmBinDataResults>::get()->lblCoilCost->text(), "Coil Cost");
}

TEST_F(PaybackWindows, BinPaybackFillsAndShowsTheResultsWindow) {
    ASSERT_EQ(runBinPayback(), payback::PaybackOutcome::Done);
    ASSERT_TRUE(FormInstance<frmBinDataResults>::isLoaded());
    frmBinDataResults* w = FormInstance<frmBinDataResults>::get();
    EXPECT_TRUE(w->isVisible());
    // The same bin reads "-8.0" in the location window.
    EXPECT_EQ(w->txtBinDB[1]->text(), "-8");   // plain number text here
    EXPECT_EQ(w->txtBinRH[3]->text(), "81.5");
    EXPECT_EQ(w->txtBinHours[5]->text(), "2170");
    const payback::PaybackState& st = payback::PaybackData().Payback;
    // The table shows the stored savings rounded to whole numbers, so the expected text is made
    // from the stored value with the same mask.
    for (int b = 1; b <= 10; ++b)
        EXPECT_EQ(w->txtSavingKWh[b]->text().toStdString(), FormatMask(st.BinKWhSaving(b), 0));
    EXPECT_EQ(w->txtSavingKWhTotal->text().toStdString(), FormatMask(st.TotalKWhSaving, 0));
    EXPECT_EQ(w->txtCoilCost->text(), "5000");
    // The payback period goes to both windows as the same text; the next check makes sure it is
    // not empty in both.
    EXPECT_EQ(w->txtPayback->text().toStdString(), costing.text("txtPayBackCost"));
    EXPECT_NE(w->txtPayback->text(), "");
}

// The bin payback yields to the event loop before its loop and before showing its results: a
// click on the results window's Close let through there closes it, and no empty window comes back.
TEST_F(PaybackWindows, ResultsWindowClosedWhileThePaybackYieldsIsNotShownEmpty) {
    // This first run leaves a results window open, which the first timer below then closes.
    runBinPayback();
    ASSERT_TRUE(FormInstance<frmBinDataResults>::get()->isVisible());
    auto closeResults = [] {
        // get() would create a window if none were loaded, so the click is made only on an
        // existing one.
        if (FormInstance<frmBinDataResults>::isLoaded())
            FormInstance<frmBinDataResults>::get()->cmdOK->click();
    };
    // First yield: the old window closes and the run fills a new one, shown at the end.
    QTimer::singleShot(0, closeResults);
    payback_ui::CalcPayback(costing, main, nullptr);
    // Carries out the deletion of the closed window before the checks ask which window is loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(FormInstance<frmBinDataResults>::isLoaded());
    EXPECT_TRUE(FormInstance<frmBinDataResults>::get()->isVisible());
    EXPECT_FALSE(FormInstance<frmBinDataResults>::get()->txtPayback->text().isEmpty());
    // Last yield: the filled window closes; it stays closed.
    QTimer::singleShot(0, [closeResults] { QTimer::singleShot(0, closeResults); });
    // The outer timer fires at the first yield and queues the inner one, so the close click
    // arrives at the last yield, when the window is already filled.
    payback_ui::CalcPayback(costing, main, nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormInstance<frmBinDataResults>::isLoaded());
}

// The arrays hold Aberdeen's bins when the run starts, so the run must load the bins again by the
// name in the costing window. Aberdeen would give 6 hours in bin 1, while Oman gives 0 and ends at
// 48.0.
TEST_F(PaybackWindows, BinPaybackUsesTheLocationTheCostingWindowShows) {
    FormInstance<frmSelectBinData>::get();   // loads Aberdeen's bins into the arrays
    costing.texts["txtSelectedBinCountry"] = "Oman";
    runBinPayback();
    EXPECT_EQ(FormInstance<frmBinDataResults>::get()->txtBinHours[1]->text(), "0");
    EXPECT_EQ(payback::PaybackData().Bins.BinDB(10), 48.0f);
}

// A run moves the location window to the location it used, so the table, that window and the
// chart's summary lines describe the same bins even after an unconfirmed choice.
TEST_F(PaybackWindows, BinPaybackSetsTheLocationWindowToTheLocationItUsed) {
    frmSelectBinData* loc = FormInstance<frmSelectBinData>::get();
    loc->cmbLocation->setCurrentText("Zovor");   // chosen there, never confirmed with its OK
    runBinPayback();   // the costing window shows "United Kingdom - London"
    EXPECT_EQ(loc->cmbLocation->currentText(), "United Kingdom - London");
    EXPECT_EQ(loc->txtBinDB[1]->text(), "-8.0");
    // London's fourth bin; Aberdeen's has 1060 hours.
    EXPECT_EQ(loc->txtBinHours[4]->text(), "1294");
    FormInstance<frmBinDataResults>::get()->cmdShowGraphics->click();
    EXPECT_EQ(FormInstance<frmBinGraphics>::get()->lblBinSummary[1]->text(),
              QString::fromUtf8("Bin1, DB -8.0\u00b0C, WB -8.7\u00b0C, RH 79.0%, Hours 1"));
}

// Checks the chart against both the stored savings and the results table, then that an open chart
// is not rebuilt by a later run.
TEST_F(PaybackWindows, SavingsChartShowsTheTableFiguresWithCountryLabelsAndSummaryLines) {
    runBinPayback();
    FormInstance<frmSelectBinData>::get()->cmbLocation->setCurrentIndex(0);
    FormInstance<frmBinDataResults>::get()->cmdShowGraphics->click();
    ASSERT_TRUE(FormInstance<frmBinGraphics>::isLoaded());
    frmBinGraphics* g = FormInstance<frmBinGraphics>::get();
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->windowTitle(), " Graphical Representation of Savings by Bin");
    const BinChart* c = g->chartBinResults;
    EXPECT_EQ(c->chartTitle(), "Energy and Cost Savings by Bin - United Kingdom - London");
    // The title is held by the chart widget and by the Qt chart inside it, and the two must agree.
    EXPECT_EQ(c->chart()->title(), c->chartTitle());
    EXPECT_EQ(c->columnLabel(1), "Energy Saving (kWh)");
    EXPECT_EQ(c->columnLabel(2), QString::fromUtf8("Cost Saving (\u00a3)"));
    EXPECT_EQ(c->leftAxisTitle(), "Energy Saving");
    EXPECT_EQ(c->rightAxisTitle(), "Cost Saving");
    EXPECT_EQ(c->rowLabel(1), "Bin 1");
    const payback::PaybackState& st = payback::PaybackData().Payback;
    frmBinDataResults* table = FormInstance<frmBinDataResults>::get();
    for (int b = 1; b <= 10; ++b) {
        // A cell is addressed by bin and column, 1 for energy and 2 for cost. Cells are doubles
        // and the savings are floats, so they are compared as floats.
        EXPECT_FLOAT_EQ(static_cast<float>(c->cell(b, 1)), st.BinKWhSaving(b));
        EXPECT_FLOAT_EQ(static_cast<float>(c->cell(b, 2)), st.BinCashSavingShown(b));
        // Rounded to whole numbers, the plotted cost must read the same as the table's text.
        EXPECT_EQ(FormatMask(static_cast<float>(c->cell(b, 2)), 0),
                  table->txtSavingCash[b]->text().toStdString());
    }
    EXPECT_EQ(g->frameBinSummary->title(), "Bin Summary");
    EXPECT_EQ(g->lblBinSummary[1]->text(),
              QString::fromUtf8("Bin1, DB -8.0\u00b0C, WB -8.7\u00b0C, RH 79.0%, Hours 1"));
    EXPECT_EQ(g->lblBinSummary[10]->text(),
              QString::fromUtf8("Bin10, DB 28.0\u00b0C, WB 20.3\u00b0C, RH 49.6%, Hours 14"));
    EXPECT_EQ(g->lblBinSummary[1]->font().pointSizeF(), 6.75);
    EXPECT_TRUE(g->lblBinSummary[1]->font().bold());

    // An open chart keeps the run it was built from.
    const double first = c->cell(3, 1);
    // Closes the table but leaves the chart open, so the Korean run gets a new table beside the
    // old chart.
    table->cmdOK->click();
    costing.texts["txtSelectedBinCountry"] = "Korea - Soeul";
    costing.texts["cmbCountry"] = "Korea";
    payback_ui::CalcPayback(costing, main, nullptr);
    FormInstance<frmBinDataResults>::get()->cmdShowGraphics->click();
    // The click shows the chart that is already open, still with London's figures.
    EXPECT_EQ(FormInstance<frmBinGraphics>::get()->chartBinResults->cell(3, 1), first);
    g->Command1->click();
    EXPECT_FALSE(FormInstance<frmBinGraphics>::isLoaded());
    // Closing the chart ended its life, so g must be fetched again; this get() builds a chart from
    // the Korean run.
    g = FormInstance<frmBinGraphics>::get();
    EXPECT_EQ(g->chartBinResults->chartTitle(), "Energy and Cost Savings by Bin - Korea - Soeul");
    EXPECT_EQ(g->chartBinResults->columnLabel(2), "");   // Korea has no cost-saving label
    EXPECT_FLOAT_EQ(static_cast<float>(g->chartBinResults->cell(3, 1)),
                    payback::PaybackData().Payback.BinKWhSaving(3));
}

// The chart is built from the location window's bins and needs no payback run.
TEST_F(PaybackWindows, BinDataChartShowsTheLocationWindowsBins) {
    frmSelectBinData* loc = FormInstance<frmSelectBinData>::get();
    loc->cmdSowGaphically->click();
    ASSERT_TRUE(FormInstance<frmBinDataGraphics>::isLoaded());
    frmBinDataGraphics* g = FormInstance<frmBinDataGraphics>::get();
    EXPECT_EQ(g->windowTitle(), " Graphical Representation of Bin Data");
    const BinChart* c = g->chartBinData;
    EXPECT_EQ(c->chartTitle(), "Bin Data - United Kingdom - Aberdeen");
    // Dry bulb, wet bulb and humidity share the left axis, hence its two units, and hours have the
    // right one.
    EXPECT_EQ(c->leftAxisTitle(), QString::fromUtf8("% / \u00b0C"));
    EXPECT_EQ(c->rightAxisTitle(), "Hours");
    const char* labels[] = {"DB", "WB", "RH", "Hours"};
    for (int col = 1; col <= 4; ++col) EXPECT_EQ(c->columnLabel(col), labels[col - 1]);
    // Row 1 repeats Aberdeen's first bin as the location window shows it: -10.8, -10.5, 98.0 and 6
    // hours.
    EXPECT_DOUBLE_EQ(c->cell(1, 1), -10.8);
    EXPECT_DOUBLE_EQ(c->cell(1, 2), -10.5);
    EXPECT_DOUBLE_EQ(c->cell(1, 3), 98.0);
    EXPECT_DOUBLE_EQ(c->cell(1, 4), 6.0);
    EXPECT_DOUBLE_EQ(c->cell(10, 4), 7.0);

    // Open, it keeps its location; closed and opened again, it follows the window.
    loc->cmbLocation->setCurrentText("Oman");
    loc->cmdSowGaphically->click();
    // The second click leaves the open chart on Aberdeen although the window now stands on Oman.
    EXPECT_EQ(g->chartBinData->chartTitle(), "Bin Data - United Kingdom - Aberdeen");
    g->CmdClose->click();
    EXPECT_FALSE(FormInstance<frmBinDataGraphics>::isLoaded());
    loc->cmdSowGaphically->click();
    EXPECT_EQ(FormInstance<frmBinDataGraphics>::get()->chartBinData->chartTitle(), "Bin Data - Oman");
    EXPECT_DOUBLE_EQ(FormInstance<frmBinDataGraphics>::get()->chartBinData->cell(1, 4), 0.0);
}

// Runs the whole path for each location in the table: payback, results, location window and both
// charts.
TEST_F(PaybackWindows, EveryLocationTitlesBothChartsAndFillsTheTablesWithItsBins) {
    for (const SelectBinData::BinLocation& loc : SelectBinData::kBinLocations) {
        // The name is passed with its length, so the conversion does not depend on a terminating
        // null.
        const QString name = QString::fromUtf8(loc.name.data(), static_cast<int>(loc.name.size()));
        SCOPED_TRACE(name.toStdString());
        costing.texts["txtSelectedBinCountry"] = std::string(loc.name);
        // Both charts keep the location they were built for, so they are unloaded before the next
        // one; otherwise their titles would stay at the previous location.
        FormInstance<frmBinGraphics>::unload();
        FormInstance<frmBinDataGraphics>::unload();
        ASSERT_EQ(runBinPayback(), payback::PaybackOutcome::Done);

        frmBinDataResults* r = FormInstance<frmBinDataResults>::get();
        frmSelectBinData* w = FormInstance<frmSelectBinData>::get();
        EXPECT_EQ(w->cmbLocation->currentText(), name);
        for (int b = 1; b <= 10; ++b) {
            const auto k = static_cast<size_t>(b - 1);
            // The results table prints plain numbers, whereas the location window's humidity has
            // one decimal.
            EXPECT_EQ(r->txtBinDB[b]->text().toStdString(), PlainNumber(loc.db[k])) << b;
            EXPECT_EQ(r->txtBinHours[b]->text().toStdString(), PlainNumber(loc.hours[k])) << b;
            EXPECT_EQ(w->txtBinRH[b]->text().toStdString(), FormatMask(loc.rh[k], 1)) << b;
        }

        r->cmdShowGraphics->click();
        EXPECT_EQ(FormInstance<frmBinGraphics>::get()->chartBinResults->chartTitle(),
                  "Energy and Cost Savings by Bin - " + name);
        w->cmdSowGaphically->click();
        const BinChart* c = FormInstance<frmBinDataGraphics>::get()->chartBinData;
        EXPECT_EQ(c->chartTitle(), "Bin Data - " + name);
        EXPECT_EQ(c->chart()->title(), c->chartTitle());
        EXPECT_DOUBLE_EQ(c->cell(10, 4), loc.hours[9]);
        EXPECT_FLOAT_EQ(static_cast<float>(c->cell(1, 2)),
                        std::stof(FormatMask(loc.wb[0], 1)));   // the window's text, one decimal
    }
}

// Zero is below the limit of 0.000001. The design calculation still succeeds, and the payback then
// stops before a results window is created.
TEST_F(PaybackWindows, RefusedPaybackInputShowsNoResultsWindow) {
    costing.texts["txtExchangeRate"] = "0";
    EXPECT_EQ(runBinPayback(), payback::PaybackOutcome::InputRefused);
    EXPECT_FALSE(FormInstance<frmBinDataResults>::isLoaded());
    EXPECT_EQ(dialogs.lastText(),
              "Exchange Rate must be greater than 0.000001. Please enter a valid value.");
}

}  // namespace
}  // namespace qbk
