/*
 * Guards the built-in weather table, in which each location has ten bins of dry bulb, wet bulb,
 * humidity and hours. Names and order are compared directly, the figures through yearly totals, a
 * few single values and a weighted sum for each array. The last test covers LoadBinData, which
 * copies one location into the BinArrays that the payback works on.
 */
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
    // LocationIndex must return the table position, because other checks here address locations by
    // number.
    for (int i = 0; i < kLocationCount; ++i) {
        EXPECT_EQ(kBinLocations[i].name, expected[i]);
        EXPECT_EQ(LocationIndex(expected[i]), i);
    }
    EXPECT_EQ(LocationIndex("united kingdom - london"), -1);   // exact, case-sensitive
    EXPECT_EQ(LocationIndex(""), -1);
}

// A full year has 365 x 24 = 8760 hours; the Aberdeen row of the table adds up to 5940.
TEST(BinTable, HoursAddUpToAYearExceptAberdeen) {
    for (const BinLocation& loc : kBinLocations) {
        const float total = std::accumulate(loc.hours.begin(), loc.hours.end(), 0.0f);
        EXPECT_EQ(total, loc.name == "United Kingdom - Aberdeen" ? 5940.0f : 8760.0f) << loc.name;
    }
}

// The dry bulbs must rise strictly from bin to bin, so two equal neighbours fail as well.
TEST(BinTable, BinsRiseFromColdestAndKeepTheirOddValues) {
    for (const BinLocation& loc : kBinLocations)
        for (int b = 1; b < kBinCount; ++b) EXPECT_LT(loc.db[b - 1], loc.db[b]) << loc.name;
    // Bins are numbered from 1 in the comments and in BinArrays but from 0 in these arrays, so bin
    // 4 is index 3.
    EXPECT_EQ(kBinLocations[8].wb[3], -0.04f);    // Korea - Soeul, bin 4
    EXPECT_EQ(kBinLocations[10].hours[0], 0.0f);  // Oman, bin 1
    EXPECT_EQ(kBinLocations[12].db[9], 44.0f);
    EXPECT_EQ(kBinLocations[9].rh[9], 5.3f);
    // The same spread of hours serves five locations. One half adds up to 4380, both together to
    // 8760.
    const std::array<float, kBinCount> symmetric = {7, 145, 570, 1558, 2100, 2100, 1558, 570, 145, 7};
    for (int i : {2, 6, 7, 11, 12}) EXPECT_EQ(kBinLocations[i].hours, symmetric) << i;
}

// Each array of each location against its row of the table, as the sum of bin number x value:
// a changed value or two bins swapped show here.
TEST(BinTable, EveryRowMatchesTheTable) {
    struct Row {
        const char* name;
        double db, wb, rh, hours;
    };
    const Row rows[kLocationCount] = {
        {"United Kingdom - London", 880.0, 655.2, 3645.2, 49962.0},
        {"United Kingdom - Aberdeen", 730.0, 557.4, 3945.1, 33955.0},
        {"Bahrain", 1639.1, 1159.7, 2750.1, 48180.0},
        {"Zovor", 1882.3, 1215.7, 2283.0, 47621.0},
        {"Germany - Frankfurt", 931.6, 648.4, 3457.0, 47353.0},
        {"Hong Kong - Hong Kong", 1390.2, 1188.3, 3912.0, 54410.0},
        {"India - Calcutta", 1576.4, 1172.9, 3043.6, 48180.0},
        {"India - Mumbai", 1585.5, 1156.2, 2896.4, 48180.0},
        {"Korea - Soeul", 983.0, 753.14, 3433.0, 51455.0},
        {"Kuwait - Kuwait City", 1901.5, 967.3, 1391.8, 47600.0},
        {"Oman", 1980.0, 1219.6, 2070.6, 46194.0},
        {"Saudi Arabia - Jeddah", 1745.6, 1143.9, 2310.0, 48180.0},
        {"Saudi Arabia - Riyadh", 1707.1, 959.1, 1869.9, 48180.0},
    };
    // Weighting by bin number makes the order count, which a plain sum would not: 7 and 145 in
    // bins 1 and 2 give 297, swapped they give 159.
    auto weighted = [](const std::array<float, kBinCount>& v) {
        double s = 0;
        for (int b = 1; b <= kBinCount; ++b) s += b * static_cast<double>(v[b - 1]);
        return s;
    };
    for (int i = 0; i < kLocationCount; ++i) {
        const BinLocation& loc = kBinLocations[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(loc.name, rows[i].name);
        // Values such as 0.1 are not exact in single precision, hence the tolerance; the hours are
        // whole numbers and are compared exactly.
        EXPECT_NEAR(weighted(loc.db), rows[i].db, 1e-3);
        EXPECT_NEAR(weighted(loc.wb), rows[i].wb, 1e-3);
        EXPECT_NEAR(weighted(loc.rh), rows[i].rh, 1e-3);
        EXPECT_EQ(weighted(loc.hours), rows[i].hours);
    }
}

TEST(BinTable, LoadBinDataFillsArraysAndKeepsThemForUnknownText) {
    BinArrays bins;
    ASSERT_TRUE(LoadBinData(bins, "United Kingdom - London"));
    // London's bins start at -8 and rise in steps of 4, so bin 10 is at 28.
    for (int b = 1; b <= kBinCount; ++b) EXPECT_EQ(bins.BinDB(b), -8.0f + 4.0f * (b - 1));
    EXPECT_EQ(bins.BinHours(4), 1294.0f);
    ASSERT_TRUE(LoadBinData(bins, "United Kingdom - Aberdeen"));
    EXPECT_EQ(bins.BinDB(1), -10.8f);
    EXPECT_EQ(bins.BinWB(1), -10.5f);
    EXPECT_EQ(bins.BinRH(1), 98.0f);
    EXPECT_EQ(bins.BinHours(1), 6.0f);
    // An unknown name is reported by the return value and leaves the arrays alone, so the Aberdeen
    // figures loaded before it are still there.
    EXPECT_FALSE(LoadBinData(bins, "Atlantis"));
    EXPECT_EQ(bins.BinDB(1), -10.8f);
    EXPECT_EQ(bins.BinHours(10), 7.0f);
}

}  // namespace
}  // namespace qbk::SelectBinData
