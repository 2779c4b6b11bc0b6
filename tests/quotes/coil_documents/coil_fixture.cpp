#include "coil_fixture.h"

#include <QStringList>

#include "docx/package.h"
#include "quotes/coil_documents/coil_common.h"

namespace qbk::test {

std::filesystem::path ProgramDir() { return std::filesystem::path(QBK_PROGRAM_DIR_FOR_TESTS); }

void CopyTemplatesWithout(const std::filesystem::path& dir, const char* name, const char* bookmark) {
    for (const auto& entry : std::filesystem::directory_iterator(ProgramDir()))
        if (entry.path().extension() == ".dotx")
            std::filesystem::copy_file(entry.path(), dir / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    const std::filesystem::path file = dir / (std::string(name) + ".dotx");
    auto pkg = docx::Package::ReadFile(file);
    std::string xml = pkg.Get("word/document.xml");
    const std::string named = "w:name=\"" + std::string(bookmark) + "\"";
    const std::size_t at = xml.find(named);
    ASSERT_NE(at, std::string::npos) << name << " has no bookmark " << bookmark;
    xml.replace(at, named.size(), "w:name=\"" + std::string(bookmark) + "Gone\"");
    pkg.Put("word/document.xml", xml);
    pkg.WriteFile(file);
}

// Names are compared without regard to case, because SQL treats them so and an INSERT listing one
// column twice would be refused. Overrides are applied in order: a name given twice ends with its
// last value, and an unknown name is appended. The spelling already in `columns` is kept.
Columns With(Columns columns, const Columns& overrides) {
    for (const auto& [name, value] : overrides) {
        bool found = false;
        for (auto& c : columns)
            if (c.first.compare(name, Qt::CaseInsensitive) == 0) {
                c.second = value;
                found = true;
            }
        if (!found) columns.emplace_back(name, value);
    }
    return columns;
}

// A missing bookmark gives a text of its own, so a failed comparison tells it apart from a
// bookmark that is there but empty.
std::string BookmarkText(const docx::ReadDocument& d, const std::string& name) {
    const auto* b = d.bookmark(name);
    return b ? b->text : "<no bookmark " + name + ">";
}

// Counts matches that do not overlap: "aa" stands once in "aaa". `needle` must hold at least one
// character, since the search moves on by its length.
int Occurrences(const docx::ReadDocument& d, const std::string& needle) {
    const std::string text = d.text();
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

// Catches the refusal type alone; a database error or another exception passes through and fails
// the calling test.
std::string RefusalOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const coil_documents::CoilDocumentRefused& e) {
        return e.what();
    }
    return "no refusal";
}

void CoilDocumentTest::Insert(Catalog own, const QString& table, const Columns& columns) {
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        names << name;
        // A NULL goes into the statement as a word and takes no place in `values`, so the question
        // marks and the bound values stay in step. Columns A = 1 and B = NULL give "(A, B) VALUES
        // (?, NULL)" with one bound value.
        if (value.isNull()) {
            marks << QStringLiteral("NULL");
        } else {
            marks << QStringLiteral("?");
            values << value;
        }
    }
    Sql(own, QStringLiteral("INSERT INTO {%1} (%2) VALUES (%3)").arg(table, names.join(", "), marks.join(", ")), values);
}

void CoilDocumentTest::SetUp() {
    DbTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before any row is written.
    if (IsSkipped()) return;
    AddCustomer(QStringLiteral("AC1"));
    AddOrder(kQuoteId, kQuoteNumber, QDate(2003, 3, 14), QStringLiteral("AC1"));
    key_ = AddCoilQuote(kQuoteId, kQuoteNumber);
}

void CoilDocumentTest::AddCustomer(const QString& account, const Columns& columns) {
    Insert(Catalog::goldmine, QStringLiteral("goldmine.contact1"),
           With({{"ACCOUNTNO", account},
                 {"COMPANY", QStringLiteral("Coil Buyers Ltd")},
                 {"CONTACT", QStringLiteral("Carl Jones")},
                 {"PHONE1", QStringLiteral("01482 000100")},
                 {"FAX", QStringLiteral("01482 000101")},
                 {"ADDRESS1", QStringLiteral("Dock Road")},
                 {"ADDRESS2", QStringLiteral("Marfleet")},
                 {"ADDRESS3", QStringLiteral("East Side")},
                 {"CITY", QStringLiteral("Hull")},
                 {"STATE", QStringLiteral("East Yorkshire")},
                 {"ZIP", QStringLiteral("HU9 1AA")}},
                columns));
}

void CoilDocumentTest::AddOrder(int32_t quoteId, int32_t quoteNumber, const QVariant& enquiry, const QString& account,
                                const Columns& columns) {
    Insert(Catalog::QBKQuoteProg, QStringLiteral("qbkquoteprog.quoteord"),
           With({{"uniquekey", quoteId},
                 {"QUOTENUM", quoteNumber},
                 {"PROJECTDET", QStringLiteral("Riverside Offices")},
                 {"DATEQRXED", enquiry},
                 {"contactref", account},
                 {"SpecificationStatus", QStringLiteral("Firm")}},
                columns));
}

int32_t CoilDocumentTest::AddCoilQuote(int32_t quoteId, int32_t quoteNumber, const Columns& columns) {
    Insert(Catalog::coildata, QStringLiteral("coildata.CustomerQuote"),
           With({{"QuoteID", quoteId},
                 {"QuoteNo", quoteNumber},
                 {"NumberOfItems", 0},
                 {"Date", QDate(2003, 3, 15)},
                 {"Carriage", 25},
                 {"Delivery", 6},
                 {"CarriageType", QStringLiteral("None")},
                 {"Notes", QStringLiteral("  Prices held for 30 days.  ")}},
                columns));
    // The INSERT names no UniqueKey unless the caller does, so the database assigns it. Reading
    // the highest one gives the new row as long as keys grow.
    return SqlValue(Catalog::coildata, QStringLiteral("SELECT MAX(UniqueKey) FROM {coildata.CustomerQuote}")).toInt();
}

// The keys are left out because AddItem supplies them. OptHeating 0 with type "Water" makes it a
// cooling coil, and some texts carry outer spaces on purpose of the data, so trimming shows in the
// documents.
Columns CoilDocumentTest::DefaultItem() {
    return {
        {"ItemDeleted", 0},
        {"CoilType", QStringLiteral("Water")},
        {"CoilCode", QStringLiteral(" CW-06-26-1500 ")},
        {"Mark", QStringLiteral("AHU 1 cooling")},
        {"TubeDiameter", QStringLiteral(" 5/8\" ")},
        {"FinMaterial", QStringLiteral("Aluminium")},
        {"CasingStyle", QStringLiteral("Flanged")},
        {"CasingMaterial", QStringLiteral("Galvanised")},
        {"CircuitType", QStringLiteral("Passes")},
        {"CoilArrangement", QStringLiteral("Horizontal")},
        {"Drainpan", QStringLiteral("Full Length")},
        {"DrainpanMaterial", QStringLiteral("Stainless Steel")},
        {"FinDensityType", QStringLiteral("FPI")},
        {"GlycolType", QStringLiteral("Ethylene")},
        {"InletConnectionType", QStringLiteral("BSP")},
        {"InletConnectionSize", QStringLiteral("1 1/2\"")},
        {"OutletConnectionType", QStringLiteral("BSP")},
        {"OutletConnectionSize", QStringLiteral("1 1/4\"")},
        {"ExWorksPrice", 1250.5},
        {"TotalPrice", 2501},
        {"AdditionalCost", 0.0},
        {"SellingPrice", 0.0},
        {"ActualFluidPD", 23.4},
        {"AirDensity", 1.2},
        {"AirOffDB", 12.5},
        {"AirOffWB", 11.8},
        {"AirOnDB", 28.0},
        {"AirOnWBorRH", 19.5},
        {"AirPressureDrop", 98.0},
        {"AirVolume", 2.5},
        {"CasingDepth", 300.0},
        {"Duty", 45.25},
        {"FaceVelocity", 2.4},
        {"FinDensity", 12.0},
        {"FinnedHeight", 990.6},
        {"FinnedLength", 1500.0},
        {"FlowRate", 1.95},
        {"FluidOff", 12.0},
        {"FluidOn", 6.0},
        {"Glycol", 20.0},
        {"InternalVolume", 35.5},
        {"MaxPD", 40.0},
        {"MoistureCarryover", 0.0},
        {"SHR", 78.5},
        {"SurfaceMargin", 10.0},
        {"TotalWeight", 180.5},
        {"Qty", 2},
        {"NoRows", 6},
        {"NoSections", 1},
        {"NoSetConnections", 1},
        {"TubesHigh", 26},
        {"Circuit", 13},
        {"StandardAir", 1},
        {"OptHeating", 0},
        {"OptInputWB", 1},
        {"OptBlygoldCoated", 0},
        {"OptConnectionFlanges", 0},
        {"OptQORV", 0},
        {"OptEliminators", 1},
        {"OptGAM", 0},
        {"OptHotGasInjector", 0},
        {"OptNutserts", 1},
        {"OptPreTinnedCopper", 0},
        {"OptStiffeners", 1},
        {"OptTestPoints", 0},
        {"OptThickWalledTube", 0},
        {"OptVentAndDrain", 1},
        {"OptWelded", 0},
    };
}

int CoilDocumentTest::AddItem(int32_t key, int itemNo, const Columns& columns, int32_t quoteId) {
    const int id = nextItemId_++;
    // The inner With joins the keys and the defaults, the outer one puts the caller's columns on
    // top, so they win over both. An ItemID among them would part the item from its cost
    // breakdown, which uses `id`.
    Insert(Catalog::coildata, QStringLiteral("coildata.Item"),
           With(With({{"ItemID", id}, {"UniqueKey", key}, {"QuoteID", quoteId}, {"QuoteNo", kQuoteNumber}, {"ItemNo", itemNo}},
                     DefaultItem()),
                columns));
    // These figures are fixed: the caller's columns reach the item only, so a test that needs
    // other costs must update this row afterwards.
    Insert(Catalog::coildata, QStringLiteral("coildata.CostBreakdown"),
           {{"ItemID", id},
            {"TotalCost", 800},
            {"Carriage", 0.0},
            {"GrossMargin", 30},
            {"WeightFins", 40.0},
            {"WeightTubes", 60.0},
            {"SheetMetal", 120.0},
            {"Labour", 64.0}});
    return id;
}

void CoilDocumentTest::AddItems(int32_t key, int count, const Columns& columns) {
    // The marks "Unit 1", "Unit 2" and so on tell the items apart; a Mark in `columns` replaces
    // them all with one text.
    for (int n = 1; n <= count; ++n)
        AddItem(key, n, With({{"Mark", QStringLiteral("Unit %1").arg(n)}}, columns));
}

void CoilDocumentTest::ClearItems() {
    Sql(Catalog::coildata, QStringLiteral("DELETE FROM {coildata.CostBreakdown}"));
    Sql(Catalog::coildata, QStringLiteral("DELETE FROM {coildata.Item}"));
}

QuoteHandler CoilDocumentTest::Loaded(int32_t quoteId) {
    QuoteHandler h;
    coil_documents::LoadCoilQuote(h, quoteId);
    return h;
}

coil_documents::CoilDocumentRun CoilDocumentTest::Run() const {
    coil_documents::CoilDocumentRun run;
    run.templateDir = ProgramDir();
    return run;
}

}  // namespace qbk::test
