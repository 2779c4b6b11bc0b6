// Number text rules shared by every window and calculation.
//
// Fields hold numbers as text. Calculations read them with the leading-number rule, input checks
// test them in the user's regional format, and results are written with the display masks "0",
// "0.0" and "0.00" or as plain number text. Nobody re-implements these: call them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <cmath>

namespace qbk {

// The user's regional number format. The core takes it as a parameter; the windows build it from
// QLocale (see common_qt).
struct NumberFormat {
    std::string decimal = ".";   // decimal separator, UTF-8
    std::string group = ",";     // thousands separator, UTF-8 (may be empty)
    std::string minus = "-";
    std::string plus = "+";
};

// The leading-number rule: blanks, tabs and line feeds are skipped, "." is the decimal point,
// reading stops at the first character that cannot continue the number, a text that does not
// begin with a number reads 0. ("12abc" -> 12, "1,000" -> 1, " - 3.5e2x" -> -350, "abc" -> 0)
double LeadingNumber(std::string_view text);
// The same rule, telling apart what LeadingNumber reads as 0: nullopt when the text does not begin
// with a number; plus or minus infinity when its number lies beyond a double's range (309 nines,
// "1e999"). A number too small for a double reads 0.
std::optional<double> LeadingNumberOf(std::string_view text);

// The regional numeric test and the value it approves: blanks around the number are allowed, an
// empty text is not numeric, group separators must stand in groups of three. A plain number with
// "." as decimal point and no grouping (as the program writes its own values) reads as such in
// every format: under a decimal comma "101.323" is 101.323, "1,5" is 1.5 and "1.000,5" is 1000.5.
std::optional<double> ParseRegional(std::string_view text, const NumberFormat& fmt);
inline bool IsNumericRegional(std::string_view text, const NumberFormat& fmt) {
    return ParseRegional(text, fmt).has_value();
}

// The value of an entry that the input checks passed: the number the regional test approves
// ("12,5" under a decimal comma is 12.5), else the leading-number rule.
inline double FieldNumber(std::string_view text, const NumberFormat& fmt) {
    if (auto v = ParseRegional(text, fmt)) return *v;
    return LeadingNumber(text);
}
// The same rule, telling apart an entry that does not begin with a number (nullopt) and one
// whose leading number lies beyond a double's range (plus or minus infinity).
inline std::optional<double> FieldNumberOf(std::string_view text, const NumberFormat& fmt) {
    if (auto v = ParseRegional(text, fmt)) return v;
    return LeadingNumberOf(text);
}

// Display masks "0", "0.0", "0.00": `decimals` fixed decimals, halves rounded away from zero on the
// value's own decimal form (15 significant digits for double; for single its shortest form that
// reads back as the same single, so 2.675 rounds to 2.68 and 216564.4 to 216564), no grouping,
// "." as decimal point. Never prints a negative zero.
std::string FormatMask(double value, int decimals);
std::string FormatMask(float value, int decimals);
// Mask given as text: "0", "0.0", "0.00", and with more integer zeros ("00.00") a value with fewer
// integer digits is padded with leading zeros (5 gives 05.00, -5 gives -05.00).
std::string FormatMaskText(double value, std::string_view mask);

// Plain number text: shortest decimal form, no grouping, no leading blank; for single precision
// the shortest form that reads back as the same single (11296178, 0.1, 0.33333334), for double
// up to 15 significant digits. Magnitudes below 1E-05, and from 1E+09 (single) or 1E+15 (double)
// up, use the exponent form "1.5E+09".
std::string PlainNumber(float value);
std::string PlainNumber(double value);

// Rounds halves to even (banker's rounding) and converts to a whole number type; nullopt when the
// value is not finite or out of the type's range.
template <class Int>
std::optional<Int> WholeHalfEven(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);   // default rounding mode: halves to even
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
        r > static_cast<double>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

// Rounds halves away from zero to `decimals` decimals on the value's 15-digit decimal form.
double RoundHalfAway(double value, int decimals);

}  // namespace qbk
