// Borders of a table, a row, a column or a cell. A cell's edge is also its neighbour's: both are
// set, so that every reader draws the same line.

#include "docx/document_impl.h"

#include <algorithm>
#include <cstring>

namespace qbk::docx {

using namespace detail;

namespace {

const char* LineVal(LineStyle s) { return s == LineStyle::Single ? "single" : "nil"; }

// One border element (a table's w:top, a cell's w:insideH...): the style or the width given; an
// edge given only a width becomes a single line, and what a line needs and lacks gets the
// defaults.
void SetBorder(pugi::xml_node e, const LineStyle* style, const double* width) {
    if (style) {
        xml::SetAttr(e, "w:val", LineVal(*style));
    } else if (!e.attribute("w:val") || std::strcmp(e.attribute("w:val").value(), "nil") == 0) {
        xml::SetAttr(e, "w:val", "single");
    }
    if (width) xml::SetAttr(e, "w:sz", Num(std::clamp<long>(std::lround(*width * 8.0), 2, 96)));
    else if (!e.attribute("w:sz")) xml::SetAttr(e, "w:sz", "4");
    if (!e.attribute("w:space")) xml::SetAttr(e, "w:space", "0");
    if (!e.attribute("w:color")) xml::SetAttr(e, "w:color", "auto");
}

}  // namespace

namespace detail {

// Edge of one cell, and the same edge as the neighbouring cell sees it.
void DocImpl::setCellEdge(const std::vector<pugi::xml_node>& rowsV, int r, int c, const char* side, const LineStyle* style,
                          const double* width) {
    auto edge = [&](pugi::xml_node tc, const char* s) {
        if (!tc) return;
        auto tcpr = xml::FirstChild(tc, "w:tcPr");
        auto borders = xml::Child(tcpr, "w:tcBorders", xml::kTcPr);
        SetBorder(xml::Child(borders, s, xml::kTcBorders), style, width);
    };
    auto cellRC = [&](int rr, int cc) {
        return rr >= 1 && rr <= static_cast<int>(rowsV.size()) ? cellAt(rowsV[rr - 1], cc) : pugi::xml_node();
    };
    edge(cellRC(r, c), side);
    if (std::strcmp(side, "w:top") == 0) edge(cellRC(r - 1, c), "w:bottom");
    else if (std::strcmp(side, "w:bottom") == 0) edge(cellRC(r + 1, c), "w:top");
    else if (std::strcmp(side, "w:left") == 0) edge(cellRC(r, c - 1), "w:right");
    else if (std::strcmp(side, "w:right") == 0) edge(cellRC(r, c + 1), "w:left");
}

}  // namespace detail

void Borders::apply(bool outside, bool inside, LineStyle* style, double* width) {
    auto rowsV = DocImpl::rows(tbl_);
    const int nr = static_cast<int>(rowsV.size());
    auto ncOf = [&](int r) { return static_cast<int>(DocImpl::cells(rowsV[r - 1]).size()); };
    auto edge = [&](int r, int c, const char* side) { d_->setCellEdge(rowsV, r, c, side, style, width); };
    auto hasExplicit = [&](int r, int c, const char* side) {
        return static_cast<bool>(
            DocImpl::cellAt(rowsV[r - 1], c).child("w:tcPr").child("w:tcBorders").child(side));
    };
    switch (of_) {
    case Of::Table: {
        auto tblPr = xml::FirstChild(tbl_, "w:tblPr");
        auto borders = xml::Child(tblPr, "w:tblBorders", xml::kTblPr);
        auto set = [&](const char* side) { SetBorder(xml::Child(borders, side, xml::kTblBorders), style, width); };
        if (outside)
            for (const char* s : {"w:top", "w:left", "w:bottom", "w:right"}) set(s);
        if (inside)
            for (const char* s : {"w:insideH", "w:insideV"}) set(s);
        // Cell borders set earlier would hide the table's own: the table's setting reaches them.
        for (int r = 1; r <= nr; ++r) {
            const int nc = ncOf(r);
            for (int c = 1; c <= nc; ++c) {
                const bool top = r == 1, bottom = r == nr, left = c == 1, right = c == nc;
                auto maybe = [&](bool isOutside, const char* side) {
                    if ((isOutside ? outside : inside) && hasExplicit(r, c, side)) edge(r, c, side);
                };
                maybe(top, "w:top");
                maybe(bottom, "w:bottom");
                maybe(left, "w:left");
                maybe(right, "w:right");
            }
        }
        break;
    }
    case Of::Row: {
        if (row_ < 1 || row_ > nr) break;
        const int nc = ncOf(row_);
        for (int c = 1; c <= nc; ++c) {
            if (outside) {
                edge(row_, c, "w:top");
                edge(row_, c, "w:bottom");
            }
            if (outside && c == 1) edge(row_, c, "w:left");
            if (outside && c == nc) edge(row_, c, "w:right");
            if (inside && c < nc) edge(row_, c, "w:right");
        }
        break;
    }
    case Of::Column: {
        for (int r = 1; r <= nr; ++r) {
            if (col_ > ncOf(r)) continue;
            if (outside) {
                edge(r, col_, "w:left");
                edge(r, col_, "w:right");
            }
            if (outside && r == 1) edge(r, col_, "w:top");
            if (outside && r == nr) edge(r, col_, "w:bottom");
            if (inside && r < nr) edge(r, col_, "w:bottom");
        }
        break;
    }
    case Of::Cell:
        if (outside)
            for (const char* s : {"w:top", "w:left", "w:bottom", "w:right"}) edge(row_, col_, s);
        break;
    }
}

void Borders::SetOutsideLineStyle(LineStyle style) { apply(true, false, &style, nullptr); }
void Borders::SetInsideLineStyle(LineStyle style) { apply(false, true, &style, nullptr); }
void Borders::SetOutsideLineWidth(double points) { apply(true, false, nullptr, &points); }
void Borders::SetInsideLineWidth(double points) { apply(false, true, nullptr, &points); }

}  // namespace qbk::docx
