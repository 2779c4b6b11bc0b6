// The cost build-up against figures worked out independently from the costing rules, over the fin
// materials, casings, drainpans, eliminators and the row and length thresholds.
#include <gtest/gtest.h>

#include "costing/cost_buildup.h"
#include "support/fake_dialogs.h"

namespace qbk::costing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Sets just the coil values listed in the parameters; the rest of the calculation state keeps its
// defaults.
engine::HRCalcState Coil(const std::string& fin, float fpi, float rows, float tubesHigh, float lengthSupply,
                         float lengthExtract) {
    engine::HRCalcState hr;
    hr.FinMaterial = fin;
    hr.FPI = fpi;
    hr.NoRows = rows;
    hr.TubesHigh = tubesHigh;
    hr.FinnedLengthSupply = lengthSupply;
    hr.FinnedLengthExtract = lengthExtract;
    return hr;
}

// One unit to be costed. The tests fill it by position in a braced list, so a member added or
// moved here shifts the values of those lists. The margins and the rate are texts, as they would
// be typed, which lets a test pass entries that are not numbers.
struct Unit {
    std::string fin;
    float fpi, rows, tubesHigh, lengthSupply, lengthExtract;
    std::string casing, drainpan;
    bool stainlessDrainpan, eliminators, vertical;
    std::string gross, oem, rate;
};

// Holds what one costing run leaves behind: the state it worked on, the texts it returned and the
// messages it showed. Each run in these tests gets a new one, so the dialog count belongs to that
// run alone.
struct Costed {
    HRCostState state;
    CostFields fields;
    test::FakeDialogs dialogs;
};

// Splits the unit the way CalculateCost expects it: casing and drainpan material go into the state
// beforehand, the ticks and typed entries go into the window inputs, and the coil is passed as a
// calculation state. The number format is not set, so entries are read in the default one.
void Cost(Costed& r, const Unit& u) {
    r.state.CasingMaterial = u.casing;
    r.state.DrainpanType = u.drainpan;
    CostWindowInputs in;
    in.Eliminators = u.eliminators;
    in.DPCaseMat = u.stainlessDrainpan;
    in.Vertical = u.vertical;
    in.GrossMargin = u.gross;
    in.OEMMargin = u.oem;
    in.ExchangeRate = u.rate;
    r.fields = HRCosting::CalculateCost(
        r.state, Coil(u.fin, u.fpi, u.rows, u.tubesHigh, u.lengthSupply, u.lengthExtract), in, r.dialogs);
}

// Returns the text of the first box with this name. A name that is absent yields a marker text
// instead of an empty one, so the failing comparison shows which box was missing.
std::string Box(const Fields& f, const std::string& name) {
    for (const auto& [box, text] : f)
        if (box == name) return text;
    return "<missing " + name + ">";
}

struct Reference {
    Unit unit;
    Fields breakdown;
    std::string sterling, foreign;
};

// The included file supplies the initialisers of the array, so its rows must follow the member
// order of Reference and of the Unit nested in it.
const Reference kReferences[] = {
#include "cost_buildup_reference.inc"
};

TEST(CostBuildUp, ReferenceUnitsFillEveryBoxInOrder) {
    for (const auto& ref : kReferences) {
        // Names the unit in each failure message, since the checks below run once for each row of
        // the table.
        SCOPED_TRACE(ref.unit.fin + " " + std::to_string(static_cast<int>(ref.unit.rows)) + " rows");
        Costed r;
        Cost(r, ref.unit);
        // Compares the whole list of name and text pairs, so a box that is missing, extra or out
        // of order fails as well as a wrong figure.
        EXPECT_EQ(r.fields.breakdown, ref.breakdown);
        EXPECT_EQ(r.fields.ExWorksPriceSterling, ref.sterling);
        EXPECT_EQ(r.fields.ExWorksPriceForeign, ref.foreign);
    }
}

// 8 fins per inch, 4 rows, 20 tubes high, 2000 mm in all; gross margin 65, OEM 10, rate 1.64.
struct OptionCase {
    const char *fin, *casing, *drainpan;
    bool stainlessDrainpan, eliminators, vertical;
    const char *elimCost, *drainpanCost, *sheetMetal, *sterling, *foreign;
};

const OptionCase kOptionCases[] = {
#include "cost_buildup_options.inc"
};

TEST(CostBuildUp, OptionsOverFinCasingDrainpanAndEliminators) {
    for (const auto& c : kOptionCases) {
        SCOPED_TRACE(std::string(c.fin) + " / " + c.casing + " / " + c.drainpan + (c.eliminators ? " / elim" : "") +
                     (c.vertical ? " vertical" : " horizontal"));
        Costed r;
        // The 2000 mm of finned length is split evenly over the supply and extract sides. The
        // values follow the member order of Unit.
        Cost(r, {c.fin, 8, 4, 20, 1000, 1000, c.casing, c.drainpan, c.stainlessDrainpan, c.eliminators, c.vertical,
                 "65", "10", "1.64"});
        EXPECT_EQ(Box(r.fields.breakdown, "txtElimCost"), c.elimCost);
        EXPECT_EQ(Box(r.fields.breakdown, "txtDrainpanCost"), c.drainpanCost);
        EXPECT_EQ(Box(r.fields.breakdown, "txtSheetMetalCost"), c.sheetMetal);
        EXPECT_EQ(r.fields.ExWorksPriceSterling, c.sterling);
        EXPECT_EQ(r.fields.ExWorksPriceForeign, c.foreign);
        // A drainpan takes the place of one sideplate: with a pan the counts are one pan and one
        // sideplate, without it no pan and two sideplates.
        const bool pan = std::string(c.drainpan) != "None";
        EXPECT_EQ(Box(r.fields.breakdown, "txtNumbDrainpan"), pan ? "1" : "0");
        EXPECT_EQ(Box(r.fields.breakdown, "txtNumbSideplates"), pan ? "1" : "2");
        // Four rows give a casing depth of 0.255, and eliminators add 0.18 to it, making 0.435.
        EXPECT_FLOAT_EQ(r.state.CasingDepth, c.eliminators ? 0.255f + 0.18f : 0.255f);
    }
}

// 10 fins per inch, 24 tubes high, galvanised, no drainpan, gross margin 40.
struct ThresholdCase {
    const char* fin;
    float rows;
    float totalLength;
    const char *cspPlates, *blygold, *cspCost, *sterling;
};

const ThresholdCase kThresholdCases[] = {
#include "cost_buildup_thresholds.inc"
};

TEST(CostBuildUp, CentreSupportPlatesAndCoatingAtTheirThresholds) {
    for (const auto& c : kThresholdCases) {
        SCOPED_TRACE(std::string(c.fin) + " " + std::to_string(static_cast<int>(c.rows)) + " rows, " +
                     std::to_string(static_cast<int>(c.totalLength)) + " mm");
        Costed r;
        // The table gives the total finned length, so each side gets half. An exchange rate of 1
        // and an OEM margin of 0 leave the gross margin as the one price entry that matters.
        Cost(r, {c.fin, 10, c.rows, 24, c.totalLength / 2, c.totalLength / 2, "Galvanised", "None", false, false,
                 true, "40", "0", "1"});
        EXPECT_EQ(Box(r.fields.breakdown, "txtNumbcsp"), c.cspPlates);
        EXPECT_EQ(Box(r.fields.breakdown, "txtBlygoldCost"), c.blygold);
        EXPECT_EQ(Box(r.fields.breakdown, "txtcspCost"), c.cspCost);
        EXPECT_EQ(r.fields.ExWorksPriceSterling, c.sterling);
        // The limit is exclusive: a coated coil of exactly 8 rows shows no message. The cost boxes
        // and the price are compared for refused coils too, so the message does not stop the
        // costing.
        const bool refused = std::string(c.fin) == "Blygold Coated Aluminium" && c.rows > 8;
        // Must be an ASSERT, because the first message is indexed below and an empty list has
        // none.
        ASSERT_EQ(r.dialogs.shown.size(), refused ? 1u : 0u);
        if (refused) {
            EXPECT_EQ(r.dialogs.shown[0].text, "Blygold not available for coils greater than 8 rows");
            EXPECT_EQ(r.dialogs.shown[0].title, "Blygold Not Available");
            EXPECT_EQ(r.dialogs.shown[0].icon, MsgIcon::Information);
        }
    }
}

// One and two rows share the depth 0.185. Up to 8 rows each further row adds 0.035, so 4 rows give
// 0.255; beyond 8 rows each adds 0.07, so 10 rows give 0.395 + 0.14 = 0.535.
TEST(CostBuildUp, CasingDepthByRows) {
    const struct {
        float rows;
        float depth;
    } cases[] = {{1, 0.185f}, {2, 0.185f}, {3, 0.22f}, {4, 0.255f}, {6, 0.325f}, {8, 0.395f},
                 {10, 0.535f}, {12, 0.675f}, {16, 0.955f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(HRCosting::CasingDepthFor(c.rows, false), c.depth, 1e-6) << c.rows << " rows";
        EXPECT_NEAR(HRCosting::CasingDepthFor(c.rows, true), c.depth + 0.18f, 1e-6) << c.rows << " rows";
    }
}

// One row of 4 tubes over 200 mm is small enough for labour and coating to stand at their floors,
// 40.00 and 48.00.
TEST(CostBuildUp, SmallCoilCarriesTheMinimumLabourAndCoating) {
    Costed r;
    Cost(r, {"Blygold Coated Aluminium", 6, 1, 4, 100, 100, "Galvanised", "None", false, false, true, "0", "0", "1"});
    // Confirms that the coil really is a cheap one before its labour and coating figures are read
    // as minimums.
    EXPECT_LT(r.state.MaterialCost, 100.0f);
    EXPECT_EQ(Box(r.fields.breakdown, "txtLabourCost"), "40.00");
    EXPECT_EQ(Box(r.fields.breakdown, "txtBlygoldCost"), "48.00");
    // The coated fin is thicker than the 0.00015 that the next test expects for the other
    // materials.
    EXPECT_FLOAT_EQ(r.state.FinThickness, 0.00025f);
    EXPECT_TRUE(r.dialogs.shown.empty());
}

TEST(CostBuildUp, FinThicknessDensityAndUpliftByMaterial) {
    for (const char* fin : {"Aluminium", "Copper", "Vinyl Coated Aluminium"}) {
        Costed r;
        Cost(r, {fin, 6, 4, 20, 1000, 1000, "Galvanised", "None", false, false, true, "0", "0", "1"});
        EXPECT_FLOAT_EQ(r.state.FinThickness, 0.00015f) << fin;
        const bool copper = std::string(fin) == "Copper";
        EXPECT_FLOAT_EQ(r.state.FinDensity, copper ? 8900.0f : 2700.0f) << fin;
        // No margins: the unit cost times 1.2 and the material's uplift.
        const float p = static_cast<float>(r.state.UnitCost * 1.2);
        EXPECT_FLOAT_EQ(r.state.ExWorksPrice, static_cast<float>(p * (copper ? 0.1 : 0.05) + p)) << fin;
        EXPECT_EQ(r.fields.ExWorksPriceSterling, r.fields.ExWorksPriceForeign) << fin;   // rate 1
    }
}

TEST(CostBuildUp, NonNumericOemMarginAndRateCountAsZero) {
    Costed plain, odd;
    Cost(plain, {"Aluminium", 10, 4, 20, 1000, 1000, "Galvanised", "None", false, false, true, "65", "0", "0"});
    // Differs from the plain unit in nothing but the OEM margin and the rate, which are no numbers
    // here and zero there. Equal sterling prices therefore show that the margin counted as zero,
    // and a foreign price of "0" shows the same for the rate.
    Cost(odd, {"Aluminium", 10, 4, 20, 1000, 1000, "Galvanised", "None", false, false, true, "65", "x", "abc"});
    EXPECT_EQ(odd.fields.ExWorksPriceSterling, plain.fields.ExWorksPriceSterling);
    EXPECT_EQ(odd.fields.ExWorksPriceForeign, "0");
}

// Entries are costed at the value their check approved: under a decimal comma "12,5" is 12.5.
TEST(CostBuildUp, EntriesInTheRegionalFormat) {
    Costed period, comma;
    Cost(period, {"Aluminium", 10, 4, 20, 1000, 1000, "Galvanised", "None", false, false, true, "62.5", "2.5", "1.5"});
    // The inputs are filled by hand because Cost has no parameter for the number format.
    comma.state.CasingMaterial = "Galvanised";
    comma.state.DrainpanType = "None";
    CostWindowInputs in;
    in.GrossMargin = "62,5";
    in.OEMMargin = "2,5";
    in.ExchangeRate = "1,5";
    in.fmt.decimal = ",";
    in.fmt.group = ".";
    comma.fields = HRCosting::CalculateCost(comma.state, Coil("Aluminium", 10, 4, 20, 1000, 1000), in, comma.dialogs);
    EXPECT_EQ(comma.fields.ExWorksPriceSterling, period.fields.ExWorksPriceSterling);
    EXPECT_EQ(comma.fields.ExWorksPriceForeign, period.fields.ExWorksPriceForeign);
    // The same texts must also pass the margin check in this format; otherwise the check and the
    // costing would disagree about what is a number.
    EXPECT_FALSE(CheckMargins("62,5", "2,5", in.fmt).has_value());
}

// CheckMargins returns nothing when both entries pass, otherwise the message, its title and the
// box at fault. The gross margin is judged first, so "abc" with "-5" reports the gross margin
// alone. Exactly 100 passes the range message but gets one of its own, and 99.999999999 is refused
// with it, its nearest single precision value being 100.
TEST(CostBuildUp, MarginChecks) {
    NumberFormat fmt;   // "." decimal, "," thousands
    const struct {
        const char *gross, *oem;
        const char* text;   // "" passes
        const char* title;
        const char* field;
    } cases[] = {
        {"0", "0", "", "", ""},
        {"65", "0", "", "", ""},
        {"99.5", "12.5", "", "", ""},
        {"1,000", "0", "The margin must be greater than or equal to 0% and less than or equal to 100%.",
         "Value Out Of Range", "txtGrossMargin"},   // numeric with a thousands separator: 1000
        {"abc", "0", "The margin must be numeric.", "Non-Numeric Value or Return Key Pressed", "txtGrossMargin"},
        {"", "0", "The margin must be numeric.", "Non-Numeric Value or Return Key Pressed", "txtGrossMargin"},
        {"65\a", "0", "The margin must be numeric.", "Non-Numeric Value or Return Key Pressed", "txtGrossMargin"},
        {"-1", "0", "The margin must be greater than or equal to 0% and less than or equal to 100%.",
         "Value Out Of Range", "txtGrossMargin"},
        {"101", "0", "The margin must be greater than or equal to 0% and less than or equal to 100%.",
         "Value Out Of Range", "txtGrossMargin"},
        {"100", "0", "The margin must be less than 100%.", "Value Out Of Range", "txtGrossMargin"},
        {"99.999999999", "0", "The margin must be less than 100%.", "Value Out Of Range", "txtGrossMargin"},
        {"65", "abc", "The OEM margin must be numeric.", "Non-Numeric Value or Return Key Pressed", "txtOEMMargin"},
        {"65", "", "The OEM margin must be numeric.", "Non-Numeric Value or Return Key Pressed", "txtOEMMargin"},
        {"65", "-5", "The OEM margin must be greater than or equal to 0%.", "Value Out Of Range", "txtOEMMargin"},
        {"abc", "-5", "The margin must be numeric.", "Non-Numeric Value or Return Key Pressed", "txtGrossMargin"},
    };
    for (const auto& c : cases) {
        const auto r = CheckMargins(c.gross, c.oem, fmt);
        if (!*c.text) {
            EXPECT_FALSE(r.has_value()) << c.gross << " / " << c.oem;
            continue;
        }
        // Stops the test here when no message came back, since the lines below read through the
        // result.
        ASSERT_TRUE(r.has_value()) << c.gross << " / " << c.oem;
        EXPECT_EQ(r->text, c.text);
        EXPECT_EQ(r->title, c.title);
        EXPECT_EQ(r->field, c.field);
    }
}

}  // namespace
}  // namespace qbk::costing
