#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "costing/payback/payback.h"
#include "engine/controls.h"
#include "engine/engine.h"
#include "engine/memory_form.h"
#include "payback_fakes.h"
#include "support/fake_dialogs.h"

namespace qbk {
namespace {

using engine::MemoryForm;
using payback::PaybackOutcome;
using SelectBinData::kBinCount;

// The main window, the costing window and everything the payback reads and writes, in memory.
struct PaybackRig {
    engine::EngineState engine;
    MemoryForm main{MemoryForm::Start::DesignerDefaults};
    test::MemoryCosting costing;
    payback::PaybackState st;
    SelectBinData::BinArrays bins;
    test::FakeDialogs dialogs;
    test::FakeHost host;
    NumberFormat fmt;

    PaybackOutcome run() {
        payback::PaybackContext ctx{costing, main, engine, st, bins, dialogs, fmt, host};
        return HRCosting::CalcPayback(ctx);
    }
};

class PaybackTest : public ::testing::Test, protected PaybackRig {
protected:
    void SetUp() override {
        costing.texts = {{"txtEnergyCost", "0.03"},
                         {"txtAnnualRunHours", "3000"},
                         {"txtExchangeRate", "1"},
                         {"txtExWorksPriceForeign", "5000"}};
        costing.checks = {{"optPaybackDesign", true}};
    }
    void useBinPayback() {
        costing.checks = {{"optPaybackDesign", false}, {"optBinPayback", true}};
    }
    // The design calculation as the user left it: the coil selected for the mode's default
    // conditions, then rated in rating mode.
    void rateDesign(bool cooling) {
        if (cooling) {
            main.check("mnuCooling");
            main.set("txtDBSupplyOn", "46");
            main.set("txtRHSupplyOn", "30");
            main.set("txtDBSupplyOff", "33");
            main.set("txtDBExtractOn", "24");
            main.set("txtRHExtractOn", "60");
        }
        engine::CalculateHR(engine, main, dialogs, fmt);
        ASSERT_FALSE(engine.InputError) << dialogs.lastText();
        main.check("mnuRating");
        engine::CalculateHR(engine, main, dialogs, fmt);
        ASSERT_FALSE(engine.InputError) << dialogs.lastText();
        ASSERT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
        main.clearLog();
    }
};

// ---- the three payback inputs ----

struct InputCase {
    const char* field;
    const char* text;
    const char* message;   // nullptr: accepted
    const char* title;
};

class PaybackInputCheck : public PaybackTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(PaybackInputCheck, RefusesOutsideBoundsWithItsMessage) {
    const InputCase& c = GetParam();
    // Just this one entry differs from the valid defaults, so a refusal can be put down to it.
    costing.texts[c.field] = c.text;
    const PaybackOutcome out = run();
    // An accepted entry must stay as typed and lead to a payback figure.
    if (!c.message) {
        EXPECT_EQ(out, PaybackOutcome::Done);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
        EXPECT_EQ(costing.text(c.field), c.text);
        EXPECT_FALSE(costing.text("txtPayBackCost").empty());
        return;
    }
    EXPECT_EQ(out, PaybackOutcome::InputRefused);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, c.message);
    EXPECT_EQ(dialogs.shown[0].title, c.title);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    // A refused entry is cleared and its box gets the focus, ready for a new value.
    EXPECT_EQ(costing.text(c.field), "");
    EXPECT_EQ(costing.focus, c.field);
    EXPECT_EQ(costing.text("txtPayBackCost"), "");   // nothing computed
    EXPECT_EQ(costing.text("txtAnnualEnergySaving"), "");
}

constexpr const char* kNN = "Non-Numeric Value or Return Key Pressed";
constexpr const char* kIV = "Invalid Value";
constexpr const char* kCostNN = "Energy Cost input is not numeric. Please enter a valid value.";
constexpr const char* kCostIV =
    "Energy cost must be between 0.000001 and 1000. Please enter a valid value.";
constexpr const char* kHoursNN =
    "Annual running hours input is not numeric. Please enter a valid value.";
constexpr const char* kHoursIV =
    "Annual running hours must be between 100 and 8760 hours. Please enter a valid value.";
constexpr const char* kRateNN = "Exchange Rate input is not numeric. Please enter a valid value.";
constexpr const char* kRateIV =
    "Exchange Rate must be greater than 0.000001. Please enter a valid value.";

// Each limit is tried on itself and, where there is one, just beyond it: 100 and 8760 hours pass,
// 99 and 8761 do not. The exchange rate has a lower limit only, so a large rate like 1892.86 is
// fine.
INSTANTIATE_TEST_SUITE_P(
    Bounds, PaybackInputCheck,
    ::testing::Values(InputCase{"txtEnergyCost", "0.000001", nullptr, nullptr},
                      InputCase{"txtEnergyCost", "1000", nullptr, nullptr},
                      InputCase{"txtEnergyCost", "0", kCostIV, kIV},
                      InputCase{"txtEnergyCost", "0.0000009", kCostIV, kIV},
                      InputCase{"txtEnergyCost", "1000.5", kCostIV, kIV},
                      InputCase{"txtEnergyCost", "-1", kCostIV, kIV},
                      InputCase{"txtEnergyCost", "", kCostNN, kNN},
                      InputCase{"txtEnergyCost", "0.03\a", kCostNN, kNN},
                      InputCase{"txtEnergyCost", "abc", kCostNN, kNN},
                      InputCase{"txtAnnualRunHours", "100", nullptr, nullptr},
                      InputCase{"txtAnnualRunHours", "8760", nullptr, nullptr},
                      InputCase{"txtAnnualRunHours", "99", kHoursIV, kIV},
                      InputCase{"txtAnnualRunHours", "8761", kHoursIV, kIV},
                      InputCase{"txtAnnualRunHours", "", kHoursNN, kNN},
                      InputCase{"txtExchangeRate", "0.000001", nullptr, nullptr},
                      InputCase{"txtExchangeRate", "1892.86", nullptr, nullptr},
                      InputCase{"txtExchangeRate", "0", kRateIV, kIV},
                      InputCase{"txtExchangeRate", "x", kRateNN, kNN}));

// All three entries are bad, yet one message appears and the running hours keep their text, so the
// checks end at the energy cost.
TEST_F(PaybackTest, ChecksStopAtTheFirstBadInput) {
    costing.texts["txtEnergyCost"] = "2000";
    costing.texts["txtAnnualRunHours"] = "1";
    costing.texts["txtExchangeRate"] = "";
    EXPECT_EQ(run(), PaybackOutcome::InputRefused);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kCostIV);
    EXPECT_EQ(costing.text("txtAnnualRunHours"), "1");
}

// The hours entry is checked although the bins bring their own hours. The empty event list shows
// that the refusal comes before the window is set busy.
TEST_F(PaybackTest, RunningHoursAreCheckedInBinPaybackTooAndNoBinRuns) {
    useBinPayback();
    costing.texts["txtAnnualRunHours"] = "8761";
    EXPECT_EQ(run(), PaybackOutcome::InputRefused);
    EXPECT_EQ(dialogs.lastText(), kHoursIV);
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.results.empty());
}

TEST_F(PaybackTest, ChecksUseTheRegionalFormat) {
    fmt.decimal = ",";
    fmt.group = ".";
    costing.texts["txtEnergyCost"] = "0,03";   // numeric here, and read as the check read it
    costing.texts["txtAnnualRunHours"] = "3000,5";
    EXPECT_EQ(run(), PaybackOutcome::Done);
    EXPECT_TRUE(dialogs.shown.empty());
    // Reading back the stored numbers shows that the calculation used the regional format too, and
    // did not stop at the comma with 0 and 3000.
    EXPECT_FLOAT_EQ(st.PaybackEnergyCost, 0.03f);
    EXPECT_FLOAT_EQ(st.PaybackRunHours, 3000.5f);
}

// ---- design payback ----

struct DesignCase {
    const char* supplyOn;
    const char* extractOn;
    const char* costSaving;
    const char* months;
};

// Each case changes the two dry bulb texts and nothing else, so the heat stays the same and just
// the choice between heating and cooling varies.
class DesignPayback : public PaybackTest, public ::testing::WithParamInterface<DesignCase> {};

TEST_P(DesignPayback, SavingAndMonthsFollowTheDesignDryBulbs) {
    // The heat comes from these engine figures, whereas the choice of heating or cooling comes
    // from the text boxes set below. That is why the two can differ here.
    engine.HR.SupplyOnDB = 0;
    engine.HR.SupplyOffDB = 15;
    engine.HR.SupplyMassFlow = 1.21f;
    engine.HR.SpecificHeat = 1000;
    main.set("txtDBSupplyOn", GetParam().supplyOn);
    main.set("txtDBExtractOn", GetParam().extractOn);
    ASSERT_EQ(run(), PaybackOutcome::Done);
    // 15 K x 1.21 kg/s x 1000 = 18150 W; x 3000 h = 54450 kWh; x 0.03 = 1633.5
    EXPECT_FLOAT_EQ(st.PaybackHeatRecovered, 18150);
    EXPECT_FLOAT_EQ(st.AnnualEnergySaving, 54450);
    // The state keeps the full saving in both modes; the third for cooling appears only in the
    // box, where 1633.5 / 3 = 544.5 is shown as 545.
    EXPECT_FLOAT_EQ(st.AnnualCostSaving, 1633.5f);   // before the cooling divisor
    EXPECT_EQ(costing.text("txtAnnualEnergySaving"), "54450");
    EXPECT_EQ(costing.text("txtAnnualEnergyCostSaving"), GetParam().costSaving);
    EXPECT_EQ(costing.text("txtPayBackCost"), GetParam().months);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(host.events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    HeatingAndCooling, DesignPayback,
    ::testing::Values(DesignCase{"0", "25", "1634", "37"},     // 5000 / 1633.5 x 12 = 36.7
                      DesignCase{"5", "22", "1634", "37"},     // numbers, not texts, compared
                      DesignCase{"25", "25", "1634", "37"},    // equal is not cooling
                      DesignCase{"46", "24", "545", "110"}));  // a third shown, 3 x the months

// 54450 kWh x 600.04 = 32672178 a year, of which a third is shown when cooling: 10890726, from the
// saving itself (10890725 when the stored single is divided again), with every digit.
TEST_F(PaybackTest, ACooledDesignSavingShowsItsThirdWithEveryDigit) {
    // The temperatures and flow match the design cases, which gives the same 54450 kWh a year.
    engine.HR.SupplyOnDB = 0;
    engine.HR.SupplyOffDB = 15;
    engine.HR.SupplyMassFlow = 1.21f;
    engine.HR.SpecificHeat = 1000;
    main.set("txtDBSupplyOn", "46");
    main.set("txtDBExtractOn", "24");
    costing.texts["txtEnergyCost"] = "600.04";
    ASSERT_EQ(run(), PaybackOutcome::Done);
    EXPECT_EQ(costing.text("txtAnnualEnergyCostSaving"), "10890726");
}

// Equal supply temperatures recover no heat, so the saving is zero and the price cannot be divided
// by it. The box then shows the no-payback text and the stored months stay 0.
TEST_F(PaybackTest, ZeroDesignSavingShowsNoPayback) {
    engine.HR.SupplyOnDB = 20;
    engine.HR.SupplyOffDB = 20;
    engine.HR.SupplyMassFlow = 1.21f;
    engine.HR.SpecificHeat = 1000;
    EXPECT_EQ(run(), PaybackOutcome::Done);
    EXPECT_EQ(costing.text("txtAnnualEnergySaving"), "0");
    EXPECT_EQ(costing.text("txtAnnualEnergyCostSaving"), "0");
    EXPECT_EQ(costing.text("txtPayBackCost"), payback::kNoPayback);
    EXPECT_EQ(st.PaybackMonths, 0.0f);
}

TEST_F(PaybackTest, PricePaysBackInTheCurrencyOfTheForeignPrice) {
    engine.HR.SupplyOnDB = 0;
    engine.HR.SupplyOffDB = 15;
    engine.HR.SupplyMassFlow = 1.21f;
    engine.HR.SpecificHeat = 1000;
    costing.texts["txtExWorksPriceForeign"] = "9463";   // e.g. a price in WON at a large rate
    // 54450 kWh x 5 = 272250 a year, against a price of 9463 in the same currency.
    costing.texts["txtEnergyCost"] = "5";
    run();
    EXPECT_EQ(costing.text("txtAnnualEnergyCostSaving"), "272250");
    EXPECT_EQ(costing.text("txtPayBackCost"), "0");   // 0.417 months
}

// ---- bin payback with the engine ----

// What the engine gives for one bin on its own: the bin's saving in kWh, or -1 when refused.
double ReferenceBinKWh(const MemoryForm& design, float db, float wb, float rh, float hours,
                       const NumberFormat& fmt) {
    // Uses a form and an engine state of its own, so working out the reference cannot disturb the
    // design under test.
    MemoryForm f(MemoryForm::Start::Empty);
    f.copyInputsFrom(design);
    f.setBinPayback(true);
    // The bin's figures pass through text, as typed input would, so the engine reads the same
    // digits in both runs.
    f.setText("txtDBSupplyOn", PlainNumber(db));
    // Only the humidity measure that the design uses is filled in; the bin's other figure is left
    // out.
    if (design.checked("optWB")) f.setText("txtWBSupplyOn", PlainNumber(wb));
    if (design.checked("optRH")) f.setText("txtRHSupplyOn", PlainNumber(rh));
    engine::EngineState es;
    test::FakeDialogs d;
    engine::CalculateHR(es, f, d, fmt);
    // A refused bin gives -1 because 0 could also be a real saving; the result is otherwise never
    // negative, as the heat is taken as an absolute value.
    if (es.InputError) return -1;
    // Narrowed to single precision at this step and again at the return, since the stored bin
    // savings are compared as singles.
    const float heat = static_cast<float>(
        std::fabs((double(es.HR.SupplyOnDB) - es.HR.SupplyOffDB) * es.HR.SupplyMassFlow *
                  es.HR.SpecificHeat));
    return static_cast<float>(heat / 1000.0 * hours);
}

// Holds copies, not references, of the inputs, the ticked modes and the engine results, so it
// stays as it was while the payback runs.
struct Snapshot {
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> modes;
    engine::HRCalcState hr;
    bool inputError;
};

Snapshot Take(const MemoryForm& f, const engine::EngineState& es) {
    // The two maps start empty and are filled below; the engine results and the error flag are
    // copied at once.
    Snapshot s{{}, {}, es.HR, es.InputError};
    for (auto c : engine::controls::kTextBoxes) s.texts[std::string(c)] = f.text(c);
    for (auto c : engine::controls::kLists) s.texts[std::string(c)] = f.text(c);
    for (auto c : engine::controls::kModes) s.modes[std::string(c)] = f.checked(c);
    return s;
}

// Compares the form in full but the engine by selected results. They are compared exactly, so even
// a recalculation with slightly different figures would show.
void ExpectSameDesign(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.texts, b.texts);
    EXPECT_EQ(a.modes, b.modes);
    EXPECT_EQ(a.inputError, b.inputError);
    EXPECT_EQ(a.hr.SupplyOnDB, b.hr.SupplyOnDB);
    EXPECT_EQ(a.hr.SupplyOnRH, b.hr.SupplyOnRH);
    EXPECT_EQ(a.hr.SupplyOffDB, b.hr.SupplyOffDB);
    EXPECT_EQ(a.hr.ExtractOffDB, b.hr.ExtractOffDB);
    EXPECT_EQ(a.hr.EfficiencyFraction, b.hr.EfficiencyFraction);
    EXPECT_EQ(a.hr.SupplyPressDrop, b.hr.SupplyPressDrop);
    EXPECT_EQ(a.hr.CoilCode, b.hr.CoilCode);
}

TEST_F(PaybackTest, BinPaybackHeatingCountsRefusedBinsAsZeroAndLeavesTheUserInputs) {
    rateDesign(false);
    // Taken after the rating and before the run, the one point at which the user's design is
    // complete and untouched.
    const Snapshot before = Take(main, engine);
    ASSERT_TRUE(SelectBinData::LoadBinData(bins, "United Kingdom - London"));
    useBinPayback();
    ASSERT_EQ(run(), PaybackOutcome::Done);

    ExpectSameDesign(before, Take(main, engine));
    EXPECT_TRUE(main.writes().empty());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();   // the refusals here are silent

    float total = 0, totalCash = 0;
    int refused = 0, counted = 0;
    for (int b = 1; b <= kBinCount; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(host.result("txtBinDB", b), PlainNumber(bins.BinDB(b)));
        EXPECT_EQ(host.result("txtBinRH", b), PlainNumber(bins.BinRH(b)));
        EXPECT_EQ(host.result("txtBinHours", b), PlainNumber(bins.BinHours(b)));
        // Worked out afresh for each bin, so a value carried over from the bin before would show
        // as a difference.
        const double ref = ReferenceBinKWh(main, bins.BinDB(b), bins.BinWB(b), bins.BinRH(b),
                                           bins.BinHours(b), fmt);
        // Refused bins must be stored and shown as zero, not skipped, so that nothing from an
        // earlier run stays in their boxes.
        if (ref < 0) {
            ++refused;
            EXPECT_EQ(st.BinKWhSaving(b), 0.0f);
            EXPECT_EQ(st.BinCashSaving(b), 0.0f);
            EXPECT_TRUE(st.BinRefused[b]);
            EXPECT_EQ(host.result("txtSavingKWh", b), "0");
            EXPECT_EQ(host.result("txtSavingCash", b), "0");
            continue;
        }
        ++counted;
        EXPECT_FLOAT_EQ(st.BinKWhSaving(b), static_cast<float>(ref));
        EXPECT_FLOAT_EQ(st.BinCashSaving(b), static_cast<float>(ref * 0.03f));
        EXPECT_EQ(host.result("txtSavingKWh", b), FormatMask(st.BinKWhSaving(b), 0));
        EXPECT_EQ(host.result("txtSavingCash", b), FormatMask(st.BinCashSaving(b), 0));
        total += st.BinKWhSaving(b);
        totalCash += st.BinCashSaving(b);
    }
    // London against extract air of 25 °C: the two warm bins (28 °C, and none at exactly 25) are
    // refused by the heating check; the cold ones count.
    EXPECT_GE(refused, 1);
    // Guards against a run in which nearly all bins are refused and the comparisons above would
    // prove little.
    EXPECT_GE(counted, 5);
    EXPECT_FLOAT_EQ(st.TotalKWhSaving, total);
    EXPECT_EQ(host.result("txtSavingKWhTotal"), FormatMask(st.TotalKWhSaving, 0));
    EXPECT_EQ(host.result("txtSavingCashTotal"), FormatMask(st.TotalCashSaving, 0));
    EXPECT_EQ(host.result("txtCoilCost"), "5000");
    // Price over yearly saving, times 12 for months. A price of 5000 and a saving of 1000 would
    // give 60.
    const std::string months = FormatMask(static_cast<float>(5000.0 / st.TotalCashSaving * 12), 0);
    EXPECT_EQ(host.result("txtPayback"), months);
    EXPECT_EQ(costing.text("txtPayBackCost"), months);
    EXPECT_EQ(costing.text("txtAnnualEnergySaving"), host.result("txtSavingKWhTotal"));
    EXPECT_EQ(costing.text("txtAnnualEnergyCostSaving"), host.result("txtSavingCashTotal"));
    // The busy state ends before the results window is shown, and events are let through once
    // during it and once after it.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"busy", "yield", "idle", "yield", "show"}));
}

// As in the design payback, the state keeps the full cash saving and just the shown figures are
// divided by 3, in the rows and in the total.
TEST_F(PaybackTest, BinPaybackCoolingDividesTableTotalAndScalesPayback) {
    rateDesign(true);
    const Snapshot before = Take(main, engine);
    SelectBinData::LoadBinData(bins, "Saudi Arabia - Riyadh");
    useBinPayback();
    ASSERT_EQ(run(), PaybackOutcome::Done);
    ExpectSameDesign(before, Take(main, engine));

    int counted = 0;
    for (int b = 1; b <= kBinCount; ++b) {
        SCOPED_TRACE(b);
        if (st.BinRefused[b]) {
            // The extract air was set to 24 by rateDesign, so each bin falls on one side of that
            // value: refused up to it, counted above it.
            EXPECT_LE(bins.BinDB(b), 24.0f);   // cooling refuses bins not warmer than the extract
            continue;
        }
        ++counted;
        EXPECT_GT(bins.BinDB(b), 24.0f);
        EXPECT_FLOAT_EQ(st.BinCashSavingShown(b), st.BinCashSaving(b) / 3);
        EXPECT_EQ(host.result("txtSavingCash", b), FormatMask(st.BinCashSaving(b) / 3, 0));
    }
    EXPECT_GE(counted, 4);
    EXPECT_EQ(host.result("txtSavingCashTotal"), FormatMask(st.TotalCashSaving / 3, 0));
    EXPECT_EQ(costing.text("txtAnnualEnergyCostSaving"), host.result("txtSavingCashTotal"));
    // Multiplying by 3 keeps the months in step with the shown total, since dividing the price by
    // a third of the saving gives three times the months.
    EXPECT_EQ(host.result("txtPayback"),
              FormatMask(static_cast<float>(5000.0 / st.TotalCashSaving * 12 * 3), 0));
}

TEST_F(PaybackTest, BinPaybackByWetBulbWritesTheBinsWetBulb) {
    // Set before rateDesign so that the design itself is calculated by wet bulb; the humidity
    // boxes are emptied because that measure is no longer the one in use.
    main.check("optWB");
    main.set("txtRHSupplyOn", "");
    main.set("txtRHExtractOn", "");
    main.set("txtWBSupplyOn", "-2.7");
    main.set("txtWBExtractOn", "15");
    rateDesign(false);
    const Snapshot before = Take(main, engine);
    SelectBinData::LoadBinData(bins, "Germany - Frankfurt");
    useBinPayback();
    run();
    ExpectSameDesign(before, Take(main, engine));
    for (int b = 1; b <= kBinCount; ++b) {
        const double ref = ReferenceBinKWh(main, bins.BinDB(b), bins.BinWB(b), bins.BinRH(b),
                                           bins.BinHours(b), fmt);
        // The reference run fills in the wet bulb because the design has that option ticked, so
        // matching savings show that the loop did the same.
        EXPECT_FLOAT_EQ(st.BinKWhSaving(b), ref < 0 ? 0.0f : static_cast<float>(ref)) << b;
    }
}

TEST_F(PaybackTest, MessagesDuringTheLoopAreShownOnceAfterItWithTheirBins) {
    rateDesign(false);
    SelectBinData::LoadBinData(bins, "United Kingdom - London");
    // Changes the loaded copy in the fixture, not the built-in table, so other tests still see the
    // real humidity.
    bins.BinRH(3) = 0;   // not a humidity the checks accept
    bins.BinRH(4) = 0;
    useBinPayback();
    run();
    // Two bins fail in the same way but produce one message, which names both. The warm bin that
    // heating refuses silently is not listed.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "The supply air on relative humidity must be greater than 0% and less than or "
              "equal to 100%.\n\nNot counted in the payback: bins 3 and 4.");
    EXPECT_EQ(dialogs.shown[0].title, "Value Out Of Range");
    EXPECT_TRUE(st.BinRefused[3] && st.BinRefused[4]);
    EXPECT_EQ(host.result("txtSavingKWh", 3), "0");
    // The neighbouring bin still counts, so one bad bin does not stop the loop.
    EXPECT_FALSE(st.BinRefused[2]);
    // The last refusal inside the loop must not remain as the state of the user's own calculation.
    EXPECT_FALSE(engine.InputError);   // the design calculation again
}

TEST_F(PaybackTest, EveryBinRefusedGivesNoPaybackInsteadOfADivisionByZero) {
    rateDesign(false);
    for (int b = 1; b <= kBinCount; ++b) {
        // The bins are written directly instead of loaded; ten bins of 876 hours make up the 8760
        // hours of a year.
        bins.BinDB(b) = 30;   // all warmer than the extract air: heating refuses each
        bins.BinRH(b) = 40;
        bins.BinHours(b) = 876;
    }
    useBinPayback();
    EXPECT_EQ(run(), PaybackOutcome::Done);
    EXPECT_EQ(host.result("txtSavingKWhTotal"), "0");
    EXPECT_EQ(host.result("txtSavingCashTotal"), "0");
    // With a total of zero there is nothing to divide the price by, so both windows show the
    // no-payback text.
    EXPECT_EQ(host.result("txtPayback"), payback::kNoPayback);
    EXPECT_EQ(costing.text("txtPayBackCost"), payback::kNoPayback);
    EXPECT_FALSE(engine.InputError);
}

// ---- under a decimal comma ----

struct RegionalCase {
    const char* name;
    bool bins;              // bin payback on the rated coil, else the design payback
    bool cooling;
    const char* location;   // of the bins
    const char* supplyOn;   // dry bulbs as typed under en_GB
    const char* extractOn;
    const char* supplyOff;  // the leaving-air target of the selection
};

// Every text the payback wrote into the costing window and the bin results window, and the main
// window's results, for the case typed as a user of `fmt` types it: under a decimal comma each
// number of the main and costing windows with "," for ".".
std::map<std::string, std::string> PaybackTexts(const RegionalCase& c, const NumberFormat& fmt) {
    auto typed = [&](std::string t) {
        if (fmt.decimal == ",") std::replace(t.begin(), t.end(), '.', ',');
        return t;
    };
    PaybackRig rig;
    rig.fmt = fmt;
    [[maybe_unused]] auto& [engine, main, costing, st, bins, dialogs, host, rigFmt] = rig;
    if (c.cooling) main.check("mnuCooling");
    main.set("txtRHSupplyOn", c.cooling ? "30" : "80");
    main.set("txtRHExtractOn", c.cooling ? "60" : "30");
    main.set("txtDBSupplyOn", c.supplyOn);
    main.set("txtDBExtractOn", c.extractOn);
    main.set("txtDBSupplyOff", c.supplyOff);
    for (auto box : engine::controls::kTextBoxes) main.set(box, typed(main.text(box)));
    engine::CalculateHR(engine, main, dialogs, fmt);
    EXPECT_FALSE(engine.InputError) << dialogs.lastText();
    if (c.bins) {
        main.check("mnuRating");
        engine::CalculateHR(engine, main, dialogs, fmt);
        EXPECT_FALSE(engine.InputError) << dialogs.lastText();
        EXPECT_TRUE(SelectBinData::LoadBinData(bins, c.location));
    }
    costing.texts = {{"txtEnergyCost", typed("0.03")},
                     {"txtAnnualRunHours", "3000"},
                     {"txtExchangeRate", typed("1.5")},
                     {"txtExWorksPriceForeign", "7500"}};
    costing.checks = {{c.bins ? "optBinPayback" : "optPaybackDesign", true}};
    EXPECT_EQ(rig.run(), PaybackOutcome::Done);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();

    std::map<std::string, std::string> out;
    for (const auto& [control, text] : costing.writes) out["costing." + control] = text;
    for (const auto& [at, text] : host.results) out["results." + at.first + std::to_string(at.second)] = text;
    for (const auto& [control, text] : main.writes()) out["main." + control] = text;
    return out;
}

class RegionalPayback : public ::testing::TestWithParam<RegionalCase> {};

// The payback reads the main window's dry bulbs as the engine and the costing read every field:
// "24,8" under de_DE is 24.8, as "24.8" is under en_GB, so both give the same payback.
TEST_P(RegionalPayback, ADecimalCommaGivesTheSameTextsAsADecimalPoint) {
    const NumberFormat enGB;                                  // "." decimal, "," groups
    const NumberFormat deDE{",", ".", "-", "+"};
    const auto en = PaybackTexts(GetParam(), enGB);
    const auto de = PaybackTexts(GetParam(), deDE);
    ASSERT_TRUE(en.count("costing.txtPayBackCost"));
    EXPECT_NE(en.at("costing.txtPayBackCost"), payback::kNoPayback);
    EXPECT_EQ(de, en);
}

INSTANTIATE_TEST_SUITE_P(
    DesignAndBins, RegionalPayback,
    ::testing::Values(
        // Cooling, the supply air 0.3 K warmer than the extract air: both are read as 24 by their
        // leading number.
        RegionalCase{"DesignCooling", false, true, "", "24.8", "24.5", "24.7"},
        RegionalCase{"DesignHeating", false, false, "", "-4.5", "24.8", "8"},
        // Mumbai's 24.7 °C bin is colder than extract air of 24.8 °C: its saving is shown whole.
        RegionalCase{"BinsHeating", true, false, "India - Mumbai", "-4.5", "24.8", "8"},
        RegionalCase{"BinsCooling", true, true, "Saudi Arabia - Riyadh", "35.5", "24.8", "30.2"}),
    [](const ::testing::TestParamInfo<RegionalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qbk
