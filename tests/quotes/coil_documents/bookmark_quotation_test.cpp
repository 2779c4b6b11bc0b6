// The coil quotation filled through bookmarks, read back from the saved .docx: the header and its
// notes, the item blocks of every coil type and duty, the pages of two coils each, and the page of
// electric heater batteries.
#include <gtest/gtest.h>


#include <QDate>
#include <QString>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "coil_fixture.h"
#include "coil_office.h"
#include "docx/reader.h"
#include "quotes/coil_documents/coil_common.h"
#include "quotes/coil_documents/coil_documents.h"
#include "../../docx/docx_test_util.h"

namespace qbk::test {
namespace {

using docx::ReadDocument;
namespace dt = docx::test;

// Compared in full with the CoilNote bookmark, so a change of wording in the document must be made
// here too.
const std::string kCoilNote =
    "All coils offered have copper tubes expanded into continuous plate fins with seamless copper headers/mild steel "
    "connections (where applicable). Coils tested to 22barg (320-psig) air under water.";
// The document puts a line break before and after this text, and the test adds them when it
// compares.
const std::string kHeaterNote =
    "All standard heaters have Incoloy 800 stainless steel elements. Casings are made from 16g mild steel, fully "
    "welded, then grey stove enameled or from pre-galvanised steel for circular heaters. Each heater has a terminal "
    "cover on the side with a 27mm hole for cable entry. Controls for electric heaters are not supplied by QBK";

// Counts the steps of a run.
class CountingProgress : public ProgressSink {
public:
    // Calls are counted and not just flagged, so a test can tell a run that never began from one
    // that began twice.
    void begin(const std::string& m, int maximum) override {
        message = m;
        this->maximum = maximum;
        ++begun;
    }
    void setRange(int, int, int) override {}
    void advance() override { ++steps; }
    void end() override { ++ended; }
    std::string message;
    // The maximum starts at -1, so a run that never called begin differs from one that announced 0
    // steps.
    int maximum = -1, steps = 0, begun = 0, ended = 0;
};

// The second item block's name of a first-block bookmark.
std::string SecondBlock(const std::string& first) {
    // These three names take a 2 at the end: Qty becomes Qty2.
    if (first == "CoilCode" || first == "Qty" || first == "Price") return first + "2";
    // Single letters become F1 to F12: A gives F1 and L gives F12. This must come before the
    // series below, which would otherwise take A and C for names of a series.
    if (first.size() == 1) return "F" + std::to_string(first[0] - 'A' + 1);
    // In the numbered series only the letter changes: A5 becomes S5, P30 becomes E30 and C34
    // becomes V34.
    const char series = first[0] == 'A' ? 'S' : first[0] == 'P' ? 'E' : 'V';
    return series + first.substr(1);
}

// Every bookmark of the first item block.
std::vector<std::string> FirstBlockNames() {
    // Gives 22 A names, 12 single letters, 30 P names, 38 C names and 3 words, 105 in all. The
    // numbers left out (A20, C21, C28 and C35) have no bookmark in the templates.
    std::vector<std::string> names;
    for (int n = 1; n <= 23; ++n)
        if (n != 20) names.push_back("A" + std::to_string(n));
    for (char c = 'A'; c <= 'L'; ++c) names.emplace_back(1, c);
    for (int n = 1; n <= 30; ++n) names.push_back("P" + std::to_string(n));
    for (int n = 1; n <= 41; ++n)
        if (n != 21 && n != 28 && n != 35) names.push_back("C" + std::to_string(n));
    for (const char* n : {"CoilCode", "Qty", "Price"}) names.emplace_back(n);
    return names;
}

class BookmarkQuotationTest : public CoilDocumentTest {
protected:
    // Runs the bookmark quotation on the loaded quote and reads the saved file back (every XML
    // part through xmllint).
    ReadDocument Make(QuoteHandler& h, ProgressSink* progress = nullptr) {
        auto run = Run();
        run.progress = progress;
        // The parentheses are needed: TEST is also a macro of GoogleTest that takes arguments, and
        // it is not expanded when a closing parenthesis follows the name.
        return dt::Reread((coil_documents::TEST)(h, run));
    }
    ReadDocument Make() {
        // Loads the quote afresh, so items added before this call are in the document. A test that
        // changes the handler, or runs it twice, uses the other form.
        QuoteHandler h = Loaded();
        return Make(h);
    }
    // Items numbered from 1 in the order given: 'C' a coil (the default water coil), 'H' a heater.
    void AddMix(const std::string& kinds) {
        // The number counts coils and heaters together, so "CHC" gives Unit 1, HB 2 and Unit 3.
        int n = 0;
        for (char k : kinds) {
            ++n;
            // Letters other than H give a coil. Both branches must be of type Columns, hence the
            // spelled-out type.
            AddItem(key(), n, k == 'H' ? Heater({{"Mark", QStringLiteral("HB %1").arg(n)}})
                                       : Columns{{"Mark", QStringLiteral("Unit %1").arg(n)}});
        }
    }
};

std::string Text(const ReadDocument& d, const std::string& bookmark) { return BookmarkText(d, bookmark); }

int Count(const ReadDocument& d, const std::string& paragraph) {
    int n = 0;
    // Compares whole paragraphs, so "Technical Data" does not count a heading that reads
    // "Technical Data (continued)".
    for (const auto& p : d.paragraphs) n += p.text == paragraph;
    return n;
}

// ---- the templates ----

TEST(BookmarkQuotationTemplates, HoldEveryBookmarkOnce) {
    std::vector<std::string> page{"QuotationRef", "ItemNumber", "Mark", "ItemNumber2", "Mark2"};
    for (const auto& n : FirstBlockNames()) {
        page.push_back(n);
        page.push_back(SecondBlock(n));
    }
    ASSERT_EQ(FirstBlockNames().size(), 105u);
    std::vector<std::string> quotation = page;
    for (const char* n : {"CompanyName", "ContactName", "Telephone", "Fax", "Date", "ProjectRef", "SpecificationStatus",
                          "QuoteNumber", "Addressline1", "Addressline2", "Addressline3", "Addressline4", "Addressline5",
                          "Addressline6", "Notes", "DeliveryWeek", "CoilTotal", "ExWorksPrice", "Carriage", "CoilNote",
                          "HBNote"})
        quotation.emplace_back(n);
    struct Template {
        const char* file;
        std::vector<std::string> names;
        std::vector<std::string> blocks;   // the blocks a run may leave out, each holding a coil's grid
    };
    const std::vector<Template> templates{{"QuotationDocumentTest.dotx", quotation, {"TechnicalData", "SecondItem"}},
                                          {"TestCont.dotx", page, {"SecondItem"}},
                                          {"HeaterBattery.dotx", {"QuotationRef"}, {}}};
    for (const auto& [file, names, blocks] : templates) {
        SCOPED_TRACE(file);
        const ReadDocument d = docx::ReadDocx(ProgramDir() / file);
        EXPECT_EQ(d.bookmarks.size(), names.size() + blocks.size());
        for (const auto& n : names) {
            EXPECT_EQ(d.bookmarkCount(n), 1) << n;
            EXPECT_EQ(Text(d, n), "") << n;
        }
        for (const auto& b : blocks) {
            EXPECT_EQ(d.bookmarkCount(b), 1) << b;
            EXPECT_EQ(Occurrences(d, "Air Side Performance"), 2) << b;
            EXPECT_NE(Text(d, b).find("Air Side Performance"), std::string::npos) << b;
        }
    }
}

// ---- header and notes ----

TEST_P(BookmarkQuotationTest, HeaderTotalsAndNotesForCoilsHeatersOrBoth) {
    struct Case {
        const char* items;
        const char* coilTotal;   // each item's price times its quantity
        const char* carriage;
        const char* exWorks;
    };
    // Coils of 1250.5 x 2 (2501 each), heaters of 410.5 x 3 (1231.5; the running total rounds
    // halves to even).
    for (const Case& c : {Case{"CC", "£5002", "£250", "5252"}, Case{"HH", "£2464", "£123", "2587"},
                          Case{"CHC", "£6233", "£311", "6544"}}) {
        SCOPED_TRACE(c.items);
        ClearItems();
        Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET CarriageType = '5 %'"));
        AddMix(c.items);
        const ReadDocument d = Make();
        const std::map<std::string, std::string> expected{
            {"CompanyName", "Coil Buyers Ltd"},
            {"ContactName", "Carl Jones"},
            {"Telephone", "01482 000100"},
            {"Fax", "01482 000101"},
            {"Date", coil_documents::DateText(QDate::currentDate()).toStdString()},
            {"ProjectRef", "Riverside Offices"},
            {"SpecificationStatus", "(F)"},
            {"QuoteNumber", "0007/03"},
            {"Addressline1", "Dock Road"},
            {"Addressline2", "Marfleet"},
            {"Addressline3", "East Side"},
            {"Addressline4", "Hull"},
            {"Addressline5", "East Yorkshire"},
            {"Addressline6", "HU9 1AA"},
            {"Notes", "Prices held for 30 days."},
            {"DeliveryWeek", "6"},
            {"CoilTotal", c.coilTotal},
            {"Carriage", c.carriage},
            {"ExWorksPrice", c.exWorks},
        };
        for (const auto& [name, text] : expected) EXPECT_EQ(Text(d, name), text) << name;
        const bool coils = std::string(c.items).find('C') != std::string::npos;
        const bool heaters = std::string(c.items).find('H') != std::string::npos;
        EXPECT_EQ(Text(d, "CoilNote"), coils ? kCoilNote : "");
        EXPECT_EQ(Text(d, "HBNote"), heaters ? "\n" + kHeaterNote + "\n" : "");
        // Without coils no page of coils: the first quotation reference is the heaters' page's.
        EXPECT_EQ(Count(d, "Technical Data"), coils ? 1 : 0);
        EXPECT_EQ(Text(d, "QuotationRef"), "0007/03");
        EXPECT_EQ(d.bookmarkCount("ItemNumber"), coils ? 1 : 0);
        if (coils) {
            EXPECT_EQ(Text(d, "ItemNumber"), "1");
        }
        EXPECT_EQ(Count(d, "Electric Heater Batteries"), heaters ? 1 : 0);
        EXPECT_EQ(d.tables.size() > 0 && d.tables.back().rows.size() > 0 && d.tables.back().rows[0].cells.size() == 14,
                  heaters);
        EXPECT_EQ(Count(d, "Technical Data (continued)"), 0);
    }
}

TEST_P(BookmarkQuotationTest, AddressLinesPackedAndStatusLetterEveryRun) {
    AddItems(key(), 1);
    QuoteHandler h = Loaded();
    ReadDocument d = Make(h);
    EXPECT_EQ(Text(d, "Addressline6"), "HU9 1AA");
    // The same handler again, now with gaps in the address: the lines after the parts are empty.
    h.Address2.clear();
    h.Address3.clear();
    h.County.clear();
    // Only the first letter of the status is printed, in parentheses, so this gives "(A)".
    h.SpecificationStatus = QStringLiteral("Awaiting drawings");
    d = Make(h);
    // Empty parts are skipped and the rest move up. Three of the six parts are left, and the last
    // three lines must be written as empty, not keep the text of the first run.
    const std::vector<std::string> lines{"Dock Road", "Hull", "HU9 1AA", "", "", ""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Text(d, "Addressline" + std::to_string(i + 1)), lines[i]) << i + 1;
    EXPECT_EQ(Text(d, "SpecificationStatus"), "(A)");
    h.SpecificationStatus.clear();
    // An empty status has no first letter, and the run must cope with that: only the parentheses
    // remain.
    EXPECT_EQ(Text(Make(h), "SpecificationStatus"), "()");
}

// ---- the item blocks ----

struct BlockCase {
    const char* name;
    // The columns in which the stored item differs from the fixture's default item. An empty list
    // means the default itself.
    Columns columns;
    std::map<std::string, std::string> expected;   // first-block names; "" is the template's text
};

// The default item of the fixture: a water coil cooling with a wet-bulb input.
const std::map<std::string, std::string> kWaterCooling{
    {"A1", "Air On DB Temp (°C)"},
    {"A5", "28"},
    {"A2", "Air On WB Temp (°C)"},
    {"A6", "19.5"},
    {"A3", "Air Off DB Temp (°C)"},
    {"A7", "12.5"},
    {"A4", "Air Off WB Temp (°C)"},
    {"A8", "11.8"},
    {"A9", "Air Volume (m³/s)"},
    {"A13", "2.5"},
    {"A10", "Coil Duty (KW)"},
    {"A14", "45.25"},
    {"A11", "Standard Air"},
    {"A15", "1"},
    {"A12", "Air Density (kg/m³)"},
    {"A16", "1.2"},
    {"A17", "Face Velocity (m/s)"},
    {"A21", "2.4"},
    {"A18", "Air Pressure Drop (Pa)"},
    {"A22", "98"},
    {"A19", "Sensible Heat Ratio (%)"},
    {"A23", "78.5"},
    {"A", "Fluid On Temp (°C)"},
    {"C", "6"},
    {"B", "Fluid Off Temp (°C)"},
    {"D", "12"},
    {"E", "Fluid Flow Rate (Kg/s)"},
    {"G", "1.95"},
    {"F", "Glycol (Ethylene%)"},
    {"H", "20"},
    {"I", ""},
    {"K", ""},
    {"J", "Actual Fluid PD (kPa)"},
    {"L", "23.4"},
    {"P1", "Coil Type"},
    {"P6", "Water"},
    {"P2", "Fin Material/Type"},
    {"P7", "Aluminium"},
    {"P3", "Tube Diameter"},
    {"P8", "5/8\""},
    {"P4", "Finned Height (mm)"},
    {"P9", "990.6"},
    {"P5", "Finned Length (mm)"},
    {"P10", "1500"},
    {"P11", "Tubes High"},
    {"P16", "26"},
    {"P12", "Number Of Rows"},
    {"P17", "6"},
    {"P13", "Fin Density (FPI)"},
    {"P18", "12"},
    {"P14", "Circuit Type (Passes)"},
    {"P19", "13"},
    {"P15", "Number of Sections"},
    {"P20", "1"},
    {"P25", "Surface Margin"},
    {"P30", "10"},
    {"P24", "Moisture Carryover"},
    {"P29", "0"},
    {"P21", "Sets of Conns Per Section"},
    {"P26", "1"},
    {"P22", "Inlet Conn Size (BSP)"},
    {"P27", "1 1/2\""},
    {"P23", "Outlet Conn Size (BSP)"},
    {"P28", "1 1/4\""},
    {"C1", "Casing Style"},
    {"C8", "Flanged"},
    {"C2", "Casing Material"},
    {"C9", "Galvanised"},
    {"C3", "Drainpan Type"},
    {"C10", "Full Length"},
    {"C4", "Drainpan Material"},
    {"C11", "Stainless Steel"},
    {"C5", "Casing Depth"},
    {"C12", "300"},
    {"C6", "Total Weight (Kg)"},
    {"C13", "180.5"},
    {"C7", "Internal Volume (litres)"},
    {"C14", "35.5"},
    {"C15", "Stiffeners"},
    {"C22", "Yes"},
    {"C16", "Nutserts"},
    {"C23", "Yes"},
    {"C17", "GAM"},
    {"C24", "N/A"},
    {"C18", "Thick Walled Tube"},
    {"C25", "N/A"},
    {"C19", "Vent & Drain"},
    {"C26", "Yes"},
    {"C20", "Test Points"},
    {"C27", "N/A"},
    {"C29", "Eliminators"},
    {"C36", "Yes"},
    {"C30", "Blygold Coated"},
    {"C37", "N/A"},
    {"C31", "Hot Gas Injector"},
    {"C38", "N/A"},
    {"C32", "QORV"},
    {"C39", "N/A"},
    {"C33", "Pre Tinned Copper Fins"},
    {"C40", "N/A"},
    {"C34", "Connection Flanges "},
    {"C41", "N/A"},
    {"CoilCode", "CW-06-26-1500"},
    {"Qty", "2"},
    {"Price", "1250.5"},
};

// Works on a copy and overwrites the names given, so calls can be nested and the outermost change
// wins. A name that is not in the map is added, which the count of 105 in the test then reveals.
std::map<std::string, std::string> Changed(std::map<std::string, std::string> m,
                                           const std::map<std::string, std::string>& changes) {
    for (const auto& [k, v] : changes) m[k] = v;
    return m;
}

// Heating prints only the dry-bulb temperatures. The air-off value 12.5 moves up to the second
// row, the two rows below and the sensible heat ratio are emptied, and moisture carryover becomes
// N/A.
const std::map<std::string, std::string> kHeatingAir{{"A2", "Air Off DB Temp (°C)"}, {"A6", "12.5"}, {"A3", ""},
                                                     {"A4", ""}, {"A7", ""}, {"A8", ""}, {"A19", ""}, {"A23", ""},
                                                     {"P29", "N/A"}};
// The same stored numbers appear under other labels: the fluid-on value 6 is printed as the
// pressure, and the fluid-off value 12 as the temperature. The flow rate moves to the third row,
// and the right-hand pairs are emptied.
const std::map<std::string, std::string> kSteamFluid{
    {"A", "Pressure (gauge) (bar)"}, {"C", "6"}, {"E", "Temperature (°C)"}, {"G", "12"},
    {"I", "Fluid Flow Rate (Kg/s)"}, {"K", "1.95"}, {"B", ""}, {"D", ""}, {"F", ""}, {"H", ""}, {"J", ""}, {"L", ""}};
// The fluid-off value 12 is printed as the refrigerant temperature, and the fluid-on value 6 is
// not printed at all. The row for vent and drain shows the tube type in its place.
const std::map<std::string, std::string> kRefrigerant{
    {"A", "Refrig. Temp (°C)"}, {"C", "12"}, {"E", "Fluid Flow Rate (Kg/s)"}, {"G", "1.95"}, {"I", "Refrig. PD (kPa)"},
    {"K", "23.4"}, {"B", ""}, {"D", ""}, {"F", ""}, {"H", ""}, {"J", ""}, {"L", ""}, {"C19", "Tube Type"},
    {"C26", "Horizontal"}};

std::vector<BlockCase> BlockCases() {
    // Steam takes the steam fluid side and four more changes of its own. Heating is laid over this
    // later, as the two touch different names.
    auto steam = Changed(kWaterCooling, kSteamFluid);
    steam = Changed(steam, {{"P6", "Steam"}, {"P4", "Finned Width (mm)"}, {"P14", "Coil Arrangement"}, {"P19", "Horizontal"}});
    // The coil type is compared with regard to case, so "water" is treated as a refrigerant. A
    // NULL humidity flag prints the same label as 0, while a NULL heating flag counts as heating.
    // The flange suffix needs both the flange option and a welded flag that is not NULL. Each case
    // lists only what differs from the cooling water coil.
    return {
        {"water cooling, wet bulb", {}, kWaterCooling},
        {"water cooling, relative humidity", {{"OptInputWB", 0}}, Changed(kWaterCooling, {{"A2", "Air On RH (%)"}})},
        {"water cooling, no humidity flag", {{"OptInputWB", Null()}}, Changed(kWaterCooling, {{"A2", "Air On RH (%)"}})},
        {"water heating", {{"OptHeating", 1}}, Changed(kWaterCooling, kHeatingAir)},
        {"no heating flag heats", {{"OptHeating", Null()}}, Changed(kWaterCooling, kHeatingAir)},
        {"steam heating", {{"CoilType", QStringLiteral("Steam")}, {"OptHeating", 1}}, Changed(steam, kHeatingAir)},
        // The stored "Steam " takes the steam fluid side but the circuit and height rows of a coil.
        {"steam with a trailing blank",
         {{"CoilType", QStringLiteral("Steam ")}},
         Changed(Changed(kWaterCooling, kSteamFluid), {{"P6", "Steam"}})},
        {"water with blanks", {{"CoilType", QStringLiteral("  Water ")}}, kWaterCooling},
        {"water in lower case is a refrigerant",
         {{"CoilType", QStringLiteral("water")}},
         Changed(Changed(kWaterCooling, kRefrigerant), {{"P6", "water"}})},
        {"refrigerant", {{"CoilType", QStringLiteral("R407C")}}, Changed(Changed(kWaterCooling, kRefrigerant), {{"P6", "R407C"}})},
        {"no glycol type", {{"GlycolType", Null()}}, Changed(kWaterCooling, {{"F", "Glycol (%)"}})},
        {"vinyl louvre fins",
         {{"FinMaterial", QStringLiteral("  Aluminium vinyl coated 0.15 louvre ")}},
         Changed(kWaterCooling, {{"P7", "Al vinyl coated 0.15 lourve"}})},
        {"vinyl rippled fins",
         {{"FinMaterial", QStringLiteral("Aluminium vinyl coated 0.15 rippled")}},
         Changed(kWaterCooling, {{"P7", "Al vinyl coated 0.15 rippled"}})},
        {"welded flanges",
         {{"OptConnectionFlanges", 1}, {"OptWelded", 1}},
         Changed(kWaterCooling, {{"C34", "Connection Flanges (Welded)"}, {"C41", "Yes"}})},
        {"screwed flanges",
         {{"OptConnectionFlanges", 1}, {"OptWelded", 0}},
         Changed(kWaterCooling, {{"C34", "Connection Flanges (Screwed)"}, {"C41", "Yes"}})},
        {"flanges, no welded flag",
         {{"OptConnectionFlanges", 1}, {"OptWelded", Null()}},
         Changed(kWaterCooling, {{"C34", "Connection Flanges "}, {"C41", "Yes"}})},
        {"welded without flanges",
         {{"OptConnectionFlanges", 0}, {"OptWelded", 1}},
         Changed(kWaterCooling, {{"C34", "Connection Flanges "}, {"C41", "N/A"}})},
        {"four decimals kept, no trailing zeros",
         {{"Duty", 45.1234}, {"AirVolume", 3.0}, {"ExWorksPrice", 999.99}},
         Changed(kWaterCooling, {{"A14", "45.1234"}, {"A13", "3"}, {"Price", "999.99"}})},
    };
}

TEST_P(BookmarkQuotationTest, ItemBlocksOfEveryTypeAndDutyInTheFirstAndSecondPlace) {
    for (const BlockCase& c : BlockCases()) {
        SCOPED_TRACE(c.name);
        ClearItems();
        AddItem(key(), 1, With(c.columns, {{"Mark", QStringLiteral("AHU 1")}}));
        AddItem(key(), 2, With(c.columns, {{"Mark", QStringLiteral("AHU 2")}}));
        const ReadDocument d = Make();
        EXPECT_EQ(Text(d, "ItemNumber"), "1");
        EXPECT_EQ(Text(d, "Mark"), "AHU 1");
        EXPECT_EQ(Text(d, "ItemNumber2"), "2");
        EXPECT_EQ(Text(d, "Mark2"), "AHU 2");
        ASSERT_EQ(c.expected.size(), 105u);
        for (const auto& [name, text] : c.expected) {
            EXPECT_EQ(Text(d, name), text) << name;
            EXPECT_EQ(Text(d, SecondBlock(name)), text) << SecondBlock(name);
        }
    }
}

TEST_P(BookmarkQuotationTest, NullColumnsWriteEmptyTextAndOptionsNA) {
    // Sets the columns to NULL one by one. Quantity and price are left out of the list, since the
    // totals are worked out from them.
    Columns nulls;
    for (const char* c : {"CoilType", "CoilCode", "Mark", "TubeDiameter", "FinMaterial", "CasingStyle", "CasingMaterial",
                          "CircuitType", "CoilArrangement", "Drainpan", "DrainpanMaterial", "FinDensityType", "GlycolType",
                          "InletConnectionSize", "InletConnectionType", "OutletConnectionSize", "OutletConnectionType",
                          "ActualFluidPD", "AirDensity", "AirOffDB", "AirOffWB", "AirOnDB", "AirOnWBorRH",
                          "AirPressureDrop", "AirVolume", "CasingDepth", "Duty", "FaceVelocity", "FinDensity",
                          "FinnedHeight", "FinnedLength", "FlowRate", "FluidOff", "FluidOn", "Glycol", "InternalVolume",
                          "MoistureCarryover", "SHR", "SurfaceMargin", "TotalWeight", "NoRows", "NoSections",
                          "NoSetConnections", "TubesHigh", "Circuit", "StandardAir", "OptHeating", "OptInputWB",
                          "OptBlygoldCoated", "OptConnectionFlanges", "OptQORV", "OptEliminators", "OptGAM",
                          "OptHotGasInjector", "OptNutserts", "OptPreTinnedCopper", "OptStiffeners", "OptTestPoints",
                          "OptThickWalledTube", "OptVentAndDrain", "OptWelded"})
        nulls.emplace_back(QString::fromLatin1(c), Null());
    AddItem(key(), 1, nulls);
    const ReadDocument d = Make();
    EXPECT_EQ(Text(d, "Mark"), "");
    EXPECT_EQ(Text(d, "A2"), "Air Off DB Temp (°C)");   // no heating flag: the heating layout
    EXPECT_EQ(Text(d, "A5"), "");
    // A NULL coil type is neither water nor steam, so the refrigerant layout is used.
    EXPECT_EQ(Text(d, "A"), "Refrig. Temp (°C)");
    EXPECT_EQ(Text(d, "C"), "");
    EXPECT_EQ(Text(d, "P6"), "");
    // The unit between the parentheses comes from a column of its own. When that is NULL the
    // parentheses stay, with nothing in them.
    EXPECT_EQ(Text(d, "P13"), "Fin Density ()");
    EXPECT_EQ(Text(d, "P14"), "Circuit Type ()");
    EXPECT_EQ(Text(d, "P22"), "Inlet Conn Size ()");
    EXPECT_EQ(Text(d, "P29"), "N/A");
    EXPECT_EQ(Text(d, "C19"), "Tube Type");
    EXPECT_EQ(Text(d, "C26"), "");
    // An option that is NULL prints N/A, as one that is off does. C26 is not in this list, because
    // in the refrigerant layout it holds the tube type, which is plain text and stays empty.
    for (const char* option : {"C22", "C23", "C24", "C25", "C27", "C36", "C37", "C38", "C39", "C40", "C41"})
        EXPECT_EQ(Text(d, option), "N/A") << option;
    EXPECT_EQ(Text(d, "C34"), "Connection Flanges ");
    // The price and quantity stay: the quote's total is made of them.
    EXPECT_EQ(Text(d, "Qty"), "2");
    EXPECT_EQ(Text(d, "Price"), "1250.5");
    for (const char* value : {"C8", "C12", "C14", "CoilCode", "P9", "P19", "A15"})
        EXPECT_EQ(Text(d, value), "") << value;
}

TEST_P(BookmarkQuotationTest, FlangeSuffixBelongsToItsOwnItem) {
    // The three items have a suffix, a flag that is NULL and no flanges. If the suffix were kept
    // from one item to the next, "(Welded)" would turn up in the second or third block.
    AddItem(key(), 1, {{"OptConnectionFlanges", 1}, {"OptWelded", 1}});
    AddItem(key(), 2, {{"OptConnectionFlanges", 1}, {"OptWelded", Null()}});
    AddItem(key(), 3, {{"OptConnectionFlanges", 0}, {"OptWelded", 0}});
    const ReadDocument d = Make();
    EXPECT_EQ(Text(d, "C34"), "Connection Flanges (Welded)");
    EXPECT_EQ(Text(d, "V34"), "Connection Flanges ");
    // Item 3 is the third coil, so it opens the first continuation page, where every bookmark name
    // ends in "_2".
    EXPECT_EQ(Text(d, "C34_2"), "Connection Flanges ");
}

// ---- pages ----

TEST_P(BookmarkQuotationTest, ContinuationPagesCountCoilsOnly) {
    struct Case {
        const char* items;
        // Item numbers in the blocks of each page after the first, "" for a block left out.
        std::vector<std::pair<std::string, std::string>> pages;
        std::pair<std::string, std::string> first;
    };
    // One handler for every run: a run that ended on a half-filled page leaves nothing to the next.
    const std::vector<Case> cases{
        {"C", {}, {"1", ""}},
        {"CCC", {{"3", ""}}, {"1", "2"}},
        {"CC", {}, {"1", "2"}},
        {"CCCC", {{"3", "4"}}, {"1", "2"}},
        {"CHCC", {{"4", ""}}, {"1", "3"}},
        {"HCCHCCC", {{"5", "6"}, {"7", ""}}, {"2", "3"}},
        {"CCCCCH", {{"3", "4"}, {"5", ""}}, {"1", "2"}},
    };
    QuoteHandler h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        ClearItems();
        AddMix(c.items);
        CountingProgress progress;
        coil_documents::LoadCoilQuote(h, kQuoteId);
        const ReadDocument d = Make(h, &progress);
        EXPECT_EQ(Count(d, "Technical Data (continued)"), static_cast<int>(c.pages.size()));
        // A page's second block with its coil, or left out with its bookmarks.
        auto second = [&](const std::string& suffix, const std::string& item) {
            if (item.empty()) {
                EXPECT_EQ(d.bookmarkCount("ItemNumber2" + suffix), 0) << suffix;
                EXPECT_EQ(d.bookmarkCount("CoilCode2" + suffix), 0) << suffix;
                EXPECT_EQ(d.bookmarkCount("S1" + suffix), 0) << suffix;
            } else {
                EXPECT_EQ(Text(d, "ItemNumber2" + suffix), item) << suffix;
                EXPECT_EQ(Text(d, "CoilCode2" + suffix), "CW-06-26-1500") << suffix;
            }
        };
        EXPECT_EQ(Text(d, "ItemNumber"), c.first.first);
        second("", c.first.second);
        for (std::size_t p = 0; p < c.pages.size(); ++p) {
            const std::string suffix = "_" + std::to_string(p + 2);
            EXPECT_EQ(Text(d, "ItemNumber" + suffix), c.pages[p].first) << suffix;
            second(suffix, c.pages[p].second);
            EXPECT_EQ(Text(d, "QuotationRef" + suffix), "0007/03") << suffix;
        }
        // Every block on the pages holds a coil.
        EXPECT_EQ(Occurrences(d, "Air Side Performance"), static_cast<int>(std::count(c.items, c.items + std::strlen(c.items), 'C')));
        EXPECT_EQ(d.bookmarkCount("ItemNumber_" + std::to_string(c.pages.size() + 2)), 0);
        // The heaters' page, where there is one, follows the last page of coils.
        if (std::string(c.items).find('H') != std::string::npos) {
            int lastCoilPage = -1, heaterPage = -1;
            for (int i = 0; i < static_cast<int>(d.paragraphs.size()); ++i) {
                if (d.paragraphs[i].text == "Technical Data" || d.paragraphs[i].text == "Technical Data (continued)")
                    lastCoilPage = i;
                if (d.paragraphs[i].text == "Electric Heater Batteries") heaterPage = i;
            }
            EXPECT_GT(heaterPage, lastCoilPage);
            EXPECT_GE(lastCoilPage, 0);
        }
        // Every section ends portrait A4, 75 pt from the left and 35 pt from the top.
        ASSERT_FALSE(d.sections.empty());
        for (const auto& s : d.sections) {
            EXPECT_FALSE(s.landscape);
            EXPECT_EQ(s.pageWidth, 11906);
            EXPECT_EQ(s.pageHeight, 16838);
            EXPECT_DOUBLE_EQ(s.leftMargin, 75);
            EXPECT_DOUBLE_EQ(s.topMargin, 35);
        }
        // Progress: one step per item, coils and heaters alike.
        const int items = static_cast<int>(std::string(c.items).size());
        EXPECT_EQ(progress.message, "Quotation Generation progress");
        EXPECT_EQ(progress.maximum, items);
        EXPECT_EQ(progress.steps, items);
        EXPECT_EQ(progress.ended, 1);
    }
}

TEST_P(BookmarkQuotationTest, EveryPricedItemIsPrintedOnce) {
    // An item filed under another quote order's key is still an item of this coil quotation and
    // priced by the carriage calculation; a deleted one, or one whose deleted mark is unknown, is not.
    AddItem(key(), 1, {{"Mark", QStringLiteral("Ours")}});
    // The last argument is the key of another quote order. The item is still found, because items
    // are chosen by the coil quotation.
    AddItem(key(), 2, {{"Mark", QStringLiteral("Other order")}}, 99);
    AddItem(key(), 3, {{"Mark", QStringLiteral("Deleted")}, {"ItemDeleted", 1}});
    AddItem(key(), 4, {{"Mark", QStringLiteral("Unknown")}, {"ItemDeleted", Null()}});
    AddItem(key(), 5, Heater({{"Mark", QStringLiteral("Heater")}}), 99);
    QuoteHandler h = Loaded();
    const ReadDocument d = Make(h);
    EXPECT_EQ(Text(d, "Mark"), "Ours");
    EXPECT_EQ(Text(d, "Mark2"), "Other order");
    // The running total is 2501, then 5002, then 6233.5, which goes to the even 6234. The heater
    // of the other order is in it too, so what is printed and what is priced agree.
    EXPECT_EQ(Text(d, "CoilTotal"), "£" + std::to_string(2501 + 2501 + 1232));
    const auto& heaters = d.tables.back();
    // The heading row and one heater.
    ASSERT_EQ(heaters.rows.size(), 2u);
    EXPECT_EQ(heaters.rows[1].cells[1].text, "Heater");
    // Searches the whole text for the marks of the two items left out, so it does not matter where
    // they might have been printed.
    const std::string all = d.text();
    EXPECT_EQ(all.find("Deleted"), std::string::npos);
    EXPECT_EQ(all.find("Unknown"), std::string::npos);
}

TEST_P(BookmarkQuotationTest, AQuoteWithoutLiveItemsIsRefused) {
    QuoteHandler h = Loaded();
    EXPECT_THROW((coil_documents::TEST)(h, Run()), coil_documents::CoilDocumentRefused);
    // The quotation now has an item, but a deleted one, and must be refused like an empty one.
    AddItem(key(), 1, {{"ItemDeleted", 1}});
    // The handler holds the items as they were when it was loaded, so it must be loaded again to
    // see the new one.
    h = Loaded();
    CountingProgress progress;
    auto run = Run();
    run.progress = &progress;
    EXPECT_EQ(RefusalOf([&] { (coil_documents::TEST)(h, run); }), coil_documents::EmptyQuoteText(h).toStdString());
    // The refusal comes before the progress begins, so no progress display opens only to close
    // again.
    EXPECT_EQ(progress.begun, 0);
}

TEST_P(BookmarkQuotationTest, AMissingTemplateIsRefusedAndTheProgressEnds) {
    AddItems(key(), 3);
    QuoteHandler h = Loaded();
    // An empty folder in place of the template folder, so the run fails on opening its template
    // and not on the quote.
    dt::ScratchDir empty;
    CountingProgress progress;
    auto run = Run();
    run.templateDir = empty.path();
    run.progress = &progress;
    EXPECT_THROW((coil_documents::TEST)(h, run), coil_documents::CoilDocumentRefused);
    EXPECT_EQ(progress.begun, 1);
    // The progress had begun when the run threw. It must still be ended, exactly once, or a
    // display would stay open.
    EXPECT_EQ(progress.ended, 1);
}

// A template whose file is whole but lacks one bookmark is named with that bookmark; a missing
// file is still named as missing or damaged.
TEST_P(BookmarkQuotationTest, ATemplateWithoutABookmarkIsNamedWithIt) {
    AddItems(key(), 4);
    QuoteHandler h = Loaded();
    dt::ScratchDir dir;
    CopyTemplatesWithout(dir.path(), "TestCont", "V41");
    auto run = Run();
    run.templateDir = dir.path();
    EXPECT_EQ(RefusalOf([&] { (coil_documents::TEST)(h, run); }), "The template TestCont.dotx has no bookmark \"V41\".");
    std::filesystem::remove(dir / "TestCont.dotx");
    EXPECT_EQ(RefusalOf([&] { (coil_documents::TEST)(h, run); }).rfind("The template TestCont.dotx is missing or damaged: ", 0), 0u);
}

// ---- the heater-battery page ----

TEST_P(BookmarkQuotationTest, HeaterTableRowsColumnsAndWidths) {
    AddItem(key(), 1);
    AddItem(key(), 2, Heater({{"Mark", QStringLiteral(" HB 1 ")}}));
    AddItem(key(), 3, Heater({{"CoilCode", QStringLiteral("Circular Duct")}, {"Mark", QStringLiteral("HB 2")}}));
    AddItem(key(), 4, Heater({{"CoilCode", QStringLiteral("circular duct")}, {"Mark", QStringLiteral("HB 3")}}));
    AddItem(key(), 5, Heater({{"CoilCode", QStringLiteral(" Circular Duct ")}, {"Mark", Null()}, {"Duty", Null()}}));
    const ReadDocument d = Make();
    ASSERT_FALSE(d.tables.empty());
    const auto& t = d.tables.back();
    ASSERT_EQ(t.rows.size(), 5u);
    EXPECT_EQ(t.widthType, "pct");
    EXPECT_DOUBLE_EQ(t.width, 100);
    for (const char* b : {"top", "left", "bottom", "right", "insideH", "insideV"}) EXPECT_EQ(t.borders.at(b), "single") << b;
    // Values fit the narrow columns; the heading row repeats on every page, and no row breaks.
    EXPECT_DOUBLE_EQ(t.cellMargins.at("left"), 1);
    EXPECT_DOUBLE_EQ(t.cellMargins.at("right"), 1);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        EXPECT_EQ(t.rows[r].header, r == 0) << r;
        EXPECT_TRUE(t.rows[r].cantSplit) << r;
    }
    const std::vector<std::string> header{"Item No",         "Ref",       "Qty",           "Heater Type",
                                          "Width (mm)",      "Height (mm)", "Depth (mm)",  "Diam (mm)",
                                          "Air Flow (m³/s)", "Duty (kW)", "No. of Stages", "Electric Supply",
                                          "Thermal Cut-out", "Price Each (£)"};
    // The price each with four points of the thermal cut-out's width, so that no price breaks.
    const std::vector<double> widths{6, 5.6, 4.9, 8.9, 6.5, 7.3, 6.4, 6.4, 6.4, 5.6, 7.3, 8.1, 9, 11};
    const std::vector<std::vector<std::string>> rows{
        {"2", "HB 1", "3", "Rectangular Duct", "600", "400", "250", "n/a", "0.55", "12", "2", "400V 3ph", "Auto reset", "410.5"},
        {"3", "HB 2", "3", "Circular Duct", "n/a", "n/a", "250", "315", "0.55", "12", "2", "400V 3ph", "Auto reset", "410.5"},
        {"4", "HB 3", "3", "circular duct", "600", "400", "250", "n/a", "0.55", "12", "2", "400V 3ph", "Auto reset", "410.5"},
        {"5", "", "3", "Circular Duct", "n/a", "n/a", "250", "315", "0.55", "", "2", "400V 3ph", "Auto reset", "410.5"},
    };
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        ASSERT_EQ(t.rows[r].cells.size(), 14u) << r;
        EXPECT_DOUBLE_EQ(t.rows[r].height, 20) << r;
        for (std::size_t c = 0; c < 14; ++c) {
            const auto& cell = t.rows[r].cells[c];
            EXPECT_EQ(cell.text, r == 0 ? header[c] : rows[r - 1][c]) << r << "," << c;
            EXPECT_EQ(cell.widthType, "pct");
            EXPECT_NEAR(cell.width, widths[c], 1e-9) << c;
            EXPECT_EQ(cell.verticalAlignment, "center");
            EXPECT_EQ(cell.alignment, "center");
            EXPECT_DOUBLE_EQ(cell.fontSize, 7);
        }
    }
    // The heater page comes after the coil page, with its heading and the quote reference.
    EXPECT_EQ(Count(d, "Electric Heater Batteries"), 1);
    EXPECT_EQ(Text(d, "QuotationRef_2"), "0007/03");
}

TEST_P(BookmarkQuotationTest, AHundredAndOneHeatersEachInTheirRow) {
    for (int n = 1; n <= 101; ++n) AddItem(key(), n, Heater({{"Mark", QStringLiteral("H%1").arg(n)}}));
    CountingProgress progress;
    QuoteHandler h = Loaded();
    const ReadDocument d = Make(h, &progress);
    const auto& t = d.tables.back();
    // One heading row and 101 heaters, all in a single table.
    ASSERT_EQ(t.rows.size(), 102u);
    for (int n = 1; n <= 101; ++n) {
        // With no coils in between and the heading at index 0, the row index equals the item
        // number.
        EXPECT_EQ(t.rows[n].cells[0].text, std::to_string(n));
        EXPECT_EQ(t.rows[n].cells[1].text, "H" + std::to_string(n));
    }
    // Each heater counts as a step of the progress, although all of them share one table.
    EXPECT_EQ(progress.steps, 101);
    EXPECT_EQ(Text(d, "CoilNote"), "");
}

// LibreOffice lays a document out in seconds: one conversion, on the embedded database.
class BookmarkQuotationOffice : public BookmarkQuotationTest {
protected:
    // For each of `docs`, the items `add` stores (on an emptied item table) made into the bookmark
    // quotation and saved by the doc's name; all laid out in one LibreOffice run, then `check`
    // reads each one's pages.
    template <class Doc>
    void LayOutEach(const std::vector<Doc>& docs, const std::function<void(const Doc&)>& add,
                    const std::function<void(const Doc&, const LaidOut&)>& check) {
        dt::ScratchDir dir;
        std::vector<std::filesystem::path> files;
        for (const Doc& doc : docs) {
            ClearItems();
            add(doc);
            QuoteHandler h = Loaded();
            files.push_back(dir / (doc.name + ".docx"));
            (coil_documents::TEST)(h, Run()).SaveAs(files.back());
        }
        std::string log;
        const std::vector<LaidOut> laid = LayOut(files, &log);
        for (std::size_t i = 0; i < docs.size(); ++i) {
            SCOPED_TRACE(docs[i].name);
            ASSERT_GT(laid[i].pages, 0) << log;
            check(docs[i], laid[i]);
        }
    }
};

TEST_P(BookmarkQuotationOffice, LibreOfficeLaysOutCoilsAndHeaters) {
    int st = 0;
    // The shell reports a status other than 0 when the program is not found. The test is then
    // skipped and does not fail.
    dt::Shell("command -v soffice >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // Items 1 and 2 fill the first page, item 4 opens a continuation page, and items 3 and 5 go to
    // the heater page, so one file covers every kind of page.
    AddMix("CCHCH");
    QuoteHandler h = Loaded();
    dt::ScratchDir dir;
    const auto file = dir / "coils.docx";
    // When this variable is set, the PDF is copied to the path it holds, because the scratch
    // folder does not last beyond the test.
    const char* keep = std::getenv("QBK_KEEP_COIL_PDF");
    (coil_documents::TEST)(h, Run()).SaveAs(file);
    // Checks the XML of the file first, so a broken part is told apart from a failure of the
    // conversion.
    dt::ExpectWellFormedParts(file);
    // A profile folder named after the process keeps this run apart from a LibreOffice that is
    // already open, or from a test running beside it, as they would share one profile.
    const std::string profile = "file:///tmp/lo-coil-bookmark-" + std::to_string(::getpid());
    const std::string out = dt::Shell("cd " + dt::Quote(dir.path()) + " && soffice --headless --norestore -env:UserInstallation=" +
                                          profile + " --convert-to pdf --outdir " + dt::Quote(dir.path()) + " " +
                                          dt::Quote(file) + " 2>&1",
                                      &st);
    // Removes the profile before the checks, since a failing ASSERT would leave the test without
    // doing so. The status of the conversion stays in st, as this call is not given it.
    dt::Shell("rm -rf /tmp/lo-coil-bookmark-" + std::to_string(::getpid()));
    EXPECT_EQ(st, 0) << out;
    // The status alone does not prove that a file was written, so the PDF itself is looked for.
    ASSERT_TRUE(std::filesystem::exists(dir / "coils.pdf")) << out;
    if (keep) std::filesystem::copy_file(dir / "coils.pdf", keep, std::filesystem::copy_options::overwrite_existing);
    dt::Shell("command -v pdftotext >/dev/null 2>&1", &st);
    // pdftotext is optional. Without it the test ends with the conversion checked but not the
    // text.
    if (st == 0) {
        const std::string text = dt::Shell("pdftotext -layout " + dt::Quote(dir / "coils.pdf") + " - 2>&1");
        EXPECT_NE(text.find("Electric Heater Batteries"), std::string::npos);
        // The three texts come from the heater heading, the continuation page and a cell of the
        // heater table, so each part has reached the laid-out pages.
        EXPECT_NE(text.find("Technical Data (continued)"), std::string::npos);
        EXPECT_NE(text.find("Auto reset"), std::string::npos);
    }
}

// Quotations of 1 to 7 coils, of 1 to 7 heater batteries, and of 45 heater batteries, laid out in
// one LibreOffice run: every coil grid filled and no page of coils without one; the heaters'
// values whole in their columns and their heading on every page of the table.
TEST_P(BookmarkQuotationOffice, PagesHoldOnlyFilledGridsAndTheHeaterTableReadsWhole) {
    if (!OfficeAvailable()) GTEST_SKIP() << "LibreOffice or the PDF tools are not installed";
    struct Doc {
        std::string name;
        int coils = 0, heaters = 0;
    };
    std::vector<Doc> docs;
    for (int n = 1; n <= 7; ++n) docs.push_back({"coils-" + std::to_string(n), n, 0});
    for (int n = 1; n <= 7; ++n) docs.push_back({"heaters-" + std::to_string(n), 0, n});
    docs.push_back({"heaters-45", 0, 45});
    LayOutEach<Doc>(
        docs,
        [&](const Doc& doc) {
            for (int n = 1; n <= doc.coils; ++n) AddItem(key(), n, {{"Mark", QStringLiteral("Unit %1").arg(n)}});
            for (int n = 1; n <= doc.heaters; ++n)
                AddItem(key(), n,
                        Heater({{"Mark", QStringLiteral("HB-%1").arg(n)},
                                {"CoilCode", QStringLiteral("Rectangular Duct")},
                                {"ExWorksPrice", 12345.67}}));
        },
        [&](const Doc& doc, const LaidOut& out) {
            const std::string text = out.all();
            // Every quotation reference carries its value.
            EXPECT_EQ(CountIn(text, "Quotation Ref:"), MatchesIn(text, R"(Quotation Ref:\s+0007/03)"));
            if (doc.coils > 0) {
                const int coilPages = (doc.coils + 1) / 2;
                EXPECT_EQ(out.pages, 1 + coilPages);
                EXPECT_EQ(CountIn(text, "Technical Data"), coilPages);
                // One grid per coil, each with its item number and price.
                EXPECT_EQ(CountIn(text, "Item No"), doc.coils);
                EXPECT_EQ(CountIn(text, "Price Each (£)"), doc.coils);
                EXPECT_EQ(CountIn(text, "Quotation Ref:"), coilPages);
                return;
            }
            // Heaters only: the letter and the heaters' table, no page of coils.
            EXPECT_EQ(CountIn(text, "Technical Data"), 0);
            EXPECT_EQ(CountIn(text, "Air Side Performance"), 0);
            EXPECT_EQ(CountIn(text, "Electric Heater Batteries"), 1);
            if (doc.heaters <= 7) {
                EXPECT_EQ(out.pages, 2);
            }
            // Each value whole and on one line in its column.
            EXPECT_EQ(CountIn(text, "Rectangular"), doc.heaters);
            EXPECT_EQ(CountIn(text, "400V 3ph"), doc.heaters);
            EXPECT_EQ(CountIn(text, "12345.67"), doc.heaters);
            for (int n = 1; n <= doc.heaters; ++n)
                EXPECT_EQ(MatchesIn(text, "(^|\\s)HB-" + std::to_string(n) + "(\\s|$)"), 1) << "HB-" << n;
            // Every page with heater rows opens the table with its heading row.
            int tablePages = 0;
            for (std::size_t p = 1; p < out.text.size(); ++p) {
                if (CountIn(out.text[p], "HB-") == 0) continue;
                ++tablePages;
                EXPECT_EQ(CountIn(out.text[p], "Thermal"), 1) << "page " << p + 1;
                EXPECT_EQ(CountIn(out.text[p], "Item No"), 1) << "page " << p + 1;
            }
            EXPECT_EQ(tablePages, doc.heaters > 30 ? 2 : 1);
        });
}

// Texts that wrap in the grid's cells: a long mark, casing and connection texts (`item` numbers them).
Columns LongTexts(int item) {
    return {{"Mark", QStringLiteral("GRID-%1-MARK supply air handling unit on the roof of the east wing, cooling section "
                                    "downstream of the frost coil, access from level 4 by the north stair")
                         .arg(item)},
            {"CasingStyle", QStringLiteral("Flanged, 25 mm returns on all four sides, with lifting lugs")},
            {"CasingMaterial", QStringLiteral("Stainless steel 316L, brushed finish, with sealed seams")},
            {"Drainpan", QStringLiteral("Full length, sloped two ways to a central outlet")},
            {"DrainpanMaterial", QStringLiteral("Stainless steel 316L, brushed finish, with sealed seams")},
            {"InletConnectionType", QStringLiteral("BSP male threaded, with a flanged adaptor")},
            {"OutletConnectionType", QStringLiteral("BSP male threaded, with a flanged adaptor")},
            {"FinMaterial", QStringLiteral("Copper, pre-tinned, 0.12 mm, sine-wave corrugated")}};
}

// Quotations of 1 to 9 coils with short texts and with texts that wrap, every other one mixed with
// heater batteries, laid out in one LibreOffice run: each coil's grid, from its item number and
// mark to its price, on one page, and every page of grids beginning with the technical data
// heading and the quotation reference.
TEST_P(BookmarkQuotationOffice, EveryGridWholeOnAPageThatBeginsWithItsHeading) {
    if (!OfficeAvailable()) GTEST_SKIP() << "LibreOffice or the PDF tools are not installed";
    struct Doc {
        std::string name;
        int coils;
        bool longTexts, heaters;
    };
    std::vector<Doc> docs;
    for (int n = 1; n <= 9; ++n)
        for (bool longTexts : {false, true}) docs.push_back({(longTexts ? "long-" : "short-") + std::to_string(n), n, longTexts, n % 2 == 1});
    // A coil's price, found once in the document.
    auto price = [](int coil) { return "8100" + std::to_string(coil) + ".25"; };
    LayOutEach<Doc>(
        docs,
        [&](const Doc& doc) {
            int itemNo = 0;
            for (int n = 1; n <= doc.coils; ++n) {
                Columns c = doc.longTexts ? LongTexts(n) : Columns{{"Mark", QStringLiteral("GRID-%1-MARK").arg(n)}};
                c.emplace_back("ExWorksPrice", std::stod(price(n)));
                AddItem(key(), ++itemNo, c);
                if (doc.heaters && n % 2 == 1) AddItem(key(), ++itemNo, Heater({{"Mark", QStringLiteral("HB-%1").arg(n)}}));
            }
        },
        [&](const Doc& doc, const LaidOut& out) {
            for (int n = 1; n <= doc.coils; ++n) {
                const std::string mark = "GRID-" + std::to_string(n) + "-MARK";
                int markPage = -1, pricePage = -1;
                for (std::size_t p = 0; p < out.text.size(); ++p) {
                    if (out.text[p].find(mark) != std::string::npos) markPage = static_cast<int>(p);
                    if (out.text[p].find(price(n)) != std::string::npos) pricePage = static_cast<int>(p);
                }
                EXPECT_GE(markPage, 1) << mark;
                EXPECT_EQ(markPage, pricePage) << mark;
            }
            int gridPages = 0;
            for (std::size_t p = 0; p < out.text.size(); ++p) {
                const std::string& page = out.text[p];
                const int grids = CountIn(page, "-MARK");
                if (grids == 0) continue;
                ++gridPages;
                // The heading first, then the reference, then the grids, each with its item number and price.
                const std::size_t heading = page.find_first_not_of(" \n");
                EXPECT_EQ(page.compare(heading, 14, "Technical Data"), 0) << "page " << p + 1 << ":\n" << page;
                EXPECT_EQ(MatchesIn(page, R"(Quotation Ref:\s+0007/03)"), 1) << "page " << p + 1;
                EXPECT_LT(page.find("Quotation Ref:"), page.find("Item No")) << "page " << p + 1;
                EXPECT_EQ(CountIn(page, "Item No"), grids) << "page " << p + 1;
                EXPECT_EQ(CountIn(page, "Price Each (£)"), grids) << "page " << p + 1;
            }
            EXPECT_GE(gridPages, (doc.coils + 1) / 2);
            if (!doc.longTexts) {
                EXPECT_EQ(gridPages, (doc.coils + 1) / 2);
            }
        });
}

// The derived fixture has a suite name of its own, so the slow conversion runs on one backend
// while the other tests run on all three.
INSTANTIATE_TEST_SUITE_P(Embedded, BookmarkQuotationOffice, ::testing::Values(Backend::SQLite), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, BookmarkQuotationTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

}  // namespace
}  // namespace qbk::test
