// The handles of a table: Table, Row, Column and Cell, with their widths, heights and alignment,
// and new rows.

#include "docx/document_impl.h"

#include <cstdlib>
#include <cstring>

namespace qbk::docx {

using namespace detail;

namespace {

const char* VAlignVal(CellVerticalAlignment a) {
    switch (a) {
    case CellVerticalAlignment::Top: return "top";
    case CellVerticalAlignment::Center: return "center";
    case CellVerticalAlignment::Bottom: return "bottom";
    }
    return "top";
}

// Changes the unit without converting the number: a stored 2500 is 50 percent under "pct" but 125
// points under "dxa". The value therefore has to be set after the type. Automatic width resets the
// number to 0.
void SetWidthType(pugi::xml_node w, WidthType type) {
    const char* t = type == WidthType::Percent ? "pct" : type == WidthType::Points ? "dxa" : "auto";
    xml::SetAttr(w, "w:type", t);
    if (type == WidthType::Auto) xml::SetAttr(w, "w:w", "0");
    else if (!w.attribute("w:w")) xml::SetAttr(w, "w:w", "0");
}

void SetWidthValue(pugi::xml_node w, double value) {
    const std::string type = w.attribute("w:type").value();
    if (!(value >= 0 && value <= 100000)) throw DocxError("A preferred width cannot be negative or that large.");
    if (type == "pct") {
        xml::SetAttr(w, "w:w", Num(std::lround(value * 50.0)));
    } else {
        xml::SetAttr(w, "w:type", "dxa");
        xml::SetAttr(w, "w:w", Num(Twips(value)));
    }
}

// Makes w:tcPr and w:tcW when they are missing, so the setters can write to the result without a
// check.
pugi::xml_node CellWidth(pugi::xml_node tc) {
    auto w = xml::Child(xml::FirstChild(tc, "w:tcPr"), "w:tcW", xml::kTcPr);
    return w;
}

// The row's properties, made where the schema wants them (after any w:tblPrEx) when missing.
pugi::xml_node RowProps(pugi::xml_node tr) {
    if (auto trPr = tr.child("w:trPr")) return trPr;
    auto ex = tr.child("w:tblPrEx");
    return ex ? tr.insert_child_after("w:trPr", ex) : tr.prepend_child("w:trPr");
}

void SetVAlign(pugi::xml_node tc, CellVerticalAlignment a) {
    xml::SetAttr(xml::Child(xml::FirstChild(tc, "w:tcPr"), "w:vAlign", xml::kTcPr), "w:val", VAlignVal(a));
}

}  // namespace

Range Cell::Range() const { return {d_, Range::Kind::Cell, tc_}; }
void Cell::SetVerticalAlignment(CellVerticalAlignment alignment) { SetVAlign(tc_, alignment); }
void Cell::SetPreferredWidthType(WidthType type) {
    SetWidthType(CellWidth(tc_), type);
    // The column grid is derived from the preferred widths, so each width setter here rebuilds it
    // after the change.
    d_->refreshGrid(tbl_);
}
void Cell::SetPreferredWidth(double value) {
    SetWidthValue(CellWidth(tc_), value);
    d_->refreshGrid(tbl_);
}
Borders Cell::Borders() const { return {d_, Borders::Of::Cell, tbl_, row_, col_}; }

Range Row::Range() const { return {d_, Range::Kind::Row, tr_}; }
// The column is the 1-based place among the row's own w:tc elements; 0, a negative number or one
// past the end throws.
Cell Row::Cell(int column) const {
    auto tc = DocImpl::cellAt(tr_, column);
    if (!tc) throw DocxError("Row " + std::to_string(index_) + " has no cell " + std::to_string(column) + ".");
    return {d_, tbl_, tc, index_, column};
}
int Row::CellCount() const { return static_cast<int>(DocImpl::cells(tr_).size()); }

void Row::SetHeight(double points) {
    if (!(points >= 0 && points <= 1584)) throw DocxError("A row height must lie between 0 and 1584 points.");
    auto trPr = RowProps(tr_);
    auto h = xml::Child(trPr, "w:trHeight", xml::kTrPr);
    xml::SetAttr(h, "w:val", Num(Twips(points)));
    // An "exact" rule set earlier survives a new height; any other rule, "auto" included, becomes
    // "atLeast". SetHeightRule(Exactly) and SetHeight can thus be called in either order with the
    // same result.
    if (std::strcmp(h.attribute("w:hRule").value(), "exact") != 0) xml::SetAttr(h, "w:hRule", "atLeast");
}

void Row::SetHeightRule(RowHeightRule rule) {
    auto trPr = RowProps(tr_);
    auto h = xml::Child(trPr, "w:trHeight", xml::kTrPr);
    // The rule may be set before any height: a height of 0 stands in until SetHeight replaces it.
    if (!h.attribute("w:val")) xml::SetAttr(h, "w:val", "0");
    xml::SetAttr(h, "w:hRule", rule == RowHeightRule::Exactly ? "exact" : rule == RowHeightRule::AtLeast ? "atLeast" : "auto");
}

void Row::SetAlignment(RowAlignment alignment) {
    const char* v = alignment == RowAlignment::Center ? "center" : alignment == RowAlignment::Right ? "right" : "left";
    auto trPr = RowProps(tr_);
    xml::SetAttr(xml::Child(trPr, "w:jc", xml::kTrPr), "w:val", v);
    // Readers that place only whole tables follow the table's setting: keep it in step when every
    // row agrees.
    bool all = true;
    // A row without a w:jc counts as disagreeing. In a fresh table of three rows, centering the
    // first two leaves the table's own setting alone, and centering the third sets it. When the
    // rows differ, the table keeps whatever setting it had.
    for (auto tr : tbl_.children("w:tr"))
        if (std::strcmp(tr.child("w:trPr").child("w:jc").attribute("w:val").value(), v) != 0) all = false;
    if (all) xml::SetAttr(xml::Child(xml::FirstChild(tbl_, "w:tblPr"), "w:jc", xml::kTblPr), "w:val", v);
}

void Row::SetAllowBreakAcrossPages(bool allow) {
    auto trPr = RowProps(tr_);
    if (allow) {
        if (auto e = trPr.child("w:cantSplit")) trPr.remove_child(e);
    } else {
        xml::Child(trPr, "w:cantSplit", xml::kTrPr);
    }
}

void Row::SetHeadingFormat(bool heading) {
    auto trPr = RowProps(tr_);
    if (heading) {
        xml::Child(trPr, "w:tblHeader", xml::kTrPr);
    } else if (auto e = trPr.child("w:tblHeader")) {
        trPr.remove_child(e);
    }
}

void Row::SetVerticalAlignment(CellVerticalAlignment alignment) {
    for (auto tc : tr_.children("w:tc")) SetVAlign(tc, alignment);
}

// Borders are addressed by 1-based row and column; 0 fills the index that does not apply, as the
// column does here, the row for a Column, and both for a Table.
Borders Row::Borders() const { return {d_, Borders::Of::Row, tbl_, index_, 0}; }

void Column::SetPreferredWidthType(WidthType type) {
    // A column has no element that holds its cells, so they are looked up by position in each row.
    // Rows too short to have the column are skipped, and the grid is rebuilt once after all cells
    // are set.
    for (auto tr : tbl_.children("w:tr"))
        if (auto tc = DocImpl::cellAt(tr, index_)) SetWidthType(CellWidth(tc), type);
    d_->refreshGrid(tbl_);
}

void Column::SetPreferredWidth(double value) {
    // Each cell reads the value by its own width type, so cells of one column with different types
    // would store it in different units. Setting the column's type first makes them agree. A value
    // out of range throws at the first cell, before anything but an empty width element is added.
    for (auto tr : tbl_.children("w:tr"))
        if (auto tc = DocImpl::cellAt(tr, index_)) SetWidthValue(CellWidth(tc), value);
    d_->refreshGrid(tbl_);
}

Borders Column::Borders() const { return {d_, Borders::Of::Column, tbl_, 0, index_}; }

// The row of that index, 1-based; null when there is none. A row leaves a table only with the
// table, and new rows come after the last: the row last reached keeps its index, and the row
// asked for is walked to from it or from the first row, whichever is nearer.
pugi::xml_node Table::rowNode(int index) const {
    if (index < 1) return {};
    pugi::xml_node tr;
    int at = 1;
    if (lastRow_ && std::abs(index - lastRowIndex_) < index - 1) {
        tr = lastRow_;
        at = lastRowIndex_;
    } else {
        tr = tbl_.child("w:tr");
    }
    for (; tr && at < index; ++at) tr = tr.next_sibling("w:tr");
    for (; tr && at > index; --at) tr = tr.previous_sibling("w:tr");
    if (tr) {
        lastRow_ = tr;
        lastRowIndex_ = index;
    }
    return tr;
}

int Table::RowCount() const {
    if (lastRow_ && !lastRow_.next_sibling("w:tr")) return lastRowIndex_;
    return static_cast<int>(DocImpl::rows(tbl_).size());
}
int Table::ColumnCount() const { return DocImpl::columnCount(tbl_); }

Row Table::Row(int index) const {
    auto tr = rowNode(index);
    if (!tr) throw DocxError("The table has no row " + std::to_string(index) + ".");
    return {d_, tbl_, tr, index};
}

Column Table::Column(int index) const {
    // The handle keeps only the index, checked here against the grid's column count, or the first
    // row's cells when there is no grid.
    if (index < 1 || index > ColumnCount()) throw DocxError("The table has no column " + std::to_string(index) + ".");
    return {d_, tbl_, index};
}

Cell Table::Cell(int row, int column) const {
    auto tc = DocImpl::cellAt(rowNode(row), column);
    if (!tc)
        throw DocxError("The table has no cell (" + std::to_string(row) + ", " + std::to_string(column) + ").");
    return {d_, tbl_, tc, row, column};
}

Range Table::Range() const { return {d_, Range::Kind::Table, tbl_}; }

Row Table::AddRow() {
    pugi::xml_node last = tbl_.last_child();
    if (!xml::Is(last, "w:tr")) last = last.previous_sibling("w:tr");
    if (!last) throw DocxError("The table has no row to copy.");
    const int index = RowCount() + 1;
    auto tr = tbl_.insert_copy_after(last, last);
    lastRow_ = tr;
    lastRowIndex_ = index;
    for (auto tc : tr.children("w:tc")) {
        auto p = tc.child("w:p");
        xml::RemoveChildrenIf(tc, [&](pugi::xml_node c) { return c != p && !xml::Is(c, "w:tcPr"); });
        if (!p) p = tc.append_child("w:p");
        // The new cell's text takes the formatting the last row's text has.
        pugi::xml_node runProps;
        for (auto n = p.first_child(); n; n = xml::Next(n, p))
            if (xml::Is(n, "w:r") && n.child("w:rPr")) {
                runProps = n.child("w:rPr");
                break;
            }
        if (runProps && !p.child("w:pPr").child("w:rPr")) {
            auto rpr = xml::Child(xml::FirstChild(p, "w:pPr"), "w:rPr", xml::kPPr);
            for (auto c : runProps.children()) rpr.append_copy(c);
        }
        xml::RemoveChildrenIf(p, [](pugi::xml_node c) { return !xml::Is(c, "w:pPr"); });
    }
    return {d_, tbl_, tr, index};
}

namespace {

const xml::Order kTblCellMar = {"w:top", "w:left", "w:bottom", "w:right"};

void SetCellMargin(pugi::xml_node tbl, const char* side, double points) {
    if (!(points >= 0 && points <= 1584)) throw DocxError("A cell padding must lie between 0 and 1584 points.");
    auto mar = xml::Child(xml::FirstChild(tbl, "w:tblPr"), "w:tblCellMar", xml::kTblPr);
    auto e = xml::Child(mar, side, kTblCellMar);
    xml::SetAttr(e, "w:w", Num(Twips(points)));
    xml::SetAttr(e, "w:type", "dxa");
}

}  // namespace

void Table::SetLeftPadding(double points) { SetCellMargin(tbl_, "w:left", points); }
void Table::SetRightPadding(double points) { SetCellMargin(tbl_, "w:right", points); }
void Table::SetTopPadding(double points) { SetCellMargin(tbl_, "w:top", points); }
void Table::SetBottomPadding(double points) { SetCellMargin(tbl_, "w:bottom", points); }

void Table::SetPreferredWidthType(WidthType type) {
    SetWidthType(xml::Child(xml::FirstChild(tbl_, "w:tblPr"), "w:tblW", xml::kTblPr), type);
    d_->refreshGrid(tbl_);
}

void Table::SetPreferredWidth(double value) {
    SetWidthValue(xml::Child(xml::FirstChild(tbl_, "w:tblPr"), "w:tblW", xml::kTblPr), value);
    d_->refreshGrid(tbl_);
}

Borders Table::Borders() const { return {d_, Borders::Of::Table, tbl_, 0, 0}; }

}  // namespace qbk::docx
