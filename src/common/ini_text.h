// The text of an INI file as people write it: "[Section]" lines, "Key=Value" lines, and comments
// on lines of their own that start with ";" or "#". A value is the whole rest of its line, ";"
// and "," included; surrounding double quotes are optional and removed, and inside them \" is a
// quote and \\ a backslash. Editing one entry keeps every other line, comment and blank as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qbk::ini {

struct Line {
    enum class Kind { Blank, Comment, Section, Entry, Malformed };
    Kind kind = Kind::Blank;
    int number = 0;        // from 1
    std::string section;   // the section it is in (its own name for a Section line)
    std::string key;
    std::string value;     // the value as read (quotes removed)
    std::string text;      // the line as written, without its line end
};

std::vector<Line> Parse(std::string_view text);

// The value of a "Key=..." line's text after "=", as read.
std::string ReadValue(std::string_view written);
// How to write `value` so that it reads back the same.
std::string WriteValue(std::string_view value);

// `text` with the entry `key` of `section` set to `value` (written in place of the first such
// entry, else at the end of the section, else in a new section at the end), or removed when
// `value` is empty; every other line unchanged. A new line ends as most lines of `text` end
// (CR LF or LF).
std::string SetEntry(std::string_view text, std::string_view section, std::string_view key,
                     const std::optional<std::string>& value);

}  // namespace qbk::ini
