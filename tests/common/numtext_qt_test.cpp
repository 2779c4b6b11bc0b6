/*
 * Checks that a NumberFormat built from a QLocale carries that locale's decimal and group
 * separators, and that ParseRegional accepts the result: "1.234,5" reads as 1234.5 in German.
 */
#include <gtest/gtest.h>

#include "common/qt/numtext_qt.h"

using namespace qbk;

TEST(NumberFormatOf, TakesTheLocaleSeparators) {
    const NumberFormat en = NumberFormatOf(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(en.decimal, ".");
    EXPECT_EQ(en.group, ",");
    const NumberFormat de = NumberFormatOf(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.decimal, ",");
    EXPECT_EQ(de.group, ".");
    EXPECT_DOUBLE_EQ(*ParseRegional("1.234,5", de), 1234.5);
}
