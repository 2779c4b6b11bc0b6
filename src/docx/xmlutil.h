// Small helpers over pugixml for WordprocessingML: children kept in the schema's order, node
// walks in document order, text of a subtree.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace qbk::docx::xml {

using Order = std::initializer_list<const char*>;

// Schema orders of the property elements this layer writes.
extern const Order kRPr;
extern const Order kPPr;
extern const Order kPBdr;
extern const Order kTblPr;
extern const Order kTblBorders;
extern const Order kTrPr;
extern const Order kTcPr;
extern const Order kTcBorders;
extern const Order kSectPr;

// The child `name` of `parent`, inserted at its place in `order` when missing.
pugi::xml_node Child(pugi::xml_node parent, const char* name, const Order& order);
// The property child (w:rPr of a run, w:pPr of a paragraph...), made as the first child if missing.
pugi::xml_node FirstChild(pugi::xml_node parent, const char* name);
void SetAttr(pugi::xml_node n, const char* name, std::string_view value);

// Inline: it runs for every node of every walk. Names differ in their first three characters
// mostly ("w:p", "w:r", "w:t"...), so those are compared before the rest.
inline bool Is(pugi::xml_node n, const char* name) {
    const char* a = n.name();
    for (int i = 0; i < 3; ++i) {
        if (a[i] != name[i]) return false;
        if (a[i] == '\0') return n.type() == pugi::node_element;
    }
    return std::strcmp(a + 3, name + 3) == 0 && n.type() == pugi::node_element;
}
// Next node in document order inside `root` (descending into children); null at the end.
pugi::xml_node Next(pugi::xml_node n, pugi::xml_node root);
// Next node in document order after the whole subtree of `n`; null past `root`.
pugi::xml_node NextAfter(pugi::xml_node n, pugi::xml_node root);
bool Contains(pugi::xml_node ancestor, pugi::xml_node n);
// The element sibling after or before `n`, passing over text and comments; null when none.
pugi::xml_node NextElement(pugi::xml_node n);
pugi::xml_node PreviousElement(pugi::xml_node n);
pugi::xml_node Ancestor(pugi::xml_node n, const char* name);

// Text of a run or of any subtree: w:t, tabs "\t", line breaks "\n", page breaks "\f";
// paragraphs end with "\n" when `paragraphEnds` (not after the last one).
void AppendText(pugi::xml_node n, std::string& out);
std::string ParagraphText(pugi::xml_node p);

// A paragraph with nothing to show: only its properties, bookmarks and empty runs.
bool IsEmptyParagraph(pugi::xml_node p);

// Removes the children of `parent` that `drop` picks.
template <class Pred>
void RemoveChildrenIf(pugi::xml_node parent, Pred drop) {
    for (auto c = parent.first_child(); c;) {
        auto next = c.next_sibling();
        if (drop(c)) parent.remove_child(c);
        c = next;
    }
}

// Removes every child element of `parent` with one of these names.
void RemoveChildren(pugi::xml_node parent, std::initializer_list<const char*> names);

}  // namespace qbk::docx::xml
