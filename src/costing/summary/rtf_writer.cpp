#include "costing/summary/rtf_writer.h"

#include <cstdint>

namespace qbk::summary {

namespace {

// Next code point of UTF-8 `s` at `i` (advanced); U+FFFD for a malformed sequence.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes at it and a valid character
        // after a broken sequence survives.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: the bytes C0 80 decode
    // to 0, below the minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// \uN with N the UTF-16 unit as a signed 16-bit number, and "?" for readers without Unicode.
void AppendUnit(std::string& out, std::uint16_t unit) {
    out += "\\u";
    // Units from 0x8000 up come out negative: 0xFFFD is written as -3.
    out += std::to_string(static_cast<std::int16_t>(unit));
    out += '?';
}

}  // namespace

std::string RtfEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t i = 0;
    while (i < text.size()) {
        const char32_t cp = NextCodePoint(text, i);
        switch (cp) {
            case '\\': out += "\\\\"; break;
            case '{': out += "\\{"; break;
            case '}': out += "\\}"; break;
            case '\t': out += "\\tab "; break;
            case '\r':
                // CR LF counts as one line end, not two paragraphs.
                if (i < text.size() && text[i] == '\n') ++i;
                [[fallthrough]];
            case '\n': out += "\\par\r\n"; break;
            default:
                if (cp < 0x20 || cp == 0x7F) break;   // other control characters have no place
                if (cp < 0x80) {
                    out += static_cast<char>(cp);
                } else if (cp < 0x10000) {
                    AppendUnit(out, static_cast<std::uint16_t>(cp));
                } else {
                    // U+1F600 leaves 0xF600, which splits into the pair D83D and DE00.
                    const char32_t v = cp - 0x10000;
                    AppendUnit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
                    AppendUnit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
                }
        }
    }
    return out;
}

std::string RtfDocument(std::string_view text, const RtfFont& font, const std::vector<int>& tabStops) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    out += RtfEscape(font.name);
    // Naming the writer also keeps LibreOffice from turning runs of blanks into narrow spaces.
    out += ";}}{\\*\\generator QBK VANTA;}\r\n\\pard";
    // Paragraph properties: every paragraph after the first keeps them.
    for (const int twips : tabStops) out += "\\tx" + std::to_string(twips);
    out += "\\plain\\f0\\fs";
    out += std::to_string(font.halfPoints);
    if (font.bold) out += "\\b";
    out += ' ';
    out += RtfEscape(text);
    out += "\\par\r\n}";
    return out;
}

}  // namespace qbk::summary
