/*
 * Reads and edits WordprocessingML nodes through pugixml handles, keeping no state of its own.
 * Child turns the order lists into insertion points by way of IndexIn, so a caller may set
 * properties in whatever sequence it likes. Next and NextAfter form one walk, the first going down
 * and the second passing over a subtree; both need the current node still attached. AppendText
 * gathers text recursively, and ParagraphText gives it an empty string to fill.
 */
#include "docx/xmlutil.h"

#include <cstring>

namespace qbk::docx::xml {

// In this list and the ones below, a name's position is all that Child looks at: moving or leaving
// out an entry changes where new elements land.
const Order kRPr = {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i",
                    "w:iCs", "w:caps", "w:smallCaps", "w:strike", "w:dstrike", "w:outline", "w:shadow", "w:emboss",
                    "w:imprint", "w:noProof", "w:snapToGrid", "w:vanish", "w:webHidden", "w:color", "w:spacing",
                    "w:w", "w:kern", "w:position", "w:sz", "w:szCs", "w:highlight", "w:u", "w:effect", "w:bdr",
                    "w:shd", "w:fitText", "w:vertAlign", "w:rtl", "w:cs", "w:em", "w:lang", "w:eastAsianLayout",
                    "w:specVanish", "w:oMath", "w:rPrChange"};
const Order kPPr = {"w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl",
                    "w:numPr", "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens",
                    "w:kinsoku", "w:wordWrap", "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE",
                    "w:autoSpaceDN", "w:bidi", "w:adjustRightInd", "w:snapToGrid", "w:spacing", "w:ind",
                    "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap", "w:jc", "w:textDirection",
                    "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr",
                    "w:sectPr", "w:pPrChange"};
const Order kPBdr = {"w:top", "w:left", "w:bottom", "w:right", "w:between", "w:bar"};
const Order kTblPr = {"w:tblStyle", "w:tblpPr", "w:tblOverlap", "w:bidiVisual", "w:tblStyleRowBandSize",
                      "w:tblStyleColBandSize", "w:tblW", "w:jc", "w:tblCellSpacing", "w:tblInd", "w:tblBorders",
                      "w:shd", "w:tblLayout", "w:tblCellMar", "w:tblLook", "w:tblCaption", "w:tblDescription"};
const Order kTblBorders = {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"};
const Order kTrPr = {"w:cnfStyle", "w:divId", "w:gridBefore", "w:gridAfter", "w:wBefore", "w:wAfter", "w:cantSplit",
                     "w:trHeight", "w:tblHeader", "w:tblCellSpacing", "w:jc", "w:hidden"};
const Order kTcPr = {"w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge", "w:vMerge", "w:tcBorders", "w:shd",
                     "w:noWrap", "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark"};
const Order kTcBorders = {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV", "w:tl2br", "w:tr2bl"};
const Order kSectPr = {"w:headerReference", "w:footerReference", "w:footnotePr", "w:endnotePr", "w:type",
                       "w:pgSz", "w:pgMar", "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType", "w:cols",
                       "w:formProt", "w:vAlign", "w:noEndnote", "w:titlePg", "w:textDirection", "w:bidi",
                       "w:rtlGutter", "w:docGrid", "w:printerSettings", "w:sectPrChange"};

namespace {
// Gives -1 for an unlisted name. Child relies on that: an unlisted sibling never ranks above a
// listed name and is passed over.
int IndexIn(const Order& order, const char* name) {
    int i = 0;
    for (const char* o : order) {
        if (std::strcmp(o, name) == 0) return i;
        ++i;
    }
    return -1;
}
}  // namespace

pugi::xml_node Child(pugi::xml_node parent, const char* name, const Order& order) {
    if (auto c = parent.child(name)) return c;
    const int want = IndexIn(order, name);
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const int have = IndexIn(order, c.name());
        // The first sibling that ranks higher marks the place. Asking for w:i (8) in a w:rPr with
        // w:b (6) and w:sz (27) passes w:b and inserts before w:sz.
        if (have > want) return parent.insert_child_before(name, c);
    }
    return parent.append_child(name);
}

pugi::xml_node FirstChild(pugi::xml_node parent, const char* name) {
    if (auto c = parent.child(name)) return c;
    return parent.prepend_child(name);
}

void SetAttr(pugi::xml_node n, const char* name, std::string_view value) {
    auto a = n.attribute(name);
    if (!a) a = n.append_attribute(name);
    // set_value needs a terminated string, which a string_view does not promise, hence the copy.
    a.set_value(std::string(value).c_str());
}


pugi::xml_node NextAfter(pugi::xml_node n, pugi::xml_node root) {
    // Climbs until some level has a following sibling. Testing for root before asking for its
    // sibling keeps the walk inside: from the last node it climbs to root and returns null.
    while (n && n != root) {
        if (auto s = n.next_sibling()) return s;
        n = n.parent();
    }
    return {};
}

pugi::xml_node Next(pugi::xml_node n, pugi::xml_node root) {
    if (auto c = n.first_child()) return c;
    return NextAfter(n, root);
}

bool Contains(pugi::xml_node ancestor, pugi::xml_node n) {
    // Starts at n itself, so a node contains itself; a null n gives false.
    for (; n; n = n.parent())
        if (n == ancestor) return true;
    return false;
}

pugi::xml_node NextElement(pugi::xml_node n) {
    // A null handle is not an element either, so the loop also tests n, or it would not end after
    // the last sibling.
    do n = n.next_sibling();
    while (n && n.type() != pugi::node_element);
    return n;
}

pugi::xml_node PreviousElement(pugi::xml_node n) {
    do n = n.previous_sibling();
    while (n && n.type() != pugi::node_element);
    return n;
}

pugi::xml_node Ancestor(pugi::xml_node n, const char* name) {
    for (n = n.parent(); n; n = n.parent())
        if (Is(n, name)) return n;
    return {};
}

void AppendText(pugi::xml_node n, std::string& out) {
    if (n.type() != pugi::node_element) return;
    const char* name = n.name();
    if (std::strcmp(name, "w:t") == 0) {
        out += n.text().get();
        return;
    }
    // A tab stop inside w:tabs has the same name; only a w:tab directly in a run is a character.
    if (std::strcmp(name, "w:tab") == 0 && Is(n.parent(), "w:r")) {
        out += '\t';
        return;
    }
    if (std::strcmp(name, "w:br") == 0) {
        // A missing w:type reads as an empty string and so gives a line break, as does a column
        // break.
        out += std::strcmp(n.attribute("w:type").value(), "page") == 0 ? '\f' : '\n';
        return;
    }
    if (std::strcmp(name, "w:cr") == 0) {
        out += '\n';
        return;
    }
    if (std::strcmp(name, "w:noBreakHyphen") == 0) {
        out += '-';
        return;
    }
    if (std::strcmp(name, "w:pPr") == 0 || std::strcmp(name, "w:rPr") == 0 || std::strcmp(name, "w:instrText") == 0 ||
        std::strcmp(name, "w:delText") == 0 || std::strcmp(name, "w:tblPr") == 0 || std::strcmp(name, "w:tcPr") == 0)
        return;
    bool first = true;
    for (auto c : n.children()) {
        // The newline goes before each paragraph but the first, so "a", "" and "b" give "a\n\nb".
        // A table clears the flag too, which starts the paragraph after it on a new line.
        if (Is(c, "w:p") && !first) out += '\n';
        if (Is(c, "w:p") || Is(c, "w:tbl")) first = false;
        AppendText(c, out);
    }
}

std::string ParagraphText(pugi::xml_node p) {
    std::string s;
    AppendText(p, s);
    return s;
}

bool IsEmptyParagraph(pugi::xml_node p) {
    for (auto c : p.children()) {
        if (c.type() != pugi::node_element) continue;
        if (Is(c, "w:pPr") || Is(c, "w:bookmarkStart") || Is(c, "w:bookmarkEnd") || Is(c, "w:proofErr")) continue;
        if (Is(c, "w:r")) {
            for (auto rc : c.children())
                if (rc.type() == pugi::node_element && !Is(rc, "w:rPr")) return false;
            continue;
        }
        // Other elements, a hyperlink for example, count as content even when they hold nothing.
        return false;
    }
    return true;
}

void RemoveChildren(pugi::xml_node parent, std::initializer_list<const char*> names) {
    // Looks the name up afresh after each removal, since the removed handle is no longer usable;
    // repeated elements all go.
    for (const char* name : names)
        while (auto c = parent.child(name)) parent.remove_child(c);
}

}  // namespace qbk::docx::xml
