// The quotation document read back from the saved file: header, sales contact, summary table and
// totals, price sentence; refusals and failures of the run.
#include <gtest/gtest.h>

#include <fstream>

#include "quotation_fixture.h"

namespace qbk::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Keeps nothing but the cell texts, so a whole table can be compared with one ==. A row with a
// missing or an extra cell then differs in length and shows up as well.
Rows Texts(const docx::ReadTable& t) {
    Rows out;
    for (const auto& r : t.rows) {
        std::vector<std::string> cells;
        for (const auto& c : r.cells) cells.push_back(c.text);
        out.push_back(cells);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The worked example, on every database.

class WorkedExample : public QuotationDbTest {};

TEST_P(WorkedExample, SummaryTotalsHeaderAndPriceSentence) {
    addWorkedExampleItems();
    auto result = generate(input());
    ASSERT_EQ(result.outcome, qd::Outcome::Saved) << dialogs.lastText();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(QFileInfo(result.path).fileName(), QStringLiteral("Quotation 0012-04.docx"));
    EXPECT_EQ(QFileInfo(result.path).absolutePath(), QFileInfo(documents).absoluteFilePath());
    ASSERT_EQ(desktop.opened.size(), 1u);

    const auto& t = summary();
    const Rows expected = {
        {"Unit Reference", "Unit Rate Ex-works (GBP)", "Qty", "Amount (GBP)"},
        {"AHU-1", "1450", "1", "1450"},
        {"AHU-2", "1200", "2", "2400"},
        {"AHU-3", "980", "1", "980"},
        {"Total Ex-works", "", "4", "4830.00"},
        {"Special Discount (10%)", "", "", "483.00"},
        {"Net Ex-works", "", "", "4347.00"},
        {"Estimated Freight", "", "", "150.00"},
        {"Customs Duty", "", "", "315.00"},   // 7 % of 4497 is 314.79
        {"Installation", "", "", "Your scope"},
        {"Total Price", "", "GBP", "4812.00"},
    };
    EXPECT_EQ(Texts(t), expected);
    EXPECT_EQ(bookmark("Price"), "Total Supply Price for 4 Heat Pipe(s) is £4812.00");

    EXPECT_EQ(bookmark("QuoteNumber"), "0012");
    EXPECT_EQ(bookmark("Date"), "21/12/2026");
    EXPECT_EQ(bookmark("ContactName"), "Mr P. Lindqvist");
    EXPECT_EQ(bookmark("CompanyName"), "Northgate Mechanical Services");
    EXPECT_EQ(bookmark("Telephone"), "0113 496 0000");
    EXPECT_EQ(bookmark("Fax"), "0113 496 0001");
    EXPECT_EQ(bookmark("ProjectRef"), "Riverside Clinic AHU upgrade");
    EXPECT_EQ(bookmark("DeliveryWeek"), "6");
    EXPECT_EQ(bookmark("AddressLine1"), "Unit 7");
    EXPECT_EQ(bookmark("AddressLine5"), "West Yorkshire");
    EXPECT_EQ(bookmark("AddressLine6"), "LS11 5QP");   // the post code of a six-line address
    EXPECT_EQ(bookmark("Name"), "Claire J. Pemberton");
    EXPECT_EQ(bookmark("Title"), "Regional Sales Manager");
    EXPECT_EQ(bookmark("Email"), "Email: c.pemberton@quillbrook.example");
    EXPECT_EQ(bookmark("Mobile"), "+971 50 555 0142 (Mobile)");

    EXPECT_EQ(progress.messages, std::vector<std::string>{qd::kProgressMessage});
    // Two steps an item: its summary row and its technical data.
    EXPECT_EQ(progress.maximum, 6);
    EXPECT_EQ(progress.steps, 6);
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
}

TEST_P(WorkedExample, TableLayoutWidthsHeightsFontsBoldAndBorders) {
    addWorkedExampleItems();
    ASSERT_EQ(generate(input()).outcome, qd::Outcome::Saved);
    const auto& t = summary();
    // One heading, three items and seven totals rows. It is asserted because the row numbers used
    // below depend on it.
    ASSERT_EQ(t.rows.size(), 11u);
    EXPECT_EQ(t.widthType, "pct");
    EXPECT_DOUBLE_EQ(t.width, 100);
    EXPECT_EQ(t.borders.at("top"), "single");
    EXPECT_EQ(t.borders.at("bottom"), "single");
    // Percentages of the table width. They add up to 99.9, and the tolerance of 0.05 allows for
    // widths rounded to one decimal.
    const double widths[] = {38.7, 26.3, 13.1, 21.8};
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        ASSERT_EQ(row.cells.size(), 4u) << r;
        for (int c = 0; c < 4; ++c) {
            const auto& cell = row.cells[static_cast<size_t>(c)];
            EXPECT_EQ(cell.widthType, "pct") << r << "," << c;
            EXPECT_NEAR(cell.width, widths[c], 0.05) << r << "," << c;
            EXPECT_DOUBLE_EQ(cell.fontSize, 10) << r << "," << c;
            // Right-aligned amounts and left-aligned references below the heading; the rest centred.
            const char* align = r == 0 || c == 1 || c == 2 ? "center" : c == 3 ? "right" : "left";
            EXPECT_EQ(cell.alignment, align) << r << "," << c;
        }
        // Rows 0 to 3 are the heading and the three items; the totals start at row 4 and must have
        // no box around their text.
        if (r <= 3) {
            EXPECT_DOUBLE_EQ(row.height, 15) << r;
            for (const auto& cell : row.cells) {
                EXPECT_EQ(cell.verticalAlignment, "center") << r;
                EXPECT_TRUE(cell.paragraphBox) << r;   // each item cell's text boxed
            }
        } else {
            for (const auto& cell : row.cells) EXPECT_FALSE(cell.paragraphBox) << r;
        }
    }
    // Bold: the heading; the label and amount of the totals rows but discount and installation;
    // the quantity of the first and last totals rows.
    const std::vector<std::vector<bool>> bold = {
        {true, true, true, true},  {false, false, false, false}, {false, false, false, false},
        {false, false, false, false}, {true, false, true, true},  {false, false, false, false},
        {true, false, false, true}, {true, false, false, true},   {true, false, false, true},
        {false, false, false, false}, {true, false, true, true},
    };
    // Empty cells are passed over, so a false in the table above for a cell without text is a
    // filler and not an expectation.
    for (size_t r = 0; r < t.rows.size(); ++r)
        for (size_t c = 0; c < 4; ++c)
            if (!t.rows[r].cells[c].text.empty()) {
                EXPECT_EQ(t.rows[r].cells[c].bold, bold[r][c]) << r << "," << c;
            }
}

// The price table keeps its totals with its last two item rows and repeats its heading row on a
// page it runs onto; no row breaks. The price sentence, the terms and the closing stand in one row
// that cannot break, so that they go to a page together, and apart from the table they follow.
TEST_P(WorkedExample, TotalsKeptWithTheLastItemsAndTheClosingWithThePriceSentence) {
    addWorkedExampleItems();
    for (bool unitedKingdom : {true, false}) {
        SCOPED_TRACE(unitedKingdom ? "United Kingdom" : "Zovor");
        auto in = input();
        in.UnitedKingdom = unitedKingdom;
        ASSERT_EQ(generate(in).outcome, qd::Outcome::Saved) << dialogs.lastText();
        const auto& t = summary();
        ASSERT_EQ(t.rows.size(), 11u);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            EXPECT_TRUE(t.rows[r].cantSplit) << r;
            EXPECT_EQ(t.rows[r].header, r == 0) << r;
            // The heading and the first item, then items 2 and 3 with the totals, "Total Price" last.
            EXPECT_EQ(t.rows[r].keepNext, r >= 2 && r + 1 < t.rows.size()) << r;
        }
        const docx::ReadTable* closing = nullptr;
        for (const auto& table : read.tables)
            if (!table.rows.empty() && table.rows[0].cells[0].text.starts_with("Total Supply Price for")) closing = &table;
        ASSERT_NE(closing, nullptr);
        ASSERT_EQ(closing->rows.size(), 1u);
        ASSERT_EQ(closing->rows[0].cells.size(), 1u);
        EXPECT_TRUE(closing->rows[0].cantSplit);
        const std::string& text = closing->rows[0].cells[0].text;
        for (const char* part : {"Terms of this offer", "We trust that our offer", "Yours faithfully,", "for and on behalf of"})
            EXPECT_NE(text.find(part), std::string::npos) << part;
        EXPECT_TRUE(closing->borders.empty() || closing->borders.begin()->second != "single");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WorkedExample,
                         ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC), BackendName);

// ---------------------------------------------------------------------------------------------
// Totals rows for the commercial values.

struct TotalsCase {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> items;   // rate, quantity
    // A whole percentage. Zero leaves out both the discount row and the net row.
    int32_t discount;
    double freight, installation;
    // The rate column is not listed because the test checks separately that it is empty in these
    // rows. Amounts have at least two digits before the point, so 3 is written "03.00" and 0 is
    // "00.00".
    Rows totals;   // label, quantity, amount of each totals row
    // The whole text of the Price bookmark; its count is the sum of the quantities.
    const char* price;
};

// Duty is 7 % of net plus freight, rounded to a whole pound, and the total is rounded too. In
// FreightWithPence 7 % of 112.50 is 7.875, giving 8; 100 + 12.50 + 8 + 0.25 = 120.75 prints as
// 121.00, although the rows above it keep their pence. In InstallationAndFreightPrinted 85 less 10
// % is 76.5, which goes to the even 76, so the discount reads 9; duty on 80 is 5.6, giving 6, and
// 76 + 4 + 6 + 10 = 96.
const TotalsCase kTotalsCases[] = {
    {"NoDiscount", {{1450, 1}, {1200, 2}}, 0, 150, 0,
     {{"Total Ex-works", "3", "3850.00"}, {"Estimated Freight", "", "150.00"}, {"Customs Duty", "", "280.00"},
      {"Installation", "", "Your scope"}, {"Total Price", "GBP", "4280.00"}},
     "Total Supply Price for 3 Heat Pipe(s) is £4280.00"},
    // The discount row is what the net price took off: 845 at 10 % nets 760 (760.5 to the even
    // neighbour), so the discount reads 85.00.
    {"DiscountRowIsExWorksLessNet", {{845, 1}}, 10, 0, 0,
     {{"Total Ex-works", "1", "845.00"}, {"Special Discount (10%)", "", "85.00"}, {"Net Ex-works", "", "760.00"},
      {"Estimated Freight", "", "00.00"}, {"Customs Duty", "", "53.00"}, {"Installation", "", "Your scope"},
      {"Total Price", "GBP", "813.00"}},
     "Total Supply Price for 1 Heat Pipe(s) is £813.00"},
    // A discount typed as 12.5 is stored as 12, and the net and the row use 12.
    {"DiscountAsStored", {{1000, 2}}, 12, 100, 0,
     {{"Total Ex-works", "2", "2000.00"}, {"Special Discount (12%)", "", "240.00"}, {"Net Ex-works", "", "1760.00"},
      {"Estimated Freight", "", "100.00"}, {"Customs Duty", "", "130.00"}, {"Installation", "", "Your scope"},
      {"Total Price", "GBP", "1990.00"}},
     "Total Supply Price for 2 Heat Pipe(s) is £1990.00"},
    {"FullDiscount", {{500, 1}}, 100, 40, 10,
     {{"Total Ex-works", "1", "500.00"}, {"Special Discount (100%)", "", "500.00"}, {"Net Ex-works", "", "00.00"},
      {"Estimated Freight", "", "40.00"}, {"Customs Duty", "", "03.00"}, {"Installation", "", "10.00"},
      {"Total Price", "GBP", "53.00"}},
     "Total Supply Price for 1 Heat Pipe(s) is £53.00"},
    // Freight and installation as stored, with their decimals.
    {"InstallationAndFreightPrinted", {{85, 1}}, 10, 4, 10,
     {{"Total Ex-works", "1", "85.00"}, {"Special Discount (10%)", "", "09.00"}, {"Net Ex-works", "", "76.00"},
      {"Estimated Freight", "", "04.00"}, {"Customs Duty", "", "06.00"}, {"Installation", "", "10.00"},
      {"Total Price", "GBP", "96.00"}},
     "Total Supply Price for 1 Heat Pipe(s) is £96.00"},
    {"FreightWithPence", {{100, 1}}, 0, 12.5, 0.25,
     {{"Total Ex-works", "1", "100.00"}, {"Estimated Freight", "", "12.50"}, {"Customs Duty", "", "08.00"},
      {"Installation", "", "00.25"}, {"Total Price", "GBP", "121.00"}},
     "Total Supply Price for 1 Heat Pipe(s) is £121.00"},
};

// ---------------------------------------------------------------------------------------------
// Header, contact and refusals, on SQLite.

class Quotation : public QuotationDbTest {};

TEST_P(Quotation, TotalsRowsAddUp) {
    int32_t key = 9100;
    for (const auto& c : kTotalsCases) {
        SCOPED_TRACE(c.name);
        // A new key for each case, from 9101 up, so the items of earlier cases do not count
        // towards this one.
        newQuotation(++key);
        int k = 0;
        for (auto [rate, qty] : c.items) addItem(QStringLiteral("AHU-%1").arg(++k), rate, qty);
        auto in = input();
        in.Discount = c.discount;
        in.Freight = c.freight;
        in.Installation = c.installation;
        ASSERT_EQ(generate(in).outcome, qd::Outcome::Saved) << dialogs.lastText();
        const auto rows = Texts(summary());
        const size_t n = c.items.size();
        // Heading, items, then totals. Asserted because the loop below indexes rows by this
        // layout.
        ASSERT_EQ(rows.size(), n + 1 + c.totals.size());
        // The heading plus seven totals rows makes 8; without a discount two of those rows are
        // missing, which makes 6.
        EXPECT_EQ(rows.size(), n + (c.discount > 0 ? 8 : 6));
        for (size_t r = 0; r < c.totals.size(); ++r) {
            // Skips the heading and the n item rows, so r = 0 is the "Total Ex-works" row.
            const auto& row = rows[n + 1 + r];
            EXPECT_EQ((std::vector<std::string>{row[0], row[2], row[3]}), c.totals[r]) << "totals row " << r;
            EXPECT_EQ(row[1], "") << "totals row " << r;
        }
        EXPECT_EQ(bookmark("Price"), c.price);
    }
}

TEST_P(Quotation, TwoAddressLinesLeaveTheOthersEmpty) {
    addItem(QStringLiteral("AHU-1"), 1450, 1);
    auto in = input();
    in.Customer.Address = {QStringLiteral(" 1 High Street "), QStringLiteral("Leeds")};
    ASSERT_EQ(generate(in).outcome, qd::Outcome::Saved);
    EXPECT_EQ(bookmark("AddressLine1"), "1 High Street");
    EXPECT_EQ(bookmark("AddressLine2"), "Leeds");
    for (int k = 3; k <= 6; ++k) EXPECT_EQ(bookmark("AddressLine" + std::to_string(k)), "") << k;
}

TEST_P(Quotation, QuoteNumberIsFourDigits) {
    addItem(QStringLiteral("AHU-1"), 1450, 1);
    // Short numbers are filled with zeros on the left, and longer ones keep their last four
    // digits: 123456 becomes 3456.
    for (auto [number, text] : {std::pair{7, "0007"}, {12, "0012"}, {4321, "4321"}, {123456, "3456"}}) {
        auto in = input();
        in.QuotationNumber = number;
        ASSERT_EQ(generate(in).outcome, qd::Outcome::Saved);
        EXPECT_EQ(bookmark("QuoteNumber"), text);
    }
}

TEST_P(Quotation, SalesContactOfTheZovorDocument) {
    addItem(QStringLiteral("AHU-1"), 1450, 1);
    struct Case {
        // Compared with the first field of a contact, while the second field is what gets printed:
        // choosing "Pat" prints "Pat Lee". The comparison minds upper and lower case, so "claire
        // pemberton" finds nobody and falls back to the first entry. The "Email: " prefix and the
        // "(Mobile)" suffix are written only when there is a value to go with them.
        QString chosen;
        std::vector<qd::SalesContact> contacts;
        std::vector<std::string> expected;   // Name, Title, Email, Mobile
    };
    const Case cases[] = {
        {"Claire Pemberton", TestContacts(),
         {"Claire J. Pemberton", "Regional Sales Manager", "Email: c.pemberton@quillbrook.example", "+971 50 555 0142 (Mobile)"}},
        {"Omar Farouk", TestContacts(), {"Omar Farouk", "", "Email: o.farouk@quillbrook.example", ""}},
        // No entry of that name (nor an exact one): the first entry.
        {"Nobody", TestContacts(), {"Samir Haddad", "", "Email: s.haddad@quillbrook.example", ""}},
        {"claire pemberton", TestContacts(), {"Samir Haddad", "", "Email: s.haddad@quillbrook.example", ""}},
        // Empty fields write empty texts, the e-mail line too.
        {"Pat", {{"Pat", "Pat Lee", "", "", ""}}, {"Pat Lee", "", "", ""}},
        // No contacts at all: the four lines stay empty and the document is still made.
        {"Test", {}, {"", "", "", ""}},
    };
    for (const auto& c : cases) {
        auto in = input();
        in.SalesContactName = c.chosen;
        in.Contacts = c.contacts;
        ASSERT_EQ(generate(in).outcome, qd::Outcome::Saved) << c.chosen.toStdString();
        EXPECT_EQ((std::vector<std::string>{bookmark("Name"), bookmark("Title"), bookmark("Email"), bookmark("Mobile")}),
                  c.expected)
            << c.chosen.toStdString();
    }
    // Neither the fallback to the first contact nor an empty contact list may raise a message.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_P(Quotation, UnitedKingdomDocumentNamesNoSalesContact) {
    addItem(QStringLiteral("AHU-1"), 1450, 1);
    auto in = input();
    in.UnitedKingdom = true;
    ASSERT_EQ(generate(in).outcome, qd::Outcome::Saved);
    // Here the bookmarks must be absent altogether (nullptr), unlike in the other document, where
    // a missing contact leaves them present with empty text.
    for (const char* name : {"Name", "Title", "Email", "Mobile"}) EXPECT_EQ(read.bookmark(name), nullptr) << name;
    EXPECT_EQ(read.text().find("Pemberton"), std::string::npos);
    EXPECT_EQ(bookmark("ContactName"), "Mr P. Lindqvist");
    EXPECT_EQ(bookmark("AddressLine6"), "LS11 5QP");
    // Heading, one item and seven totals rows; seven means that the discount in the default input
    // applies to this document as well.
    EXPECT_EQ(summary().rows.size(), 1u + 1u + 7u);
}

TEST_P(Quotation, WithoutLiveItemsNothingIsMade) {
    const int32_t only = addItem(QStringLiteral("AHU-1"), 1450, 1);
    // The quotation did have an item, so this checks that deleted items are not counted, not
    // merely that an empty quotation is refused.
    deleteItem(only);
    auto result = generate(input());
    EXPECT_EQ(result.outcome, qd::Outcome::NoItems);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "There are no items with this quote");
    EXPECT_EQ(dialogs.shown[0].title, "Can Not Create Quotation");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    // The progress display has already been opened when the missing items are noticed, so it must
    // be closed on this way out too.
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_TRUE(savedFiles().isEmpty());
}

TEST_P(Quotation, DiscountOutOfRangeIsRefusedBeforeAnyDocument) {
    addItem(QStringLiteral("AHU-1"), 1450, 1);
    // -1 and 101 are the nearest whole numbers outside 0 to 100; the other two lie well beyond it.
    for (int32_t discount : {-1, 101, 150, 32767}) {
        // Cleared for each value, so that exactly one message can be expected from each run.
        dialogs.clear();
        auto in = input();
        in.Discount = discount;
        EXPECT_EQ(generate(in).outcome, qd::Outcome::DiscountRefused) << discount;
        ASSERT_EQ(dialogs.shown.size(), 1u) << discount;
        EXPECT_EQ(dialogs.shown[0].text, "Discount must be between 0 to 100");
        EXPECT_EQ(dialogs.shown[0].title, "Invalid Entry");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Critical);
    }
    // Compares the two counts with each other and not with a number, so it holds whether the
    // refusal comes before or after the progress is opened.
    EXPECT_EQ(progress.begins, progress.ends);
    EXPECT_TRUE(savedFiles().isEmpty());
    EXPECT_TRUE(desktop.opened.empty());
}

// Runs on SQLite alone; WorkedExample is the suite that also goes through the server backends.
INSTANTIATE_TEST_SUITE_P(Backends, Quotation, ::testing::Values(Backend::SQLite), BackendName);

// ---------------------------------------------------------------------------------------------
// Failures: the progress closes, no file is left, the message names what failed.

class Failures : public QuotationDbTest {
protected:
    // A template folder holding copies of the program's templates, less or broken as the case asks.
    std::filesystem::path templates(const std::vector<std::string>& keep) {
        // An empty list gives an empty folder, into which a test can then put a file of its own
        // under a template's name.
        const auto dir = std::filesystem::path(scratch.filePath(QStringLiteral("templates")).toStdString());
        std::filesystem::create_directories(dir);
        for (const auto& name : keep)
            std::filesystem::copy_file(docx::test::ProgramDir() / name, dir / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return dir;
    }
    // What a failed run must leave behind: one message containing `named`, a closed progress
    // display, no saved file and nothing opened. The outcome only has to differ from Saved, so the
    // helper fits different kinds of failure.
    void expectFailed(const qd::QuotationResult& result, const std::string& named) {
        EXPECT_NE(result.outcome, qd::Outcome::Saved);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_NE(dialogs.shown[0].text.find(named), std::string::npos) << dialogs.shown[0].text;
        EXPECT_EQ(progress.begins, 1);
        EXPECT_EQ(progress.ends, 1);
        EXPECT_TRUE(savedFiles().isEmpty()) << savedFiles().join(", ").toStdString();
        EXPECT_TRUE(desktop.opened.empty());
    }
};

TEST_P(Failures, HeaderTemplateMissing) {
    addItems(2);
    // The message names the file that was looked for.
    const auto dir = templates({"quoteVANTAhead.dotx", "QuoteVANTACont.dotx"});
    expectFailed(generate(input(), dir), "The template " + (dir / "quoteVANTAheadZovor.dotx").string() + " cannot be found.");
    dialogs.clear();
    progress = {};
    auto uk = input();
    uk.UnitedKingdom = true;
    std::filesystem::remove(dir / "quoteVANTAhead.dotx");
    expectFailed(generate(uk, dir), "The template " + (dir / "quoteVANTAhead.dotx").string() + " cannot be found.");
}

TEST_P(Failures, ContinuationTemplateMissing) {
    addItems(6);
    const auto dir = templates({"quoteVANTAheadZovor.dotx"});
    expectFailed(generate(input(), dir), "The template " + (dir / "QuoteVANTACont.dotx").string() + " cannot be found.");
}

TEST_P(Failures, TemplateDamaged) {
    addItems(1);
    const auto dir = templates({});
    std::ofstream(dir / "quoteVANTAheadZovor.dotx") << "PK this is no template";
    expectFailed(generate(input(), dir), "quoteVANTAheadZovor.dotx");
}

TEST_P(Failures, BookmarkMissingFromTheTemplate) {
    addItems(1);
    const auto dir = templates({});
    // The continuation page has the technical bookmarks but no header.
    std::filesystem::copy_file(docx::test::ProgramDir() / "QuoteVANTACont.dotx", dir / "quoteVANTAheadZovor.dotx");
    // The file itself is a readable template, so the failure comes when the header is filled in,
    // and the message has to name the missing bookmark.
    expectFailed(generate(input(), dir), "Date");
}

TEST_P(Failures, DatabaseCannotBeRead) {
    addItems(1);
    // Dropped after the item was added, so the run fails when it reads the items. The table
    // belongs to this test's own database, so no other test misses it.
    Sql(Catalog::QBKVANTA, QStringLiteral("DROP TABLE {qbkvanta.Item}"));
    expectFailed(generate(input()), "Reading the items of the quotation");
}

TEST_P(Failures, DocumentsFolderCannotBeWritten) {
    addItems(1);
    {
        // With a plain file at that path, neither the folder nor anything inside it can be
        // created. The inner block closes the file before the run starts.
        QFile blocker(documents);   // a file where the folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const auto result = generate(input());
    EXPECT_EQ(result.outcome, qd::Outcome::NotSaved);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("could not be saved"), std::string::npos) << dialogs.shown[0].text;
    EXPECT_EQ(progress.ends, 1);
    EXPECT_TRUE(desktop.opened.empty());
    // The blocking file is still the only file in the scratch folder, so no partial or temporary
    // document was left beside it.
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files), QStringList{QStringLiteral("Documents")});
}

INSTANTIATE_TEST_SUITE_P(Backends, Failures, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
