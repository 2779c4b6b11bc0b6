// A small writer of rich text (RTF 1.x) for plain text in one font: what the summary saves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbk::summary {

struct RtfFont {
    std::string name = "Arial";
    int halfPoints = 17;   // 8.25 pt, to the nearest half point RTF can hold
    bool bold = true;
};

// RTF body text for UTF-8 `text`: "\", "{" and "}" escaped, tab as \tab, line ends (LF, CR LF or
// CR) as \par, other control characters dropped, every character beyond ASCII as \uN? (UTF-16,
// so characters beyond the BMP as surrogate pairs), invalid UTF-8 as U+FFFD.
std::string RtfEscape(std::string_view text);

// A whole RTF document holding `text` in `font`, its paragraphs with tab stops at `tabStops`
// (twips from the left margin, in order); without them the reader's default stops apply.
std::string RtfDocument(std::string_view text, const RtfFont& font = RtfFont(), const std::vector<int>& tabStops = {});

}  // namespace qbk::summary
