#include "common/ini_text.h"

namespace qbk::ini {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (Blank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (Blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Both views point into the caller's text, which must outlive them. Body and end joined in order
// give the text back byte for byte.
struct RawLine {
    std::string_view body;   // without the line end
    std::string_view end;    // "\n", "\r\n" or "" for a last line without one
};

std::vector<RawLine> SplitLines(std::string_view text) {
    std::vector<RawLine> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            out.push_back({text.substr(pos), {}});
            break;
        }
        std::size_t bodyEnd = nl;
        // The check against pos keeps an empty first line from reading before the start of the
        // text.
        if (bodyEnd > pos && text[bodyEnd - 1] == '\r') --bodyEnd;
        out.push_back({text.substr(pos, bodyEnd - pos), text.substr(bodyEnd, nl + 1 - bodyEnd)});
        pos = nl + 1;
    }
    return out;
}

Line Classify(std::string_view body, int number, const std::string& section) {
    Line l;
    l.number = number;
    l.text = std::string(body);
    l.section = section;
    const std::string_view t = Trim(body);
    if (t.empty()) {
        l.kind = Line::Kind::Blank;
    } else if (t.front() == ';' || t.front() == '#') {
        l.kind = Line::Kind::Comment;
    } else if (t.front() == '[') {
        // "[]" is malformed, and so is "[A] ; note", because the bracket must close the line.
        if (t.back() == ']' && t.size() > 2) {
            l.kind = Line::Kind::Section;
            l.section = std::string(Trim(t.substr(1, t.size() - 2)));
        } else {
            l.kind = Line::Kind::Malformed;
        }
    } else {
        // The first "=" splits the line, so "a=b=c" has key "a" and value "b=c". A missing "="
        // gives an empty key and ends as malformed, just as "=5" does.
        const std::size_t eq = t.find('=');
        const std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(t.substr(0, eq));
        if (key.empty()) {
            l.kind = Line::Kind::Malformed;
        } else {
            l.kind = Line::Kind::Entry;
            l.key = std::string(key);
            l.value = ReadValue(t.substr(eq + 1));
        }
    }
    return l;
}

}  // namespace

std::vector<Line> Parse(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);   // a BOM
    std::vector<Line> out;
    std::string section;
    int number = 0;
    for (const RawLine& raw : SplitLines(text)) {
        Line l = Classify(raw.body, ++number, section);
        // A malformed header does not change the section, so entries below it still count to the
        // previous one.
        if (l.kind == Line::Kind::Section) section = l.section;
        out.push_back(std::move(l));
    }
    return out;
}

std::string ReadValue(std::string_view written) {
    const std::string_view v = Trim(written);
    // The size test keeps a lone quote character from passing as both the opening and the closing
    // one.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::string(v);
    std::string out;
    const std::string_view inner = v.substr(1, v.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as it is.
        if (inner[i] != '\\' || i + 1 == inner.size()) {
            out += inner[i];
            continue;
        }
        switch (const char c = inner[++i]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: out += '\\'; out += c; break;   // not an escape: kept as written
        }
    }
    return out;
}

std::string WriteValue(std::string_view value) {
    bool quote = !value.empty() && (Blank(value.front()) || Blank(value.back()) || value.front() == '"');
    // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
    // characters.
    for (const char c : value) quote = quote || static_cast<unsigned char>(c) < 0x20;
    // Backslashes alone need no quotes, since ReadValue undoes escapes only inside them: C:\new is
    // written and read back unchanged.
    if (!quote) return std::string(value);
    std::string out = "\"";
    for (const char c : value) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c; break;
        }
    }
    return out + "\"";
}

std::string SetEntry(std::string_view text, std::string_view section, std::string_view key,
                     const std::optional<std::string>& value) {
    const std::vector<RawLine> raw = SplitLines(text);
    const std::vector<Line> lines = Parse(text);
    const bool bom = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
    // A new line ends as most lines of the file end (a tie: as the first does), so that a file
    // written with CR LF stays so even when one line of it ends otherwise.
    std::size_t crlf = 0, lf = 0;
    std::string_view firstEnd;
    for (const RawLine& r : raw) {
        if (r.end.empty()) continue;
        (r.end.size() == 2 ? crlf : lf) += 1;
        if (firstEnd.empty()) firstEnd = r.end;
    }
    const std::string_view eol = crlf > lf ? "\r\n" : lf > crlf ? "\n" : firstEnd.empty() ? "\n" : firstEnd;
    const std::string entry = value ? std::string(key) + "=" + WriteValue(*value) : std::string();

    // Where the entry goes: in place of the first one, else after the section's last non-blank line.
    std::optional<std::size_t> first, sectionEnd;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].section != section) continue;
        if (lines[i].kind == Line::Kind::Entry && lines[i].key == key && !first) first = i;
        if (lines[i].kind != Line::Kind::Blank) sectionEnd = i;
    }
    std::string out = bom ? "\xEF\xBB\xBF" : "";
    auto put = [&](std::string_view body, std::string_view end) {
        out += body;
        out += end;
    };
    bool written = !value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        std::string_view body = raw[i].body;
        if (i == 0 && bom) body.remove_prefix(3);
        const bool same = lines[i].kind == Line::Kind::Entry && lines[i].section == section && lines[i].key == key;
        if (same) {
            if (value && first == i) {
                put(entry, raw[i].end.empty() ? std::string_view() : raw[i].end);
                written = true;
            }
            continue;   // a second entry of the same key would contradict the first
        }
        put(body, raw[i].end.empty() && !written && sectionEnd == i ? eol : raw[i].end);
        if (!written && !first && sectionEnd == i) {
            put(entry, eol);
            written = true;
        }
    }
    if (!written) {
        if (!out.empty() && out.back() != '\n') out += eol;
        if (!out.empty()) out += eol;
        out += "[" + std::string(section) + "]";
        out += eol;
        out += entry;
        out += eol;
    }
    return out;
}

}  // namespace qbk::ini
