/*
 * Runs whole calculations on a form held in memory and compares the texts written back, the values
 * stored in HR and the dialogs shown. Tests with a table build a new form, state and dialogs for
 * each case, because stored values outlast a run. Besides exact results there are refusals of
 * several kinds: entries the checks turn down, targets beyond the row limit and air the equations
 * cannot carry. A wet coil is tested apart, since outside the bin payback it is refused without
 * setting InputError.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace qbk::engine::test {
namespace {

using Calculate = EngineTest;

// The designer defaults are the worked example: vertical, heated, RH input, Louvre, 101.323 kPa,
// supply on 0 degC 50 %, extract on 25 degC 30 %, all dimensions 1000 mm, 2.5 m3/s each way.
TEST_F(Calculate, WorkedExampleLeavingAirSelection) {
    // The figures follow from each other. 1000 mm holds 26 whole pitches of 38.1 mm and is written
    // back as 994; 2.5 m3/s through 0.994 x 1.0 m2 is 2.515, shown as 2.52. Heating the supply
    // from 0 to 15 with extract air at 25 degC takes 15 / 25 = 60 %, and with equal volumes the
    // extract falls by as much, to 10.0.
    calculate();
    ASSERT_FALSE(st.InputError);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(t("txtSupplyWidth"), "994");
    EXPECT_EQ(t("txtExtractWidth"), "994");
    EXPECT_EQ(t("txtSupplyHeight"), "1000");
    EXPECT_EQ(t("txtFaceVelSupplyVertical"), "2.52");
    EXPECT_EQ(t("txtFaceVelExtractVertical"), "2.52");
    EXPECT_EQ(t("cmbNoRows"), "8");
    EXPECT_EQ(t("cmbFPI"), "10");
    EXPECT_EQ(t("txtEfficiency"), "60");
    EXPECT_EQ(t("txtPDHPSupply"), "255");
    EXPECT_EQ(t("txtPDHPExtract"), "255");
    EXPECT_EQ(t("txtDBSupplyOff"), "15.0");
    EXPECT_EQ(t("txtRHSupplyOff"), "18");
    EXPECT_EQ(t("txtWBSupplyOff"), "5.7");
    EXPECT_EQ(t("txtDBExtractOff"), "10.0");
    EXPECT_EQ(t("txtRHExtractOff"), "77");
    EXPECT_EQ(t("txtWBExtractOff"), "8.1");
    // The code repeats the result: 10.8 is FPI and rows, 26 the tubes, 1000/1000 the supply and
    // extract lengths. The rating with 4 rows gives 10.4 in the same place.
    EXPECT_EQ(t("txtCoilCode"), "12TVKX10.8-26Tx1000/1000");
    EXPECT_EQ(t("txtHeatRecovered"), "45.0");
    EXPECT_TRUE(form.costingPrintEnabled());
    EXPECT_EQ(st.HR.TubesHigh, 26);
    EXPECT_EQ(st.HR.FinnedHeightSupply, 994);
    EXPECT_EQ(st.HR.FinnedLengthSupply, 1000);
    // A dry coil neither adds nor removes moisture, so the values must be equal exactly. The
    // relative humidity changes only with the temperature, here from 50 % down to 18 % on the
    // supply side.
    EXPECT_EQ(st.HR.SupplyOffW, st.HR.SupplyOnW);
    EXPECT_EQ(st.HR.ExtractOffW, st.HR.ExtractOnW);
    EXPECT_EQ(st.HR.MinCapacity, std::min(st.HR.SupplyCapacity, st.HR.ExtractCapacity));
    EXPECT_EQ(st.HR.LargerFaceArea, st.HR.SmallerFaceArea);
}

TEST_F(Calculate, WorkedExampleRating) {
    rating("10", "4");
    calculate();
    ASSERT_FALSE(st.InputError);
    EXPECT_TRUE(dialogs.shown.empty());
    // Here the coil is given and the efficiency is the result. 0.4301 x 25 = 10.75 is both the
    // rise of the supply and the fall of the extract, shown as 10.8 and 14.2. The heat follows in
    // proportion: 45.0 x 43.01 / 60 = 32.3.
    EXPECT_EQ(t("txtEfficiency"), "43.01");
    EXPECT_EQ(t("txtPDHPSupply"), "127");
    EXPECT_EQ(t("txtPDHPExtract"), "127");
    EXPECT_EQ(t("txtDBSupplyOff"), "10.8");
    EXPECT_EQ(t("txtRHSupplyOff"), "24");
    EXPECT_EQ(t("txtWBSupplyOff"), "3.5");
    EXPECT_EQ(t("txtDBExtractOff"), "14.2");
    EXPECT_EQ(t("txtRHExtractOff"), "58");
    EXPECT_EQ(t("txtWBExtractOff"), "10.1");
    EXPECT_EQ(t("txtCoilCode"), "12TVKX10.4-26Tx1000/1000");
    EXPECT_EQ(t("txtHeatRecovered"), "32.3");
    EXPECT_EQ(t("cmbFPI"), "10");   // rating keeps the chosen coil
    EXPECT_EQ(t("cmbNoRows"), "4");
    EXPECT_TRUE(form.costingPrintEnabled());
}

}  // namespace
}  // namespace qbk::engine::test

namespace qbk::engine::test {
namespace {

using Calculate = EngineTest;

// Every text of the form: nothing not finite may ever be shown.
void ExpectNoAbsurdText(const MemoryForm& form) {
    // The search is for parts of a text, so -Inf and Infinity are found as well.
    for (const auto& [control, text] : form.writes()) {
        EXPECT_EQ(text.find("NaN"), std::string::npos) << control;
        EXPECT_EQ(text.find("Inf"), std::string::npos) << control;
    }
}

TEST_F(Calculate, FinnedHeightsToWholeTubePitches) {
    struct Case { const char* entered; const char* written; float tubes; };
    // The height is cut to whole tubes and then written 3 to 4 mm above tubes times pitch: 200 /
    // 38.1 = 5.2 gives 5 tubes, 190.5 mm, written as 194. The written value can exceed the entered
    // one, as 381 becomes 385. A plain cut would lose a tube at 266.7, so a quotient a hair below
    // a whole number must count as whole, yet 342.8 / 38.1 = 8.997 must still give 8.
    const Case cases[] = {{"200", "194", 5},    {"381", "385", 10},   {"1000", "994", 26},
                          {"2500", "2480", 65}, {"304.8", "308", 8},
                          // whole numbers of pitches whose quotient by 38.1 falls just short
                          {"266.7", "270", 7},  {"342.9", "346", 9},  {"1066.8", "1070", 28},
                          {"2362.2", "2366", 62}, {"342.8", "308", 8}};
    for (const Case& c : cases) {
        for (bool vertical : {true, false}) {
            SCOPED_TRACE(std::string(c.entered) + (vertical ? " vertical" : " horizontal"));
            MemoryForm f;
            qbk::test::FakeDialogs d;
            EngineState s;
            f.check(vertical ? "mnuVertical" : "mnuHorizontal");
            f.check("mnuRating");
            f.set("cmbFPI", "10");
            f.set("cmbNoRows", "4");
            // the supply height box holds the finned height in horizontal, the width in vertical
            const char* heightBox = vertical ? "txtSupplyWidth" : "txtSupplyHeight";
            const char* extractBox = vertical ? "txtExtractWidth" : "txtExtractHeight";
            f.set(heightBox, c.entered);
            f.set(extractBox, "1000");   // the extract keeps its own value after the copy
            CalculateHR(s, f, d, NumberFormat{});
            ASSERT_FALSE(s.InputError) << d.lastText();
            EXPECT_EQ(f.text(heightBox), c.written);
            EXPECT_EQ(f.text(extractBox), "994");
            // The tube count follows the supply height: an entry of 200 gives 5, although the
            // extract at 994 has room for 26.
            EXPECT_EQ(s.HR.TubesHigh, c.tubes);
            EXPECT_EQ(s.HR.FinnedHeightSupply, std::stof(c.written));
            EXPECT_EQ(s.HR.FinnedHeightExtract, 994);
            // the length boxes are left as typed
            EXPECT_EQ(f.text(vertical ? "txtSupplyHeight" : "txtSupplyWidth"), "1000");
        }
    }
}

TEST_F(Calculate, HorizontalOrientation) {
    form.check("mnuHorizontal");
    form.set("txtSupplyWidth", "1200");
    form.set("txtExtractWidth", "1100");
    calculate();
    ASSERT_FALSE(st.InputError) << dialogs.lastText();
    // In this orientation the widths are the finned lengths and the heights are cut to tube
    // pitches, the reverse of vertical. The supply's 0.994 x 1.2 m2 is therefore the larger face
    // and the extract's 0.994 x 1.1 m2 the smaller.
    EXPECT_EQ(st.HR.FinnedLengthSupply, 1200);
    EXPECT_EQ(st.HR.FinnedLengthExtract, 1100);
    EXPECT_EQ(t("txtSupplyHeight"), "994");
    EXPECT_EQ(t("txtExtractHeight"), "994");
    EXPECT_EQ(t("txtFaceVelSupplyHorizontal"), FormatMask(2.5 / (0.994 * 1.2), 2));
    EXPECT_EQ(t("txtFaceVelSupplyVertical"), "");
    EXPECT_EQ(st.HR.LargerFaceArea, st.HR.SupplyFaceArea);
    EXPECT_EQ(st.HR.SmallerFaceArea, st.HR.ExtractFaceArea);
    EXPECT_EQ(t("txtCoilCode").substr(t("txtCoilCode").find('-')), "-26Tx1200/1100");
}

TEST_F(Calculate, InputRefusalKeepsThePreviousState) {
    calculate();
    ASSERT_FALSE(st.InputError);
    const HRCalcState before = st.HR;
    form.set("txtDBSupplyOn", "2");
    form.set("txtDBExtractOn", "24");
    // The pressure is checked after the dry bulbs, so both temperatures are already stored when
    // the refusal comes. The other HR values compared here still belong to the first run, while
    // the form has been emptied: after a refusal the state mixes new entries with old results.
    form.set("txtPressure", "x");
    dialogs.clear();
    calculate();
    EXPECT_TRUE(st.InputError);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(form.clearResultsCount(), 1);
    EXPECT_FALSE(form.costingPrintEnabled());
    EXPECT_EQ(st.HR.SupplyOnDB, 2);     // stored by the checks
    EXPECT_EQ(st.HR.ExtractOnDB, 24);
    EXPECT_EQ(st.HR.CoilCode, before.CoilCode);
    EXPECT_EQ(st.HR.BarometricPressure, before.BarometricPressure);
    EXPECT_EQ(st.HR.SupplyOffRH, before.SupplyOffRH);
    EXPECT_EQ(t("txtCoilCode"), "");
}

TEST_F(Calculate, SelectionBeyondSixteenRowsIsRefused) {
    form.check("mnuEfficiency");
    form.set("txtEfficiency", "100");
    calculate();
    EXPECT_TRUE(st.InputError);
    // HR keeps the 18 rows at which the search gave up, above the limit of 16, so these fields
    // describe no coil on offer once InputError is set. The first dialog is the notice that 8 rows
    // are exceeded, the second the refusal.
    EXPECT_EQ(st.HR.NoRows, 18);
    EXPECT_EQ(st.HR.FPI, 6);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].title, "Maximum Number of Rows Exceeded");
    EXPECT_GE(form.clearResultsCount(), 1);
    EXPECT_FALSE(form.costingPrintEnabled());
    EXPECT_EQ(t("cmbNoRows"), "");
    EXPECT_EQ(t("txtEfficiency"), "100");   // an entered efficiency stays
    // the rounded heights were already written back
    EXPECT_EQ(t("txtSupplyWidth"), "994");

    // in the bin payback: the flag only
    MemoryForm f;
    qbk::test::FakeDialogs d;
    EngineState s;
    f.check("mnuEfficiency");
    f.set("txtEfficiency", "100");
    f.setBinPayback(true);
    CalculateHR(s, f, d, NumberFormat{});
    EXPECT_TRUE(s.InputError);
    EXPECT_TRUE(d.shown.empty());
    EXPECT_EQ(f.clearResultsCount(), 1);
}

TEST_F(Calculate, SelectionWithEfficiencyTarget) {
    form.check("mnuEfficiency");
    form.set("txtEfficiency", "55");
    calculate();
    ASSERT_FALSE(st.InputError);
    EXPECT_EQ(t("txtEfficiency"), "55");
    EXPECT_EQ(t("txtDBSupplyOff"), "13.8");   // 0 + 0.55 x 25 = 13.75, half away from zero
    EXPECT_EQ(t("txtDBExtractOff"), "11.3");
    EXPECT_EQ(t("cmbNoRows"), PlainNumber(st.HR.NoRows));
}

// Leaving humidity above 95 %, judged on the value as shown.
class WetCoil : public EngineTest {
protected:
    // Heating rating; the extract air as humid as given.
    void humidExtract(double rh) {
        // The form is renewed before rating() because that writes to it, and the dialogs are
        // emptied before the run so that a count afterwards covers this run alone.
        form = MemoryForm();
        rating("10", "4");
        form.set("txtRHExtractOn", PlainNumber(rh));
        st = EngineState();
        dialogs.clear();
        calculate();
    }
};

TEST_F(WetCoil, ShownValueDecides) {
    // walk the extract humidity up until the leaving RH is shown as 95 and then as 96
    bool sawPass = false, sawRefusal = false;
    // At 30 % the rating shows 58 % leaving, so 95 % is met near 49 %, inside the range walked. A
    // step of 0.01 moves the leaving value by about 0.02, far less than either band is wide, so
    // neither is jumped over. The bands keep away from 95.5, where the shown figure turns from 95
    // to 96: 95.3 passes and 95.6 is refused.
    for (double rh = 40; rh < 60 && !(sawPass && sawRefusal); rh += 0.01) {
        humidExtract(rh);
        const double off = st.HR.ExtractOffRH;
        if (off > 95.0 && off < 95.45) {
            sawPass = true;
            EXPECT_FALSE(st.InputError);
            EXPECT_TRUE(dialogs.shown.empty()) << off;
            EXPECT_EQ(t("txtRHExtractOff"), "95");
            EXPECT_TRUE(form.costingPrintEnabled());
        } else if (off > 95.55 && off < 96) {
            sawRefusal = true;
            ASSERT_EQ(dialogs.shown.size(), 1u) << off;
            EXPECT_EQ(dialogs.shown[0].title, "Wet Heat Pipe Detected");
            EXPECT_EQ(dialogs.shown[0].text,
                      "The extract off RH is greater than 95%. Wet calculations are not possible "
                      "using the current version of the program.");
            EXPECT_FALSE(st.InputError);   // left clear outside the bin payback
            EXPECT_EQ(form.clearResultsCount(), 1);
            EXPECT_FALSE(form.costingPrintEnabled());
            EXPECT_EQ(t("txtCoilCode"), "");
        }
    }
    EXPECT_TRUE(sawPass);
    EXPECT_TRUE(sawRefusal);
}

TEST_F(WetCoil, SupplySideAndBothSides) {
    // cooling: warm humid supply air cooled by cold extract air
    form.check("mnuCooling");
    rating("12", "8");
    form.set("txtDBSupplyOn", "30");
    form.set("txtRHSupplyOn", "70");
    form.set("txtDBExtractOn", "15");
    form.set("txtRHExtractOn", "20");
    calculate();
    ASSERT_EQ(dialogs.shown.size(), 1u) << t("txtRHSupplyOff");
    EXPECT_EQ(dialogs.shown[0].text,
              "The supply off RH is greater than 95%. Wet calculations are not possible using the "
              "current version of the program.");
    // both wet: only the extract message
    form.set("txtRHSupplyOn", "100");
    // In cooling the extract air is warmed and so loses relative humidity. Entering saturated and
    // only one degree below the supply, it stays above 95 %, which makes both sides wet in one
    // run.
    form.set("txtDBExtractOn", "29");
    form.set("txtRHExtractOn", "100");
    dialogs.clear();
    calculate();
    EXPECT_GT(st.HR.SupplyOffRH, 95);
    EXPECT_GT(st.HR.ExtractOffRH, 95);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.substr(0, 20), "The extract off RH i");
}

TEST_F(WetCoil, BinPaybackSetsTheFlagAndLeavesTheResults) {
    rating("10", "4");
    form.set("txtRHExtractOn", "100");
    form.setBinPayback(true);
    calculate();
    EXPECT_TRUE(st.InputError);
    EXPECT_TRUE(dialogs.shown.empty());
    // The refusal at the row limit clears the results even in the bin payback; a wet coil leaves
    // them on the form, and the flag and the disabled costing print are the signs of it.
    EXPECT_EQ(form.clearResultsCount(), 0);
    EXPECT_FALSE(form.costingPrintEnabled());
    EXPECT_EQ(t("txtCoilCode"), "12TVKX10.4-26Tx1000/1000");
    EXPECT_NE(t("txtRHExtractOff"), "");
}

// Arithmetic the equations cannot carry is refused, never shown.
TEST_F(Calculate, RefusesWhatTheArithmeticCannotCarry) {
    // Modes and texts are set over the designer defaults, so an empty list of modes means a
    // leaving-air selection with RH input. Only the start of the message is compared; focus is the
    // field the refusal must point to.
    struct Case {
        const char* what;
        std::vector<std::string> modes;
        std::vector<std::pair<std::string, std::string>> texts;
        const char* startOfMessage;
        const char* focus;
    };
    // These entries pass the checks and fail later, which the title Calculation Not Possible tells
    // apart. 20 and 20.0000001 differ as doubles, so the extract counts as the warmer air, but
    // neighbouring floats near 20 are about 0.000002 apart: both become the same float and their
    // difference is 0.
    const Case cases[] = {
        // the on dry bulbs differ only beyond single precision
        {"rating, on dry bulbs equal in single precision", {"mnuRating"},
         {{"txtDBSupplyOn", "20"}, {"txtDBExtractOn", "20.0000001"}, {"cmbFPI", "10"}, {"cmbNoRows", "4"}},
         "The supply on and extract on dry bulb temperatures are too close", "txtDBExtractOn"},
        {"leaving-air selection, all three equal in single precision", {},
         {{"txtDBSupplyOn", "20"}, {"txtDBSupplyOff", "20.00000005"}, {"txtDBExtractOn", "20.0000001"}},
         "The supply on and extract on dry bulb temperatures are too close", "txtDBExtractOn"},
        // the wet bulb search diverges for very dry air
        {"0 degC at 0.5 %", {}, {{"txtRHSupplyOn", "0.5"}},
         "The supply air conditions are outside the range", "txtRHSupplyOn"},
        {"-10 degC at 1 %", {}, {{"txtDBSupplyOn", "-10"}, {"txtRHSupplyOn", "1"}},
         "The supply air conditions are outside the range", "txtRHSupplyOn"},
        // the air on converges, the same air heated to 20 degC does not; a coil of 14 rows
        // would do, and the refusal comes before the selection's 8-row notice
        {"0 degC at 1 % heated to 20", {},
         {{"txtRHSupplyOn", "1"}, {"txtDBSupplyOff", "20"},
          {"txtAirVolSupplyVertical", "1.5"}, {"txtAirVolExtractVertical", "1.5"}},
         "The supply air conditions are outside the range", "txtRHSupplyOn"},
        // a wet bulb the checks accept but that leaves no moisture
        {"0 degC, wet bulb -5.85", {"optWB"},
         {{"txtWBSupplyOn", "-5.85"}, {"txtWBExtractOn", "15"}, {"txtPressure", "101.325"}},
         "The supply air conditions are outside the range", "txtWBSupplyOn"},
        // air at its boiling point at 90 kPa
        {"boiling extract air", {"mnuRating"},
         {{"txtPressure", "90"}, {"txtDBSupplyOn", "95"}, {"txtDBExtractOn", "99.5"},
          {"cmbFPI", "10"}, {"cmbNoRows", "4"}},
         "The extract air conditions are outside the range", "txtDBExtractOn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryForm f;
        qbk::test::FakeDialogs d;
        EngineState s;
        for (const auto& m : c.modes) f.check(m);
        for (const auto& [n, v] : c.texts) f.set(n, v);
        CalculateHR(s, f, d, NumberFormat{});
        EXPECT_TRUE(s.InputError);
        ASSERT_EQ(d.shown.size(), 1u);
        EXPECT_EQ(d.shown[0].title, "Calculation Not Possible");
        EXPECT_EQ(d.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(d.shown[0].text.rfind(c.startOfMessage, 0), 0u) << d.shown[0].text;
        EXPECT_EQ(f.focus(), c.focus);
        EXPECT_EQ(f.clearResultsCount(), 1);
        EXPECT_FALSE(f.costingPrintEnabled());
        EXPECT_EQ(f.text("txtCoilCode"), "");
        ExpectNoAbsurdText(f);
    }
}

// A target beyond what 16 rows can reach is the selection's refusal, also where the leaving air
// worked out from the required efficiency could not be carried (too dry, or far beyond the
// entering temperatures).
TEST_F(Calculate, UnreachableTargetIsTheRowLimitRefusal) {
    struct Case {
        const char* what;
        std::vector<std::string> modes;
        std::vector<std::pair<std::string, std::string>> texts;
    };
    // The row limit is reported ahead of air that cannot be carried. Heating from 0 to 20 against
    // 25 degC asks for 80 %, which 14 rows reach at 1.5 m3/s but 16 do not at the default 2.5. In
    // the second case the supply is cooled by 8 degrees, so a tenth of the air would have to warm
    // by ten times as much: 21 + 80 = 101.
    const Case cases[] = {
        {"0 degC at 1 % heated to 20", {}, {{"txtRHSupplyOn", "1"}, {"txtDBSupplyOff", "20"}}},
        // required efficiency 8.9: the extract would leave at 101 degC
        {"cooling with a tenth of the extract air", {"mnuCooling"},
         {{"txtDBSupplyOn", "30"}, {"txtDBSupplyOff", "22"}, {"txtDBExtractOn", "21"},
          {"txtAirVolSupplyVertical", "5"}, {"txtAirVolExtractVertical", "0.5"}}},
    };
    for (const Case& c : cases) {
        for (bool binPayback : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (binPayback ? " in the bin payback" : ""));
            MemoryForm f;
            qbk::test::FakeDialogs d;
            EngineState s;
            for (const auto& m : c.modes) f.check(m);
            for (const auto& [n, v] : c.texts) f.set(n, v);
            f.setBinPayback(binPayback);
            CalculateHR(s, f, d, NumberFormat{});
            EXPECT_TRUE(s.InputError);
            EXPECT_EQ(s.HR.NoRows, 18);
            EXPECT_EQ(s.HR.FPI, 6);
            if (binPayback) {
                EXPECT_TRUE(d.shown.empty()) << d.lastText();
            } else {
                ASSERT_EQ(d.shown.size(), 2u) << d.lastText();
                EXPECT_EQ(d.shown[0].title, "8 Rows Exceeded");
                EXPECT_EQ(d.shown[1].title, "Maximum Number of Rows Exceeded");
            }
            EXPECT_EQ(f.clearResultsCount(), 1);
            EXPECT_FALSE(f.costingPrintEnabled());
            ExpectNoAbsurdText(f);
        }
    }
}

// The value calculated with is the one the regional test approved.
TEST_F(Calculate, RegionalNumbersAreReadAsApproved) {
    // Read only up to the comma this would be 1 mm and be refused. As 1000 the width is cut to
    // 994, while the height stays as the finned length.
    form.set("txtSupplyWidth", "1,000");
    form.set("txtSupplyHeight", "1,000");
    calculate();
    ASSERT_FALSE(st.InputError) << dialogs.lastText();
    EXPECT_EQ(t("txtSupplyWidth"), "994");
    EXPECT_EQ(st.HR.FinnedLengthSupply, 1000);

    MemoryForm f;
    qbk::test::FakeDialogs d;
    EngineState s;
    // The comma is the decimal sign here, and the entries equal the designer's volumes and
    // pressure, so the coil of the worked example must come out again. The results are still
    // written with a point, as 45.0 shows.
    const NumberFormat comma{",", ".", "-", "+"};
    f.set("txtAirVolSupplyVertical", "2,5");
    f.set("txtAirVolExtractVertical", "2,5");
    f.set("txtPressure", "101,323");
    CalculateHR(s, f, d, comma);
    ASSERT_FALSE(s.InputError) << d.lastText();
    EXPECT_FLOAT_EQ(s.HR.SupplyAirVol, 2.5f);
    EXPECT_FLOAT_EQ(s.HR.BarometricPressure, 101.323f);
    EXPECT_EQ(f.text("txtCoilCode"), "12TVKX10.8-26Tx1000/1000");
    EXPECT_EQ(f.text("txtHeatRecovered"), "45.0");
}

}  // namespace
}  // namespace qbk::engine::test
