#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "common/numtext.h"

using namespace qbk;

// Blanks are passed over even inside the number, so " 1 2 3" gives 123 and "- 3" gives -3. Reading
// stops at the first character that cannot continue the number: "1,000" stops at the comma with 1,
// "1.2.3" at the second period with 1.2, and "2e" keeps 2 because no digits follow the exponent
// letter.
TEST(LeadingNumber, ReadsTheNumberTheTextBeginsWith) {
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"12", 12},        {"  12.5 ", 12.5}, {"12abc", 12},    {"1,000", 1},
        {"abc", 0},        {"", 0},           {"-3.5", -3.5},   {"+4", 4},
        {" 1 2 3", 123},   {"\t\n7", 7},      {".5", 0.5},      {"5.", 5},
        {"1e3", 1000},     {"1.5E-1x", 0.15}, {"2e", 2},        {"-", 0},
        {"3\x07", 3},      {"1.2.3", 1.2},    {"- 3", -3},      {"--3", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << "'" << c.text << "'";
}

TEST(LeadingNumberOf, TellsNoNumberAndANumberBeyondTheRangeFromZero) {
    const std::string nines(309, '9');
    struct Case { std::string text; std::optional<double> value; };
    const Case cases[] = {
        {"12abc", 12},       {" 1.5", 1.5},   {"0", 0},            {"-0.0x", 0},
        {"abc", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {".e5", std::nullopt},
        {nines, HUGE_VAL},   {"-" + nines + "x", -HUGE_VAL}, {"1e999", HUGE_VAL},
        {"0.000" + nines + "e312", HUGE_VAL}, {"1e-999", 0}, {"1e" + std::string(40, '9'), HUGE_VAL},
        {"1e-" + std::string(40, '9'), 0},    {"1e308", 1e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text.substr(0, 40) + "'");
        const auto v = LeadingNumberOf(c.text);
        ASSERT_EQ(v.has_value(), c.value.has_value());
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value);
        }
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), v && std::isfinite(*v) ? *v : 0.0);
    }
}

// Spaces may surround the number but not split it. Groups after the first need exactly three
// digits, so "1,234,567" passes while "1,00" and "12,34,567" have no value.
TEST(ParseRegional, EnglishFormat) {
    NumberFormat en;  // "." decimal, "," group
    struct Case { const char* text; bool numeric; double value; };
    const Case cases[] = {
        {"12", true, 12},           {" 12.5 ", true, 12.5},  {"1,000", true, 1000},
        {"1,000.25", true, 1000.25}, {"", false, 0},         {"   ", false, 0},
        {"abc", false, 0},           {"12a", false, 0},       {"1,00", false, 0},
        {"-4", true, -4},            {"+4", true, 4},          {"1e3", true, 1000},
        {"12\x07", false, 0},        {".5", true, 0.5},        {"-", false, 0},
        {"1,234,567", true, 1234567}, {"12,34,567", false, 0}, {"1 000", false, 0},
    };
    for (const auto& c : cases) {
        auto v = ParseRegional(c.text, en);
        EXPECT_EQ(v.has_value(), c.numeric) << "'" << c.text << "'";
        if (c.numeric && v) {
            EXPECT_DOUBLE_EQ(*v, c.value) << "'" << c.text << "'";
        }
    }
}

// A text that is valid with a period as decimal point is read that way, and grouping applies only
// otherwise: "1.000" is 1, but "1.000.000" has two periods and becomes 1000000.
TEST(ParseRegional, DecimalCommaFormat) {
    NumberFormat de{",", ".", "-", "+"};
    EXPECT_DOUBLE_EQ(*ParseRegional("1,5", de), 1.5);
    EXPECT_DOUBLE_EQ(*ParseRegional("1.000,5", de), 1000.5);
    // The program writes its own values with a period; they stay numeric.
    EXPECT_DOUBLE_EQ(*ParseRegional("22.0", de), 22.0);
    EXPECT_DOUBLE_EQ(*ParseRegional("101.323", de), 101.323);
    EXPECT_DOUBLE_EQ(*ParseRegional("-2.7", de), -2.7);
    EXPECT_DOUBLE_EQ(*ParseRegional("1.000", de), 1.0);   // the program's own notation wins
    EXPECT_DOUBLE_EQ(*ParseRegional("1.000.000", de), 1000000.0);
    EXPECT_FALSE(ParseRegional("1,5,5", de).has_value());
}

TEST(FormatMask, HalvesAwayFromZero) {
    struct Case { double value; int decimals; const char* text; };
    const Case cases[] = {
        {0.5, 0, "1"},      {1.5, 0, "2"},       {2.5, 0, "3"},       {-2.5, 0, "-3"},
        {0.05, 1, "0.1"},   {0.25, 1, "0.3"},    {2.675, 2, "2.68"},  {1.005, 2, "1.01"},
        {-0.004, 2, "0.00"}, {-0.005, 2, "-0.01"}, {0, 2, "0.00"},    {994, 0, "994"},
        {99.95, 1, "100.0"}, {9.995, 2, "10.00"}, {123456.789, 1, "123456.8"},
        {0.0004, 0, "0"},   {0.6, 0, "1"},       {1e-9, 2, "0.00"},   {12.3, 2, "12.30"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMask(c.value, c.decimals), c.text) << c.value;
    // Single precision values round on their 7-digit form: 0.285f is 0.28499999...
    EXPECT_EQ(FormatMask(0.285f, 2), "0.29");
    EXPECT_EQ(FormatMask(2.675f, 2), "2.68");
    EXPECT_EQ(FormatMaskText(1.25, "0.0"), "1.3");
    EXPECT_EQ(FormatMaskText(1.25, "0"), "1");
}

// The zeros before the point set a minimum of whole digits, not a maximum: under "00.00" 5 becomes
// 05.00 while 1234567 is written in full. The minus sign comes on top of that width.
TEST(FormatMask, LeadingZerosOfTheMaskAreAlwaysWritten) {
    struct Case { double value; const char* mask; const char* text; };
    const Case cases[] = {
        {0, "00.00", "00.00"},     {5, "00.00", "05.00"},       {9.995, "00.00", "10.00"},
        {85, "00.00", "85.00"},    {760, "00.00", "760.00"},    {1234567, "00.00", "1234567.00"},
        {-5, "00.00", "-05.00"},   {-0.004, "00.00", "00.00"},  {12.345, "00.00", "12.35"},
        {7, "0000", "0007"},       {0.5, "00", "01"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMaskText(c.value, c.mask), c.text) << c.value << " " << c.mask;
}

TEST(PlainNumber, ShortestFormUpToPrecision) {
    EXPECT_EQ(PlainNumber(0.1f), "0.1");
    EXPECT_EQ(PlainNumber(994.0f), "994");
    EXPECT_EQ(PlainNumber(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(PlainNumber(-2.5f), "-2.5");
    EXPECT_EQ(PlainNumber(0.0f), "0");
    EXPECT_EQ(PlainNumber(12345678.0f), "12345678");
    EXPECT_EQ(PlainNumber(1234567.0f), "1234567");
    EXPECT_EQ(PlainNumber(0.00012f), "0.00012");
    EXPECT_EQ(PlainNumber(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(PlainNumber(0.1), "0.1");
    EXPECT_EQ(PlainNumber(100.0), "100");
}

// A single is written from its shortest form that reads back as the same single: sums of eight
// digits keep their last digit, and the masks round that form.
TEST(SingleText, ShortestFormKeepsEveryRealDigit) {
    struct Case { float value; const char* plain; const char* mask0; const char* mask2; };
    const Case cases[] = {
        {9999999.0f, "9999999", "9999999", "9999999.00"},
        {10000000.0f, "10000000", "10000000", "10000000.00"},
        {16777216.0f, "16777216", "16777216", "16777216.00"},
        {11296178.0f, "11296178", "11296178", "11296178.00"},
        {216564.4f, "216564.4", "216564", "216564.40"},
        {5008400.67f, "5008400.5", "5008401", "5008400.50"},
        {2.675f, "2.675", "3", "2.68"},
        {0.1f, "0.1", "0", "0.10"},
        {1e-7f, "1E-07", "0", "0.00"},
        {-11296178.0f, "-11296178", "-11296178", "-11296178.00"},
        {1e9f, "1E+09", "1000000000", "1000000000.00"},
        {123456792.0f, "123456790", "123456790", "123456790.00"},
    };
    // 216564.4f is stored as 216564.40625, which would round to 216564.41; its shortest form gives
    // 216564.40. PlainNumber switches to an exponent for 1e9f, the masks do not.
    for (const auto& c : cases) {
        EXPECT_EQ(PlainNumber(c.value), c.plain) << c.plain;
        EXPECT_EQ(FormatMask(c.value, 0), c.mask0) << c.plain;
        EXPECT_EQ(FormatMask(c.value, 2), c.mask2) << c.plain;
    }
}

TEST(WholeHalfEven, RoundsHalvesToEvenWithRangeCheck) {
    EXPECT_EQ(*WholeHalfEven<int>(2.5), 2);
    EXPECT_EQ(*WholeHalfEven<int>(3.5), 4);
    EXPECT_EQ(*WholeHalfEven<int>(-2.5), -2);
    EXPECT_EQ(*WholeHalfEven<int>(2.4999), 2);
    // The range applies to the rounded value: 32767.4 becomes 32767 and fits a short, 32767.6
    // becomes 32768 and does not.
    EXPECT_EQ(*WholeHalfEven<short>(32767.4), 32767);
    EXPECT_FALSE(WholeHalfEven<short>(32767.6).has_value());
    EXPECT_FALSE(WholeHalfEven<int>(NAN).has_value());
    EXPECT_FALSE(WholeHalfEven<int>(3e10).has_value());
    EXPECT_EQ(*WholeHalfEven<long long>(3e10), 30000000000LL);
}

TEST(RoundHalfAway, OnDecimalForm) {
    EXPECT_DOUBLE_EQ(RoundHalfAway(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(RoundHalfAway(-1.5, 0), -2.0);
}

// Qt sets the C library's locale from the environment; the number rules must not follow it.
TEST(NumberRules, IgnoreTheCLibraryLocale) {
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "da_DK.UTF-8"};
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    bool set = false;
    for (const char* l : locales)
        if (std::setlocale(LC_NUMERIC, l)) { set = true; break; }
    // A failed setlocale leaves the locale as it was, so nothing needs restoring on this way out.
    if (!set) GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_DOUBLE_EQ(LeadingNumber("0.03"), 0.03);
    EXPECT_DOUBLE_EQ(*ParseRegional("2.5", NumberFormat{}), 2.5);
    EXPECT_DOUBLE_EQ(RoundHalfAway(2.675, 2), 2.68);
    EXPECT_EQ(FormatMask(1.25, 1), "1.3");
    EXPECT_EQ(PlainNumber(0.5f), "0.5");
    std::setlocale(LC_NUMERIC, old.c_str());
}
