// Prices and amounts of the coil documents as LibreOffice lays them out: each stands whole on one
// line in its cell, however many digits it has. One quote of large prices at every quantity from 1
// to 10 goes out in the table form, the contract review and (with heater batteries at the same
// prices) the bookmark form, all converted in one run.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "coil_fixture.h"
#include "coil_office.h"
#include "common/numtext.h"
#include "docx/docx_test_util.h"

namespace qbk::test {
namespace {

// How often `number` stands whole in `text`: between blanks or line ends, never cut by a line break.
int WholeIn(const std::string& text, const std::string& number) {
    return MatchesIn(text, "(^|\\s)" + std::regex_replace(number, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "(?=\\s|$)");
}

class MoneyOfficeTest : public CoilDocumentTest {};

TEST_P(MoneyOfficeTest, EveryPriceAndAmountStandsWholeOnOneLine) {
    if (!OfficeAvailable()) GTEST_SKIP() << "LibreOffice or the PDF tools are not installed";
    const std::vector<std::string> prices = {"99999.99", "999999.99", "1000000.01", "9999999.99", "19999999.98"};
    // What each document must show, and how often.
    std::map<std::string, int> table, review, bookmark;
    int n = 0;
    for (const std::string& price : prices)
        for (int qty = 1; qty <= 10; ++qty) {
            AddItem(key(), ++n, {{"Mark", QStringLiteral("Unit %1").arg(n)}, {"ExWorksPrice", std::stod(price)}, {"Qty", qty}});
            ++table[price];
            ++bookmark[price];
            ++review["£" + price];
            ++review["£" + PlainNumber(std::stod(price) * qty)];
        }
    docx::test::ScratchDir dir;
    std::vector<std::filesystem::path> files = {dir / "table.docx", dir / "review.docx", dir / "bookmark.docx"};
    {
        QuoteHandler h = Loaded();
        coil_documents::CreateQuoteDocument(h, Run()).SaveAs(files[0]);
        coil_documents::CreateCRD(h, key(), QStringLiteral("AC1"), {ProgramDir(), nullptr}).SaveAs(files[1]);
        ++review["£" + std::to_string(h.TotalQuoteValue)];   // the coil total and, with no carriage, the grand total
        ++review["£" + std::to_string(h.TotalQuoteValue)];
    }
    for (const std::string& price : prices) {
        AddItem(key(), ++n, Heater({{"Mark", QStringLiteral("HB-%1").arg(n)}, {"ExWorksPrice", std::stod(price)}, {"Qty", 10}}));
        ++bookmark[price];
    }
    {
        QuoteHandler h = Loaded();
        (coil_documents::TEST)(h, Run()).SaveAs(files[2]);
        ++bookmark["£" + std::to_string(h.TotalQuoteValue)];
    }
    std::string log;
    const std::vector<LaidOut> laid = LayOut(files, &log);
    const std::map<std::string, int>* expected[] = {&table, &review, &bookmark};
    for (size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE(files[f].filename().string());
        ASSERT_GT(laid[f].pages, 0) << log;
        const std::string all = laid[f].all();
        for (const auto& [number, count] : *expected[f]) EXPECT_EQ(WholeIn(all, number), count) << number;
    }
}

INSTANTIATE_TEST_SUITE_P(Embedded, MoneyOfficeTest, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
