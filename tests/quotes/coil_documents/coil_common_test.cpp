// What the coil documents share: value texts, flags, the caller's part and its refusals.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "coil_fixture.h"
#include "docx/docx_test_util.h"
#include "quotes/coil_documents/coil_common.h"
#include "quotes/data/db_connection.h"

namespace qbk::test {
namespace {

using namespace qbk::coil_documents;

// Null values, typed or not, must give empty text; a null double would otherwise convert to 0 and
// print as a number. The doubles bound the precision from both sides: 0.1 + 0.2 is stored as
// 0.30000000000000004 and must print as 0.3, while 1234567.25 must keep all nine digits, which
// Qt's default of six would lose. Strings keep their outer spaces here.
TEST(CoilValueText, TheStoredValueInItsGeneralForm) {
    struct Case {
        QVariant value;
        const char* text;
    } cases[] = {
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<double>()), ""},
        {QVariant(QMetaType::fromType<QString>()), ""},
        {12.3456, "12.3456"},
        {45.0, "45"},
        {0.1 + 0.2, "0.3"},
        {-3.5, "-3.5"},
        {1250.5, "1250.5"},
        {1234567.25, "1234567.25"},
        {qlonglong(13), "13"},
        {26, "26"},
        {QStringLiteral(" Steam "), " Steam "},
        {true, "True"},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueText(c.value), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
    // Only the outer spaces go; the one inside "Al vinyl" stays. Qt compares null and empty
    // strings as equal, so the null case accepts either.
    EXPECT_EQ(TrimmedText(QStringLiteral("  Al vinyl  ")), QStringLiteral("Al vinyl"));
    EXPECT_EQ(TrimmedText(QVariant()), QString());
    EXPECT_EQ(TrimmedText(7), QStringLiteral("7"));
}

TEST(CoilFlag, YesOnlyForATrueValue) {
    struct Case {
        QVariant value;
        const char* text;
    } cases[] = {
        {QVariant(), "N/A"}, {0, "N/A"},  {1, "Yes"},  {-1, "Yes"}, {true, "Yes"},
        {false, "N/A"},      {0.0, "N/A"}, {QStringLiteral("1"), "Yes"}, {QStringLiteral("0"), "N/A"},
        {QVariant(QMetaType::fromType<int>()), "N/A"},
        // Flags kept as text, as the database's own reader takes them.
        {QStringLiteral("t"), "Yes"}, {QStringLiteral(" TRUE "), "Yes"}, {QStringLiteral("-1"), "Yes"},
        {QStringLiteral("f"), "N/A"}, {QStringLiteral("false"), "N/A"}, {QStringLiteral("yes"), "N/A"},
    };
    for (const auto& c : cases) EXPECT_EQ(FlagText(c.value), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
}

// A money cell: its text at the table's size where it fits, written as any cell's text is; smaller
// only while it does not; and back at that size when a text that fits replaces one that did not.
TEST(CoilMoneyCell, SmallerOnlyWhileItsTextDoesNotFit) {
    const std::string body = "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Prices\"/><w:bookmarkEnd w:id=\"0\"/></w:p>";
    auto table = [](docx::Document& doc) {
        auto t = doc.Tables().Add(doc.Bookmarks()("Prices").Range(), 1, 2);
        t.Range().SetFontSize(10);
        return t;
    };
    docx::Document plain = docx::test::MakeDoc(body), money = docx::test::MakeDoc(body);
    auto p = table(plain);
    p.Cell(1, 1).Range().SetText("£1000");
    PutOnOneLine(table(money).Cell(1, 1).Range(), QStringLiteral("£1000"), 50, 10);
    EXPECT_EQ(money.MainPartXml(), plain.MainPartXml());

    docx::Document doc = docx::test::MakeDoc(body);
    auto t = table(doc);
    const QString wide = QStringLiteral("£19999999.98");
    PutOnOneLine(t.Cell(1, 1).Range(), wide, 40, 10);
    PutOnOneLine(t.Cell(1, 2).Range(), wide, 40, 10);
    PutOnOneLine(t.Cell(1, 2).Range(), QStringLiteral("£5.00"), 40, 10);
    const auto cells = docx::test::Reread(doc).tables.at(0).rows.at(0).cells;
    EXPECT_LT(cells[0].fontSize, 10);
    EXPECT_LE(TextWidth(wide, cells[0].fontSize), 40);
    EXPECT_EQ(cells[1].text, "£5.00");
    EXPECT_EQ(cells[1].fontSize, 10);
}

// The separate fixture name gives these tests their own suite, which the instantiation at the end
// binds to the backends.
class CoilCommonTest : public CoilDocumentTest {};

TEST_P(CoilCommonTest, LoadingFindsTheCoilQuotationAndWorksOutItsCarriage) {
    // The carriage type and the items have to be stored before LoadCoilQuote, because the totals
    // are checked straight after it with no further calculation step.
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET CarriageType = '5 %' WHERE UniqueKey = ?"), {key()});
    AddItem(key(), 1, {{"ExWorksPrice", 300.0}, {"Qty", 2}});
    AddItem(key(), 2, {{"ExWorksPrice", 250.0}, {"Qty", 1}});
    QuoteHandler h;
    EXPECT_EQ(LoadCoilQuote(h, kQuoteId), QStringLiteral("AC1"));
    EXPECT_EQ(h.GetUniqueKey(), key());
    EXPECT_EQ(h.GetQuoteNumber(), kQuoteNumber);
    EXPECT_EQ(h.GetCompany(), QStringLiteral("Coil Buyers Ltd"));
    EXPECT_EQ(h.GetTotalQuoteValue(), 850);   // price x quantity
    // 300 x 2 + 250 x 1 = 850, and 5 % of that is 42.5; the expected 42 shows that the half is not
    // rounded up.
    EXPECT_EQ(h.GetNewCarriage(), 42);        // 5 % of 850
    EXPECT_EQ(QuoteReference(h), QStringLiteral("0007/03"));
    EXPECT_EQ(ReadQuoteItems(h, key()).size(), 2u);
}

TEST_P(CoilCommonTest, AQuoteOrderThatIsNotThereOrHasNoCoilQuotationIsRefusedAndNothingIsMade) {
    AddOrder(56, 8, QDate(2003, 4, 1), QStringLiteral("AC1"));
    // No customer may receive a quotation without its company: an account the CRM does not hold,
    // a blank one, none.
    const struct {
        int32_t quoteId;
        QVariant account;
    } orphans[] = {{58, QStringLiteral("ZZ9")}, {59, QStringLiteral("  ")}, {60, Null()}};
    for (const auto& o : orphans) {
        AddOrder(o.quoteId, o.quoteId - 48, QDate(2003, 4, 1), QString(), {{"contactref", o.account}});
        AddItem(AddCoilQuote(o.quoteId, o.quoteId - 48), 1, {}, o.quoteId);
    }
    struct Case {
        int32_t quoteId;
        QString text;
    } cases[] = {{404, NoQuoteOrderText(404)},
                 {56, NoCoilQuoteText(56)},
                 {58, NoCompanyText(58, QStringLiteral("ZZ9"))},
                 {59, NoCompanyText(59, QString())},
                 {60, NoCompanyText(60, QString())}};
    for (const auto& c : cases) {
        QuoteHandler h;
        try {
            LoadCoilQuote(h, c.quoteId);
            ADD_FAILURE() << "quote order " << c.quoteId << " was not refused";
        } catch (const CoilDocumentRefused& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.text);
        }
    }
    EXPECT_EQ(SqlValue(Catalog::coildata, QStringLiteral("SELECT COUNT(*) FROM {coildata.CustomerQuote}")).toInt(), 4);
    EXPECT_NE(NoCompanyText(58, QStringLiteral("ZZ9")).indexOf(QStringLiteral("\"ZZ9\"")), -1);
    EXPECT_NE(NoCompanyText(58, QStringLiteral("ZZ9")).indexOf(QStringLiteral("quote order 58")), -1);
}

TEST_P(CoilCommonTest, ItemRowsAreTheListedItemsInItemOrderWithTheirQuotation) {
    // Items go in as 3, 1, 2, 4 so that insertion order cannot pass for item order. Item 2 is
    // deleted, and item 4 shows that a null ItemDeleted also keeps an item off the list.
    AddItem(key(), 3, {{"Mark", QStringLiteral("third")}});
    AddItem(key(), 1, {{"Mark", QStringLiteral("first")}});
    AddItem(key(), 2, {{"ItemDeleted", 1}});
    AddItem(key(), 4, {{"ItemDeleted", Null()}});
    const int32_t other = AddCoilQuote(57, 9);
    // This reuses item number 1 under another quotation, so a read not limited to the key would
    // return a third row.
    AddItem(other, 1, {}, 57);
    QuoteHandler h = Loaded();
    const auto rows = ReadQuoteItems(h, key());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("Mark"), QStringLiteral("first"));
    // Column names are matched without regard to case.
    EXPECT_EQ(rows[1].text("mark"), QStringLiteral("third"));
    EXPECT_EQ(rows[0].text("ItemNo"), QStringLiteral("1"));
    EXPECT_EQ(rows[0].trimmed("Notes"), QStringLiteral("Prices held for 30 days."));
    EXPECT_EQ(rows[0].text("Delivery"), QStringLiteral("6"));
    // A misspelt column throws instead of reading as empty text.
    EXPECT_THROW(rows[0].value("NoSuchColumn"), DbError);
    EXPECT_TRUE(h.SqlText.contains(QStringLiteral("?")));
}

TEST_P(CoilCommonTest, EveryDocumentPrintsExactlyTheItemsThatArePricedEachOnce) {
    // Priced: an item with its cost breakdown, also one whose QuoteID was never filled in. Not
    // priced: an item without its cost breakdown, and a deleted one.
    AddItem(key(), 1, {{"Mark", QStringLiteral("Unit Alpha")}, {"ExWorksPrice", 100.0}, {"Qty", 1}});
    const int unpriced = AddItem(key(), 2, {{"Mark", QStringLiteral("Unit Bravo")}, {"ExWorksPrice", 40.0}, {"Qty", 1}});
    // Removing the cost breakdown leaves the item row in place but makes it unpriced, so its 40
    // must be missing from the total below.
    Sql(Catalog::coildata, QStringLiteral("DELETE FROM {coildata.CostBreakdown} WHERE ItemID = ?"), {unpriced});
    AddItem(key(), 3, {{"Mark", QStringLiteral("Unit Charlie")}, {"ExWorksPrice", 200.0}, {"Qty", 2}, {"QuoteID", Null()}});
    AddItem(key(), 4, {{"Mark", QStringLiteral("Unit Delta")}, {"ItemDeleted", 1}});
    QuoteHandler h = Loaded();
    ASSERT_EQ(h.GetTotalQuoteValue(), 500);   // items 1 and 3, price x quantity

    // All three lambdas share the one loaded handler by reference and run in turn, so making one
    // document must not upset the next. The parentheses around coil_documents::TEST stop the
    // GoogleTest macro of that name from expanding.
    const std::vector<std::pair<const char*, std::function<docx::Document()>>> documents = {
        {"table", [&] { return CreateQuoteDocument(h, Run()); }},
        {"bookmark", [&] { return (coil_documents::TEST)(h, Run()); }},
        {"contract review", [&] { return CreateCRD(h, key(), QStringLiteral("AC1"), Run()); }},
    };
    for (const auto& [name, make] : documents) {
        SCOPED_TRACE(name);
        const docx::ReadDocument d = docx::test::Reread(make());
        EXPECT_EQ(Occurrences(d, "Unit Alpha"), 1);
        EXPECT_EQ(Occurrences(d, "Unit Bravo"), 0);
        EXPECT_EQ(Occurrences(d, "Unit Charlie"), 1);
        EXPECT_EQ(Occurrences(d, "Unit Delta"), 0);
    }
    const auto rows = ReadQuoteItems(h, key());
    ASSERT_EQ(rows.size(), 2u);
    // Item 3 has a null QuoteID yet is listed with its quotation's notes, so the link cannot
    // depend on that column.
    EXPECT_EQ(rows[1].text("ItemNo"), QStringLiteral("3"));
    EXPECT_EQ(rows[1].trimmed("Notes"), QStringLiteral("Prices held for 30 days."));
}

TEST_P(CoilCommonTest, AFailingItemQueryNamesTheQuoteOrder) {
    AddItem(key(), 1);
    QuoteHandler h = Loaded();
    {
        // A column the contract review reads taken away: its item query fails.
        DbConnection c(Catalog::coildata, QStringLiteral("test statement"));
        QSqlQuery drop(c.database());
        ASSERT_TRUE(drop.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN BrazeMaterial").arg(c.table(QStringLiteral("Item")))))
            << drop.lastError().text().toStdString();
    }
    try {
        CreateCRD(h, key(), QStringLiteral("AC1"), Run());
        ADD_FAILURE() << "a document was made";
    } catch (const DbError& e) {
        EXPECT_EQ(e.operation(), QStringLiteral("Reading the items of the coil quotation of quote order 55"));
    }
}

TEST_P(CoilCommonTest, EveryDocumentPrintsAnExWorksTotalBeyondThirtyTwoBits) {
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.CustomerQuote} SET CarriageType = '10 %' WHERE UniqueKey = ?"), {key()});
    AddItem(key(), 1, {{"ExWorksPrice", 1000000000.0}, {"Qty", 2}});
    QuoteHandler h = Loaded();
    ASSERT_EQ(h.GetTotalQuoteValue(), 2000000000);
    ASSERT_EQ(h.GetNewCarriage(), 200000000);
    const docx::ReadDocument table = docx::test::Reread(CreateQuoteDocument(h, Run()));
    EXPECT_EQ(BookmarkText(table, "ExWorksPrice"), "2200000000");
    const docx::ReadDocument bookmark = docx::test::Reread((coil_documents::TEST)(h, Run()));
    EXPECT_EQ(BookmarkText(bookmark, "ExWorksPrice"), "2200000000");
    const docx::ReadDocument review = docx::test::Reread(CreateCRD(h, key(), QStringLiteral("AC1"), Run()));
    EXPECT_EQ(Occurrences(review, "£2200000000"), 1);
}

// Each TEST_P above runs once per backend; the two plain TESTs need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, CoilCommonTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

}  // namespace
}  // namespace qbk::test
