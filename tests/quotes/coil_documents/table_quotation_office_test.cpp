// Coil quotations as a word processor lays them out: every XML part well-formed, LibreOffice finds
// their text, and two items share each page, each item's five tables whole on one page.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "coil_fixture.h"
#include "coil_office.h"
#include "docx/docx_test_util.h"

namespace qbk::test {
namespace {

namespace fs = std::filesystem;
using docx::test::Quote;
using docx::test::Shell;

// Saves a coil quotation to a scratch directory and has LibreOffice convert it twice, once to PDF
// and once to plain text. The XML parts are checked first, so a malformed part is reported by
// itself before the converter runs. The output of both conversions gathers in one string, which
// the later checks print when they fail.
class TableQuotationOfficeTest : public CoilDocumentTest {};

TEST_P(TableQuotationOfficeTest, AThreeItemQuotationOpensInLibreOffice) {
    int st = 0;
    Shell("command -v soffice >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    AddItems(key(), 3);
    // The deleted item is there for the last check, which expects its heading to be absent from
    // the converted text.
    AddItem(key(), 4, {{"ItemDeleted", 1}});
    QuoteHandler h = Loaded();
    docx::test::ScratchDir dir;
    const auto file = dir / "coil.docx";
    coil_documents::CreateQuoteDocument(h, Run()).SaveAs(file);
    docx::test::ExpectWellFormedParts(file);

    // The process id gives each running test process its own LibreOffice profile, since two
    // instances cannot share one.
    const std::string profile = "file:///tmp/lo-coil-table-test-" + std::to_string(::getpid());
    const std::string base = "cd " + Quote(dir.path()) + " && soffice --headless --norestore -env:UserInstallation=" +
                             profile + " ";
    std::string out = Shell(base + "--convert-to pdf --outdir " + Quote(dir.path()) + " " + Quote(file) + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    out += Shell(base + "--convert-to 'txt:Text (encoded):UTF8' --outdir " + Quote(dir.path()) + " " + Quote(file) + " 2>&1",
                 &st);
    EXPECT_EQ(st, 0) << out;
    Shell("rm -rf /tmp/lo-coil-table-test-" + std::to_string(::getpid()));

    std::ifstream pdf(dir / "coil.pdf", std::ios::binary);
    // If no PDF was made, the read leaves the five zero bytes in place and the comparison fails
    // cleanly.
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-") << out;
    std::ifstream txt(dir / "coil.txt");
    std::stringstream text;
    text << txt.rdbuf();
    for (const char* expected : {"Quotation Reference : 0007/03", "Item : 1", "Item : 2", "Item : 3", "Mark : Unit 3",
                                 "AIR SIDE DATA", "Coil Duty (KW)", "Connection Flanges", "Price Each (£) :"})
        EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.str().find("Item : 4"), std::string::npos);
}

// The page (from 1) that holds `text`, 0 when none does, -1 when more than one does.
int PageOf(const std::vector<std::string>& pages, const std::string& text) {
    int found = 0;
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (pages[p].find(text) != std::string::npos) found = found ? -1 : static_cast<int>(p + 1);
    return found;
}

// Texts that wrap in their cells at 7 pt, a few to a page: a refrigerant coil's tube type and an
// inlet connection type in every item, and in every odd item a casing style and a mark that wraps
// its heading line.
Columns Wrapping(int item) {
    Columns c = {{"CoilType", QStringLiteral("R407C")},
                 {"CoilArrangement", QStringLiteral("Inner grooved 3/8\" tube")},
                 {"InletConnectionType", QStringLiteral("BSP male threaded")},
                 {"Mark", QStringLiteral("Unit %1").arg(item)}};
    if (item % 2 == 0) return c;
    return With(c, {{"CasingStyle", QStringLiteral("Flanged, 25 mm returns on all four sides")},
                    {"Mark", QStringLiteral("Unit %1 \u2013 supply air handling unit on the roof of the east wing, "
                                            "cooling section downstream of the frost coil, access from level 4")
                                 .arg(item)}});
}

// Texts so long that two items cannot share a page, though one item fits: three lines in many
// cells of the physical data and costing tables.
Columns Overlong(int item) {
    const QString text = QStringLiteral("stainless steel 316L, brushed finish, with sealed seams");
    Columns c = With(Wrapping(item), {{"Mark", QStringLiteral("Unit %1").arg(item)}});
    for (const char* column : {"CasingStyle", "CasingMaterial", "Drainpan", "DrainpanMaterial", "FinMaterial",
                               "TubeDiameter", "CircuitType", "OutletConnectionType"})
        c = With(c, {{QString::fromLatin1(column), text}});
    return c;
}

class TableQuotationPagesTest : public CoilDocumentTest {};

// Quotations of 1 to 7 items, plain and with a few wrapped cells on every page, and two and three
// items whose texts are too long for two to a page, converted in one run of LibreOffice.
TEST_P(TableQuotationPagesTest, TwoItemsAPageEachItemWholeAndTheClosingSentenceWithAnItem) {
    int st = 0;
    Shell("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    enum class Texts { Plain, Wrapped, Overlong };
    struct Case {
        int items;
        Texts texts;
    };
    const std::vector<Case> cases = {{1, Texts::Plain},   {2, Texts::Plain},    {3, Texts::Plain},    {4, Texts::Plain},
                                     {7, Texts::Plain},   {1, Texts::Wrapped},  {2, Texts::Wrapped},  {3, Texts::Wrapped},
                                     {4, Texts::Wrapped}, {7, Texts::Wrapped},  {2, Texts::Overlong}, {3, Texts::Overlong}};
    docx::test::ScratchDir dir;
    std::vector<fs::path> files;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const int quoteId = 100 + static_cast<int>(c);
        AddOrder(quoteId, quoteId, QDate(2003, 3, 14), QStringLiteral("AC1"));
        const int32_t quote = AddCoilQuote(quoteId, quoteId);
        for (int n = 1; n <= cases[c].items; ++n) {
            Columns columns = cases[c].texts == Texts::Plain      ? Columns{{"Mark", QStringLiteral("Unit %1").arg(n)}}
                              : cases[c].texts == Texts::Wrapped ? Wrapping(n)
                                                                 : Overlong(n);
            columns.emplace_back("CoilCode", QStringLiteral("CODE-%1-END").arg(n));
            AddItem(quote, n, columns, quoteId);
        }
        QuoteHandler h = Loaded(quoteId);
        files.push_back(dir / ("coil-" + std::to_string(c) + ".docx"));
        coil_documents::CreateQuoteDocument(h, Run()).SaveAs(files.back());
    }
    std::string log;
    const std::vector<LaidOut> laid = LayOut(files, &log, false);

    for (std::size_t c = 0; c < cases.size(); ++c) {
        const int n = cases[c].items;
        const bool overlong = cases[c].texts == Texts::Overlong;
        SCOPED_TRACE(std::to_string(n) + " items" + (cases[c].texts == Texts::Wrapped    ? ", wrapped cells"
                                                     : overlong                          ? ", overlong texts"
                                                                                         : ""));
        const std::vector<std::string>& pages = laid[c].text;
        const int expected = overlong ? n : (n + 1) / 2;
        ASSERT_GT(laid[c].pages, 0) << log;
        EXPECT_EQ(laid[c].pages, expected);
        EXPECT_EQ(static_cast<int>(pages.size()), expected);
        for (int k = 1; k <= n; ++k) {
            // The item's first text (its number) and its last (the footer's coil code) on its page.
            const int page = overlong ? k : (k + 1) / 2;
            EXPECT_EQ(PageOf(pages, "Item : " + std::to_string(k) + "\n"), page) << "item " << k;
            EXPECT_EQ(PageOf(pages, "CODE-" + std::to_string(k) + "-END"), page) << "item " << k;
        }
        const int closing = PageOf(pages, "Prices are ex works");
        ASSERT_GT(closing, 0);
        EXPECT_NE(pages[static_cast<std::size_t>(closing - 1)].find("Item : "), std::string::npos);
    }
}

// Quotations of 1, 2, 3 and 6 items, with notes of 0 to 24 lines (48 for a lone item, whose footer
// stands higher) moving the first page's last footer down to the foot of the page and past it, line
// by line: wherever it ends, the closing sentence stands on a page with item rows, every item is
// whole on its page, and the last page holds item rows too (no page is left over at the end).
TEST_P(TableQuotationPagesTest, TheClosingSentenceNeverStandsAloneWhereverTheFooterEnds) {
    if (!OfficeAvailable()) GTEST_SKIP() << "LibreOffice or the PDF tools are not installed";
    docx::test::ScratchDir dir;
    struct Case {
        int items;
        int lines;
    };
    std::vector<Case> cases;
    std::vector<fs::path> files;
    for (const int items : {1, 2, 3, 6})
        for (int lines = 0; lines <= (items == 1 ? 48 : 24); ++lines) {
            const int quoteId = 200 + static_cast<int>(cases.size());
            QStringList notes;
            for (int l = 1; l <= lines; ++l) notes << QStringLiteral("Note line %1").arg(l);
            AddOrder(quoteId, quoteId, QDate(2003, 3, 14), QStringLiteral("AC1"));
            const int32_t quote = AddCoilQuote(quoteId, quoteId, {{"Notes", lines ? notes.join(u'\n') : QStringLiteral("")}});
            for (int n = 1; n <= items; ++n)
                AddItem(quote, n, {{"Mark", QStringLiteral("Unit %1").arg(n)}, {"CoilCode", QStringLiteral("CODE-%1-END").arg(n)}},
                        quoteId);
            QuoteHandler h = Loaded(quoteId);
            cases.push_back({items, lines});
            files.push_back(dir / ("items-" + std::to_string(items) + "-notes-" + std::to_string(lines) + ".docx"));
            coil_documents::CreateQuoteDocument(h, Run()).SaveAs(files.back());
        }
    std::string log;
    const std::vector<LaidOut> laid = LayOut(files, &log, false);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(std::to_string(cases[c].items) + " items, notes of " + std::to_string(cases[c].lines) + " lines");
        const std::vector<std::string>& pages = laid[c].text;
        ASSERT_GT(laid[c].pages, 0) << log;
        const int closing = PageOf(pages, "Prices are ex works");
        ASSERT_GT(closing, 0);
        // Item rows: a footer's coil code, the last row of an item, on the closing's page.
        EXPECT_NE(pages[static_cast<std::size_t>(closing - 1)].find("-END"), std::string::npos)
            << "page " << closing << ":\n" << pages[static_cast<std::size_t>(closing - 1)];
        EXPECT_NE(pages.back().find("-END"), std::string::npos) << "last page:\n" << pages.back();
        for (int k = 1; k <= cases[c].items; ++k) {
            const int page = PageOf(pages, "Item : " + std::to_string(k) + "\n");
            EXPECT_GT(page, 0) << "item " << k;
            EXPECT_EQ(PageOf(pages, "CODE-" + std::to_string(k) + "-END"), page) << "item " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TableQuotationPagesTest, ::testing::Values(Backend::SQLite), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, TableQuotationOfficeTest, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
