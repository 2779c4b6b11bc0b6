// Ranges: the text of a bookmark, a cell, a row, a table or an insertion point, and the font and
// paragraph format of what they hold.

#include "docx/document_impl.h"

#include <cstdio>
#include <cstring>

#include "docx/text.h"

namespace qbk::docx {

using namespace detail;

namespace {

// WordprocessingML calls justified text "both". The final return covers values outside the
// enumeration.
const char* JcVal(ParagraphAlignment a) {
    switch (a) {
    case ParagraphAlignment::Left: return "left";
    case ParagraphAlignment::Center: return "center";
    case ParagraphAlignment::Right: return "right";
    case ParagraphAlignment::Justify: return "both";
    }
    return "left";
}

// A row's cells, their texts apart by tabs.
void AppendRowText(pugi::xml_node tr, std::string& out) {
    bool first = true;
    for (auto tc : tr.children("w:tc")) {
        if (!first) out += '\t';
        first = false;
        xml::AppendText(tc, out);
    }
}

// An on/off element without w:val means on, so switching on only needs the bare element. Off is
// written as "0" rather than by removing the element, because an absent one would let a style's
// bold show through.
void SetOnOff(pugi::xml_node rpr, const char* name, bool on) {
    auto e = xml::Child(rpr, name, xml::kRPr);
    e.remove_attribute("w:val");
    if (!on) e.append_attribute("w:val") = "0";
}

}  // namespace

namespace detail {

// Run properties without the revision marks a paragraph mark's properties may carry.
void CopyRunProps(pugi::xml_node from, pugi::xml_node run) {
    if (!from) return;
    // Run properties must come first in a run, hence the prepend. The copy is deep, so `from` may
    // belong to another document, as it does in SetText.
    auto rpr = run.prepend_copy(from);
    rpr.set_name("w:rPr");
    for (const char* rev : {"w:ins", "w:del", "w:moveFrom", "w:moveTo", "w:rPrChange"})
        while (auto c = rpr.child(rev)) rpr.remove_child(c);
}

// Adds the text to the run as w:t, w:tab and w:br elements in the order of the pieces, because
// tabs and breaks are elements of their own in a run.
void AppendPieces(pugi::xml_node run, std::string_view text) {
    for (const auto& piece : SplitText(text)) {
        switch (piece.kind) {
        case TextPiece::Kind::Text: {
            auto t = run.append_child("w:t");
            // Without xml:space="preserve" a reader may trim outer spaces and fold double ones: "
            // a" and "a  b" need it, "a b" does not. front and back require that a text piece is
            // never empty.
            if (piece.text.front() == ' ' || piece.text.back() == ' ' || piece.text.find("  ") != std::string::npos)
                t.append_attribute("xml:space") = "preserve";
            t.text().set(piece.text.c_str());
            break;
        }
        case TextPiece::Kind::Tab: run.append_child("w:tab"); break;
        case TextPiece::Kind::LineBreak: run.append_child("w:br"); break;
        case TextPiece::Kind::PageBreak: run.append_child("w:br").append_attribute("w:type") = "page"; break;
        }
    }
}

// Walks the whole subtree in document order, so paragraphs and runs of nested tables are included.
// The walk starts below `within`, so a paragraph passed as `within` is put in front separately.
void DocImpl::collect(pugi::xml_node within, std::vector<pugi::xml_node>& runs, std::vector<pugi::xml_node>& paras) {
    for (auto n = within.first_child(); n; n = xml::Next(n, within)) {
        if (xml::Is(n, "w:r")) runs.push_back(n);
        else if (xml::Is(n, "w:p")) paras.push_back(n);
    }
    if (xml::Is(within, "w:p")) paras.insert(paras.begin(), within);
}

}  // namespace detail

namespace {

struct Targets {
    std::vector<pugi::xml_node> runs;        // runs whose properties change
    std::vector<pugi::xml_node> markProps;   // paragraphs whose mark carries the setting on
    std::vector<pugi::xml_node> paragraphs;  // paragraphs of the range
};

}  // namespace

// Works out which nodes a setting touches. Bookmarks get no markProps, so a font setting on one
// leaves paragraph marks alone. forFont spares the run lookup for a bookmark when only paragraphs
// matter.
static Targets TargetsOf(DocImpl* d, Range::Kind kind, pugi::xml_node node, const std::string& name, bool forFont) {
    Targets t;
    switch (kind) {
    case Range::Kind::Bookmark:
        if (forFont) t.runs = d->bookmarkRuns(name);
        t.paragraphs = d->bookmarkParagraphs(name);
        break;
    case Range::Kind::Cell:
    case Range::Kind::Row:
    case Range::Kind::Table:
    case Range::Kind::Story:
        // A story has no node of its own and uses the body. Including all paragraph marks lets an
        // empty cell carry a font too, and SetText picks it up there.
        DocImpl::collect(kind == Range::Kind::Story ? d->body : node, t.runs, t.paragraphs);
        t.markProps = t.paragraphs;
        break;
    case Range::Kind::Point:
        // An insertion point holds no runs, so a font setting goes to its paragraph's mark and
        // leaves existing text as it is.
        t.paragraphs = {node};
        t.markProps = {node};
        break;
    }
    return t;
}

// Calls f with the w:rPr of each target run, then with that of each paragraph mark, which sits
// inside w:pPr. Each font setter is thus written once for both places.
template <class F>
static void ForRunProps(const Targets& t, F&& f) {
    for (auto r : t.runs) f(xml::FirstChild(r, "w:rPr"));
    for (auto p : t.markProps) f(xml::Child(xml::FirstChild(p, "w:pPr"), "w:rPr", xml::kPPr));
}

// Separates cells by tabs and rows by newlines, with none at the end: a two by two table reads
// "a\tb\nc\td". An insertion point holds no text and gives an empty string.
std::string Range::Text() const {
    switch (kind_) {
    case Kind::Bookmark: return d_->bookmarkText(name_);
    case Kind::Point: return {};
    case Kind::Story:
    case Kind::Cell: {
        std::string s;
        xml::AppendText(kind_ == Kind::Story ? d_->body : node_, s);
        return s;
    }
    case Kind::Row: {
        std::string s;
        AppendRowText(node_, s);
        return s;
    }
    case Kind::Table: {
        std::string s;
        bool first = true;
        for (auto tr : node_.children("w:tr")) {
            if (!first) s += '\n';
            first = false;
            AppendRowText(tr, s);
        }
        return s;
    }
    }
    return {};
}

// Replaces the text of a bookmark or a cell, but appends at an insertion point, so repeated calls
// there add up. Other kinds are refused.
void Range::SetText(std::string_view text) {
    if (kind_ == Kind::Bookmark) {
        d_->setBookmarkText(name_, text);
        return;
    }
    if (kind_ == Kind::Point) {
        pugi::xml_document keep;
        pugi::xml_node src;
        // Searches backwards so that new text looks like the text just before it. If the last run
        // has no properties, the paragraph mark's are used; without those, the new run stays
        // plain.
        for (auto r = node_.last_child(); r; r = r.previous_sibling())
            if (xml::Is(r, "w:r")) {
                src = r.child("w:rPr");
                break;
            }
        if (!src) src = node_.child("w:pPr").child("w:rPr");
        if (src) keep.append_copy(src);
        auto run = node_.append_child("w:r");
        CopyRunProps(keep.first_child(), run);
        AppendPieces(run, text);
        return;
    }
    if (kind_ != Kind::Cell) throw DocxError("Text can be set only on a bookmark, a cell or an insertion point.");
    // The cell keeps its first paragraph's properties and every bookmark it holds.
    auto tc = node_;
    auto p = tc.child("w:p");
    if (!p) p = tc.append_child("w:p");
    // The formatting is copied into a separate document because the run it comes from is deleted
    // further down, before the new run exists.
    pugi::xml_document keep;
    pugi::xml_node src;
    // The walk also goes into nested elements such as hyperlinks, and stops at the first run even
    // if that has no properties; then the paragraph mark decides.
    for (auto n = p.first_child(); n; n = xml::Next(n, p))
        if (xml::Is(n, "w:r")) {
            src = n.child("w:rPr");
            break;
        }
    if (!src) src = p.child("w:pPr").child("w:rPr");
    if (src) keep.append_copy(src);
    // Markers are gathered first and moved afterwards, since moving them during the walk would
    // change the path it follows.
    std::vector<pugi::xml_node> startsIn, endsIn;
    for (auto n = tc.first_child(); n; n = xml::Next(n, tc)) {
        if (xml::Is(n, "w:bookmarkStart")) startsIn.push_back(n);
        if (xml::Is(n, "w:bookmarkEnd")) endsIn.push_back(n);
    }
    // All starts go before all ends, and both go into the kept paragraph before anything is
    // removed. Markers from the cell's other paragraphs would otherwise vanish with them.
    for (auto n : startsIn) p.append_move(n);
    for (auto n : endsIn) p.append_move(n);
    xml::RemoveChildrenIf(tc, [&](pugi::xml_node c) { return c != p && !xml::Is(c, "w:tcPr"); });
    xml::RemoveChildrenIf(p, [](pugi::xml_node c) { return !xml::Is(c, "w:pPr") && !IsMarker(c); });
    // The text goes between the bookmarks' starts and ends, so that they hold it.
    auto run = endsIn.empty() ? p.append_child("w:r") : p.insert_child_before("w:r", endsIn.front());
    if (xml::Is(keep.first_child(), "w:rPr")) CopyRunProps(keep.first_child(), run);
    AppendPieces(run, text);
    // The markers have changed place, so the document's index of them has to be refreshed from
    // this paragraph.
    if (!startsIn.empty() || !endsIn.empty()) d_->reindexMarkers(p);
}

void Range::SetFontSize(double points) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(points >= 1 && points <= 1638)) throw DocxError("A font size must lie between 1 and 1638 points.");
    // Sizes are stored in half points: 10.5 becomes 21, and 11.25 gives 22.5, rounded to 23, which
    // is 11.5 points.
    const std::string hp = Num(std::lround(points * 2.0));
    ForRunProps(TargetsOf(d_, kind_, node_, name_, true), [&](pugi::xml_node rpr) {
        xml::SetAttr(xml::Child(rpr, "w:sz", xml::kRPr), "w:val", hp);
        // w:szCs is the size for complex scripts such as Arabic; both are set so that mixed text
        // stays even.
        xml::SetAttr(xml::Child(rpr, "w:szCs", xml::kRPr), "w:val", hp);
    });
}

void Range::SetBold(bool bold) {
    ForRunProps(TargetsOf(d_, kind_, node_, name_, true), [&](pugi::xml_node rpr) {
        SetOnOff(rpr, "w:b", bold);
        SetOnOff(rpr, "w:bCs", bold);
    });
}

void Range::SetFontColor(std::uint32_t rgb) {
    char buf[8];
    // The mask limits the value to six hex digits, which fit buf with their terminator: 0x1F
    // becomes "00001F".
    std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    ForRunProps(TargetsOf(d_, kind_, node_, name_, true), [&](pugi::xml_node rpr) {
        auto c = xml::Child(rpr, "w:color", xml::kRPr);
        xml::SetAttr(c, "w:val", buf);
        // A theme colour takes precedence over w:val, so leaving it would hide the new colour.
        c.remove_attribute("w:themeColor");
    });
}

void Range::SetAlignment(ParagraphAlignment alignment) {
    for (auto p : TargetsOf(d_, kind_, node_, name_, false).paragraphs)
        xml::SetAttr(xml::Child(xml::FirstChild(p, "w:pPr"), "w:jc", xml::kPPr), "w:val", JcVal(alignment));
}

void Range::SetKeepWithNext(bool keep) {
    for (auto p : TargetsOf(d_, kind_, node_, name_, false).paragraphs) {
        auto e = xml::Child(xml::FirstChild(p, "w:pPr"), "w:keepNext", xml::kPPr);
        e.remove_attribute("w:val");
        if (!keep) e.append_attribute("w:val") = "0";   // also over a style that keeps it
    }
}

void Range::SetParagraphOutsideLineStyle(LineStyle style) {
    for (auto p : TargetsOf(d_, kind_, node_, name_, false).paragraphs) {
        auto ppr = xml::FirstChild(p, "w:pPr");
        // None removes the whole border element, including any border between paragraphs. Every
        // other style draws the same single line on four sides: size 4 is in eighths of a point,
        // so half a point.
        if (style == LineStyle::None) {
            if (auto b = ppr.child("w:pBdr")) ppr.remove_child(b);
            continue;
        }
        auto bdr = xml::Child(ppr, "w:pBdr", xml::kPPr);
        for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
            auto e = xml::Child(bdr, side, xml::kPBdr);
            xml::SetAttr(e, "w:val", "single");
            xml::SetAttr(e, "w:sz", "4");
            xml::SetAttr(e, "w:space", "1");
            xml::SetAttr(e, "w:color", "auto");
        }
    }
}

// Turns the range into an insertion point in its last paragraph, so a following SetText appends
// there. For a cell, row or table that is the last paragraph in document order, even inside a
// nested table. A second call changes nothing.
Range& Range::CollapseEnd() {
    switch (kind_) {
    case Kind::Point: break;
    case Kind::Story: node_ = d_->lastParagraph(); break;
    case Kind::Bookmark: {
        auto m = d_->marks(name_);
        node_ = xml::Ancestor(m.end, "w:p");
        break;
    }
    case Kind::Cell:
    case Kind::Row:
    case Kind::Table: {
        pugi::xml_node last;
        for (auto n = node_.first_child(); n; n = xml::Next(n, node_))
            if (xml::Is(n, "w:p")) last = n;
        node_ = last;
        break;
    }
    }
    // The kind and name change last, because finding the paragraph above still needs both.
    kind_ = Kind::Point;
    name_.clear();
    return *this;
}

// Goes by kind alone, so a bookmark with no text is not collapsed.
bool Range::IsCollapsed() const { return kind_ == Kind::Point; }

}  // namespace qbk::docx
