#include <gtest/gtest.h>

#include <numeric>

#include "costing/payback/bin_table.h"

namespace qbk::SelectBinData {
namespace {

TEST(BinTable, LocationsInListOrder) {
    const char* expected[kLocationCount] = {
        "United Kingdom - London", "United Kingdom - Aberdeen", "Bahrain", "Zovor",
        "Germany - Frankfurt", "Hong Kong - Hong Kong", "India - Calcutta", "India - Mumbai",
        "Korea - Soeul", "Kuwait - Kuwait City", "Oman", "Saudi Arabia - Jeddah",
        "Saudi Arabia - Riyadh"};
    for (int i = 0; i < kLocationCount; ++i) {
        EXPECT_EQ(kBinLocations[i].name, expected[i]);
        EXPECT_EQ(LocationIndex(expected[i]), i);
    }
    EXPECT_EQ(LocationIndex("united kingdom - london"), -1);   // exact, case-sensitive
    EXPECT_EQ(LocationIndex(""), -1);
}

TEST(BinTable, HoursAddUpToAYearExceptAberdeen) {
    for (const BinLocation& loc : kBinLocations) {
        const float total = std::accumulate(loc.hours.begin(), loc.hours.end(), 0.0f);
        EXPECT_EQ(total, loc.name == "United Kingdom - Aberdeen" ? 5940.0f : 8760.0f) << loc.name;
    }
}

TEST(BinTable, BinsRiseFromColdestAndKeepTheirOddValues) {
    for (const BinLocation& loc : kBinLocations)
        for (int b = 1; b < kBinCount; ++b) EXPECT_LT(loc.db[b - 1], loc.db[b]) << loc.name;
    EXPECT_EQ(kBinLocations[8].wb[3], -0.04f);    // Korea - Soeul, bin 4
    EXPECT_EQ(kBinLocations[10].hours[0], 0.0f);  // Oman, bin 1
    EXPECT_EQ(kBinLocations[12].db[9], 44.0f);
    EXPECT_EQ(kBinLocations[9].rh[9], 5.3f);
    const std::array<float, kBinCount> symmetric = {7, 145, 570, 1558, 2100, 2100, 1558, 570, 145, 7};
    for (int i : {2, 6, 7, 11, 12}) EXPECT_EQ(kBinLocations[i].hours, symmetric) << i;
}

TEST(BinTable, LoadBinDataFillsArraysAndKeepsThemForUnknownText) {
    BinArrays bins;
    ASSERT_TRUE(LoadBinData(bins, "United Kingdom - London"));
    for (int b = 1; b <= kBinCount; ++b) EXPECT_EQ(bins.BinDB(b), -8.0f + 4.0f * (b - 1));
    EXPECT_EQ(bins.BinHours(4), 1294.0f);
    ASSERT_TRUE(LoadBinData(bins, "United Kingdom - Aberdeen"));
    EXPECT_EQ(bins.BinDB(1), -10.8f);
    EXPECT_EQ(bins.BinWB(1), -10.5f);
    EXPECT_EQ(bins.BinRH(1), 98.0f);
    EXPECT_EQ(bins.BinHours(1), 6.0f);
    EXPECT_FALSE(LoadBinData(bins, "Atlantis"));
    EXPECT_EQ(bins.BinDB(1), -10.8f);
    EXPECT_EQ(bins.BinHours(10), 7.0f);
}

}  // namespace
}  // namespace qbk::SelectBinData
