/*
 * Compares the country table with a written-out copy, entry by entry and in list order. Each
 * entry's position, default bin location and captions are checked through the lookup functions in
 * the same pass, so a moved or changed row shows up in one place.
 */
#include <gtest/gtest.h>

#include "costing/countries.h"

namespace qbk::costing {
namespace {

TEST(Countries, TableInListOrder) {
    const struct {
        const char *entry, *currency, *rate, *energy;
        bool foreign;
        const char* location;
    } expected[] = {
        {"United Kingdom", "\u00a3", "1", "0.03", false, "United Kingdom - London"},
        {"Bahrain", "BHD", "0.625", "", true, "Bahrain"},
        {"Denmark", "DKK", "12.17", "", true, "Germany - Frankfurt"},
        {"European", "EUR", "1.64", "", true, "Germany - Frankfurt"},
        {"Hong Kong", "HKD", "11.44", "", true, "Hong Kong - Hong Kong"},
        {"India", "INR", "72", "", true, "India - Mumbai"},
        {"Korea", "WON", "1892.86", "", true, "Korea - Soeul"},
        {"Kuwait", "KWD", "0.5", "", true, "Kuwait - Kuwait City"},
        {"Oman", "OMR", "0.53", "", true, "Oman"},
        {"Pakistan", "PKR", "86.05", "", true, "India - Mumbai"},
        {"Qatar", "QAR", "5.3", "", true, "Bahrain"},
        {"Saudi Arabia", "SAR", "5.3", "", true, "Saudi Arabia - Riyadh"},
        {"U.A.E.", "DH", "5.3", "", true, "Zovor"},
    };
    // The loop indexes the expected rows by table position, so unequal lengths must end the test
    // before it reads past them.
    ASSERT_EQ(std::size(expected), kCountries.size());
    for (size_t i = 0; i < kCountries.size(); ++i) {
        const Country& c = kCountries[i];
        EXPECT_EQ(c.entry, expected[i].entry);
        EXPECT_EQ(c.currency, expected[i].currency);
        EXPECT_EQ(c.defaultRate, expected[i].rate);
        EXPECT_EQ(c.defaultEnergyCost, expected[i].energy);
        EXPECT_EQ(c.showForeign, expected[i].foreign);
        // The default location need not lie in the country itself: Denmark starts at Frankfurt,
        // Pakistan at Mumbai and Qatar at Bahrain.
        EXPECT_EQ(DefaultBinLocationText(c), expected[i].location);
        // A position is the zero-based index in the table, which ties it to the list order.
        EXPECT_EQ(CountryPosition(c.entry), static_cast<int>(i));
        EXPECT_EQ(EnergyCostCaption(c), "Energy Cost (" + std::string(expected[i].currency) + "/kWh)");
        EXPECT_EQ(AnnualSavingCaption(c), "Annual Energy Saving (" + std::string(expected[i].currency) + ")");
    }
    EXPECT_EQ(EnergyCostCaption(kCountries[0]), "Energy Cost (\u00a3/kWh)");
    // Index 6 is Korea, so this line too depends on the table order.
    EXPECT_EQ(ExWorksPriceCaption(kCountries[6]), "Ex-Works Price (WON)");
    // The lookup is exact and case-sensitive, and an unknown name gives -1.
    EXPECT_EQ(CountryPosition("united kingdom"), -1);
}

}  // namespace
}  // namespace qbk::costing
