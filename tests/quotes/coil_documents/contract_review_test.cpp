// The works contract-review document, made from seeded coil quotes and read back from the saved
// file: the order header, one table per item with its description lines, prices and costs and
// the section split, and the summary.
#include <gtest/gtest.h>


#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "coil_fixture.h"
#include "coil_office.h"
#include "docx/docx_test_util.h"
#include "docx/package.h"
#include "quotes/coil_documents/coil_common.h"

namespace qbk::test {
namespace {

using coil_documents::CoilDocumentRefused;
using docx::ReadDocument;
using docx::ReadTable;
using docx::test::ScratchDir;

// The cost-breakdown columns; every other column given belongs to the item.
bool IsCostColumn(const QString& c) {
    // The comparison minds case, so a cost column must be spelled as here or it is sent to the
    // item. Carriage and GrossMargin also stand in the cost breakdown but are not listed, so
    // AddCoil cannot change them there.
    static const QStringList cost = {"TotalCost", "Labour", "SheetMetal", "WeightFins", "WeightTubes"};
    return cost.contains(c);
}

// Takes the run's progress as a list of what it was told.
class RecordingProgress : public ProgressSink {
public:
    // Each call becomes one string in the order it came, such as "range 0 2 0", so a test can
    // compare the whole run with a single list.
    std::vector<std::string> calls;
    void begin(const std::string& m, int max) override { calls.push_back("begin " + m + " " + std::to_string(max)); }
    void setRange(int a, int b, int v) override {
        calls.push_back("range " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(v));
    }
    void advance() override { calls.push_back("advance"); }
    void end() override { calls.push_back("end"); }
};

class ContractReviewTest : public CoilDocumentTest {
protected:
    void SetUp() override {
        CoilDocumentTest::SetUp();
        // The updates below need the rows of the base SetUp, which are not there when the backend
        // was skipped.
        if (IsSkipped()) return;
        // The order as the works get it: area, order numbers and dates; an address with gaps.
        Sql(Catalog::goldmine, QStringLiteral("UPDATE {goldmine.contact1} SET ADDRESS2 = NULL, STATE = NULL, KEY1 = 'North' "
                                              "WHERE ACCOUNTNO = 'AC1'"));
        // The texts have outer spaces so that the header test sees them trimmed. One date is at
        // midnight and the other at 14:30, because the order date is expected as a date alone and
        // the required date with its time.
        Sql(Catalog::QBKQuoteProg,
            QStringLiteral("UPDATE {qbkquoteprog.quoteord} SET ZELORDNUM = NULL, custordnum = ' PO-881 ', dateordrx = ?, "
                           "requddate = ?, WeekNumber = ' 14 ' WHERE uniquekey = ?"),
            {QDateTime(QDate(2004, 3, 14), QTime(0, 0)), QDateTime(QDate(2004, 4, 1), QTime(14, 30)), kQuoteId});
        Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET DeliveryAddress = ' Site 4, Hull ' "
                                              "WHERE UniqueKey = ?"),
            {key()});
    }

    // A water heating coil without options, 24 tubes high in one section, with `set` over it (item
    // and cost-breakdown columns alike); `withCosts` false leaves it without its cost breakdown.
    int AddCoil(int itemNo, const Columns& set = {}, bool withCosts = true) {
        // No CoilType is given, so the fixture's "Water" stands. The drain pan and the casing have
        // the same material here, which keeps the drain pan material line out until a test changes
        // one of them.
        Columns item = {{"CoilCode", "HPC-24-600"},
                        {"OptHeating", 1},
                        {"FinMaterial", "Aluminium"},
                        {"CoilArrangement", "Plain Tube"},
                        {"CasingStyle", "Flanged"},
                        {"CasingMaterial", "16g galv"},
                        {"Drainpan", "Standard"},
                        {"DrainpanMaterial", "16g galv"},
                        {"CasingDepthType", "Standard"},
                        {"CasingDepth", 150.0},
                        {"InletConnectionSize", " 1\" BSP "},
                        {"OutletConnectionSize", "1\" BSP"},
                        {"BrazeMaterial", QStringLiteral("Phos ø")},
                        {"Mark", " AHU1 "},
                        {"Qty", 1},
                        {"ExWorksPrice", 1000.0},
                        {"TotalPrice", 1000.0},
                        {"TubesHigh", 24}};
        // DefaultItem sets these four flags to 1; they are cleared so that a plain coil has no
        // option lines.
        for (const char* flag : {"OptEliminators", "OptNutserts", "OptStiffeners", "OptVentAndDrain"}) item.push_back({flag, 0});
        Columns cost = {{"TotalCost", 600.0}, {"Labour", 100.0}, {"SheetMetal", 40.0}, {"WeightFins", 1.0}, {"WeightTubes", 20.0}};
        Columns itemSet, costSet;
        // The two kinds of column live in different tables, so `set` is divided before anything is
        // written. Order is kept within each part, and With lets the last of two equal names win.
        for (const auto& c : set) (IsCostColumn(c.first) ? costSet : itemSet).push_back(c);
        const int id = AddItem(key(), itemNo, With(item, itemSet));
        // AddItem writes a cost breakdown for every item, so an item without one is made by
        // deleting the row again.
        if (!withCosts) {
            Sql(Catalog::coildata, QStringLiteral("DELETE FROM {coildata.CostBreakdown} WHERE ItemID = ?"), {id});
            return id;
        }
        QStringList assignments;
        QVariantList values;
        // As in Insert, a NULL is written into the statement and binds nothing. Labour = NULL and
        // TotalCost = 600 give "TotalCost = ?, Labour = NULL" with one value for the two columns.
        for (const auto& [column, value] : With(cost, costSet)) {
            assignments << (value.isNull() ? column + QStringLiteral(" = NULL") : column + QStringLiteral(" = ?"));
            if (!value.isNull()) values << value;
        }
        // The ItemID goes last because its question mark, in the WHERE part, is the last of the
        // statement.
        values << id;
        Sql(Catalog::coildata,
            QStringLiteral("UPDATE {coildata.CostBreakdown} SET %1 WHERE ItemID = ?").arg(assignments.join(QStringLiteral(", "))),
            values);
        return id;
    }
    // ItemDeleted is laid over `set`, so the item is deleted whatever the caller passes.
    void AddDeletedCoil(int itemNo, const Columns& set = {}) { AddCoil(itemNo, With(set, {{"ItemDeleted", 1}})); }

    // The quote's own carriage type and amount, as the caller works the carriage out.
    void SetCarriage(const QString& type, int amount) {
        Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET CarriageType = ?, Carriage = ? WHERE UniqueKey = ?"),
            {type, amount, key()});
    }

    // The key comes from the handler and not from key(), so a handler filled by hand must hold the
    // UniqueKey before it is passed in. The customer is the seeded "AC1" in each document made
    // here.
    ReadDocument Make(QuoteHandler& h, const std::filesystem::path& templates = ProgramDir(), ProgressSink* progress = nullptr) {
        return docx::test::Reread(coil_documents::CreateCRD(h, h.GetUniqueKey(), QStringLiteral("AC1"), {templates, progress}));
    }
    ReadDocument Make() {
        QuoteHandler h = Loaded();
        return Make(h);
    }

    // The tables of five columns, in order: one per item.
    static std::vector<ReadTable> ItemTables(const ReadDocument& d) {
        std::vector<ReadTable> out;
        // The width of the first row tells item tables from the rest: the summary has four columns
        // and is left out.
        for (const auto& t : d.tables)
            if (!t.rows.empty() && t.rows[0].cells.size() == 5) out.push_back(t);
        return out;
    }
    static std::vector<std::string> Column(const ReadTable& t, size_t column) {
        std::vector<std::string> out;
        // at() throws on a row with too few cells, so a malformed table fails the test instead of
        // reading past its end.
        for (const auto& r : t.rows) out.push_back(r.cells.at(column).text);
        return out;
    }

    ScratchDir scratch_;
};

std::string Bookmark(const ReadDocument& d, const char* name) { return BookmarkText(d, name); }

// Uses the default locale, so the expected dates follow the settings of the machine the test runs
// on.
std::string ShortDate(const QDate& d) { return QLocale().toString(d, QLocale::ShortFormat).toStdString(); }

// Needs no database, so it is a plain test that runs once. Both lists are sorted and compared as
// vectors, so a bookmark that stands twice fails just as a missing or an extra one does.
TEST(ContractReviewTemplate, HoldsEveryHeaderBookmarkOnceAndNoOther) {
    const ReadDocument t = docx::ReadDocx(ProgramDir() / "ORRINCRD.dotx");
    std::vector<std::string> names;
    for (const auto& b : t.bookmarks) names.push_back(b.name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"Addressline1", "Addressline2", "Addressline3", "Addressline4", "Addressline5",
                                         "Addressline6", "Contact",      "Customer",     "Tel",          "DelAddress",
                                         "Fax",          "Date",         "QuoteNumber",  "Notes",        "Area",
                                         "worksorder",   "custordnum",   "orderdate",    "RequiredDate", "week"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_P(ContractReviewTest, OrderHeaderFromTheQuoteOrderAndItsCustomer) {
    AddCoil(1);
    const ReadDocument d = Make();
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"Addressline1", "Dock Road"},
        {"Addressline2", "East Side"},
        {"Addressline3", "Hull"},
        {"Addressline4", "HU9 1AA"},
        {"Addressline5", ""},
        {"Addressline6", ""},
        {"Contact", "Coil Buyers Ltd"},   // the company goes to "Contact" and the contact to "Customer"
        {"Customer", "Carl Jones"},
        {"Tel", "01482 000100"},
        {"Fax", "01482 000101"},
        {"DelAddress", "Site 4, Hull"},
        {"Notes", "Prices held for 30 days."},
        {"Date", ShortDate(QDate::currentDate())},
        {"QuoteNumber", "0007/03"},
        {"Area", "North\n"},
        {"worksorder", ""},
        {"custordnum", "PO-881"},
        {"orderdate", ShortDate(QDate(2004, 3, 14))},
        {"RequiredDate", QLocale().toString(QDateTime(QDate(2004, 4, 1), QTime(14, 30)), QLocale::ShortFormat).toStdString()},
        {"week", "14"},
    };
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(Bookmark(d, name), text) << name;
        // Filling a bookmark must leave it in the document exactly once, neither removed nor
        // doubled.
        EXPECT_EQ(d.bookmarkCount(name), 1) << name;
    }
    const std::string all = d.text();
    EXPECT_NE(all.find("North\nSite 4, Hull"), std::string::npos) << "the area stands on its own line above the address";
}

TEST_P(ContractReviewTest, QuoteReferenceTakesTheEnquiryYearItself) {
    AddCoil(1);
    struct Case {
        int number;
        QDateTime enquiry;
        std::string reference;
    };
    // The number is brought to four digits: 7 is padded to 0007, and 12345 keeps its last four,
    // 2345. The year is the last two digits of the enquiry date, so 31/12/1999 gives 99 whatever
    // its time of day.
    const std::vector<Case> cases = {{7, QDateTime(QDate(2003, 3, 14), QTime(16, 45)), "0007/03"},
                                     {12345, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), "2345/99"},
                                     {123, QDateTime(QDate(2010, 5, 12), QTime(9, 5, 30)), "0123/10"}};
    for (const auto& c : cases) {
        // The number is changed in the order and in the coil quotation together, because a handler
        // whose number fits no order is refused.
        Sql(Catalog::QBKQuoteProg, QStringLiteral("UPDATE {qbkquoteprog.quoteord} SET QUOTENUM = ?, DATEQRXED = ? WHERE uniquekey = ?"),
            {c.number, c.enquiry, kQuoteId});
        Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET QuoteNo = ? WHERE UniqueKey = ?"), {c.number, key()});
        EXPECT_EQ(Bookmark(Make(), "QuoteNumber"), c.reference) << c.number;
    }
}

TEST_P(ContractReviewTest, AreaOnlyWhenTheCrmHoldsOne) {
    AddCoil(1);
    // A text of blanks counts as no area and gets no line break. Any other text is kept with its
    // outer spaces, unlike the trimmed order texts, and a line break follows it: " North" becomes
    // " North\n".
    const std::vector<std::pair<QVariant, std::string>> cases = {
        {QStringLiteral("   "), ""}, {QStringLiteral(" North"), " North\n"}, {Null(), ""}, {QStringLiteral("East "), "East \n"}};
    for (const auto& [key1, area] : cases) {
        Sql(Catalog::goldmine, QStringLiteral("UPDATE {goldmine.contact1} SET KEY1 = ? WHERE ACCOUNTNO = 'AC1'"), {key1});
        EXPECT_EQ(Bookmark(Make(), "Area"), area) << key1.toString().toStdString();
    }
}

TEST_P(ContractReviewTest, NullOrderColumnsAndDeliveryTextsAreEmpty) {
    AddCoil(1);
    Sql(Catalog::QBKQuoteProg, QStringLiteral("UPDATE {qbkquoteprog.quoteord} SET custordnum = NULL, dateordrx = NULL, "
                                              "requddate = NULL, WeekNumber = NULL WHERE uniquekey = 55"));
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET DeliveryAddress = NULL WHERE UniqueKey = ?"), {key()});
    const ReadDocument d = Make();
    // The bookmarks must be there and empty; a lost one would read "<no bookmark ...>" and fail
    // here.
    for (const char* name : {"worksorder", "custordnum", "orderdate", "RequiredDate", "week", "DelAddress"})
        EXPECT_EQ(Bookmark(d, name), "") << name;
}

struct SpecCase {
    const char* name;
    Columns set;
    std::vector<std::string> lines;   // from line 4 on
};

class SpecLinesTest : public ContractReviewTest {};

// Makes one document holding an item for each case, so the cases also check that no line of one
// item leaks into the next.
TEST_P(SpecLinesTest, EveryKindOfItemGetsItsLines) {
    const std::string inlet = "Inlet connection size - 1\" BSP", outlet = "Outlet connection size - 1\" BSP";
    // The cases fix which lines depend on others. Of OptQORV, OptPreTinnedCopper and
    // OptBlygoldCoated, only the first one set, in that order, gets a line. A drain pan line
    // belongs to cooling and DX coils, not to steam; its material is added when it differs from a
    // casing material that is known, so "Stainless" beside a NULL casing adds nothing. "Tube type"
    // appears for refrigerant coils other than "Plain Tube", while steam shows "Coil arrangement".
    // The coil type is matched by case, so "heater battery" falls through to a condenser.
    const std::vector<SpecCase> cases = {
        {"water heating, no options", {}, {"Heating Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Mark: AHU1"}},
        {"water cooling, drain pan of the casing's material",
         {{"OptHeating", 0}},
         {"Cooling Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Drain pan type - Standard", "Mark: AHU1"}},
        {"water cooling, stainless drain pan",
         {{"OptHeating", 0}, {"DrainpanMaterial", "Stainless"}},
         {"Cooling Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Drain pan type - Standard",
          "Drain pan material - Stainless", "Mark: AHU1"}},
        {"DX, plain tube",
         {{"OptHeating", 0}, {"CoilType", "R407C"}},
         {"DX Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Drain pan type - Standard", "Mark: AHU1"}},
        {"DX, rifled tube",
         {{"OptHeating", 0}, {"CoilType", "R407C"}, {"CoilArrangement", "Rifled"}},
         {"DX Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Drain pan type - Standard",
          "Tube type - Rifled", "Mark: AHU1"}},
        {"condenser",
         {{"CoilType", "R404A"}, {"CoilArrangement", "Rifled"}},
         {"Condenser Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Tube type - Rifled", "Mark: AHU1"}},
        {"steam heating",
         {{"CoilType", "Steam"}, {"CoilArrangement", "Tube in tube"}},
         {"Steam Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Coil arrangement - Tube in tube",
          "Mark: AHU1"}},
        {"steam cooling: no drain pan, no tube type",
         {{"CoilType", "Steam"}, {"OptHeating", 0}, {"CoilArrangement", "Rifled"}},
         {"n/a", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Coil arrangement - Rifled", "Mark: AHU1"}},
        {"every option",
         {{"OptQORV", 1}, {"OptPreTinnedCopper", 1}, {"OptBlygoldCoated", 1}, {"OptThickWalledTube", 1},
          {"OptConnectionFlanges", 1}, {"OptWelded", 1}, {"NoSetConnections", 2}, {"CasingMaterial", "Stainless"},
          {"CasingDepthType", "Deep"}, {"CasingDepth", 200.0}, {"OptEliminators", 1}, {"OptStiffeners", 1},
          {"OptNutserts", 1}, {"OptVentAndDrain", 1}, {"OptTestPoints", 1}, {"OptHotGasInjector", 1},
          {"BrazeMaterial", "Silver"}, {"NoSections", 2}},
         {"Heating Coil", "Aluminium", "QORV", "Thick walled tube", inlet, outlet, "C/w welded connection flanges", "Handings - ",
          " 2 sets of conns per section", "Casing type - Flanged", "Casing material - Stainless",
          "Casing depth (non standard) - 200mm", "Eliminators", "Stiffeners", "Nutserts", "Vent/drain", "Test points",
          "Hot gas injector", "Braze material - Silver", "No of sections - 2", "Mark: AHU1"}},
        {"pre-tinned copper before Blygold",
         {{"OptPreTinnedCopper", 1}, {"OptBlygoldCoated", 1}},
         {"Heating Coil", "Aluminium", "Pre tinned copper", inlet, outlet, "Handings - ", "Casing type - Flanged", "Mark: AHU1"}},
        {"Blygold, screwed flanges when welding is not known",
         {{"OptBlygoldCoated", 1}, {"OptConnectionFlanges", 1}, {"OptWelded", Null()}},
         {"Heating Coil", "Aluminium", "Blygold coated", inlet, outlet, "C/w screwed connection flanges", "Handings - ",
          "Casing type - Flanged", "Mark: AHU1"}},
        {"NULL flags are not set, NULL texts are empty",
         {{"OptHeating", Null()}, {"OptQORV", Null()}, {"OptThickWalledTube", Null()}, {"OptConnectionFlanges", Null()},
          {"OptEliminators", Null()}, {"OptHotGasInjector", Null()}, {"FinMaterial", Null()},
          {"InletConnectionSize", Null()}, {"OutletConnectionSize", Null()}, {"CasingMaterial", Null()},
          {"Drainpan", Null()}, {"DrainpanMaterial", "Stainless"}, {"CasingDepthType", Null()},
          {"BrazeMaterial", Null()}, {"NoSections", Null()}, {"NoSetConnections", Null()}, {"Mark", Null()}},
         {"Cooling Coil", "", "Inlet connection size - ", "Outlet connection size - ", "Handings - ", "Casing type - Flanged",
          "Drain pan type - ", "Mark: "}},
        {"heater battery in other letters is a coil",
         {{"CoilType", "heater battery"}},
         {"Condenser Coil", "Aluminium", inlet, outlet, "Handings - ", "Casing type - Flanged", "Mark: AHU1"}},
    };
    // Items are numbered in the order of the cases, which is what lets table i be compared with
    // case i below.
    int itemNo = 0;
    for (const auto& c : cases) AddCoil(++itemNo, c.set);
    const auto tables = ItemTables(Make());
    ASSERT_EQ(tables.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto col = Column(tables[i], 1);
        // Three rows stand before the listed lines: the heading, the item number and the coil
        // code. The first case has 7 lines, so 10 rows are filled and the spare makes 11.
        const size_t lines = cases[i].lines.size() + 3;
        ASSERT_EQ(col.size(), lines + 1) << "one row per line and one spare";
        EXPECT_EQ(col[0], "Part No/Description");
        EXPECT_EQ(col[1], "Item " + std::to_string(i + 1));
        // Cuts out the rows between the coil code and the spare one, so a line too many, too few
        // or out of order fails.
        EXPECT_EQ(std::vector<std::string>(col.begin() + 3, col.begin() + static_cast<long>(lines)), cases[i].lines);
        EXPECT_EQ(col.back(), "");
    }
}

TEST_P(SpecLinesTest, HeaterBatteriesGetTheirFixedList) {
    // A heater battery takes its size from columns that hold air temperatures for a coil: AirOnDB
    // 600, AirOffDB 400 and AirOffWB 300 give "600W x 400D x 300D". CoilArrangement becomes the
    // electrical supply and CasingStyle the cut-out. With 25 tubes and 2 sections a coil would get
    // the split warning, so its absence is tested too.
    const Columns heater = {{"CoilType", "Heater Battery"}, {"CoilCode", "EHB-600"}, {"AirOnDB", 600.0}, {"AirOffDB", 400.0},
                            {"AirOffWB", 300.0}, {"Duty", 12.0}, {"AirVolume", 1.5}, {"FinMaterial", " 2 "},
                            {"CoilArrangement", " 415V 3ph "}, {"CasingStyle", " Auto reset "}, {"NoSections", 2},
                            {"TubesHigh", 25}, {"Qty", 2}, {"ExWorksPrice", 450.5}, {"TotalCost", 210.0}};
    AddCoil(1, heater);
    Columns circular = heater;
    // These names are already in the list. AddCoil applies them in order through With, so the
    // later values win: the duty is 9 and not 12. AirDensity 450 gives the diameter.
    circular.push_back({"CoilCode", "Circular Duct"});
    circular.push_back({"AirDensity", 450.0});
    circular.push_back({"Duty", 9.0});
    AddCoil(2, circular);
    const auto tables = ItemTables(Make());
    ASSERT_EQ(tables.size(), 2u);
    // The reference keeps the spaces of " AHU1 ", while the other texts here are trimmed. That is
    // why two spaces follow its colon.
    const std::vector<std::string> rest = {"Electric Heater Battery", "Air Flow : 1.5 (m³/s)", "Duty : 12 (kW)", "Stages : 2",
                                           "Elec : 415V 3ph", "Element : Incoloy 800", "Cut Out : Auto reset", "Ref :  AHU1 ",
                                           "", ""};
    std::vector<std::string> first = {"Part No/Description", "Item 1", "EHB-600", "600W x 400D x 300D - 12kW"};
    first.insert(first.end(), rest.begin(), rest.end());
    EXPECT_EQ(Column(tables[0], 1), first) << "14 rows: 12 lines, then two empty";
    const auto second = Column(tables[1], 1);
    ASSERT_EQ(second.size(), 14u);
    EXPECT_EQ(second[2], "Circular Duct");
    EXPECT_EQ(second[3], "450DIA x 300D - 9kW");
    EXPECT_EQ(second[5], "Air Flow : 1.5 (m³/s)");
    EXPECT_EQ(second[6], "Duty : 9 (kW)");

    // Product group, quantity, prices and the prime cost; no works costs and no section rule.
    const auto& t = tables[0];
    EXPECT_EQ(t.rows[1].cells[0].text, "MNRW");
    EXPECT_EQ(t.rows[1].cells[2].text, "2");
    EXPECT_EQ(t.rows[1].cells[3].text, "£450.5");
    // Two at 450.5 make 901. Amounts that are not divided into sections are shown without added
    // decimals.
    EXPECT_EQ(t.rows[1].cells[4].text, "£901");
    EXPECT_EQ(t.rows[2].cells[3].text, "Prime Cost £210");
    // These rows hold labour, weights and sheet metal for a coil; for a heater battery they must
    // stay empty.
    for (size_t r = 3; r < 8; ++r) EXPECT_EQ(t.rows[r].cells[3].text, "") << "row " << r + 1;
}

TEST_P(ContractReviewTest, ItemTableLayout) {
    AddCoil(1);
    const auto tables = ItemTables(Make());
    ASSERT_EQ(tables.size(), 1u);
    const auto& t = tables[0];
    EXPECT_EQ(t.widthType, "pct");
    EXPECT_DOUBLE_EQ(t.width, 100);
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) EXPECT_EQ(t.borders.at(side), "single") << side;
    EXPECT_DOUBLE_EQ(t.borderWidths.at("top"), 0.5);
    ASSERT_EQ(t.rows.size(), 11u);
    const double widths[] = {15.5, 35, 15.3, 22.7};
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(t.rows[0].cells[c].widthType, "pct");
        EXPECT_NEAR(t.rows[0].cells[c].width, widths[c], 0.05) << "column " << c + 1;
    }
    for (size_t r = 0; r < t.rows.size(); ++r) {
        EXPECT_DOUBLE_EQ(t.rows[r].height, r == 0 ? 20 : 16) << "row " << r + 1;
        EXPECT_EQ(t.rows[r].header, r == 0) << "row " << r + 1;   // repeated on a page the table runs onto
        EXPECT_EQ(t.rows[r].alignment, "left");
        for (const auto& cell : t.rows[r].cells) {
            EXPECT_EQ(cell.verticalAlignment, "center");
            EXPECT_DOUBLE_EQ(cell.fontSize, 10) << "row " << r + 1 << ": " << cell.text;
        }
    }
    const std::vector<std::string> heading = {"Product Group", "Part No/Description", "Qty", "Unit Price", "Gross Price"};
    for (size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(t.rows[0].cells[c].text, heading[c]);
        EXPECT_TRUE(t.rows[0].cells[c].bold) << heading[c];
        EXPECT_EQ(t.rows[0].cells[c].alignment, "left") << heading[c];
    }
    EXPECT_FALSE(t.rows[1].cells[1].bold);
    EXPECT_EQ(t.rows[2].cells[3].alignment, "left");
    // The heading with its first three rows on one page, no row across pages, small paddings.
    for (size_t r = 0; r < t.rows.size(); ++r) {
        EXPECT_EQ(t.rows[r].keepNext, r < 3) << "row " << r + 1;
        EXPECT_TRUE(t.rows[r].cantSplit) << "row " << r + 1;
    }
    EXPECT_DOUBLE_EQ(t.cellMargins.at("left"), 1);
    EXPECT_DOUBLE_EQ(t.cellMargins.at("right"), 1);
}

struct SplitCase {
    const char* name;
    QString code;
    int tubes, sections, qty;
    std::string codeLine, qtyText, unit, gross;
    std::vector<std::string> costs;   // column 4, rows 3 to 8
    std::string warning;              // column 2 of the last row
};

class SectionSplitTest : public ContractReviewTest {};

TEST_P(SectionSplitTest, PricesCostsAndTheSplitIntoSections) {
    // Costs of an item that is not divided, straight from the breakdown AddCoil writes. The labour
    // hours are shown without their fraction.
    const std::vector<std::string> whole = {"Prime Cost £600", "Labour cost £100", "Labour hours - 15", "Tube weight(Kg) 20",
                                            "Fin weight(Kg) 1", "Sheet metal cost £40"};
    // Costs per section for two sections, each with two decimals and no zero before the point,
    // hence ".50". The hours are 7.81, not 7.50, so the division works on the full figure and not
    // on the 15 shown for the whole coil.
    const std::vector<std::string> halves = {"Prime Cost £300.00", "Labour cost £50.00", "Labour hours - 7.81",
                                             "Tube weight(Kg) 10.00", "Fin weight(Kg) .50", "Sheet metal cost £20.00"};
    const std::string warn = "INPORTANT: coil requires splitting into 2 sections special attention required";
    // When the tubes divide evenly, 24 in 2 sections, the two characters after the first hyphen
    // become 12, the quantity doubles and the unit price halves, but the gross price stays: 3
    // ordered give 6 at 500 and still 3000. A count of 6 is padded to "6 ", and "HPC-2" has room
    // for the "1" of 12 only. With 25 tubes the item stays whole and is given a warning. Without a
    // hyphen it stays whole with none, while a hyphen at the end still divides the amounts.
    const std::vector<SplitCase> cases = {
        {"one section", "HPC-24-600", 24, 1, 1, "HPC-24-600", "1", "£1000", "£1000", whole, ""},
        {"no sections", "HPC-24-600", 24, 0, 1, "HPC-24-600", "1", "£1000", "£1000", whole, ""},
        {"24 tubes in 2", " HPC-24-600 ", 24, 2, 1, "HPC-12-600", "2", "£500.00", "£1000", halves, ""},
        {"24 tubes in 2, three ordered", "HPC-24-600", 24, 2, 3, "HPC-12-600", "6", "£500.00", "£3000", halves, ""},
        {"12 tubes in 2", "HPC-12-600", 12, 2, 1, "HPC-6 -600", "2", "£500.00", "£1000", halves, ""},
        {"25 tubes in 2", "HPC-25-600", 25, 2, 1, "HPC-25-600", "1", "£1000", "£1000", whole, warn},
        {"no hyphen", "HPC24600", 24, 2, 1, "HPC24600", "1", "£1000", "£1000", whole, ""},
        {"one character after the hyphen", "HPC-2", 24, 2, 1, "HPC-1", "2", "£500.00", "£1000", halves, ""},
        {"hyphen last", "HPC-", 24, 2, 1, "HPC-", "2", "£500.00", "£1000", halves, ""},
    };
    int itemNo = 0;
    for (const auto& c : cases)
        AddCoil(++itemNo, {{"CoilCode", c.code}, {"TubesHigh", c.tubes}, {"NoSections", c.sections}, {"Qty", c.qty}});
    const auto tables = ItemTables(Make());
    ASSERT_EQ(tables.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto& t = tables[i];
        EXPECT_EQ(t.rows[1].cells[0].text, "MNQT");
        EXPECT_EQ(t.rows[2].cells[1].text, c.codeLine);
        EXPECT_EQ(t.rows[1].cells[2].text, c.qtyText);
        EXPECT_EQ(t.rows[1].cells[3].text, c.unit);
        EXPECT_EQ(t.rows[1].cells[4].text, c.gross);
        std::vector<std::string> costs;
        // Rows 3 to 8 hold the six cost lines, whatever number of description lines the item has.
        for (size_t r = 2; r < 8; ++r) costs.push_back(t.rows[r].cells[3].text);
        EXPECT_EQ(costs, c.costs);
        // The spare row at the end is where the warning goes; it is empty when there is none.
        EXPECT_EQ(t.rows.back().cells[1].text, c.warning);
        EXPECT_EQ(t.rows[t.rows.size() - 2].cells[1].text, "Mark: AHU1");
        // From the third row on, only the description and the unit price column may hold text.
        for (size_t r = 2; r < t.rows.size(); ++r)
            for (size_t col : {0u, 2u, 4u}) EXPECT_EQ(t.rows[r].cells[col].text, "") << "row " << r + 1;
        // Each case above one section has two, so the text is fixed. The line comes just before
        // the mark, third from the end.
        if (c.sections > 1) {
            EXPECT_EQ(t.rows[t.rows.size() - 3].cells[1].text, "No of sections - 2");
        }
    }
}

TEST_P(SectionSplitTest, NullPricesAndCostsLeaveTheirLabels) {
    AddCoil(1, {{"Qty", Null()}, {"TotalCost", Null()}, {"Labour", Null()}, {"WeightFins", Null()},
                {"NoSections", 2}, {"TubesHigh", Null()}});
    // The record side cannot read such an item; the caller names the quote order itself.
    QuoteHandler h;
    // Make takes the key from the handler, and the order is looked up by its number, so both are
    // set along with the quote order.
    h.CurrentRecord(55);
    h.QuoteNumber = 7;
    h.UniqueKey = key();
    const auto tables = ItemTables(Make(h));
    ASSERT_EQ(tables.size(), 1u);
    const auto& t = tables[0];
    EXPECT_EQ(t.rows[1].cells[2].text, "");
    EXPECT_EQ(t.rows[1].cells[3].text, "£1000");
    // A quantity that is not known leaves the gross price without a figure. It is not taken as
    // zero or one, and the unit price is still shown.
    EXPECT_EQ(t.rows[1].cells[4].text, "£");
    EXPECT_EQ(t.rows[2].cells[3].text, "Prime Cost £");
    // A NULL cost keeps its label and currency sign, and the hours worked out from it are left
    // blank too.
    EXPECT_EQ(t.rows[3].cells[3].text, "Labour cost £");
    EXPECT_EQ(t.rows[4].cells[3].text, "Labour hours - ");
    EXPECT_EQ(t.rows[6].cells[3].text, "Fin weight(Kg) ");
    // Tubes high not known: the works are told to look at the split.
    EXPECT_EQ(t.rows.back().cells[1].text, "INPORTANT: coil requires splitting into 2 sections special attention required");
}

struct SummaryCase {
    const char* carriageType;
    int amount;
    std::string total, carriage, grand;
};

class SummaryTest : public ContractReviewTest {};

TEST_P(SummaryTest, CoilTotalCarriageAndGrandTotalAsTheRecordSideWorkedThemOut) {
    AddCoil(1, {{"ExWorksPrice", 300.0}, {"Qty", 2}});
    AddCoil(2, {{"ExWorksPrice", 250.0}, {"Qty", 1}});
    // The coil total is 2 x 300 + 250 = 850. Percentages drop the fraction: 5 % is 42.5 and shows
    // 42, 7 % is 59.5 and shows 59. A manual amount of 25 comes out as 40, while 120 is kept.
    const std::vector<SummaryCase> cases = {
        {"None", 0, "£850", "£0", "£850"},       {"5 %", 0, "£850", "£42", "£892"}, {"7 %", 0, "£850", "£59", "£909"},
        {"10 %", 0, "£850", "£85", "£935"},      {"Manual", 25, "£850", "£40", "£890"},
        {"Manual", 120, "£850", "£120", "£970"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.carriageType);
        SetCarriage(QString::fromUtf8(c.carriageType), c.amount);
        // Loaded afresh in each round, after the carriage is written, because the totals are
        // worked out in the handler and not in the document.
        QuoteHandler h = Loaded();
        const ReadDocument d = Make(h);
        // The summary follows the items, so it is the last table of the document.
        const ReadTable& s = d.tables.back();
        ASSERT_EQ(s.rows.size(), 4u);
        ASSERT_EQ(s.rows[0].cells.size(), 4u);
        EXPECT_EQ(s.rows[1].cells[3].text, c.total);
        EXPECT_EQ(s.rows[2].cells[3].text, c.carriage);
        EXPECT_EQ(s.rows[3].cells[3].text, c.grand);
    }
}

TEST_P(SummaryTest, LayoutAndTheTotalsNeverRecomputed) {
    AddCoil(1, {{"ExWorksPrice", 300.0}, {"Qty", 2}});
    AddCoil(2, {{"ExWorksPrice", 250.0}, {"Qty", 1}});
    QuoteHandler h;
    h.CurrentRecord(55);
    h.CreateNewQuote();   // the unit prices alone, no carriage
    const ReadDocument d = Make(h);
    const ReadTable& s = d.tables.back();
    const std::vector<std::vector<std::string>> cells = {{"Summary", "", "", ""},
                                                         {"", "", "Coil Total:", "£550"},
                                                         {"", "", "Carriage:", "£0"},
                                                         {"", "", "Grand Total:", "£550"}};
    ASSERT_EQ(s.rows.size(), 4u);
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_DOUBLE_EQ(s.rows[r].height, 16);
        EXPECT_EQ(s.rows[r].alignment, "right");
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(s.rows[r].cells[c].text, cells[r][c]) << r << "," << c;
            EXPECT_DOUBLE_EQ(s.rows[r].cells[c].fontSize, 10);
            EXPECT_EQ(s.rows[r].cells[c].verticalAlignment, "center");
            if (!cells[r][c].empty()) {
                EXPECT_TRUE(s.rows[r].cells[c].bold) << cells[r][c];
            }
        }
    }
    EXPECT_EQ(s.widthType, "pct");
    EXPECT_DOUBLE_EQ(s.width, 100);
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) EXPECT_EQ(s.borders.at(side), "nil") << side;
    EXPECT_EQ(s.rows[0].cells[0].widthType, "pct");
    EXPECT_DOUBLE_EQ(s.rows[0].cells[0].width, 35);
    EXPECT_EQ(d.bookmarkCount("Summary"), 1);
    // The four rows on one page.
    for (size_t r = 0; r < 4; ++r) {
        EXPECT_EQ(s.rows[r].keepNext, r < 3) << r;
        EXPECT_TRUE(s.rows[r].cantSplit) << r;
    }

    // A total at the top of its range: the grand total is still written.
    h.TotalQuoteValue = INT32_MAX;
    h.NewCarriage = 40;
    const ReadTable big = Make(h).tables.back();
    EXPECT_EQ(big.rows[3].cells[3].text, "£2147483687");
}

TEST_P(ContractReviewTest, ItemsInOrderBetweenSectionBreaksWithProgress) {
    // The items are written in the wrong order so that sorting by ItemNo shows. The deleted item
    // and the one without a cost breakdown must leave no table, no bookmark and no progress step.
    AddCoil(2, {{"CoilCode", "HPC-B"}});
    AddCoil(1, {{"CoilCode", "HPC-A"}});
    AddDeletedCoil(3, {{"CoilCode", "HPC-deleted"}});
    AddCoil(4, {{"CoilCode", "HPC-no-costs"}}, false);
    QuoteHandler h = Loaded();
    RecordingProgress progress;
    const ReadDocument d = Make(h, ProgramDir(), &progress);
    const auto tables = ItemTables(d);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].rows[2].cells[1].text, "HPC-A");
    EXPECT_EQ(tables[1].rows[2].cells[1].text, "HPC-B");
    // Keeps the bookmarks in document order and drops those of the template header, so the list
    // shows the sequence of the blocks as well as their names.
    std::vector<std::string> made;
    for (const auto& b : d.bookmarks)
        if (b.name.starts_with("Item") || b.name == "Summary") made.push_back(b.name);
    EXPECT_EQ(made, (std::vector<std::string>{"Item1", "Item2", "Summary"}));
    // The template's section, then two continuous breaks around each item and the summary.
    ASSERT_EQ(d.sections.size(), 7u);
    for (size_t i = 1; i < d.sections.size(); ++i) EXPECT_EQ(d.sections[i].type, "continuous") << i;
    // The run begins with a maximum of 0 and sets the range once the items are counted. The 2
    // covers only the items that get a table, so the bar reaches its end.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"begin CRD Generation progress 0", "range 0 2 0", "advance", "advance", "end"}));
}

TEST_P(ContractReviewTest, RefusedWithoutItemsCustomerOrQuoteOrder) {
    struct Refusal {
        const char* name;
        std::function<void(QString& account)> seed;
        std::function<void(QuoteHandler&)> loaded;
        bool emptyQuote;
    };
    const auto nothing = [](QuoteHandler&) {};
    const std::vector<Refusal> cases = {
        {"no items", [](QString&) {}, nothing, true},
        {"only a deleted item", [&](QString&) { AddDeletedCoil(1); }, nothing, true},
        {"an item without its cost breakdown", [&](QString&) { AddCoil(1, {}, false); }, nothing, true},
        {"no CRM account", [&](QString& account) { AddCoil(1); account = QStringLiteral("ZZ9"); }, nothing, false},
        {"no quote order of that number", [&](QString&) { AddCoil(1); }, [](QuoteHandler& h) { h.QuoteNumber = 8; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearItems();
        QString account = QStringLiteral("AC1");
        c.seed(account);
        QuoteHandler h = Loaded();
        c.loaded(h);
        RecordingProgress progress;
        try {
            coil_documents::CreateCRD(h, key(), account, {ProgramDir(), &progress});
            ADD_FAILURE() << "a document was made";
        } catch (const CoilDocumentRefused& e) {
            const std::string what = e.what();
            if (c.emptyQuote)
                EXPECT_EQ(what, coil_documents::EmptyQuoteText(h).toStdString());
            else
                EXPECT_EQ(what.rfind("No contract review: the CRM has no company with account number \"" + account.toStdString(), 0),
                          0u)
                    << what;
        }
        EXPECT_EQ(progress.calls.back(), "end");
    }
}

TEST_P(ContractReviewTest, TemplateWithoutAFaxBookmarkStillGetsEverythingElse) {
    AddCoil(1);
    auto pkg = docx::Package::ReadFile(ProgramDir() / "ORRINCRD.dotx");
    std::string xml = pkg.Get("word/document.xml");
    const std::regex fax(R"re(<w:bookmarkStart w:id="(\d+)" w:name="Fax"\s*/>\s*<w:bookmarkEnd w:id="\1"\s*/>)re");
    ASSERT_TRUE(std::regex_search(xml, fax));
    xml = std::regex_replace(xml, fax, "");
    pkg.Put("word/document.xml", xml);
    ScratchDir templates;
    pkg.WriteFile(templates / "ORRINCRD.dotx");
    QuoteHandler h = Loaded();
    std::vector<QString> warnings;
    coil_documents::CoilDocumentRun run{templates.path(), nullptr};
    run.warning = [&](const QString& text) { warnings.push_back(text); };
    const ReadDocument d = docx::test::Reread(coil_documents::CreateCRD(h, h.GetUniqueKey(), QStringLiteral("AC1"), run));
    // Said, in one line that names the template and the bookmark.
    EXPECT_EQ(warnings, std::vector<QString>{coil_documents::MissingHeaderBookmarkText("ORRINCRD", "Fax")});
    EXPECT_NE(warnings.at(0).indexOf(QStringLiteral("ORRINCRD.dotx")), -1);
    EXPECT_NE(warnings.at(0).indexOf(QStringLiteral("\"Fax\"")), -1);
    EXPECT_EQ(d.bookmark("Fax"), nullptr);
    EXPECT_EQ(Bookmark(d, "Tel"), "01482 000100");
    EXPECT_EQ(Bookmark(d, "week"), "14");
    EXPECT_EQ(ItemTables(d).size(), 1u);
}

TEST_P(ContractReviewTest, MissingTemplateMakesNoDocument) {
    AddCoil(1);
    QuoteHandler h = Loaded();
    ScratchDir empty;
    EXPECT_EQ(RefusalOf([&] { coil_documents::CreateCRD(h, key(), QStringLiteral("AC1"), {empty.path(), nullptr}); }).substr(0, 27),
              "The template ORRINCRD.dotx ");
}

using docx::test::Slurp;

// What runs once, on the embedded files: the conversion by LibreOffice and the program's command.
class ContractReviewOnceTest : public ContractReviewTest {};

TEST_P(ContractReviewOnceTest, LibreOfficeOpensTheDocument) {
    int st = 0;
    // The exit status of "command -v" tells whether the program is on the path, without starting
    // it.
    docx::test::Shell("command -v soffice >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    AddCoil(1);
    // With a plain coil and a heater battery beside it, this DX coil brings the split warning into
    // the file, since 25 tubes do not divide by 2. The conversion so meets each kind of item
    // table.
    AddCoil(2, {{"CoilType", "R407C"}, {"OptHeating", 0}, {"TubesHigh", 25}, {"NoSections", 2}});
    AddCoil(3, {{"CoilType", "Heater Battery"}, {"AirOnDB", 600.0}, {"AirOffDB", 400.0}, {"AirOffWB", 300.0}, {"Duty", 12.0}});
    SetCarriage(QStringLiteral("5 %"), 0);
    QuoteHandler h = Loaded();
    const docx::Document doc = coil_documents::CreateCRD(h, key(), QStringLiteral("AC1"), {ProgramDir(), nullptr});
    const auto file = scratch_ / "crd.docx";
    doc.SaveAs(file);
    // LibreOffice locks its profile folder. One of its own, named by the process id, keeps the
    // conversion apart from a running office or another test process.
    const std::string profile = "file:///tmp/lo-coil-crd-test-" + std::to_string(::getpid());
    const std::string base = "cd " + docx::test::Quote(scratch_.path()) +
                             " && soffice --headless --norestore -env:UserInstallation=" + profile + " ";
    // soffice writes its result to the current folder, hence the change to the scratch folder; the
    // file name stays and only the ending changes.
    std::string out = docx::test::Shell(base + "--convert-to pdf " + docx::test::Quote(file) + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    out += docx::test::Shell(base + "--convert-to 'txt:Text (encoded):UTF8' " + docx::test::Quote(file) + " 2>&1", &st);
    docx::test::Shell("rm -rf /tmp/lo-coil-crd-test-" + std::to_string(::getpid()));
    // A PDF file starts with these five characters. Slurp's text is compared instead of the exit
    // status, so a conversion that reports success without a usable file fails here.
    EXPECT_EQ(Slurp(scratch_ / "crd.pdf").substr(0, 5), "%PDF-") << out;
    const std::string text = Slurp(scratch_ / "crd.txt");
    for (const char* expected : {"Contract Review", "Coil Buyers Ltd", "0007/03", "Part No/Description", "DX Coil",
                                 "INPORTANT: coil requires splitting", "Electric Heater Battery", "Grand Total:"})
        EXPECT_NE(text.find(expected), std::string::npos) << "missing: " << expected;
}

// Contract reviews of 1 to 7 items (coils with few and many lines, heater batteries), laid out in
// one LibreOffice run: no item table's heading stands at the foot of a page without the rows of
// its prices and costs, and every amount stays whole on one line.
TEST_P(ContractReviewOnceTest, HeadingsKeepTheirFirstRowsAndAmountsStayOnOneLine) {
    if (!OfficeAvailable()) GTEST_SKIP() << "LibreOffice or the PDF tools are not installed";
    const Columns heater = {{"CoilType", "Heater Battery"}, {"AirOnDB", 600.0}, {"AirOffDB", 400.0}, {"AirOffWB", 300.0},
                            {"Duty", 12.0}, {"FinMaterial", "2"}, {"CoilArrangement", "400V 3ph"}, {"CasingStyle", "Auto"}};
    const Columns cooling = {{"CoilType", "R407C"}, {"OptHeating", 0}, {"CoilArrangement", "Inner grooved"},
                             {"CasingMaterial", "Stainless"}, {"CasingDepthType", "Special"}, {"OptEliminators", 1},
                             {"OptStiffeners", 1}, {"OptNutserts", 1}, {"NoSections", 2}, {"TubesHigh", 25}};
    // A large order: 120 at £1234.567 is £148148.04.
    const Columns large = {{"ExWorksPrice", 1234.567}, {"Qty", 120}, {"TotalCost", 987654.32}};
    const std::vector<Columns> kinds = {large, cooling, heater, {}, With(cooling, large), heater, {}};
    SetCarriage(QStringLiteral("Manual"), 95);
    std::vector<std::filesystem::path> files;
    for (int n = 1; n <= 7; ++n) {
        ClearItems();
        for (int k = 1; k <= n; ++k) AddCoil(k, kinds[static_cast<size_t>(k - 1)]);
        QuoteHandler h = Loaded();
        files.push_back(scratch_ / ("review-" + std::to_string(n) + ".docx"));
        coil_documents::CreateCRD(h, key(), QStringLiteral("AC1"), {ProgramDir(), nullptr}).SaveAs(files.back());
    }
    // Notes of 1 to 10 lines move the second of three items down the foot of the first page, line by line.
    const int sweep = 10;
    for (int lines = 1; lines <= sweep; ++lines) {
        QStringList notes;
        for (int l = 1; l <= lines; ++l) notes << QStringLiteral("Note line %1").arg(l);
        Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET Notes = ?"), {notes.join(u'\n')});
        QuoteHandler h = Loaded();
        files.push_back(scratch_ / ("notes-" + std::to_string(lines) + ".docx"));
        coil_documents::CreateCRD(h, key(), QStringLiteral("AC1"), {ProgramDir(), nullptr}).SaveAs(files.back());
    }
    std::string log;
    const std::vector<LaidOut> laid = LayOut(files, &log);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int n = i < 7 ? static_cast<int>(i) + 1 : 7;
        SCOPED_TRACE(files[i].filename().string());
        const LaidOut& out = laid[i];
        ASSERT_GT(out.pages, 0) << log;
        const std::string all = out.all();
        EXPECT_EQ(CountIn(all, "MNQT") + CountIn(all, "MNRW"), n);
        for (std::size_t p = 0; p < out.text.size(); ++p) {
            const std::string& page = out.text[p];
            // Each table's first heading on the page of the product group and prices (row 2) and
            // the prime cost (row 3).
            const int starts = CountIn(page, "MNQT") + CountIn(page, "MNRW");
            EXPECT_EQ(CountIn(page, "Prime Cost"), starts) << "page " << p + 1;
            // A table that runs onto the page begins it with its heading row: no item's rows
            // before a heading.
            std::size_t firstRow = std::string::npos;
            for (const char* row : {"Mark: ", "Ref : ", "Handings - ", "Prime Cost", "Elec : "})
                firstRow = std::min(firstRow, page.find(row));
            if (firstRow != std::string::npos) {
                EXPECT_LT(page.find("Part No/Description"), firstRow) << "page " << p + 1 << ":\n" << page;
            }
            EXPECT_GE(CountIn(page, "Part No/Description"), starts) << "page " << p + 1;
        }
        // Amounts whole: the gross price, the prime cost and the summary's totals.
        EXPECT_EQ(CountIn(all, "£148148.04"), n >= 5 ? 2 : 1);
        EXPECT_EQ(CountIn(all, "£987654.32"), n >= 5 ? 2 : 1);
        EXPECT_EQ(MatchesIn(all, R"(Grand Total:\s+£\d+\s)"), 1);
    }
}

// A value that cannot be read is no option left out or passed: the run stops and makes nothing.
TEST_P(ContractReviewOnceTest, AnUnreadableValueStopsTheRun) {
    AddCoil(1);
    AddCoil(2);
    // The embedded files keep what they are given: a number column holding a word.
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET NoSections = 'two' WHERE ItemNo = 2"));
    // Loading stands outside the try block, so it must still succeed with the bad value in place;
    // the error has to come from making the document.
    QuoteHandler h = Loaded();
    RecordingProgress progress;
    try {
        coil_documents::CreateCRD(h, key(), QStringLiteral("AC1"), {ProgramDir(), &progress});
        ADD_FAILURE() << "a document was made";
    } catch (const DbError& e) {
        // The error must name the column, so that whoever reads it can find the value.
        EXPECT_NE(e.text().indexOf(QStringLiteral("NoSections")), -1) << e.text().toStdString();
    }
    EXPECT_EQ(progress.calls.back(), "end");
}

// The program's command on the embedded database the test seeded.
TEST_P(ContractReviewOnceTest, CommandWritesTheDocument) {
    const QString program = QString::fromStdString((ProgramDir() / "qbkvanta").string());
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "the program is not built";
    AddCoil(1);
    AddCoil(2, {{"TubesHigh", 24}, {"NoSections", 2}});
    const QString ini = QString::fromStdString((scratch_ / "QBKVANTA.ini").string());
    {
        // The inner block ends the life of the settings object, which writes the file to disk. The
        // program is started afterwards and must find it complete.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("Database/Driver"), QStringLiteral("SQLite"));
        s.setValue(QStringLiteral("Database/DataFolder"), db_->settings().sqliteFolder());
    }
    auto run = [&](const QStringList& args, QString* err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the started program to this test's settings and so to its database, leaving the
        // rest of the environment as it is.
        env.insert(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), ini);
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(60000);
        *err = QString::fromLocal8Bit(p.readAllStandardError());
        // A crash gives -1, which cannot be mistaken for the exit codes 0 and 2 expected below.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString out = QString::fromStdString((scratch_ / "review.docx").string());
    QString err;
    ASSERT_EQ(run({QStringLiteral("--coil-document"), QStringLiteral("contract-review"), QString::number(kQuoteId),
                   QStringLiteral("--out"), out},
                  &err),
              0)
        << err.toStdString();
    // The command reports its progress on the error stream; both items must have been counted.
    EXPECT_TRUE(err.contains(QStringLiteral("2 / 2"))) << err.toStdString();
    docx::test::ExpectWellFormedParts(out.toStdString());
    const ReadDocument d = docx::ReadDocx(out.toStdString());
    EXPECT_EQ(Bookmark(d, "QuoteNumber"), "0007/03");
    ASSERT_EQ(ItemTables(d).size(), 2u);
    // The second item has 24 tubes in 2 sections, so its code shows 12 tubes. This proves that the
    // command goes through the same section rule as the direct call.
    EXPECT_EQ(ItemTables(d)[1].rows[2].cells[1].text, "HPC-12-600");
    EXPECT_EQ(d.tables.back().rows[3].cells[2].text, "Grand Total:");

    // A quote without items: one line, exit 2, no file.
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET ItemDeleted = 1"));
    const QString none = QString::fromStdString((scratch_ / "none.docx").string());
    EXPECT_EQ(run({QStringLiteral("--coil-document"), QStringLiteral("contract-review"), QString::number(kQuoteId),
                   QStringLiteral("--out"), none},
                  &err),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("lists no item"))) << err.toStdString();
    // The exit code alone is not enough: a refused run must leave no file behind, not even an
    // empty one.
    EXPECT_FALSE(QFileInfo::exists(none));
}

// Each fixture class needs a line of its own, also when it is derived from one listed here;
// without it, its tests run on no backend.
INSTANTIATE_TEST_SUITE_P(Backends, ContractReviewTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, SpecLinesTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, SectionSplitTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);
// Runs on SQLite alone: the unreadable value relies on a number column that accepts a word, and
// the command is given SQLite settings.
INSTANTIATE_TEST_SUITE_P(Backends, ContractReviewOnceTest, ::testing::Values(Backend::SQLite), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, SummaryTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC), BackendName);

}  // namespace
}  // namespace qbk::test
