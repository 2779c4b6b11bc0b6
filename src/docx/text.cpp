/*
 * Turns plain UTF-8 text into pieces that a document can hold: stretches of text, tabs, line
 * breaks and page breaks. SplitText reads one code point at a time with Decode, gathers ordinary
 * ones through Encode, and closes the gathered text whenever a tab or break comes. Malformed bytes
 * become U+FFFD, so the text it puts out is valid UTF-8 whatever came in. FoldCase stands apart
 * and works on bytes. Nothing is kept between calls.
 */
#include "docx/text.h"

namespace qbk::docx {

namespace {

// Decodes one UTF-8 sequence at s[i]; returns the code point (U+FFFD for a bad sequence) and
// advances i past what it consumed.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead bytes C0, C1 and F5 to FF cannot begin a valid sequence, and 80 to BF only continue
    // one, so they fall through to the bad case.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // On an error only one byte is consumed, so decoding can pick up at the next valid character.
    // A string cut off after E2 82 gives two U+FFFD.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Each further byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::vector<TextPiece> SplitText(std::string_view s) {
    std::vector<TextPiece> out;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back({TextPiece::Kind::Text, std::move(cur)});
        // A moved-from string has no specified content, so it is cleared before it is used again.
        cur.clear();
    };
    auto mark = [&](TextPiece::Kind k) {
        // Text gathered so far has to come out before the mark to keep the order.
        flush();
        out.push_back({k, {}});
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const char32_t cp = Decode(s, i);
        if (cp == '\t') {
            mark(TextPiece::Kind::Tab);
        } else if (cp == '\r') {
            // CR LF counts as one break: "a\r\nb" gives the text a, a line break and the text b.
            if (i < s.size() && s[i] == '\n') ++i;
            mark(TextPiece::Kind::LineBreak);
        } else if (cp == '\n' || cp == 0x0B) {
            mark(TextPiece::Kind::LineBreak);
        } else if (cp == 0x0C) {
            mark(TextPiece::Kind::PageBreak);
        } else if (cp < 0x20 || cp == 0xFFFE || cp == 0xFFFF) {
            // XML cannot hold it: dropped
        } else {
            Encode(cp, cur);
        }
    }
    flush();
    return out;
}

// Folds only A to Z. Bytes of multi-byte characters stay as they are, so accented letters that
// differ in case remain different.
std::string FoldCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace qbk::docx
