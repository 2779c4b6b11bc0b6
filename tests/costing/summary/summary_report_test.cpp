/*
 * Builds the summary table from two in-memory field sources and compares chosen entries by index,
 * then checks the text made from that table. The fixture starts as a costed, vertical unit with
 * both optional rows present; a test changes the boxes, the mode or the done flag and then calls
 * build(), which reads them as they stand at that moment. Entry numbers matter throughout, because
 * leaving out an optional row moves the later ones up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "costing/summary/summary_report.h"

namespace qbk::summary {
namespace {

// Answers field lookups from two maps. A name that isn't in them reads as empty text or an
// unchecked box, so a test can leave a control out, but a misspelt name also reads as empty
// instead of failing.
class MapSource : public FieldSource {
public:
    // The transparent comparison std::less<> lets find() take a string_view without first building
    // a string.
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> checks;
    std::string text(std::string_view c) const override {
        auto it = texts.find(c);
        return it == texts.end() ? std::string() : it->second;
    }
    bool checked(std::string_view c) const override {
        auto it = checks.find(c);
        return it != checks.end() && it->second;
    }
};

// Shared starting state for the table tests. GoogleTest makes a new fixture object for each test,
// so changes to the maps don't carry over to the next one.
class SummaryTest : public ::testing::Test {
protected:
    // One source for the main window's boxes and one for the costing window's; a value put in the
    // wrong one is simply not found.
    MapSource main, costing;
    bool done = true;
    // The space at the end is part of the text and shows up at the end of entry 2.
    std::string mode = "Rating ";

    // The horizontal air volumes and face velocities differ from the vertical ones, so a report
    // that reads the wrong set fails: supply volume is 1.96 vertical and 3.5 horizontal.
    void SetUp() override {
        main.texts = {{"txtDBSupplyOn", "0"},         {"txtWBSupplyOn", "-2.7"},
                      {"txtRHSupplyOn", "50"},        {"txtDBSupplyOff", "15.3"},
                      {"txtWBSupplyOff", "5.1"},      {"txtRHSupplyOff", "24.5"},
                      {"txtDBExtractOn", "25"},       {"txtWBExtractOn", "13.9"},
                      {"txtRHExtractOn", "30"},       {"txtDBExtractOff", "9.7"},
                      {"txtWBExtractOff", "6.2"},     {"txtRHExtractOff", "75.3"},
                      {"txtAirVolSupplyVertical", "1.96"},
                      {"txtAirVolExtractVertical", "2"},
                      {"txtAirVolSupplyHorizontal", "3.5"},
                      {"txtAirVolExtractHorizontal", "4.25"},
                      {"txtFaceVelSupplyVertical", "2.02"},
                      {"txtFaceVelExtractVertical", "2.06"},
                      {"txtFaceVelSupplyHorizontal", "3.1"},
                      {"txtFaceVelExtractHorizontal", "3.7"},
                      {"cmbFinMaterial", "Aluminium"}, {"cmbFinType", "Louvre"},
                      {"cmbFPI", "10"},               {"cmbNoRows", "4"},
                      {"txtPDHPSupply", "98"},        {"txtPDHPExtract", "101"},
                      {"txtCoilCode", "QV4/10/26/994/AL"}};
        // mnuHorizontal is left out and therefore reads as unchecked.
        main.checks = {{"mnuVertical", true}};
        costing.texts = {{"txtTubesHigh", "26"},
                         {"txtFinnedHeightSupply", "994"},
                         {"txtFinnedLengthSupply", "1000"},
                         {"txtFinnedHeightExtract", "994"},
                         {"txtFinnedLengthExtract", "1000"},
                         {"cmbCasingMaterial", "Galvanised"},
                         {"cmbDrainpanType", "Standard Drainpan"},
                         {"cmbCountry", "United Kingdom"},
                         {"txtExchangeRate", "1"},
                         {"txtEnergyCost", "0.03"},
                         {"txtAnnualRunHours", "3000"},
                         {"txtSelectedBinCountry", "United Kingdom - London"},
                         {"txtAnnualEnergySaving", "54450"},
                         {"txtAnnualEnergyCostSaving", "1634"},
                         {"txtPayBackCost", "37"},
                         {"txtSize", "1150 x 2340 x 435"},
                         {"txtWeight", "212"},
                         {"txtExWorksPriceSterling", "5000"},
                         {"txtExWorksPriceForeign", "5000"}};
        // These boxes decide wording as well as rows: optBinPayback gives Yes at entry 65 and
        // brings in the Bin Country row at 66, while chkDPCaseMat gives Stainless Steel at 55.
        costing.checks = {{"optPaybackDesign", false}, {"optBinPayback", true},
                          {"chkEliminators", false}, {"chkDPCaseMat", true}};
    }
    // Date, time and maker are fixed, so the closing entries can be compared exactly: five name
    // and address lines at 79 to 83, a blank at 84, then the contact lines at 85 to 88. Set the
    // fields before calling, since a table already built is not updated by later changes here.
    SummaryTable build() {
        MakerBlock maker{"QBK Air Ltd", "1 Coil Road", "Heatfield", "HF1 2PP", "England",
                         "+44 1234 567890", "+44 1234 567891", "sales@example.com",
                         "www.example.com"};
        return BuildSummaryTable(
            SummaryInputs{main, costing, mode, done, "21/12/2026", "18:30:05", maker, {}});
    }
};

using Row = std::tuple<int, std::string, std::string, std::string>;

// Compares just the rows listed, so an entry left out of the list goes unchecked. The index is
// used directly and must lie within the table. The trace puts the entry number into a failure
// message, which would otherwise show only the differing texts.
void ExpectRows(const SummaryTable& t, const std::vector<Row>& rows) {
    for (const auto& [i, label, value, unit] : rows) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.entries[i].label, label);
        EXPECT_EQ(t.entries[i].value, value);
        EXPECT_EQ(t.entries[i].unit, unit);
    }
}

const std::string kSep(78, '-');

TEST_F(SummaryTest, CostedReportWithBothOptionalRowsFillsEntriesToEightyEight) {
    const SummaryTable t = build();
    // The count is also the index of the first unfilled entry: the Web line sits at 88, so the
    // count is 89 and entry 89 is empty. Deliberate blanks such as entry 3 are counted too.
    EXPECT_EQ(t.SummaryLineNo, 89);
    // Air volumes are rounded to one decimal, so 1.96 appears as 2.0, while face velocities are
    // copied, so 2.02 stays 2.02.
    ExpectRows(t, {
        {0, "QBK VANTA SELECTION/RATING SUMMARY", "", ""},
        {1, "Version Number:                Version 2.3", "", ""},
        {2, "Mode:                                    Rating ", "", ""},
        {3, "", "", ""},
        {4, kSep, "", ""},
        {7, "SUPPLY ON", "", ""},
        {8, "Dry Bulb:       ", "0", "\u00b0C"},
        {9, "Wet Bulb:       ", "-2.7", "\u00b0C"},
        {10, "RH:            ", "50", "%"},
        {12, "Dry Bulb:       ", "15.3", "\u00b0C"},
        {16, "Supply Air Vol: ", "2.0", "m\u00b3/s"},
        {17, "Supply Face Vel: ", "2.02", "m/s"},
        {20, "Dry Bulb:       ", "25", "\u00b0C"},
        {26, "RH:            ", "75.3", "%"},
        {28, "Extract Air Vol: ", "2.0", "m\u00b3/s"},
        {29, "Extract Face Vel: ", "2.06", "m/s"},
        {33, "Fin Material:       ", "Aluminium", ""},
        {35, "FPI:              ", "10", ""},
        {36, "Number of Rows:", "4", ""},
        {37, "Supply PD:     ", "98", "Pa"},
        {39, "Code:          ", "QV4/10/26/994/AL", ""},
        {43, "Tubes High:          ", "26", ""},
        {45, "  Finned Height:", "994", "mm"},
        {49, "  Finned Length:", "1000", "mm"},
        {53, "Casing Material:", "Galvanised", ""},
        {54, "Drainpan:", "Standard Drainpan", ""},
        {55, "Drainpan Mat:", "Stainless Steel", ""},
        {56, "Eliminators:", "No", ""},
        {60, "Country:     ", "United Kingdom", ""},
        {61, "Exchange Rate:", "1", "#/\u00a3"},
        {62, "Energy Cost:", "0.03", "\u00a3/kWh"},
        {63, "Annual Running:", "3000", "Hrs"},
        {64, "For Design Cond:", "No", ""},
        {65, "Using Bin Data:", "Yes", ""},
        {66, "Bin Country:", "United Kingdom - London", ""},
        {67, "Energy Saving:", "54450", "kWh"},
        {68, "Energy Saving:", "1634", "\u00a3"},
        {69, "Payback Period:", "37", "Months"},
        {70, kSep, "", ""},
        {71, "Size:                 ", "1150 x 2340 x 435", "mm"},
        {72, "Weight:               ", "212", "kg"},
        {73, "Ex-Works Price:", "5000", "\u00a3"},
        {74, "Ex-Works Price:", "5000", "\u00a3"},
        {75, kSep, "", ""},
        {77, "21/12/2026    18:30:05", "", ""},
        {79, "QBK Air Ltd", "", ""},
        {83, "England", "", ""},
        {84, "", "", ""},
        {85, "Tel: +44 1234 567890", "", ""},
        {86, "Fax: +44 1234 567891", "", ""},
        {87, "e-mail: sales@example.com", "", ""},
        {88, "Web: www.example.com", "", ""},
        {89, "", "", ""},
    });
}

// The costing boxes still hold their values here, so N/A must come from the done flag and not from
// empty boxes. The unit turns into N/A on some rows and is blank on others, such as the energy
// savings and the second price, so both columns are pinned. The entry numbers match the costed
// report.
TEST_F(SummaryTest, BeforeCostingTheCostingLinesShowNA) {
    done = false;
    const SummaryTable t = build();
    const std::string NA = "N/A";
    ExpectRows(t, {
        {39, "Code:          ", "QV4/10/26/994/AL", ""},   // main window lines stay
        {43, "Tubes High:          ", NA, ""},
        {44, "Supply", "", ""},
        {45, "  Finned Height:", NA, NA},
        {46, "  Finned Length:", NA, NA},
        {48, "  Finned Height:", NA, NA},
        {53, "Casing Material:", NA, ""},
        {54, "Drainpan:", NA, ""},
        {55, "Drainpan Mat:", "Stainless Steel", ""},   // does not depend on the costing
        {56, "Eliminators:", NA, ""},
        {60, "Country:     ", NA, ""},
        {61, "Exchange Rate:", NA, NA},
        {62, "Energy Cost:", NA, NA},
        {63, "Annual Running:", NA, NA},
        {64, "For Design Cond:", NA, ""},
        {65, "Using Bin Data:", NA, ""},
        {66, "Bin Country:", NA, ""},
        {67, "Energy Saving:", NA, ""},
        {68, "Energy Saving:", NA, ""},
        {69, "Payback Period:", NA, ""},
        {71, "Size:                 ", NA, NA},
        {72, "Weight:               ", NA, NA},
        {73, "Ex-Works Price:", NA, NA},
        {74, "Ex-Works Price:", NA, ""},
    });
}

// One combination of the two optional rows, with the places where later rows should land.
struct OptionalRows {
    const char* drainpan;
    bool binPayback;
    // Expected SummaryLineNo; the last filled entry is one below it.
    int filled;
    int eliminatorsEntry;
    int sizeEntry;
};

// SummaryTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SummaryOptionalRows : public SummaryTest,
                            public ::testing::WithParamInterface<OptionalRows> {};

// Finds known labels at their expected index after each optional row. Eliminators comes after the
// drainpan material row, and Size after both that row and Bin Country, so together they show which
// of the two is missing.
TEST_P(SummaryOptionalRows, ConditionalRowsMoveTheRestUp) {
    const OptionalRows& p = GetParam();
    costing.texts["cmbDrainpanType"] = p.drainpan;
    costing.checks["optBinPayback"] = p.binPayback;
    // The two payback choices are kept opposite, so exactly one of them is checked.
    costing.checks["optPaybackDesign"] = !p.binPayback;
    // The layout has to be the same before and after costing: done changes what the rows show, not
    // which rows exist.
    for (bool costed : {true, false}) {
        done = costed;
        const SummaryTable t = build();
        EXPECT_EQ(t.SummaryLineNo, p.filled);
        EXPECT_EQ(t.entries[p.eliminatorsEntry].label, "Eliminators:");
        EXPECT_EQ(t.entries[p.sizeEntry].label, "Size:                 ");
        EXPECT_EQ(t.entries[p.filled - 1].label, "Web: www.example.com");
    }
}

// A drainpan of None drops the material row, so Eliminators moves from 56 to 55. Without bin
// payback the Bin Country row goes, so Size moves from 71 to 70. With both gone, Size is at 69 and
// the count falls from 89 to 87.
INSTANTIATE_TEST_SUITE_P(Cases, SummaryOptionalRows,
                         ::testing::Values(OptionalRows{"Standard Drainpan", true, 89, 56, 71},
                                           OptionalRows{"", true, 89, 56, 71},   // not "None"
                                           OptionalRows{"None", true, 88, 55, 70},
                                           OptionalRows{"Perforated Base", false, 88, 56, 70},
                                           OptionalRows{"None", false, 87, 55, 69}));

// Both boxes are the reverse of their SetUp state, so a table that ignored them would still show
// Stainless Steel and No.
TEST_F(SummaryTest, DrainpanMaterialAndEliminatorsFollowTheirBoxes) {
    costing.checks["chkDPCaseMat"] = false;
    costing.checks["chkEliminators"] = true;
    const SummaryTable t = build();
    EXPECT_EQ(t.entries[55].value, "Galvanised");
    EXPECT_EQ(t.entries[56].value, "Yes");
}

TEST_F(SummaryTest, OrientationPicksTheBoxesAndNoneLeavesThemEmpty) {
    // Replacing the whole map also removes mnuVertical, leaving one orientation checked. The
    // expected 4.3 needs halves rounded upwards: 4.25 is exact in binary, and rounding halves to
    // even would give 4.2.
    main.checks = {{"mnuHorizontal", true}};
    SummaryTable t = build();
    ExpectRows(t, {{16, "Supply Air Vol: ", "3.5", "m\u00b3/s"},
                   {17, "Supply Face Vel: ", "3.1", "m/s"},
                   {28, "Extract Air Vol: ", "4.3", "m\u00b3/s"},   // 4.25 to one decimal
                   {29, "Extract Face Vel: ", "3.7", "m/s"}});
    // With neither orientation checked, the volume and velocity boxes are still filled but not
    // read. The rows keep their labels and units, so nothing below them moves.
    main.checks.clear();
    t = build();
    ExpectRows(t, {{16, "Supply Air Vol: ", "", "m\u00b3/s"},
                   {17, "Supply Face Vel: ", "", "m/s"},
                   {28, "Extract Air Vol: ", "", "m\u00b3/s"},
                   {29, "Extract Face Vel: ", "", "m/s"}});
}

// Text that doesn't read as a number comes back unchanged, including the empty string and a number
// followed by a stray control character. Whole numbers gain a decimal, so 12 becomes 12.0.
TEST(SummaryAirVolume, OnlyNumbersAreFormatted) {
    NumberFormat point;
    // Here the comma is the decimal sign when reading, so 1,96 is just under two; the result is
    // still written with a point, as 2.0.
    NumberFormat comma{",", ".", "-", "+"};
    EXPECT_EQ(AirVolumeForReport("1.96", point), "2.0");
    EXPECT_EQ(AirVolumeForReport("0.05", point), "0.1");
    EXPECT_EQ(AirVolumeForReport("12", point), "12.0");
    EXPECT_EQ(AirVolumeForReport("", point), "");
    EXPECT_EQ(AirVolumeForReport("abc", point), "abc");
    EXPECT_EQ(AirVolumeForReport("1.5\a", point), "1.5\a");
    EXPECT_EQ(AirVolumeForReport("1,96", comma), "2.0");
}

// The country sets the unit of the energy cost, the saving and the second price. The first price
// stays in pounds whatever the country, which is how the two rows with the same label are told
// apart.
TEST_F(SummaryTest, UnitsFollowTheCountry) {
    costing.texts["cmbCountry"] = "Oman";
    SummaryTable t = build();
    ExpectRows(t, {{62, "Energy Cost:", "0.03", "OMR/kWh"},
                   {68, "Energy Saving:", "1634", "OMR"},
                   {73, "Ex-Works Price:", "5000", "\u00a3"},
                   {74, "Ex-Works Price:", "5000", "OMR"}});
    // A country that isn't known, or none at all, gives empty units instead of falling back to
    // pounds.
    for (auto [country, energy, currency] :
         std::vector<std::tuple<const char*, const char*, const char*>>{
             {"U.A.E.", "DH/kWh", "DH"}, {"Saudi Arabia", "SR/kWh", "SR"},
             {"Qatar", "QR/kWh", "QR"}, {"Bahrain", "BD/kWh", "BD"},
             {"European", "EUR/kWh", "EUR"}, {"Atlantis", "", ""}, {"", "", ""}}) {
        EXPECT_EQ(EnergyCostUnit(country), energy) << country;
        EXPECT_EQ(CurrencyUnit(country), currency) << country;
    }
    costing.texts["cmbCountry"] = "";
    t = build();
    EXPECT_EQ(t.entries[62].unit, "");
    EXPECT_EQ(t.entries[74].unit, "");
}

// Temperatures are copied as text and not reformatted, so 33.50 keeps its last zero. The mode is
// likewise taken from the string passed in, after 36 spaces of padding within the label.
TEST_F(SummaryTest, ModeTextAndValuesAreCopiedAsTheFieldsShowThem) {
    mode = "Selection ";
    main.checks = {{"mnuVertical", true}, {"mnuCooling", true}};
    main.texts["txtDBSupplyOn"] = "46";
    main.texts["txtDBSupplyOff"] = "33.50";
    const SummaryTable t = build();
    EXPECT_EQ(t.entries[2].label, "Mode:" + std::string(36, ' ') + "Selection ");
    EXPECT_EQ(t.entries[8].value, "46");
    EXPECT_EQ(t.entries[12].value, "33.50");
}

// Entries 0 to 90 make 91 lines joined by 90 line ends, with none after the last. A row is label,
// two tabs, value, tab, unit, so an empty entry is three tabs; the title line is the exception and
// has no tabs after it.
TEST_F(SummaryTest, TextRunsToEntryNinetyWithTabSeparatedLines) {
    const std::string text = SummaryText(build());
    EXPECT_EQ(text.rfind("QBK VANTA SELECTION/RATING SUMMARY\nVersion Number:", 0), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 90);
    EXPECT_NE(text.find("\nDry Bulb:       \t\t0\t\u00b0C\n"), std::string::npos);
    EXPECT_NE(text.find("\n\t\t\t\n"), std::string::npos);   // the empty entry 3
    // 89 entries filled: 89 and 90 are tab-only lines at the end.
    const std::string tail = "\nWeb: www.example.com\t\t\t\n\t\t\t\n\t\t\t";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // An empty comment still adds the line end, and a further comment starts on a line of its own
    // below the earlier one.
    EXPECT_EQ(WithComment(text, ""), text + "\n");
    EXPECT_EQ(WithComment(WithComment(text, "one"), "two"), text + "\none\ntwo");
}

}  // namespace
}  // namespace qbk::summary
