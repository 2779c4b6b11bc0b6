// The technical data pages read back from the saved file: five items a page, continuation pages
// appended in order, every field of an item in its column, field 28 never written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "common/numtext.h"
#include "quotation_fixture.h"
#include "quotes/documents/technical_pages.h"

namespace qbk::test {
namespace {

// The bookmark of column `column` on technical page `page` (1 is the main document's page; an
// appended page's bookmarks carry "_2", "_3"...).
std::string OnPage(const std::string& name, int page) { return page == 1 ? name : name + "_" + std::to_string(page); }

// Saves quotations through the fixture and checks their technical data by bookmark name in the
// document read back. A field's name is made of the column letter, the field number and, on
// appended pages, the page suffix, so B7_2 is field 7 of the second column on page 2. Items have
// to be stored before input() is called, because it takes the item count from the database, and
// generate() has to save before the bookmark and page counts mean anything, because they look at
// what it left in `read`.
class TechnicalPages : public QuotationDbTest {
protected:
    int technicalPages() const { return read.bookmarkCount("Item1") + countPrefixed("Item1_"); }
    // rfind with position 0 can match only at the start of the name, which makes this a
    // starts-with test.
    int countPrefixed(const std::string& prefix) const {
        int n = 0;
        for (const auto& b : read.bookmarks)
            if (b.name.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    int pageBreaks() const {
        int n = 0;
        for (const auto& p : read.paragraphs)
            if (p.pageBreakBefore && !p.inTable) ++n;
        return n;
    }
};

TEST_P(TechnicalPages, FiveItemsAPage) {
    struct Case {
        int items;
        int pages;
    };
    int32_t key = 9200;
    int onePageBreaks = 0;
    for (const auto& c : {Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 3}}) {
        SCOPED_TRACE(c.items);
        newQuotation(++key);
        addItems(c.items);
        auto in = input();
        in.UnitedKingdom = true;
        ASSERT_EQ(generate(in).outcome, qd::Outcome::Saved) << dialogs.lastText();
        EXPECT_EQ(technicalPages(), c.pages);
        for (int p = 1; p <= c.items; ++p) {
            const int page = (p - 1) / 5 + 1, column = (p - 1) % 5 + 1;
            EXPECT_EQ(bookmark(OnPage("Item" + std::to_string(column), page)), std::to_string(p)) << p;
            EXPECT_EQ(bookmark(OnPage("Mark" + std::to_string(column), page)), "AHU-" + std::to_string(p)) << p;
        }
        // Columns no item reaches keep the template's (empty) content.
        for (int column = (c.items - 1) % 5 + 2; column <= 5; ++column) {
            EXPECT_EQ(bookmark(OnPage("Item" + std::to_string(column), c.pages)), "") << column;
            EXPECT_EQ(bookmark(OnPage(std::string(1, static_cast<char>('A' + column - 1)) + "1", c.pages)), "") << column;
        }
        // Each appended page starts on a page of its own.
        if (c.items == 1) onePageBreaks = pageBreaks();
        EXPECT_EQ(pageBreaks(), onePageBreaks + c.pages - 1);
        EXPECT_EQ(progress.steps, 2 * c.items);
        progress = {};
    }
}

TEST_P(TechnicalPages, PartlyDeletedItemsShowTheirNumbers) {
    for (int k = 1; k <= 4; ++k) addItem(QStringLiteral("AHU-%1").arg(k), 1000, 1);
    deleteItem(3);
    ASSERT_EQ(generate(input()).outcome, qd::Outcome::Saved);
    EXPECT_EQ(bookmark("Item1"), "1");
    EXPECT_EQ(bookmark("Item2"), "2");
    EXPECT_EQ(bookmark("Item3"), "4");   // the item number, not the position
    EXPECT_EQ(bookmark("Mark3"), "AHU-4");
    EXPECT_EQ(bookmark("Item4"), "");
    EXPECT_EQ(summary().rows.size(), 3u + 1u + 7u);
    // The bar runs to two steps for each item ever added and stops short of it.
    EXPECT_EQ(progress.maximum, 8);
    EXPECT_EQ(progress.steps, 6);
}

TEST_P(TechnicalPages, EveryFieldOfAnItemInItsColumn) {
    // Six plain items come first so that the detailed one is number 7, which falls on page 2,
    // column 2. Its mark holds angle brackets, which must be escaped in the XML and come back
    // unchanged.
    addItems(6);
    addItem(QStringLiteral("Roof plant <north>"), 2150, 3, [](Item& i) {
        i.SupplyAirVol(2.5);
        i.SupplyHeight(994);
        i.SupplyWidth(1200);
        i.ExtractAirVol(2.25);
        i.ExtractHeight(880);
        i.ExtractWidth(1100);
        i.FinMaterial(QStringLiteral("Copper"));
        i.Fintype(QStringLiteral("Ripple"));
        i.HeatRecovered(48.75);
        i.Efficiency(55.5);
        i.SupplyOnDB(-5);
        i.SupplyOnWB(-6.2);
        i.ExtractOnDB(21);
        i.SupplyOffDB(8.4);
        i.SupplyOffWB(3.1);
        i.NoRows(6);
        i.FPI(12);
        i.SupplyPressDrop(112.5);
        i.ExtractPressDrop(108);
        i.Code(QStringLiteral("HP-994/6R-12F"));
        i.CasingMaterial(QStringLiteral("Stainless Steel"));
        i.DrainpanType(QStringLiteral("Sloping Drainpan"));
        i.OptStainlessDP(true);
        i.OptEliminators(true);
        i.OptHorizontal(true);
        i.Size(QStringLiteral("1300 x 1094 x 450"));
        i.Weight(186);
    });
    ASSERT_EQ(generate(input()).outcome, qd::Outcome::Saved);
    // The seventh item: column B of the first continuation page.
    const std::vector<std::pair<int, std::string>> fields = {
        {1, "2.5"},   {2, "994"},    {3, "1200"},   {4, "2.25"},   {5, "880"},   {6, "1100"},
        {7, "Copper"}, {8, "Ripple"}, {9, "48.75"}, {10, "55.5"},  {11, "-5"},   {12, "-6.2"},
        {13, "21"},   {14, "8.4"},   {15, "3.1"},   {16, "6"},     {17, "12"},   {18, "112.5"},
        {19, "108"},  {20, "HP-994/6R-12F"}, {21, "Stainless Steel"}, {22, "Sloping Drainpan"},
        {23, "Stainless Steel"}, {24, "Yes"}, {25, "Horizontal"}, {26, "1300 x 1094 x 450"},
        {27, "186"},  {29, "3"},
    };
    EXPECT_EQ(bookmark("Item2_2"), "7");
    EXPECT_EQ(bookmark("Mark2_2"), "Roof plant <north>");
    // Field 21 is the casing material and 23 comes from the stainless drain pan option, though
    // both read the same here; 29 is the quantity given to addItem.
    for (const auto& [field, text] : fields) EXPECT_EQ(bookmark("B" + std::to_string(field) + "_2"), text) << field;
    for (const auto& b : read.bookmarks) EXPECT_EQ(b.name.find("28"), std::string::npos) << b.name;
    // An item with no options set.
    EXPECT_EQ(bookmark("A24"), "No");
    // Column A of the main page is item 1, stored by addItems without touching the options, so
    // this is the text for an unset flag.
    EXPECT_EQ(bookmark("A25"), "Vertical");
}

// A long quotation read back whole: every item's summary row in its place and every continuation
// page appended in order with its items, nothing lost or shifted on the way.
TEST_P(TechnicalPages, ThreeHundredItemsEverySummaryRowAndEveryPage) {
    constexpr int kItems = 300, kPages = kItems / 5;
    auto rate = [](int k) { return 1000 + k; };
    auto qty = [](int k) { return 1 + k % 3; };
    // The page breaks of the letter itself, from a quotation of one item.
    addItems(1);
    ASSERT_EQ(generate(input()).outcome, qd::Outcome::Saved) << dialogs.lastText();
    const int letterBreaks = pageBreaks();
    progress = {};

    newQuotation(9301);
    for (int k = 1; k <= kItems; ++k)
        addItem(QStringLiteral("AHU-%1").arg(k), rate(k), qty(k), [&](Item& i) { i.SupplyAirVol(k / 100.0); });
    ASSERT_EQ(generate(input()).outcome, qd::Outcome::Saved) << dialogs.lastText();

    const auto& rows = summary().rows;
    ASSERT_EQ(rows.size(), 1u + kItems + 7u);   // the heading, the items, the totals with a discount
    for (int k = 1; k <= kItems; ++k) {
        const auto& cells = rows[static_cast<size_t>(k)].cells;
        ASSERT_EQ(cells.size(), 4u) << k;
        EXPECT_EQ(cells[0].text, "AHU-" + std::to_string(k));
        EXPECT_EQ(cells[1].text, std::to_string(rate(k))) << k;
        EXPECT_EQ(cells[2].text, std::to_string(qty(k))) << k;
        EXPECT_EQ(cells[3].text, std::to_string(rate(k) * qty(k))) << k;
    }
    EXPECT_EQ(rows[kItems + 1].cells[0].text, "Total Ex-works");
    EXPECT_EQ(rows.back().cells[0].text, "Total Price");

    std::map<std::string, std::pair<size_t, std::string>> marks;   // name -> place, text
    for (size_t at = 0; at < read.bookmarks.size(); ++at)
        marks.emplace(read.bookmarks[at].name, std::make_pair(at, read.bookmarks[at].text));
    auto text = [&](const std::string& name) {
        auto it = marks.find(name);
        return it == marks.end() ? std::string("(no bookmark ") + name + ")" : it->second.second;
    };
    EXPECT_EQ(technicalPages(), kPages);
    EXPECT_EQ(marks.count(OnPage("Item1", kPages + 1)), 0u);
    for (int page = 2; page <= kPages; ++page)
        EXPECT_LT(marks.at(OnPage("Item1", page - 1)).first, marks.at(OnPage("Item1", page)).first) << page;
    for (int k = 1; k <= kItems; ++k) {
        const int page = (k - 1) / 5 + 1, column = (k - 1) % 5 + 1;
        const std::string c = std::to_string(column), letter(1, static_cast<char>('A' + column - 1));
        EXPECT_EQ(text(OnPage("Item" + c, page)), std::to_string(k));
        EXPECT_EQ(text(OnPage("Mark" + c, page)), "AHU-" + std::to_string(k));
        EXPECT_EQ(text(OnPage(letter + "1", page)), PlainNumber(k / 100.0)) << k;
        EXPECT_EQ(text(OnPage(letter + "29", page)), std::to_string(qty(k))) << k;
    }
    // Each appended page starts on a page of its own.
    EXPECT_EQ(pageBreaks(), letterBreaks + kPages - 1);
    EXPECT_EQ(progress.maximum, 2 * kItems);
    EXPECT_EQ(progress.steps, 2 * kItems);
}

TEST_P(TechnicalPages, DrainPanLines) {
    struct Case {
        const char* type;
        bool stainless;
        const char* line;
        const char* material;
    };
    const Case cases[] = {
        {"None", false, "No Drainpan", "n/a"},
        {"None", true, "No Drainpan", "n/a"},   // the stainless option is not looked at
        {"none", false, "none", "Galvanised"},  // only "None" itself means none
        {"none", true, "none", "Stainless Steel"},
        {"Standard Drainpan", false, "Standard Drainpan", "Galvanised"},
        {"Perforated Base", true, "Perforated Base", "Stainless Steel"},
    };
    // The two line functions need just an Item in memory, so the combinations are tried without
    // storing anything or saving a document.
    for (const auto& c : cases) {
        Item i;
        i.DrainpanType(QString::fromLatin1(c.type));
        i.OptStainlessDP(c.stainless);
        EXPECT_EQ(qd::DrainpanLine(i), c.line) << c.type;
        EXPECT_EQ(qd::DrainpanMaterialLine(i), c.material) << c.type << c.stainless;
    }
    // The second case again, this time through the database and the saved file, where the two
    // lines land in fields 22 and 23.
    addItem(QStringLiteral("AHU-1"), 1000, 1, [](Item& i) {
        i.DrainpanType(QStringLiteral("None"));
        i.OptStainlessDP(true);
    });
    ASSERT_EQ(generate(input()).outcome, qd::Outcome::Saved);
    EXPECT_EQ(bookmark("A22"), "No Drainpan");
    EXPECT_EQ(bookmark("A23"), "n/a");
}

// TEST_P bodies run only for the values given here, so without this line none of the tests above
// would run.
INSTANTIATE_TEST_SUITE_P(Backends, TechnicalPages, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
