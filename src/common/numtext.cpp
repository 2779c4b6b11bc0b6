#include "numtext.h"

#include <cfenv>
#include <cmath>
#include <charconv>
#include <system_error>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qbk {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Strips the blanks the leading-number rule skips, anywhere in the text.
std::string withoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') out.push_back(c);
    return out;
}

bool startsWith(std::string_view s, size_t pos, std::string_view what) {
    return !what.empty() && s.substr(pos, what.size()) == what;
}

// The decimal digits of a finite, non-zero |value| (no leading zeros) and the decimal exponent
// of the first digit.
struct DecimalDigits {
    std::string digits;
    int exp10 = 0;
};

// Reads to_chars' scientific form d.ddddde[+-]xx.
DecimalDigits scientificDigits(const char* first, const char* last) {
    DecimalDigits d;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p)
        if (isDigit(*p)) d.digits.push_back(*p);
    if (p != last) std::from_chars(p[1] == '+' ? p + 2 : p + 1, last, d.exp10);
    return d;
}

// A double rounded to `sig` significant digits (correctly rounded, as printf's %.*e).
DecimalDigits significantDigits(double value, int sig) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, sig - 1).ptr;
    return scientificDigits(buf, end);
}

// A single's shortest decimal form that reads back as the same single: every real digit of
// 11296178 or 16777216, and 2.675 for the single nearest 2.675.
DecimalDigits shortestDigits(float value) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    return scientificDigits(buf, end);
}

std::string nonFinite(double value) { return std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf"); }

std::string zeroText(int decimals) {
    std::string s = "0";
    if (decimals > 0) s += "." + std::string(decimals, '0');
    return s;
}

// `decimals` fixed decimals of the number whose digits are given, halves rounded away from zero.
std::string formatFixedHalfAway(bool negative, const DecimalDigits& d, int decimals) {
    if (decimals < 0) decimals = 0;
    const std::string& digits = d.digits;
    const int e = d.exp10;
    // Place value of digits[i] is 10^(e - i). Keep digits with place >= 10^-decimals.
    const int keep = e + decimals + 1;   // number of digits kept
    std::string kept;
    bool roundUp = false;
    if (keep <= 0) {
        // Everything is below the last kept place; a half or more rounds up to one unit.
        roundUp = (keep == 0 && digits[0] >= '5');
        kept = "";
    } else {
        kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
        if (static_cast<size_t>(keep) < digits.size()) roundUp = digits[keep] >= '5';
        if (kept.size() < static_cast<size_t>(keep)) kept.append(keep - kept.size(), '0');
    }
    // kept now holds the digits from place 10^e (or nothing) down to 10^-decimals.
    int topExp = e;
    if (keep <= 0) {
        kept.assign(1, '0');
        topExp = -decimals;
    }
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[i] == '9') {
                kept[i] = '0';
                --i;
            } else {
                ++kept[i];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++topExp;
        }
    }
    // Build integer and fraction parts from kept digits whose top place is 10^topExp.
    std::string intPart, fracPart;
    const int n = static_cast<int>(kept.size());
    for (int i = 0; i < n; ++i) {
        const int place = topExp - i;
        if (place >= 0)
            intPart.push_back(kept[i]);
        else
            fracPart.push_back(kept[i]);
    }
    if (topExp < 0) {
        // Leading fraction zeros between the point and the first kept digit.
        fracPart.insert(0, std::string(-topExp - 1, '0'));
    }
    // Trailing integer zeros when the kept digits end above the units place.
    const int lowestPlace = topExp - n + 1;
    if (lowestPlace > 0) intPart.append(lowestPlace, '0');
    // Strip leading zeros of the integer part.
    size_t nz = intPart.find_first_not_of('0');
    intPart = (nz == std::string::npos) ? "0" : intPart.substr(nz);
    if (static_cast<int>(fracPart.size()) < decimals) fracPart.append(decimals - fracPart.size(), '0');
    fracPart.resize(decimals);
    bool allZero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (negative && !allZero) out.push_back('-');
    out += intPart;
    if (decimals > 0) out += "." + fracPart;
    return out;
}

std::string formatFixedHalfAway(double value, int decimals, int sig) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0.0) return zeroText(decimals);
    return formatFixedHalfAway(value < 0, significantDigits(value, sig), decimals);
}

// Plain text of the number whose digits are given: positional from 1E-05 up to (not including)
// 10^maxIntDigits, else "1.5E+07".
std::string plainNumber(bool negative, DecimalDigits d, int maxIntDigits) {
    std::string& digits = d.digits;
    const int e = d.exp10;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    if (e >= maxIntDigits || e < -5) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        return out + buf;
    }
    if (e < 0) {
        out += "0." + std::string(-e - 1, '0') + digits;
        return out;
    }
    const int n = static_cast<int>(digits.size());
    if (n <= e + 1) {
        out += digits + std::string(e + 1 - n, '0');
    } else {
        out += digits.substr(0, e + 1) + "." + digits.substr(e + 1);
    }
    return out;
}

// Scans [sign] digits [. digits] from s[i] into buf; true when a digit was seen.
bool scanMantissa(std::string_view s, size_t& i, std::string& buf) {
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) buf.push_back(s[i++]);
    bool any = false;
    while (i < s.size() && isDigit(s[i])) { buf.push_back(s[i++]); any = true; }
    if (i < s.size() && s[i] == '.') {
        buf.push_back(s[i++]);
        while (i < s.size() && isDigit(s[i])) { buf.push_back(s[i++]); any = true; }
    }
    return any;
}

enum class Exponent { None, Read, Broken };

// Scans an exponent (e or E, and d or D when allowed) with its sign and digits. A marker without
// digits is Broken and leaves i and buf as they were.
Exponent scanExponent(std::string_view s, size_t& i, std::string& buf, bool allowD) {
    if (i >= s.size()) return Exponent::None;
    const char c = s[i];
    if (!(c == 'e' || c == 'E' || (allowD && (c == 'd' || c == 'D')))) return Exponent::None;
    std::string exp = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    bool digits = false;
    while (j < s.size() && isDigit(s[j])) { exp.push_back(s[j++]); digits = true; }
    if (!digits) return Exponent::Broken;
    buf += exp;
    i = j;
    return Exponent::Read;
}

// Reads a scanned number. std::from_chars ignores the C library's locale, which Qt sets from the
// environment (strtod would read "0.03" as 0 under a decimal-comma locale).
std::optional<double> finiteValue(const std::string& buf) {
    const char* first = buf.data();
    const char* last = buf.data() + buf.size();
    if (first != last && *first == '+') ++first;
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    if (ec != std::errc() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Plain period-decimal number: [sign] digits [. digits] [e [sign] digits], at least one digit.
std::optional<double> parsePlain(std::string_view s) {
    size_t i = 0;
    std::string buf;
    if (!scanMantissa(s, i, buf)) return std::nullopt;
    if (scanExponent(s, i, buf, false) == Exponent::Broken) return std::nullopt;
    if (i != s.size()) return std::nullopt;
    return finiteValue(buf);
}

}  // namespace

double LeadingNumber(std::string_view text) {
    const std::optional<double> v = LeadingNumberOf(text);
    return v && std::isfinite(*v) ? *v : 0.0;
}

std::optional<double> LeadingNumberOf(std::string_view text) {
    const std::string s = withoutBlanks(text);
    size_t i = 0;
    std::string buf;
    if (!scanMantissa(s, i, buf)) return std::nullopt;
    scanExponent(s, i, buf, true);
    if (auto v = finiteValue(buf)) return v;
    // Beyond the range: too large, or too small. The place of the first significant digit
    // against the decimal point, moved by the exponent, tells which.
    const bool negative = buf.front() == '-';
    const size_t e = buf.find('e');
    const std::string mantissa = buf.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        const std::string digits = buf.substr(e + 1);
        // An exponent of thousands of digits is far beyond either end whatever the mantissa.
        const std::string_view magnitude = std::string_view(digits).substr(digits[0] == '+' || digits[0] == '-' ? 1 : 0);
        exponent = magnitude.size() > 12 ? 1000000000000LL : std::stoll(std::string(magnitude));
        if (digits[0] == '-') exponent = -exponent;
    }
    const size_t point = mantissa.find('.');
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string::npos) return negative ? -0.0 : 0.0;
    const long long intDigits = point == std::string::npos ? static_cast<long long>(mantissa.size() - first)
                                : first < point            ? static_cast<long long>(point - first)
                                                           : -static_cast<long long>(first - point - 1);
    if (intDigits + exponent > 0) return negative ? -HUGE_VAL : HUGE_VAL;
    return negative ? -0.0 : 0.0;
}

std::optional<double> ParseRegional(std::string_view text, const NumberFormat& fmt) {
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    const std::string_view s = text.substr(b, e - b);
    if (s.empty()) return std::nullopt;

    // The program writes its own values (defaults, results) with "." and no grouping: that form
    // reads the same in every format, so "101.323" stays 101.323 where "." groups thousands.
    if (auto v = parsePlain(s)) return v;

    // Translate the regional form into a plain one, checking the grouping on the way.
    std::string plain;
    size_t i = 0;
    if (startsWith(s, i, fmt.minus) || (fmt.minus != "-" && startsWith(s, i, "-"))) {
        plain.push_back('-');
        i += startsWith(s, i, fmt.minus) ? fmt.minus.size() : 1;
    } else if (startsWith(s, i, fmt.plus) || startsWith(s, i, "+")) {
        i += startsWith(s, i, fmt.plus) ? fmt.plus.size() : 1;
    }
    bool okRegional = true;
    std::string intDigits;
    int groupRun = -1;   // digits since the last group separator, -1 when none seen
    bool sawGroup = false;
    while (i < s.size()) {
        if (isDigit(s[i])) {
            intDigits.push_back(s[i++]);
            if (groupRun >= 0) ++groupRun;
        } else if (!fmt.group.empty() && startsWith(s, i, fmt.group) &&
                   !(fmt.group == fmt.decimal)) {
            if (intDigits.empty() || (groupRun >= 0 && groupRun != 3) ||
                (!sawGroup && intDigits.size() > 3)) {
                okRegional = false;
                break;
            }
            sawGroup = true;
            groupRun = 0;
            i += fmt.group.size();
        } else {
            break;
        }
    }
    if (okRegional && sawGroup && groupRun != 3) okRegional = false;
    if (okRegional) {
        plain += intDigits;
        if (startsWith(s, i, fmt.decimal)) {
            plain.push_back('.');
            i += fmt.decimal.size();
            while (i < s.size() && isDigit(s[i])) plain.push_back(s[i++]);
        }
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            plain.push_back('e');
            ++i;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain.push_back(s[i++]);
            while (i < s.size() && isDigit(s[i])) plain.push_back(s[i++]);
        }
        if (i == s.size()) {
            if (auto v = parsePlain(plain)) return v;
        }
    }
    return std::nullopt;
}

std::string FormatMask(double value, int decimals) { return formatFixedHalfAway(value, decimals, 15); }
std::string FormatMask(float value, int decimals) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0.0f) return zeroText(decimals);
    return formatFixedHalfAway(value < 0, shortestDigits(value), decimals);
}

std::string FormatMaskText(double value, std::string_view mask) {
    const size_t dot = mask.find('.');
    const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
    std::string text = FormatMask(value, decimals);
    // Each "0" before the point is a digit that is always written: "00.00" writes 5 as 05.00.
    const size_t integerDigits = dot == std::string_view::npos ? mask.size() : dot;
    if (!std::isfinite(value)) return text;
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t have = text.find('.') == std::string::npos ? text.size() - sign : text.find('.') - sign;
    if (have < integerDigits) text.insert(sign, integerDigits - have, '0');
    return text;
}

std::string PlainNumber(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0.0f) return "0";
    // A single has at most 9 significant digits: up to 9 whole digits are written out.
    return plainNumber(value < 0, shortestDigits(value), 9);
}
std::string PlainNumber(double value) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0.0) return "0";
    return plainNumber(value < 0, significantDigits(value, 15), 15);
}

double RoundHalfAway(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return finiteValue(formatFixedHalfAway(value, decimals, 15)).value_or(value);
}

}  // namespace qbk
