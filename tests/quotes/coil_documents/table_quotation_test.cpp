// The coil quotation built from tables, on seeded coil quotations, read back from the saved file.
#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <fstream>

#include "coil_fixture.h"
#include "docx/docx_test_util.h"
#include "quotes/coil_documents/coil_common.h"

namespace qbk::test {
namespace {

using namespace qbk::coil_documents;
using docx::ReadDocument;
using docx::ReadTable;

// The texts of a table's cells, row by row.
using Grid = std::vector<std::vector<std::string>>;
// Copies the cells without padding or trimming, so comparing the result with a literal Grid checks
// the number of rows and of cells per row as well as the texts.
Grid Texts(const ReadTable& t) {
    Grid g;
    for (const auto& r : t.rows) {
        std::vector<std::string> row;
        for (const auto& c : r.cells) row.push_back(c.text);
        g.push_back(row);
    }
    return g;
}
// The row number counts from 1, with the title as row 1, while the cells of the returned row are
// indexed from 0. There is no range check, so the row must exist in the table.
std::vector<std::string> RowTexts(const ReadTable& t, int row) { return Texts(t)[static_cast<size_t>(row - 1)]; }

// The tables of item n are d.tables[1 + 5 (n - 1) + k] (the header's table comes first), k:
enum { kAir = 0, kFluid = 1, kPhysical = 2, kCosting = 3, kFooter = 4 };

// The first page's two items stand in the two rows of a table, one cell wide, whose rows never
// break, the second ending in the closing sentence, so that the sentence always goes with an item;
// the document without that table, whose tables are then the header's and five for each item.
ReadDocument WithoutClosingHolder(ReadDocument d) {
    const auto holder = std::find_if(d.tables.begin(), d.tables.end(), [](const ReadTable& t) {
        return !t.nested && t.rows.size() == 2 && t.rows[0].cells.size() == 1 && t.rows[1].cells.size() == 1 &&
               t.rows[1].cells[0].text.find("Prices are ex works") != std::string::npos;
    });
    EXPECT_NE(holder, d.tables.end());
    if (holder == d.tables.end()) return d;
    EXPECT_NE(holder->rows[0].cells[0].text.find("Item : "), std::string::npos);
    EXPECT_TRUE(holder->rows[0].cantSplit);
    EXPECT_TRUE(holder->rows[1].cantSplit);
    d.tables.erase(holder);
    return d;
}

class TableQuotationTest : public CoilDocumentTest {
protected:
    ReadDocument Make() {
        QuoteHandler h = Loaded();
        return WithoutClosingHolder(docx::test::Reread(CreateQuoteDocument(h, Run())));
    }
    // One item with `columns` over the defaults; the document read back.
    ReadDocument One(const Columns& columns) {
        AddItem(key(), 1, columns);
        return Make();
    }
    std::string Refusal(const CoilDocumentRun& run) {
        QuoteHandler h = Loaded();
        return RefusalOf([&] { CreateQuoteDocument(h, run); });
    }
};

TEST_P(TableQuotationTest, FiveTablesPerItemWithTheirSizesWidthsHeightsAndFonts) {
    const ReadDocument d = One({});
    // This must stop the test on failure, because the loops below index five item tables without
    // checking again.
    ASSERT_EQ(d.tables.size(), 5u + 1u);   // the header's own table comes first
    // The header table of the template is table 0; the item tables follow.
    const std::vector<ReadTable> items(d.tables.begin() + 1, d.tables.end());
    // Rows and heights are indexed by table, widths by column. Every table has six cells per row
    // with the same widths, so the columns line up down the page. The widths are percentages and
    // add up to 99.7.
    const int rows[] = {5, 3, 6, 8, 1};
    const double heights[] = {12, 11, 11, 11, 11};
    const double widths[] = {20, 17.4, 20.6, 11.1, 22.2, 8.4};
    for (int t = 0; t < 5; ++t) {
        const ReadTable& table = items[static_cast<size_t>(t)];
        SCOPED_TRACE("table " + std::to_string(t + 1));
        EXPECT_EQ(table.widthType, "pct");
        EXPECT_DOUBLE_EQ(table.width, 100);
        ASSERT_EQ(static_cast<int>(table.rows.size()), rows[t]);
        for (const auto& row : table.rows) {
            EXPECT_DOUBLE_EQ(row.height, heights[t]);
            EXPECT_EQ(row.heightRule, "atLeast");
            EXPECT_EQ(row.alignment, "left");
            ASSERT_EQ(row.cells.size(), 6u);
            for (size_t c = 0; c < 6; ++c) {
                const auto& cell = row.cells[c];
                EXPECT_EQ(cell.widthType, "pct");
                // Widths such as 17.4 have no exact binary form, so they are compared with a small
                // tolerance, unlike the whole-number table width.
                EXPECT_NEAR(cell.width, widths[c], 1e-9);
                EXPECT_EQ(cell.verticalAlignment, "center");
                EXPECT_DOUBLE_EQ(cell.fontSize, 7) << cell.text;
                if (!cell.text.empty()) {
                    EXPECT_EQ(cell.color, "000000") << cell.text;
                }
            }
        }
    }
    // Only the titles are bold in the first four tables; the footer is bold throughout.
    for (int t = 0; t < 4; ++t)
        for (size_t r = 0; r < items[t].rows.size(); ++r)
            for (size_t c = 0; c < 6; ++c)
                if (!items[t].rows[r].cells[c].text.empty()) {
                    EXPECT_EQ(items[t].rows[r].cells[c].bold, r == 0 && c == 0) << items[t].rows[r].cells[c].text;
                }
    for (const auto& cell : items[4].rows[0].cells) EXPECT_TRUE(cell.bold) << cell.text;
    // The price and quantity appear as stored, without padding: 1250.5 does not become 1250.50.
    EXPECT_EQ(Texts(items[4]), (Grid{{"Coil Code :", "CW-06-26-1500", "Quantity :", "2", "Price Each (£) :", "1250.5"}}));
    EXPECT_EQ(items[0].rows[0].cells[0].text, "AIR SIDE DATA");
    EXPECT_EQ(items[1].rows[0].cells[0].text, "FLUID SIDE DATA");
    EXPECT_EQ(items[2].rows[0].cells[0].text, "PHYSICAL COIL DATA");
    EXPECT_EQ(items[3].rows[0].cells[0].text, "COSTING INFORMATION");
    for (int t = 0; t < 4; ++t)
        for (size_t c = 1; c < 6; ++c) EXPECT_EQ(items[t].rows[0].cells[c].text, "") << "row 1 holds only the title";
}

TEST_P(TableQuotationTest, ContinuationPagesHoldTwoItemsEachAfterTheFirstPage) {
    struct Case {
        // The page count covers continuation pages only and equals (items - 1) / 2 in whole
        // numbers: 2 items give 0, 3 and 4 give 1, 5 give 2.
        int items, pages;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items");
        // All cases use the same quotation, so the items of the previous case have to go before
        // numbering starts again at 1.
        Sql(Catalog::coildata, QStringLiteral("DELETE FROM {coildata.Item}"));
        AddItems(key(), c.items);
        const ReadDocument d = Make();
        EXPECT_EQ(d.tables.size(), 1u + 5u * c.items);
        int breaks = 0;
        std::vector<std::string> headings;   // "Item : n" and the page breaks, in order
        for (const auto& p : d.paragraphs) {
            // The break is recorded before the paragraph's own text is looked at, because it takes
            // effect ahead of that text. A paragraph that both breaks the page and holds a heading
            // therefore yields "page" first.
            if (p.pageBreakBefore) {
                ++breaks;
                headings.push_back("page");
            }
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test. An unused slot has an empty heading and adds nothing to the list.
            if (p.text.rfind("Item : ", 0) == 0) headings.push_back(p.text);
        }
        EXPECT_EQ(breaks, c.pages);
        std::vector<std::string> expected;
        for (int n = 1; n <= c.items; ++n) {
            // From the third item on, each odd item opens a page. Five items give 1, 2, page, 3,
            // 4, page, 5.
            if (n > 2 && n % 2 == 1) expected.push_back("page");
            expected.push_back("Item : " + std::to_string(n));
        }
        EXPECT_EQ(headings, expected);
        // Every continuation page names the quotation.
        int refs = 0;
        // The comparison counts as 1 or 0. The first page contributes one reference and every
        // continuation page one more, so five items need three.
        for (const auto& p : d.paragraphs) refs += p.text.rfind("Quotation Reference : 0007/03", 0) == 0;
        EXPECT_EQ(refs, 1 + c.pages);
        if (c.items == 3) {
            // The third item is in the first slot of page 2; its second slot stays as the template has it.
            ASSERT_NE(d.bookmark("ItemNo1"), nullptr);
            EXPECT_EQ(d.bookmark("ItemNo1")->text, "Item : 3");
            EXPECT_EQ(d.bookmark("Mark1")->text, "Mark : Unit 3");
            ASSERT_NE(d.bookmark("ItemNo2"), nullptr);
            EXPECT_EQ(d.bookmark("ItemNo2")->text, "");
            // Both templates have a bookmark called Mark2, and the text expected here is the mark
            // of item 2, which stands on the first page. ItemNo2 belongs to the continuation
            // template alone, which is why it is the one that shows the empty slot.
            EXPECT_EQ(d.bookmark("Mark2")->text, "Mark : Unit 2");
        }
    }
}

TEST_P(TableQuotationTest, EachItemKeptWholeAndTheFirstPagesLastItemWithTheClosingSentence) {
    // Rows never break; every row is kept with the next but the footer of an item that the
    // closing sentence of the first page does not follow.
    struct Case {
        int items, withClosing;
    } cases[] = {{1, 1}, {3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items");
        Sql(Catalog::coildata, QStringLiteral("DELETE FROM {coildata.Item}"));
        AddItems(key(), c.items);
        const ReadDocument d = Make();
        ASSERT_EQ(d.tables.size(), 1u + 5u * c.items);
        // A lone item's heading, which begins the first of the two rows that hold the first
        // page's items, keeps that row with the closing sentence's; the first of two does not.
        const auto heading = std::find_if(d.paragraphs.begin(), d.paragraphs.end(),
                                          [](const docx::ReadParagraph& p) { return p.text == "Item : 1"; });
        ASSERT_NE(heading, d.paragraphs.end());
        EXPECT_EQ(heading->keepNext, c.items == 1);
        for (int n = 1; n <= c.items; ++n)
            for (int k = kAir; k <= kFooter; ++k) {
                const ReadTable& t = d.tables[static_cast<size_t>(1 + 5 * (n - 1) + k)];
                for (size_t r = 0; r < t.rows.size(); ++r) {
                    SCOPED_TRACE("item " + std::to_string(n) + ", table " + std::to_string(k + 1) + ", row " +
                                 std::to_string(r + 1));
                    EXPECT_TRUE(t.rows[r].cantSplit);
                    EXPECT_EQ(t.rows[r].keepNext, k != kFooter || n == c.withClosing);
                }
            }
    }
}

// The two flags treat NULL differently. A NULL OptHeating selects the heating layout, just as 1
// does, whereas a NULL OptInputWB counts as 0 and gives the relative humidity label. OptInputWB
// has no effect once the heating layout is chosen.
TEST_P(TableQuotationTest, AirSideLayoutsForCoolingWithWetBulbOrHumidityAndForHeating) {
    // The question mark stands for the one label that varies between cooling items, and the loop
    // below fills it in at row index 2, column 0. The value beside it, 19.5, is the same for both
    // labels.
    const Grid cooling = {{"AIR SIDE DATA", "", "", "", "", ""},
                          {"Air On DB Temp (°C)", "28", "Coil Duty (KW)", "45.1234", "Face Velocity (m/s)", "2.4"},
                          {"?", "19.5", "Standard Air", "1", "Air Pressure Drop (Pa)", "98"},
                          {"Air Off DB Temp (°C)", "12.5", "Air Density (kg/m³)", "1.2", "Sensible Heat Ratio (%)", "78.5"},
                          {"Air Off WB Temp (°C)", "11.8", "Air Volume (m³/s)", "2.5", "", ""}};
    // Heating leaves out the humidity of the incoming air, the wet bulb temperature of the
    // outgoing air and the sensible heat ratio, and moves the air volume up. The last row stays as
    // six empty cells, so the table keeps its five rows in either layout.
    const Grid heating = {{"AIR SIDE DATA", "", "", "", "", ""},
                          {"Air On DB Temp (°C)", "28", "Coil Duty (KW)", "45.1234", "Face Velocity (m/s)", "2.4"},
                          {"Air Off DB Temp (°C)", "12.5", "Standard Air", "1", "Air Pressure Drop (Pa)", "98"},
                          {"Air Volume (m³/s)", "2.5", "Air Density (kg/m³)", "1.2", "", ""},
                          {"", "", "", "", "", ""}};
    struct Case {
        QVariant heating, inputWB;
        const char* humidityLabel;   // nullptr: the heating layout
    } cases[] = {{0, 1, "Air On WB Temp (°C)"}, {0, 0, "Air On RH (%)"}, {0, Null(), "Air On RH (%)"},
                 {1, 1, nullptr},                 {Null(), 1, nullptr}};
    int n = 0;
    for (const auto& c : cases) {
        // Each case becomes one item of a single quotation. The duty has four decimals to show
        // that it is printed unrounded.
        AddItem(key(), ++n, {{"OptHeating", c.heating}, {"OptInputWB", c.inputWB}, {"Duty", 45.1234}});
    }
    const ReadDocument d = Make();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(n + 1));
        Grid expected = c.humidityLabel ? cooling : heating;
        if (c.humidityLabel) expected[2][0] = c.humidityLabel;
        // Here n counts from 0, so the item number needs no subtraction: the third case has n = 2
        // and its air table is 1 + 5 * 2 + 0 = 11. A missing table makes at() throw instead of
        // reading past the end.
        EXPECT_EQ(Texts(d.tables.at(1 + 5 * n + kAir)), expected);
        ++n;
    }
}

// The coil type is compared without its surrounding blanks but with its case, so "  Water " is
// water and "water" is not. Whatever is neither water nor steam, NULL included, takes the
// refrigerant layout.
TEST_P(TableQuotationTest, FluidSideLayoutsForWaterGlycolRefrigerantAndSteam) {
    const std::vector<std::string> waterRow2 = {"Fluid On Temp (°C)", "6", "Fluid Flow Rate (Kg/s)", "1.95",
                                                "Maximum Fluid PD (kPa)", "40"};
    // All items share the same default numbers, so only labels and positions differ between
    // layouts. The 12 that is the fluid off temperature of a water coil is the refrigerant
    // temperature here and the steam temperature below, and the 6 serves both as fluid on
    // temperature and as steam pressure.
    const std::vector<std::string> refrigerant = {"Refrig. Temp (°C)", "12", "Fluid Flow Rate (Kg/s)", "1.95",
                                                  "Refrig. PD (kPa)", "23.4"};
    const std::vector<std::string> steam = {"Pressure (gauge) (bar)", "6", "Temperature (°C)", "12",
                                            "Fluid Flow Rate (Kg/s)", "1.95"};
    // Layouts with a single data row still have a third row of six empty cells, which keeps the
    // table at three rows.
    const std::vector<std::string> empty(6, "");
    // The glycol type goes into the label without its surrounding blanks, so " Ethylene " gives
    // "Glycol (Ethylene%)". NULL and a text of blanks both leave just "Glycol (%)".
    auto water = [](const std::string& glycol) {
        return std::vector<std::string>{"Fluid Off Temp (°C)", "12", glycol, "20", "Actual Fluid PD (kPa)", "23.4"};
    };
    struct Case {
        QVariant coilType, glycolType;
        std::vector<std::string> row2, row3;
    } cases[] = {
        {QStringLiteral("Water"), QStringLiteral(" Ethylene "), waterRow2, water("Glycol (Ethylene%)")},
        {QStringLiteral("  Water "), Null(), waterRow2, water("Glycol (%)")},
        {QStringLiteral("Water"), QStringLiteral("   "), waterRow2, water("Glycol (%)")},
        {QStringLiteral("water"), QStringLiteral("Ethylene"), refrigerant, empty},
        {Null(), QStringLiteral("Ethylene"), refrigerant, empty},
        {QStringLiteral("R407C"), QStringLiteral("Ethylene"), refrigerant, empty},
        {QStringLiteral("Steam"), QStringLiteral("Ethylene"), steam, empty},
        {QStringLiteral("Steam  "), QStringLiteral("Ethylene"), steam, empty},
    };
    int n = 0;
    for (const auto& c : cases) AddItem(key(), ++n, {{"CoilType", c.coilType}, {"GlycolType", c.glycolType}});
    const ReadDocument d = Make();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(n + 1) + " " + c.coilType.toString().toStdString());
        const ReadTable& t = d.tables.at(1 + 5 * n + kFluid);
        EXPECT_EQ(RowTexts(t, 1)[0], "FLUID SIDE DATA");
        EXPECT_EQ(RowTexts(t, 2), c.row2);
        EXPECT_EQ(RowTexts(t, 3), c.row3);
        ++n;
    }
}

TEST_P(TableQuotationTest, PhysicalDataAndCostingForWaterSteamRefrigerantAndHeatingCoils) {
    const Columns steamItem = {{"CoilType", QStringLiteral("Steam")}, {"CoilArrangement", QStringLiteral(" Vertical ")}};
    AddItem(key(), 1, {});                                                                  // cooling water coil
    AddItem(key(), 2, steamItem);                                                           // steam
    AddItem(key(), 3, {{"CoilType", QStringLiteral("Steam   ")}});                          // steam, stored with blanks
    AddItem(key(), 4, {{"CoilType", QStringLiteral("R404A")}, {"OptHeating", 1}});          // heating refrigerant coil
    // Items 5 and 6 carry the same moisture carryover and differ in the heating flag, so the
    // checks below can tell a value that is suppressed from one that is absent: item 5 prints N/A,
    // item 6 prints 0.25.
    AddItem(key(), 5, {{"FinMaterial", QStringLiteral(" Aluminium vinyl coated 0.15 louvre ")}, {"OptHeating", Null()},
                       {"MoistureCarryover", 0.25}});
    AddItem(key(), 6, {{"FinMaterial", QStringLiteral("Aluminium vinyl coated 0.15 rippled")}, {"MoistureCarryover", 0.25}});
    AddItem(key(), 7, {{"FinMaterial", QStringLiteral("aluminium vinyl coated 0.15 louvre")}});
    const ReadDocument d = Make();
    // These helpers take the item number from 1, but the grids they return are indexed from 0. So
    // physical(3)[4][0] is the first cell in the fifth row of item 3's table.
    auto physical = [&](int item) { return Texts(d.tables.at(1 + 5 * (item - 1) + kPhysical)); };
    auto costing = [&](int item) { return Texts(d.tables.at(1 + 5 * (item - 1) + kCosting)); };

    // The units in brackets are data and not part of fixed labels: BSP, FPI and Passes come from
    // the item, and the test with NULL columns shows the brackets empty.
    EXPECT_EQ(physical(1), (Grid{{"PHYSICAL COIL DATA", "", "", "", "", ""},
                                 {"Coil Type", "Water", "Tubes High", "26", "Number Sets of Connection", "1"},
                                 {"Fin Material/Type", "Aluminium", "Number Of Rows", "6", "Inlet Conn Size (BSP)", "1 1/2\""},
                                 {"Tube Diameter", "5/8\"", "Fin Density (FPI)", "12", "Outlet Conn Size (BSP)", "1 1/4\""},
                                 {"Finned Height (mm)", "990.6", "Circuit Type (Passes)", "13", "Moisture Carryover", "0"},
                                 {"Finned Length (mm)", "1500", "Number of Sections", "1", "Surface Margin", "10"}}));
    // Option flags print as "Yes" or "N/A", never as the stored number. The last row has one pair
    // only, followed by four empty cells.
    EXPECT_EQ(costing(1), (Grid{{"COSTING INFORMATION", "", "", "", "", ""},
                                {"Casing Style", "Flanged", "Stiffeners", "Yes", "Blygold Coated", "N/A"},
                                {"Casing Material", "Galvanised", "Nutserts", "Yes", "Hot Gas Injector", "N/A"},
                                {"Drainpan Type", "Full Length", "GAM", "N/A", "QORV", "N/A"},
                                {"Drainpan Material", "Stainless Steel", "Thick Walled Tube", "N/A", "Pre Tinned Copper Fins", "N/A"},
                                {"Casing Depth", "300", "Vent & Drain", "Yes", "Connection Flanges ", "N/A"},
                                {"Total Weight (Kg)", "180.5", "Test Points", "N/A", "Eliminators", "Yes"},
                                {"Internal Volume (litres)", "35.5", "", "", "", ""}}));
    // Steam: finned width and coil arrangement; vent and drain in the costing table.
    EXPECT_EQ(physical(2)[4], (std::vector<std::string>{"Finned Width (mm)", "990.6", "Coil Arrangement", "Vertical",
                                                         "Moisture Carryover", "0"}));
    EXPECT_EQ(costing(2)[5][2], "Vent & Drain");
    // "Steam" stored with blanks: not steam here, steam for the costing table and the fluid side.
    EXPECT_EQ(physical(3)[1][1], "Steam");
    // The coil type is printed without its blanks although the layout of this table depends on the
    // text as stored. The cell above therefore reads "Steam" while the labels here are those of a
    // coil that is not steam.
    EXPECT_EQ(physical(3)[4][0], "Finned Height (mm)");
    EXPECT_EQ(physical(3)[4][2], "Circuit Type (Passes)");
    EXPECT_EQ(costing(3)[5][2], "Vent & Drain");
    EXPECT_EQ(RowTexts(d.tables.at(1 + 5 * 2 + kFluid), 2)[0], "Pressure (gauge) (bar)");
    // Refrigerant heating coil: tube type from the coil arrangement, no moisture carryover.
    EXPECT_EQ(costing(4)[5][2], "Tube Type");
    EXPECT_EQ(costing(4)[5][3], "Horizontal");
    EXPECT_EQ(physical(4)[4][5], "N/A");
    // The two shortened fin materials; other spellings stay as stored.
    EXPECT_EQ(physical(5)[2][1], "Al vinyl coated 0.15 lourve");
    EXPECT_EQ(physical(5)[4][5], "N/A");   // OptHeating NULL counts as heating
    EXPECT_EQ(physical(6)[2][1], "Al vinyl coated 0.15 rippled");
    EXPECT_EQ(physical(6)[4][5], "0.25");
    // The match is case-sensitive: with a small first letter the material is not recognised and
    // nothing is shortened.
    EXPECT_EQ(physical(7)[2][1], "aluminium vinyl coated 0.15 louvre");
}

// A suffix needs both columns: flanges must be 1 and the welded flag must not be NULL, with 1
// giving "(Welded)" and 0 giving "(Screwed)". Otherwise the label keeps its trailing blank and no
// suffix. The order of the cases matters, because the second one has to follow a welded item to
// show that nothing carries over.
TEST_P(TableQuotationTest, TheFlangeLabelBelongsToItsOwnItem) {
    struct Case {
        QVariant flanges, welded;
        const char* label;
        const char* value;
    } cases[] = {
        {1, 1, "Connection Flanges (Welded)", "Yes"},
        {1, Null(), "Connection Flanges ", "Yes"},   // after a welded item: no suffix of its own, none taken over
        {1, 0, "Connection Flanges (Screwed)", "Yes"},
        {0, 1, "Connection Flanges ", "N/A"},
        {Null(), 1, "Connection Flanges ", "N/A"},
    };
    int n = 0;
    for (const auto& c : cases) AddItem(key(), ++n, {{"OptConnectionFlanges", c.flanges}, {"OptWelded", c.welded}});
    const ReadDocument d = Make();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("item " + std::to_string(n + 1));
        const auto row = RowTexts(d.tables.at(1 + 5 * n + kCosting), 6);
        EXPECT_EQ(row[4], c.label);
        EXPECT_EQ(row[5], c.value);
        ++n;
    }
}

TEST_P(TableQuotationTest, ANullInEveryKindOfColumnPrintsAnEmptyCell) {
    AddItem(key(), 1, {});
    // The record side has loaded the quotation; the document reads the item again, with every
    // column but its keys NULL: texts, numbers and flags.
    QuoteHandler h = Loaded();
    QStringList sets;
    for (const auto& [name, value] : DefaultItem())
        if (name != QLatin1String("ItemDeleted")) sets << name + QStringLiteral(" = NULL");
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET ") + sets.join(", "));
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET Notes = '', DeliveryAddress = NULL"));
    const ReadDocument d = WithoutClosingHolder(docx::test::Reread(CreateQuoteDocument(h, Run())));
    ASSERT_EQ(d.tables.size(), 6u);
    EXPECT_EQ(d.bookmark("ItemNumber")->text, "Item : 1");
    EXPECT_EQ(d.bookmark("Mark")->text, "Mark : ");
    // Heating layout (NULL heating flag), refrigerant fluid side (NULL coil type).
    EXPECT_EQ(Texts(d.tables[1 + kAir]), (Grid{{"AIR SIDE DATA", "", "", "", "", ""},
                                               {"Air On DB Temp (°C)", "", "Coil Duty (KW)", "", "Face Velocity (m/s)", ""},
                                               {"Air Off DB Temp (°C)", "", "Standard Air", "", "Air Pressure Drop (Pa)", ""},
                                               {"Air Volume (m³/s)", "", "Air Density (kg/m³)", "", "", ""},
                                               {"", "", "", "", "", ""}}));
    EXPECT_EQ(RowTexts(d.tables[1 + kFluid], 2),
              (std::vector<std::string>{"Refrig. Temp (°C)", "", "Fluid Flow Rate (Kg/s)", "", "Refrig. PD (kPa)", ""}));
    EXPECT_EQ(Texts(d.tables[1 + kPhysical]),
              (Grid{{"PHYSICAL COIL DATA", "", "", "", "", ""},
                    {"Coil Type", "", "Tubes High", "", "Number Sets of Connection", ""},
                    {"Fin Material/Type", "", "Number Of Rows", "", "Inlet Conn Size ()", ""},
                    {"Tube Diameter", "", "Fin Density ()", "", "Outlet Conn Size ()", ""},
                    {"Finned Height (mm)", "", "Circuit Type ()", "", "Moisture Carryover", "N/A"},
                    {"Finned Length (mm)", "", "Number of Sections", "", "Surface Margin", ""}}));
    EXPECT_EQ(Texts(d.tables[1 + kCosting]),
              (Grid{{"COSTING INFORMATION", "", "", "", "", ""},
                    {"Casing Style", "", "Stiffeners", "N/A", "Blygold Coated", "N/A"},
                    {"Casing Material", "", "Nutserts", "N/A", "Hot Gas Injector", "N/A"},
                    {"Drainpan Type", "", "GAM", "N/A", "QORV", "N/A"},
                    {"Drainpan Material", "", "Thick Walled Tube", "N/A", "Pre Tinned Copper Fins", "N/A"},
                    {"Casing Depth", "", "Tube Type", "", "Connection Flanges ", "N/A"},
                    {"Total Weight (Kg)", "", "Test Points", "N/A", "Eliminators", "N/A"},
                    {"Internal Volume (litres)", "", "", "", "", ""}}));
    EXPECT_EQ(Texts(d.tables[1 + kFooter]), (Grid{{"Coil Code :", "", "Quantity :", "", "Price Each (£) :", ""}}));
}

TEST_P(TableQuotationTest, TheHeaderNamesTheQuotationTheCustomerAndTheTotals) {
    // One address field is NULL and another holds only blanks. Both are skipped and the later
    // lines move up, so the four remaining lines fill the first four bookmarks and the last two
    // are empty.
    Sql(Catalog::goldmine, QStringLiteral("UPDATE {goldmine.contact1} SET ADDRESS2 = NULL, STATE = '   ' WHERE ACCOUNTNO = 'AC1'"));
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET CarriageType = '5 %' WHERE UniqueKey = ?"), {key()});
    AddItem(key(), 1, {{"ExWorksPrice", 300.0}, {"Qty", 2}, {"Mark", QStringLiteral("  AHU 1  ")}});
    AddItem(key(), 2, {{"ItemDeleted", 1}});
    AddItem(key(), 3, {{"ExWorksPrice", 250.0}, {"Qty", 1}});
    // Items with ItemDeleted 1 or NULL are not listed. Items 1 and 3 remain, so the second slot
    // shows "Item : 3": items keep their own numbers and are not renumbered.
    AddItem(key(), 4, {{"ItemDeleted", Null()}});
    // The date is taken before and after the document is made, and either is accepted, so a run
    // across midnight does not fail.
    const QString before = DateText(QDate::currentDate());
    const ReadDocument d = Make();
    const QString after = DateText(QDate::currentDate());
    // A missing bookmark comes back as a text naming it, so the comparison fails with a readable
    // message instead of following a null pointer.
    auto text = [&](const char* name) {
        const auto* b = d.bookmark(name);
        return b ? b->text : std::string("(no bookmark ") + name + ")";
    };
    EXPECT_EQ(text("QuotationRef"), "Quotation Reference : 0007/03");
    EXPECT_EQ(text("QuoteNumber"), "0007/03");
    // This counts listed items, not pieces: the quantities 2 and 1 would add up to 3.
    EXPECT_EQ(text("ItemQty"), "2");
    EXPECT_EQ(text("ItemNumber"), "Item : 1");
    // The mark keeps its blanks as stored, unlike the coil type and the glycol type, which are
    // trimmed for printing.
    EXPECT_EQ(text("Mark"), "Mark :   AHU 1  ");
    EXPECT_EQ(text("ItemNumber2"), "Item : 3");
    EXPECT_EQ(text("CompanyName"), "Coil Buyers Ltd");
    EXPECT_EQ(text("ContactName"), "Carl Jones");
    EXPECT_EQ(text("Telephone"), "01482 000100");
    EXPECT_EQ(text("Fax"), "01482 000101");
    EXPECT_EQ(text("ProjectRef"), "Riverside Offices");
    const std::vector<std::string> address = {text("Addressline1"), text("Addressline2"), text("Addressline3"),
                                              text("Addressline4"), text("Addressline5"), text("Addressline6")};
    EXPECT_EQ(address, (std::vector<std::string>{"Dock Road", "East Side", "Hull", "HU9 1AA", "", ""}));
    EXPECT_EQ(text("EnquiryDate"), DateText(QDate(2003, 3, 14)).toStdString());
    EXPECT_TRUE(text("Date") == before.toStdString() || text("Date") == after.toStdString()) << text("Date");
    EXPECT_EQ(text("Notes"), "Prices held for 30 days.");
    EXPECT_EQ(text("DeliveryWeek"), "6");
    // Five percent of 850 is 42.5, which appears as 42, and the total adds that whole number: 850
    // + 42 = 892.
    EXPECT_EQ(text("ExWorksPrice"), "892");   // 300 x 2 + 250 = 850, carriage 5 % = 42
    EXPECT_EQ(text("Carriage"), "42");
    const auto* number = d.bookmark("ItemNumber");
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->bold);
    EXPECT_DOUBLE_EQ(number->fontSize, 8.5);
    EXPECT_TRUE(d.bookmark("Mark")->bold);
    EXPECT_DOUBLE_EQ(d.bookmark("Mark")->fontSize, 8.5);
}

// With 10:45 stored beside the date, the reference must still end in /03 and the enquiry date must
// print as the day alone.
TEST_P(TableQuotationTest, TheReferenceTakesTheYearOfAnEnquiryDateThatCarriesATimeOfDay) {
    Sql(Catalog::QBKQuoteProg, QStringLiteral("UPDATE {qbkquoteprog.quoteord} SET DATEQRXED = ? WHERE uniquekey = ?"),
        {QDateTime(QDate(2003, 3, 14), QTime(10, 45)), kQuoteId});
    AddItem(key(), 1, {});
    const ReadDocument d = Make();
    EXPECT_EQ(d.bookmark("QuoteNumber")->text, "0007/03");
    EXPECT_EQ(d.bookmark("QuotationRef")->text, "Quotation Reference : 0007/03");
    EXPECT_EQ(d.bookmark("EnquiryDate")->text, DateText(QDate(2003, 3, 14)).toStdString());
}

// Both documents come from one handler, so anything a run left behind in it, such as an item
// position, would change the second text. Three items make the run include a continuation page.
TEST_P(TableQuotationTest, EveryRunStartsAfresh) {
    AddItems(key(), 3);
    QuoteHandler h = Loaded();
    const std::string first = docx::test::Reread(CreateQuoteDocument(h, Run())).text();
    const std::string second = docx::test::Reread(CreateQuoteDocument(h, Run())).text();
    EXPECT_EQ(first, second);
}

TEST_P(TableQuotationTest, RunsThatCannotMakeTheDocumentSayWhyAndMakeNothing) {
    // No listed item.
    AddItem(key(), 1, {{"ItemDeleted", 1}});
    {
        QuoteHandler h = Loaded();
        EXPECT_EQ(Refusal(Run()), EmptyQuoteText(h).toStdString());
    }
    // Heater batteries have no place in the table form.
    AddItem(key(), 2, {{"CoilType", QStringLiteral("Heater Battery")}});
    EXPECT_EQ(Refusal(Run()), HeaterBatteryText().toStdString());
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET CoilType = 'Heater Battery ' WHERE ItemNo = 2"));
    AddItem(key(), 3, {});
    AddItem(key(), 4, {});
    EXPECT_EQ(Refusal(Run()), "no refusal");   // "Heater Battery " with a blank is a coil

    // A missing template, and a damaged continuation template.
    docx::test::ScratchDir dir;
    CoilDocumentRun run = Run();
    run.templateDir = dir.path();
    EXPECT_EQ(Refusal(run).rfind("The template QuotationDocument.dotx is missing or damaged", 0), 0u) << Refusal(run);
    std::filesystem::copy_file(ProgramDir() / "QuotationDocument.dotx", dir / "QuotationDocument.dotx");
    EXPECT_EQ(Refusal(run).rfind("The template quoteCont.dotx is missing or damaged", 0), 0u) << Refusal(run);
    std::ofstream(dir / "quoteCont.dotx") << "not a package";
    EXPECT_EQ(Refusal(run).rfind("The template quoteCont.dotx is missing or damaged", 0), 0u) << Refusal(run);
    // A whole continuation template without the place of the third item's fluid side table.
    CopyTemplatesWithout(dir.path(), "quoteCont", "FluidSideData1");
    EXPECT_EQ(Refusal(run), "The template quoteCont.dotx has no bookmark \"FluidSideData1\".");
}

// Needs no database, so it is a plain test that runs once and not per backend. Every slot name
// occurs with 1 and with 2, which adds ten names to each list: 34 for the first page and 15 for
// the continuation page.
TEST(TableQuotationTemplates, HoldEveryBookmarkOnce) {
    const std::vector<std::string> slot = {"AirSideData", "FluidSideData", "PhysicalCoilData", "CostingInformation", "Main"};
    std::vector<std::string> first = {"QuotationRef", "ItemNumber", "Mark", "CompanyName", "ContactName", "ItemQty",
                                      "Telephone", "Fax", "Date", "ProjectRef", "QuoteNumber", "EnquiryDate", "Notes",
                                      "DeliveryWeek", "ExWorksPrice", "Carriage", "ItemNumber2", "Mark2"};
    std::vector<std::string> cont = {"QuotationRef", "ItemNo1", "Mark1", "ItemNo2", "Mark2"};
    for (int n = 1; n <= 6; ++n) first.push_back("Addressline" + std::to_string(n));
    for (const auto& s : slot)
        for (const char* n : {"1", "2"}) {
            first.push_back(s + n);
            cont.push_back(s + n);
        }
    struct Case {
        const char* file;
        const std::vector<std::string>* names;
    } cases[] = {{"QuotationDocument.dotx", &first}, {"quoteCont.dotx", &cont}};
    for (const auto& c : cases) {
        docx::test::ExpectWellFormedParts(ProgramDir() / c.file);
        const ReadDocument d = docx::ReadDocx(ProgramDir() / c.file);
        for (const auto& name : *c.names) EXPECT_EQ(d.bookmarkCount(name), 1) << c.file << ": " << name;
        // Together with the count of one for each name, equal totals mean that the template holds
        // no bookmark outside the list. Adding one to a template therefore requires adding it
        // here.
        EXPECT_EQ(d.bookmarks.size(), c.names->size()) << c.file;
    }
}

// Every TEST_P above runs once per backend, so the handling of NULLs, blanks and dates has to come
// out the same on all three.
INSTANTIATE_TEST_SUITE_P(Backends, TableQuotationTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

}  // namespace
}  // namespace qbk::test
