// Text as a document holds it: UTF-8 cut into plain text, tabs and line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbk::docx {

struct TextPiece {
    enum class Kind { Text, Tab, LineBreak, PageBreak };
    Kind kind = Kind::Text;
    std::string text;   // Kind::Text only
};

// Tabs become tabs; CR LF, CR, LF and the vertical tab (the word processor's manual line break)
// become line breaks; a form feed a page break. Other control codes (the code 7 the numeric boxes
// insert, for one) and U+FFFE/U+FFFF are dropped, since XML cannot hold them; bytes that are not
// UTF-8 become U+FFFD.
std::vector<TextPiece> SplitText(std::string_view utf8);

// Lower-case ASCII letters only: bookmark names compare without regard to case.
std::string FoldCase(std::string_view s);

}  // namespace qbk::docx
