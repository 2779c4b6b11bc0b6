// Making tables: Tables.Add at a bookmark or an insertion point, the rows and cells of a table,
// and the column grid readers draw the columns by.

#include "docx/document_impl.h"

#include <algorithm>

namespace qbk::docx {

using namespace detail;

namespace {

// The nodes are collected in a list of their own, so a caller can change the parent while going
// through them.
std::vector<pugi::xml_node> ChildrenNamed(pugi::xml_node parent, const char* name) {
    std::vector<pugi::xml_node> v;
    for (auto c : parent.children(name)) v.push_back(c);
    return v;
}

// The index-th child of that name, 1-based; null when there is none.
pugi::xml_node NthChild(pugi::xml_node parent, const char* name, int index) {
    // Counts down to the match: index 3 reaches 0 at the third child of that name. Zero and
    // negative indexes give a null node.
    if (index >= 1)
        for (auto c : parent.children(name))
            if (--index == 0) return c;
    return {};
}

}  // namespace

namespace detail {

std::vector<pugi::xml_node> DocImpl::rows(pugi::xml_node tbl) { return ChildrenNamed(tbl, "w:tr"); }
std::vector<pugi::xml_node> DocImpl::cells(pugi::xml_node tr) { return ChildrenNamed(tr, "w:tc"); }
pugi::xml_node DocImpl::cellAt(pugi::xml_node tr, int c) { return NthChild(tr, "w:tc", c); }

// The grid decides. The first row's cells are counted only when the grid is missing or empty, and
// a table with neither has 0 columns.
int DocImpl::columnCount(pugi::xml_node tbl) {
    int n = 0;
    for (auto g = tbl.child("w:tblGrid").child("w:gridCol"); g; g = g.next_sibling("w:gridCol")) ++n;
    if (n == 0)
        for (auto tc = tbl.child("w:tr").child("w:tc"); tc; tc = tc.next_sibling("w:tc")) ++n;
    return n;
}

// Column widths of the grid from the preferred widths, so that every reader draws the columns
// the way the word processor lays them out.
void DocImpl::refreshGrid(pugi::xml_node tbl) {
    const int avail = availableWidth(tbl);
    auto tblW = tbl.child("w:tblPr").child("w:tblW");
    const std::string type = tblW.attribute("w:type").value();
    double width = avail;
    // Percent widths are in fiftieths of a percent, so 5000 is the full width: 2500 of an
    // available 9638 gives 4819. An automatic or missing table width takes all that is available.
    if (type == "pct") width = avail * tblW.attribute("w:w").as_double() / 5000.0;
    else if (type == "dxa" && tblW.attribute("w:w").as_int() > 0) width = tblW.attribute("w:w").as_int();
    // Counted before the old grid is emptied below, because the count is normally read from that
    // grid.
    const int n = columnCount(tbl);
    if (n == 0) return;
    // −1 marks a column without a width of its own. Only the first row is read: its cells beyond
    // the column count are ignored, and columns it has no cell for stay unknown.
    std::vector<double> cols(n, -1.0);
    auto tr = tbl.child("w:tr");
    int i = 0;
    for (auto tc : tr.children("w:tc")) {
        if (i >= n) break;
        auto w = tc.child("w:tcPr").child("w:tcW");
        const std::string t = w.attribute("w:type").value();
        if (t == "pct") cols[i] = width * w.attribute("w:w").as_double() / 5000.0;
        else if (t == "dxa") cols[i] = w.attribute("w:w").as_double();
        ++i;
    }
    double known = 0;
    int unknown = 0;
    for (double c : cols) c >= 0 ? known += c : ++unknown;
    // Columns without a width share equally what the others leave. With a width of 9638, a first
    // column at 30 percent takes 2891.4 and two automatic ones get 3373.3 each, written as 2891,
    // 3373 and 3373. When the known widths already exceed the table, the share is 0.
    const double rest = unknown ? std::max(0.0, (width - known) / unknown) : 0;
    auto grid = tbl.child("w:tblGrid");
    if (!grid) grid = tbl.insert_child_after("w:tblGrid", tbl.child("w:tblPr"));
    while (grid.first_child()) grid.remove_child(grid.first_child());
    // No column is written narrower than 1, even when nothing was left for it.
    for (double c : cols)
        grid.append_child("w:gridCol").append_attribute("w:w") = std::max(1L, std::lround(c >= 0 ? c : rest));
}

// Goes in front of `before`, or at the end of `parent` when that is null. Both counts must be at
// least 1, since the width is divided by the columns; addTableAt checks this. The whole-number
// division drops a remainder: 9638 over 4 columns gives 2409 each and leaves 2 over.
pugi::xml_node DocImpl::newTable(pugi::xml_node before, pugi::xml_node parent, int rowsN, int colsN,
                                 pugi::xml_node paraProps, int avail) {
    auto tbl = before ? parent.insert_child_before("w:tbl", before) : parent.append_child("w:tbl");
    auto tblPr = tbl.append_child("w:tblPr");
    auto w = xml::Child(tblPr, "w:tblW", xml::kTblPr);
    w.append_attribute("w:w") = 0;
    w.append_attribute("w:type") = "auto";
    auto borders = xml::Child(tblPr, "w:tblBorders", xml::kTblPr);
    for (const char* e : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        auto b = borders.append_child(e);
        b.append_attribute("w:val") = "single";
        b.append_attribute("w:sz") = 4;
        b.append_attribute("w:space") = 0;
        b.append_attribute("w:color") = "auto";
    }
    // Fixed layout makes readers use the stated widths instead of fitting columns to their text.
    xml::Child(tblPr, "w:tblLayout", xml::kTblPr).append_attribute("w:type") = "fixed";
    auto grid = tbl.append_child("w:tblGrid");
    const int colW = std::max(1, avail / colsN);
    for (int c = 0; c < colsN; ++c) grid.append_child("w:gridCol").append_attribute("w:w") = colW;
    for (int r = 0; r < rowsN; ++r) {
        auto tr = tbl.append_child("w:tr");
        for (int c = 0; c < colsN; ++c) {
            auto tc = tr.append_child("w:tc");
            // No width of its own: the column shares what the columns given a width leave.
            auto tcw = tc.append_child("w:tcPr").append_child("w:tcW");
            tcw.append_attribute("w:w") = 0;
            tcw.append_attribute("w:type") = "auto";
            auto p = tc.append_child("w:p");
            // Cells take over the look of the surrounding paragraph, but not what would end a
            // section, break the page, tie it to the next paragraph, number it or frame it.
            if (paraProps)
                CopyParagraphProps(p, paraProps, {"w:sectPr", "w:pageBreakBefore", "w:keepNext", "w:numPr", "w:framePr"});
        }
    }
    return tbl;
}

pugi::xml_node DocImpl::addTableAt(int rowsN, int colsN, Range::Kind kind, pugi::xml_node node, const std::string& name) {
    // Checked before the document is touched, so a refused size leaves the bookmark's text in
    // place.
    if (rowsN < 1 || colsN < 1 || rowsN > 32767 || colsN > 63)
        throw DocxError("A table needs 1 to 32767 rows and 1 to 63 columns.");
    pugi::xml_node p;
    std::vector<pugi::xml_node> moveIn;   // markers that go to the first cell
    if (kind == Range::Kind::Bookmark) {
        Marks m = marks(name);
        // The bookmark's old content goes first; the table takes its place.
        clearBetween(m);
        p = xml::Ancestor(m.start, "w:p");
        // Text before the bookmark stays in a paragraph of its own before the table.
        bool before = false;
        // Other bookmarks' markers and the paragraph properties do not count as text, so they
        // alone cause no split.
        for (auto c = p.first_child(); c && c != m.start; c = c.next_sibling())
            if (c.type() == pugi::node_element && !xml::Is(c, "w:pPr") && !IsMarker(c)) before = true;
        if (before) {
            auto p0 = p.parent().insert_child_before("w:p", p);
            if (auto ppr = p.child("w:pPr")) {
                CopyParagraphProps(p0, ppr, {"w:sectPr"});
                // The page break now belongs to the leading paragraph, which received it in the
                // copy just made; kept here too, it would break the page twice.
                if (auto pb = ppr.child("w:pageBreakBefore")) ppr.remove_child(pb);
            }
            for (auto c = p.first_child(); c && c != m.start;) {
                // Taken before the move, because afterwards the node's next sibling is one in the
                // other paragraph.
                auto next = c.next_sibling();
                if (!xml::Is(c, "w:pPr")) p0.append_move(c);
                c = next;
            }
        }
        moveIn = {m.start, m.end};
    } else if (kind == Range::Kind::Point) {
        p = node;
    } else {
        throw DocxError("A table can be added only at a bookmark or at an insertion point.");
    }
    // Measured while the paragraph is still in the tree, as it may be removed below.
    const int avail = availableWidth(p);
    pugi::xml_document paraProps;   // the place's paragraph may go: its properties stay at hand
    if (auto ppr = p.child("w:pPr")) paraProps.append_copy(ppr);
    pugi::xml_node tbl;
    const bool empty = xml::IsEmptyParagraph(p);
    const bool hasSect = static_cast<bool>(p.child("w:pPr").child("w:sectPr"));
    auto nextEl = xml::NextElement(p);
    if (empty) {
        tbl = newTable(p, p.parent(), rowsN, colsN, p.child("w:pPr"), avail);
        // The empty paragraph can go only when it ends no section and another paragraph follows
        // the table. Otherwise it stays behind the table, because a cell, for one, must end with a
        // paragraph.
        if (!hasSect && xml::Is(nextEl, "w:p")) {
            // Markers of other bookmarks would vanish with the paragraph, so they move to the
            // first cell as well.
            for (auto c : p.children())
                if (IsMarker(c) && std::find(moveIn.begin(), moveIn.end(), c) == moveIn.end()) moveIn.push_back(c);
            // Puts starts before ends, so that no bookmark ends before it begins. The order start
            // A, end A, start B, end B becomes start A, start B, end A, end B; the stable sort
            // keeps the order within each group.
            std::stable_sort(moveIn.begin(), moveIn.end(), [](pugi::xml_node a, pugi::xml_node b) {
                return xml::Is(a, "w:bookmarkStart") && !xml::Is(b, "w:bookmarkStart");
            });
            auto cellP = tbl.child("w:tr").child("w:tc").child("w:p");
            for (auto mk : moveIn) cellP.append_move(mk);
            p.parent().remove_child(p);
            moveIn.clear();
        }
    } else if (kind == Range::Kind::Bookmark) {
        // The text after the bookmark stays in this paragraph, so the table goes in front of it.
        tbl = newTable(p, p.parent(), rowsN, colsN, p.child("w:pPr"), avail);
    } else {
        // At an insertion point the paragraph keeps its text and the table follows it. If no
        // paragraph comes next, one is added with the same formatting, but without a section end.
        tbl = newTable(nextEl, p.parent(), rowsN, colsN, p.child("w:pPr"), avail);
        if (!xml::Is(xml::NextElement(tbl), "w:p")) {
            auto np = tbl.parent().insert_child_after("w:p", tbl);
            if (auto ppr = p.child("w:pPr")) CopyParagraphProps(np, ppr, {"w:sectPr"});
        }
    }
    // Reached with markers left only when the paragraph stayed: the bookmark then moves into the
    // first cell, so its name leads into the new table.
    if (!moveIn.empty()) {
        auto cellP = tbl.child("w:tr").child("w:tc").child("w:p");
        for (auto mk : moveIn) cellP.append_move(mk);
    }
    // Two tables with nothing between them are one table to a word processor: an empty
    // paragraph keeps the new one apart from a table before or after it.
    auto separator = [&](pugi::xml_node at, bool after) {
        auto sp = after ? tbl.parent().insert_child_after("w:p", at) : tbl.parent().insert_child_before("w:p", at);
        if (auto ppr = paraProps.first_child()) CopyParagraphProps(sp, ppr, {"w:sectPr", "w:pageBreakBefore"});
    };
    if (xml::Is(xml::PreviousElement(tbl), "w:tbl")) separator(tbl, false);
    if (xml::Is(xml::NextElement(tbl), "w:tbl")) separator(tbl, true);
    reindexMarkers(tbl);
    return tbl;
}

}  // namespace detail

Table Tables::Add(const Range& at, int rows, int columns) {
    // The range holds a node of its own document's tree, which this document must not insert into.
    if (at.d_ != d_) throw DocxError("A table can be added only on a range of its own document.");
    return {d_, d_->addTableAt(rows, columns, at.kind_, at.node_, at.name_)};
}

// Counts nested tables too. The lookup below runs the same query, so indexes 1 to this count are
// valid there.
int Tables::Count() const { return static_cast<int>(d_->body.select_nodes(".//w:tbl").size()); }

Table Tables::operator()(int index) const {
    auto all = d_->body.select_nodes(".//w:tbl");
    if (index < 1 || index > static_cast<int>(all.size()))
        throw DocxError("The document has no table " + std::to_string(index) + ".");
    return {d_, all[index - 1].node()};
}

}  // namespace qbk::docx
