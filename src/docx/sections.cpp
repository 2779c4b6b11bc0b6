// Paragraphs, section properties and page setup, and the selection at the end of the document,
// where breaks and bookmarks are inserted.

#include "docx/document_impl.h"

#include <algorithm>
#include <cstring>

namespace qbk::docx {

using namespace detail;

namespace {

// In twentieths of a point: an A4 page, the margins a new section gets, and the text width
// between them.
constexpr int kA4Width = 11906, kA4Height = 16838;
// In twentieths of a point this is 56.7 points, or 2 cm. The text width below is 11906 − 2 × 1134
// = 9638, so the page width, the margin and the text width have to change together.
constexpr int kDefaultMargin = 1134;
constexpr int kDefaultTextWidth = 9638;

// The section's margins, the defaults when it has none.
pugi::xml_node PgMar(pugi::xml_node sect) {
    // An existing element is returned as it stands, even when it lacks some attributes. A missing
    // one is made complete, so that setting a single margin afterwards leaves the other sides
    // defined.
    auto mar = sect.child("w:pgMar");
    if (!mar) {
        mar = xml::Child(sect, "w:pgMar", xml::kSectPr);
        for (const char* a : {"w:top", "w:right", "w:bottom", "w:left"}) mar.append_attribute(a) = kDefaultMargin;
        mar.append_attribute("w:header") = 709;
        mar.append_attribute("w:footer") = 709;
        mar.append_attribute("w:gutter") = 0;
    }
    return mar;
}

}  // namespace

namespace detail {

pugi::xml_node DocImpl::lastParagraph() {
    pugi::xml_node last;
    for (auto c = body.last_child(); c; c = c.previous_sibling())
        if (c.type() == pugi::node_element && !xml::Is(c, "w:sectPr")) {
            last = c;
            break;
        }
    if (xml::Is(last, "w:p")) return last;
    auto sect = findBodySectPr();
    return sect ? body.insert_child_before("w:p", sect) : body.append_child("w:p");
}

// The body's section properties close it: they are looked for at its end first, so that a long
// document is not walked through for them.
pugi::xml_node DocImpl::findBodySectPr() {
    auto last = body.last_child();
    while (last && last.type() != pugi::node_element) last = last.previous_sibling();
    return xml::Is(last, "w:sectPr") ? last : body.child("w:sectPr");
}

pugi::xml_node DocImpl::bodySectPr() {
    auto s = findBodySectPr();
    if (!s) {
        s = body.append_child("w:sectPr");
        auto sz = xml::Child(s, "w:pgSz", xml::kSectPr);
        sz.append_attribute("w:w") = kA4Width;
        sz.append_attribute("w:h") = kA4Height;
        PgMar(s);
    }
    return s;
}

// The section properties that govern a top-level block: the next paragraph's that ends a
// section, else the body's.
pugi::xml_node DocImpl::sectionOf(pugi::xml_node block) {
    // The search starts at the block itself, because a paragraph that carries w:sectPr still
    // belongs to the section it ends. Only siblings are looked at, so the block must be a direct
    // child of the body.
    for (auto s = block; s; s = s.next_sibling()) {
        if (xml::Is(s, "w:p"))
            if (auto sp = s.child("w:pPr").child("w:sectPr")) return sp;
        if (xml::Is(s, "w:sectPr")) return s;
    }
    return bodySectPr();
}

int DocImpl::textWidth(pugi::xml_node sect) {
    // Attributes that are missing count as A4 with default margins. A landscape A4 page gives
    // 16838 − 2 × 1134 = 14570; margins that use up the whole page give the default width instead
    // of zero or a negative number.
    auto sz = sect.child("w:pgSz");
    auto mar = sect.child("w:pgMar");
    int w = sz.attribute("w:w").as_int(kA4Width) - mar.attribute("w:left").as_int(kDefaultMargin) -
            mar.attribute("w:right").as_int(kDefaultMargin) - mar.attribute("w:gutter").as_int(0);
    return w > 0 ? w : kDefaultTextWidth;
}

// The width a block in `container` can take: the page's text width, or its cell's width.
int DocImpl::availableWidth(pugi::xml_node block) {
    auto parent = block.parent();
    if (xml::Is(parent, "w:tc")) {
        auto tcw = parent.child("w:tcPr").child("w:tcW");
        // A cell's own width counts only when it is in twentieths of a point. Otherwise the cell's
        // position in its row picks the grid column, so the outer table's grid must be current
        // before a nested table is measured.
        if (std::strcmp(tcw.attribute("w:type").value(), "dxa") == 0 && tcw.attribute("w:w").as_int() > 0)
            return tcw.attribute("w:w").as_int();
        auto tbl = xml::Ancestor(parent, "w:tbl");
        auto tr = parent.parent();
        int idx = 0;
        for (auto tc : tr.children("w:tc")) {
            if (tc == parent) break;
            ++idx;
        }
        int i = 0;
        for (auto g : tbl.child("w:tblGrid").children("w:gridCol"))
            if (i++ == idx) return std::max(1, g.attribute("w:w").as_int());
        return kDefaultTextWidth / 2;
    }
    // sectionOf walks the siblings of a body child, so climb to that level first.
    auto top = block;
    while (top.parent() && top.parent() != body) top = top.parent();
    return textWidth(sectionOf(top));
}

}  // namespace detail

void Paragraph::SetPageBreakBefore(bool on) {
    auto ppr = xml::FirstChild(p_, "w:pPr");
    if (on) {
        auto e = xml::Child(ppr, "w:pageBreakBefore", xml::kPPr);
        // The bare element already means "on"; a w:val left from before could still say "false".
        e.remove_attribute("w:val");
    } else if (auto e = ppr.child("w:pageBreakBefore")) {
        ppr.remove_child(e);
    }
}

Range Paragraph::Range() const { return {d_, Range::Kind::Point, p_}; }

namespace {

template <class F>
void ForEachSection(DocImpl* d, F&& f) {
    // Makes sure there is at least one section to visit, so a setting is not lost in a document
    // without section properties. The walk goes on from the node just handled, so the callback
    // must not remove it.
    d->bodySectPr();
    for (auto n = d->body.first_child(); n; n = xml::Next(n, d->body))
        if (xml::Is(n, "w:sectPr")) f(n);
}

}  // namespace

// The tables are gathered before the first refresh, because refreshGrid removes and adds nodes in
// the tree being walked. An outer table is reached before those nested in it, whose available
// width may come from its new grid.
static void RefreshAllGrids(DocImpl* d) {
    std::vector<pugi::xml_node> tables;
    for (auto n = d->body.first_child(); n; n = xml::Next(n, d->body))
        if (xml::Is(n, "w:tbl")) tables.push_back(n);
    for (auto t : tables) d->refreshGrid(t);
}

void PageSetup::SetOrientation(Orientation orientation) {
    ForEachSection(d_, [&](pugi::xml_node s) {
        auto sz = xml::Child(s, "w:pgSz", xml::kSectPr);
        int w = sz.attribute("w:w").as_int(kA4Width), h = sz.attribute("w:h").as_int(kA4Height);
        const bool landscape = orientation == Orientation::Landscape;
        // Swaps only when the sides disagree with the orientation: 11906 × 16838 becomes 16838 ×
        // 11906 for landscape, and a second call changes nothing. The w:orient attribute is kept
        // in step because SetPaperSize reads it.
        if ((landscape && w < h) || (!landscape && w > h)) std::swap(w, h);
        xml::SetAttr(sz, "w:w", Num(w));
        xml::SetAttr(sz, "w:h", Num(h));
        if (landscape) xml::SetAttr(sz, "w:orient", "landscape");
        else sz.remove_attribute("w:orient");
    });
    RefreshAllGrids(d_);
}

void PageSetup::SetPaperSize(PaperSize size) {
    // The sizes are portrait, in twentieths of a point: Letter is 12240 × 15840, or 612 × 792
    // points. Sections marked landscape get the two sides exchanged, so the orientation outlives a
    // change of paper.
    int pw = kA4Width, ph = kA4Height;
    switch (size) {
    case PaperSize::A4: break;
    case PaperSize::A3: pw = 16838, ph = 23811; break;
    case PaperSize::A5: pw = 8391, ph = 11906; break;
    case PaperSize::Letter: pw = 12240, ph = 15840; break;
    case PaperSize::Legal: pw = 12240, ph = 20160; break;
    }
    ForEachSection(d_, [&](pugi::xml_node s) {
        auto sz = xml::Child(s, "w:pgSz", xml::kSectPr);
        const bool landscape = std::strcmp(sz.attribute("w:orient").value(), "landscape") == 0;
        xml::SetAttr(sz, "w:w", Num(landscape ? ph : pw));
        xml::SetAttr(sz, "w:h", Num(landscape ? pw : ph));
        sz.remove_attribute("w:code");
    });
    RefreshAllGrids(d_);
}

static void SetMargin(DocImpl* d, const char* which, double points) {
    // Written as a negated range so that NaN is refused too. The check comes before the document
    // is touched.
    if (!(points >= 0 && points <= 1584)) throw DocxError("A margin must lie between 0 and 1584 points.");
    ForEachSection(d, [&](pugi::xml_node s) { xml::SetAttr(PgMar(s), which, Num(Twips(points))); });
    RefreshAllGrids(d);
}

void PageSetup::SetLeftMargin(double points) { SetMargin(d_, "w:left", points); }
void PageSetup::SetRightMargin(double points) { SetMargin(d_, "w:right", points); }
void PageSetup::SetTopMargin(double points) { SetMargin(d_, "w:top", points); }
void PageSetup::SetBottomMargin(double points) { SetMargin(d_, "w:bottom", points); }

void Selection::WholeStory() { d_->selectionWhole = true; }
void Selection::CollapseEnd() { d_->selectionWhole = false; }

// The range is worked out at each call from the flag and the current end of the document. For a
// collapsed selection, lastParagraph may add a paragraph.
Range Selection::Range() const {
    if (d_->selectionWhole) return {d_, Range::Kind::Story, d_->body};
    return {d_, Range::Kind::Point, d_->lastParagraph()};
}

void Selection::InsertBreak(BreakType type) {
    if (d_->selectionWhole) CollapseEnd();   // the generators collapse first; a break never replaces text
    auto p = d_->lastParagraph();
    if (type == BreakType::Page) {
        auto r = p.append_child("w:r");
        r.append_child("w:br").append_attribute("w:type") = "page";
        return;
    }
    auto body = d_->bodySectPr();
    // A paragraph can hold only one w:sectPr, so one that already ends a section is left alone and
    // a new one ends the next.
    if (p.child("w:pPr").child("w:sectPr")) p = d_->body.insert_child_after("w:p", p);
    // The paragraph in hand ends the current section; a new, empty one opens the next.
    auto ppr = xml::FirstChild(p, "w:pPr");
    // The slot is made only to find the place the schema wants; a full copy of the body's
    // properties then takes it, so the section being ended keeps its page setup.
    auto slot = xml::Child(ppr, "w:sectPr", xml::kPPr);
    ppr.insert_copy_before(body, slot);
    ppr.remove_child(slot);
    // The type says how a section itself begins, so it is set on the body's properties, which now
    // govern the new section, and only after the copy was taken. The ended section keeps its own
    // type.
    auto t = xml::Child(body, "w:type", xml::kSectPr);
    xml::SetAttr(t, "w:val", type == BreakType::SectionContinuous ? "continuous" : "nextPage");
    auto q = p.parent().insert_child_after("w:p", p);
    // Copying w:sectPr would end yet another section here, and w:pageBreakBefore would force a
    // page of its own.
    CopyParagraphProps(q, ppr, {"w:sectPr", "w:pageBreakBefore"});
}

void Selection::SetFontSize(double points) { Range().SetFontSize(points); }

Paragraph Document::Paragraph(int index) const {
    int i = 0;
    for (auto n = d_->body.first_child(); n; n = xml::Next(n, d_->body))
        if (xml::Is(n, "w:p") && ++i == index) return {d_.get(), n};
    // Reached with index 1 only when the walk met no paragraph: one is then made, so Paragraph(1)
    // works on an empty document although ParagraphCount() gives 0.
    if (index == 1) return {d_.get(), d_->lastParagraph()};
    throw DocxError("The document has no paragraph " + std::to_string(index) + ".");
}

// Takes the same walk as Paragraph(), which enters tables, so paragraphs in cells count and the
// numbers 1 to this count are valid there.
int Document::ParagraphCount() const {
    int i = 0;
    for (auto n = d_->body.first_child(); n; n = xml::Next(n, d_->body))
        if (xml::Is(n, "w:p")) ++i;
    return i;
}

}  // namespace qbk::docx
