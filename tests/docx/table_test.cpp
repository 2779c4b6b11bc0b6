#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "docx_test_util.h"

namespace qbk::docx::test {
namespace {

// Both bookmarks are empty. The size 18 is in half-points, so 9 points, and belongs to the
// paragraph mark, as the Summary paragraph has no text to carry it.
const char* kSummaryPage =
    "<w:p><w:r><w:t>Price summary</w:t></w:r></w:p>"
    "<w:p><w:pPr><w:rPr><w:sz w:val=\"18\"/></w:rPr></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"Summary\"/>"
    "<w:bookmarkEnd w:id=\"0\"/></w:p>"
    "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"Price\"/><w:bookmarkEnd w:id=\"1\"/></w:p>";

// The table replaces the empty paragraph that held the bookmark, and the bookmark moves into the
// first cell.
TEST(Tables, AddedAtAnEmptyBookmarkTakeItsParagraph) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 3, 4);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.ColumnCount(), 4);
    auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 1u);
    EXPECT_EQ(read.bookmarkCount("Summary"), 1) << "the bookmark stays, at the first cell";
    // Price summary, 12 cell paragraphs, the price paragraph: no empty paragraph left behind.
    ASSERT_EQ(read.paragraphs.size(), 14u);
    EXPECT_FALSE(read.paragraphs[0].inTable);
    EXPECT_TRUE(read.paragraphs[1].inTable);
    EXPECT_FALSE(read.paragraphs[13].inTable);
    // A new table starts with single borders and equal columns over the text width.
    const auto& rt = read.tables[0];
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        EXPECT_EQ(rt.borders.at(side), "single") << side;
    // The text width is 11906 - 2 * 1134 = 9638 twips. A quarter is 2409.5, cut to 2409, and 4 *
    // 2409 = 9636.
    ASSERT_EQ(rt.grid.size(), 4u);
    EXPECT_EQ(std::accumulate(rt.grid.begin(), rt.grid.end(), 0), 9636);   // 9638 twips in four whole parts
    EXPECT_EQ(rt.rows[0].cells[0].fontSize, 9) << "cells take the formatting of the bookmark's paragraph";
}

// Widths, alignment and font are set before AddRow, because a new row copies what the last row has
// at that moment.
TEST(Tables, SummaryLayoutWidthsHeightsFontsAndAddedRows) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 2, 4);
    t.SetPreferredWidthType(WidthType::Percent);
    t.SetPreferredWidth(100);
    const double widths[] = {38.7, 26.3, 13.1, 21.8};
    for (int c = 1; c <= 4; ++c) {
        t.Column(c).SetPreferredWidthType(WidthType::Percent);
        t.Column(c).SetPreferredWidth(widths[c - 1]);
    }
    t.Range().SetAlignment(ParagraphAlignment::Center);
    t.Range().SetFontSize(10);
    const char* heads[] = {"Unit Reference", "Unit Rate Ex-works (GBP)", "Qty", "Amount (GBP)"};
    for (int c = 1; c <= 4; ++c) {
        // Formatting set on an empty cell has to hold for the text written afterwards.
        t.Cell(1, c).Range().SetBold(true);
        t.Cell(1, c).Range().SetText(heads[c - 1]);
        t.Cell(2, c).SetVerticalAlignment(CellVerticalAlignment::Center);
        t.Cell(2, c).Range().SetText(c == 1 ? "AHU 1 & 2" : "1450");
    }
    t.Row(1).SetHeight(15);
    t.Row(2).SetHeight(15);
    auto total = t.AddRow();
    total.Cell(1).Range().SetText("Total Ex-works");
    total.Cell(1).Range().SetBold(true);
    auto after = t.AddRow();   // copies the bold of "Total Ex-works"
    after.Cell(1).Range().SetText("Estimated Freight");
    // Row 4 exists only since the second AddRow; this replaces the centring it copied.
    t.Cell(4, 4).Range().SetAlignment(ParagraphAlignment::Right);
    t.Cell(4, 4).Range().SetText("00.00");

    auto read = Reread(doc);
    // When no table was read, at throws and the test fails, where an index would read past the
    // end.
    const auto& rt = read.tables.at(0);
    EXPECT_EQ(rt.widthType, "pct");
    EXPECT_DOUBLE_EQ(rt.width, 100);
    ASSERT_EQ(rt.rows.size(), 4u);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(rt.rows[3].cells[c].widthType, "pct") << "added rows keep the column widths";
        EXPECT_NEAR(rt.rows[0].cells[c].width, widths[c], 1e-9);
        // For the first column 9638 * 38.7 / 100 is about 3729.9 twips, and a grid column is a
        // whole number, hence the tolerance of 1.
        EXPECT_NEAR(rt.grid[c], 9638 * widths[c] / 100, 1.0) << "grid follows the preferred widths";
        EXPECT_TRUE(rt.rows[0].cells[c].bold);
        EXPECT_EQ(rt.rows[0].cells[c].text, heads[c]);
        EXPECT_EQ(rt.rows[1].cells[c].verticalAlignment, "center");
        EXPECT_EQ(rt.rows[1].cells[c].alignment, "center");
        EXPECT_EQ(rt.rows[1].cells[c].fontSize, 10);
        EXPECT_EQ(rt.rows[3].cells[c].fontSize, 10) << "added rows keep the font";
    }
    EXPECT_EQ(rt.rows[1].cells[0].text, "AHU 1 & 2");
    EXPECT_FALSE(rt.rows[1].cells[0].bold);
    EXPECT_DOUBLE_EQ(rt.rows[0].height, 15);
    EXPECT_EQ(rt.rows[0].heightRule, "atLeast");
    EXPECT_DOUBLE_EQ(rt.rows[3].height, 15) << "added rows copy the last row's height";
    EXPECT_TRUE(rt.rows[2].cells[0].bold);
    EXPECT_EQ(rt.rows[3].cells[0].text, "Estimated Freight");
    EXPECT_TRUE(rt.rows[3].cells[0].bold) << "the new row takes the last row's formatting";
    EXPECT_EQ(rt.rows[3].cells[1].text, "") << "but not its text";
    EXPECT_EQ(rt.rows[3].cells[3].alignment, "right");
    EXPECT_EQ(read.bookmarkCount("Summary"), 1) << "writing the first cell keeps the bookmark";
}

// With one row the first is also the last, so the row that AddRow copies is the one holding the
// bookmark. A bookmark name must stay unique in a document.
TEST(Tables, AddedRowsDoNotCopyBookmarks) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 1, 2);
    t.AddRow();
    t.AddRow();
    EXPECT_EQ(Reread(doc).bookmarkCount("Summary"), 1);
    EXPECT_EQ(t.RowCount(), 3);
}

TEST(Tables, BordersOfRowsColumnsCellsAndTheTable) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 3, 3);
    // Each pass outlines a row and then clears the outer edges of column 2 over all three rows:
    // left, right, the top of cell (1, 2) and the bottom of cell (3, 2). The later call wins on an
    // edge both touch, so the order of the two lines matters.
    for (int r = 2; r <= 3; ++r) {
        t.Row(r).Borders().SetOutsideLineStyle(LineStyle::Single);
        t.Column(2).Borders().SetOutsideLineStyle(LineStyle::None);
    }
    // This draws a box around the paragraph, which is separate from the cell's own borders.
    t.Cell(1, 1).Range().SetParagraphOutsideLineStyle(LineStyle::Single);
    t.Borders().SetOutsideLineStyle(LineStyle::Single);

    // A copy is needed, since the read document is a temporary that ends with this statement.
    auto rt = Reread(doc).tables.at(0);
    // Takes positions counted from 1, as the table calls do. It captures rt by reference and so
    // follows a later assignment to rt.
    auto cell = [&](int r, int c) -> const ReadCell& { return rt.rows[r - 1].cells[c - 1]; };
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(cell(r, 2).borders.at("left"), "nil") << r;
        EXPECT_EQ(cell(r, 2).borders.at("right"), "nil") << r;
        EXPECT_EQ(cell(r, 1).borders.at("right"), "nil") << "the shared edge, as the neighbour sees it";
        EXPECT_EQ(cell(r, 3).borders.at("left"), "nil");
    }
    // Row 3's outline gives this top edge, and the cell above holds the same line as its bottom.
    EXPECT_EQ(cell(3, 1).borders.at("top"), "single");
    EXPECT_EQ(cell(2, 1).borders.at("bottom"), "single");
    // The table's outside line, set last, reaches the edges the column had cleared.
    EXPECT_EQ(cell(1, 2).borders.at("top"), "single");
    EXPECT_EQ(cell(3, 2).borders.at("bottom"), "single");
    EXPECT_EQ(rt.borders.at("top"), "single");
    EXPECT_TRUE(cell(1, 1).paragraphBox);
    EXPECT_FALSE(cell(1, 2).paragraphBox);

    // No borders at all, then lines of half a point.
    t.Borders().SetOutsideLineStyle(LineStyle::None);
    t.Borders().SetInsideLineStyle(LineStyle::None);
    rt = Reread(doc).tables.at(0);
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        EXPECT_EQ(rt.borders.at(side), "nil") << side;
    // Lines set on cells by the earlier row and table calls must go as well, not just the table's
    // own.
    EXPECT_EQ(rt.rows[0].cells[1].borders.at("top"), "nil");
    // Neighbouring columns share an edge, so each pass after the first draws again over the right
    // edge of the column before.
    for (int c = 1; c <= 3; ++c) {
        t.Column(c).Borders().SetOutsideLineStyle(LineStyle::Single);
        t.Column(c).Borders().SetOutsideLineWidth(0.5);
    }
    rt = Reread(doc).tables.at(0);
    EXPECT_EQ(rt.rows[1].cells[1].borders.at("left"), "single");
}

// The first table takes the place of a bookmarked word in the middle of a paragraph and splits
// that paragraph in two. The second goes in behind all the text.
TEST(Tables, AtABookmarkInsideTextOrAtTheEndOfTheDocument) {
    auto doc = MakeDoc(
        "<w:p><w:r><w:t xml:space=\"preserve\">Before </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"B\"/>"
        "<w:r><w:t>gone</w:t></w:r><w:bookmarkEnd w:id=\"0\"/><w:r><w:t xml:space=\"preserve\"> after</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Last words</w:t></w:r></w:p>");
    doc.Tables().Add(doc.Bookmarks()("B").Range(), 1, 2).Cell(1, 2).Range().SetText("in");
    auto end = doc.Content();
    end.CollapseEnd();
    doc.Tables().Add(end, 2, 2).Cell(2, 2).Range().SetText("end");
    auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 2u);
    std::vector<std::string> outside;
    for (const auto& p : read.paragraphs)
        if (!p.inTable) outside.push_back(p.text);
    ASSERT_EQ(outside.size(), 4u);
    EXPECT_EQ(outside[0], "Before ");
    EXPECT_EQ(outside[1], " after");
    EXPECT_EQ(outside[2], "Last words");
    EXPECT_EQ(outside[3], "") << "a paragraph follows a table at the end";
    EXPECT_EQ(read.tables[0].rows[0].cells[1].text, "in");
    EXPECT_EQ(read.tables[1].rows[1].cells[1].text, "end");
    // The bookmark outlives the word it enclosed and is now empty.
    EXPECT_EQ(read.bookmark("B")->text, "");
}

TEST(Tables, RowPlacementAlignmentsColourAndPointWidths) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 2, 6);
    for (int r = 1; r <= 2; ++r) {
        auto row = t.Row(r);
        row.SetVerticalAlignment(CellVerticalAlignment::Center);
        row.SetAlignment(RowAlignment::Left);
        row.Range().SetFontSize(7);
        row.SetHeight(r == 1 ? 12 : 11);
        row.Range().SetFontColor(0x000000);
    }
    t.Cell(1, 1).Range().SetBold(true);
    t.Cell(1, 1).Range().SetText("AIR SIDE DATA");
    // 36 points are 36 * 20 = 720 twips, which must show both in the cell's width and in the grid.
    t.Column(6).SetPreferredWidthType(WidthType::Points);
    t.Column(6).SetPreferredWidth(36);
    auto rt = Reread(doc).tables.at(0);
    EXPECT_EQ(rt.rows[1].alignment, "left");
    EXPECT_EQ(rt.rows[1].cells[5].verticalAlignment, "center");
    EXPECT_EQ(rt.rows[0].cells[0].color, "000000");
    EXPECT_EQ(rt.rows[0].cells[0].fontSize, 7);
    EXPECT_TRUE(rt.rows[0].cells[0].bold);
    EXPECT_DOUBLE_EQ(rt.rows[1].height, 11);
    // In the file dxa means twentieths of a point; the reader gives the width back in points.
    EXPECT_EQ(rt.rows[0].cells[5].widthType, "dxa");
    EXPECT_DOUBLE_EQ(rt.rows[0].cells[5].width, 36);
    EXPECT_EQ(rt.grid[5], 720);
}

TEST(Tables, RowsKeptWholeAndWithWhatFollows) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 3, 2);
    t.Cell(2, 1).Range().SetText("written before");
    for (int r = 1; r <= 3; ++r) {
        t.Row(r).SetAllowBreakAcrossPages(false);
        t.Row(r).Range().SetKeepWithNext(r < 3);
    }
    t.Row(2).SetAllowBreakAcrossPages(true);
    t.Cell(1, 2).Range().SetText("written after");
    doc.Bookmarks()("Price").Range().SetKeepWithNext(true);
    const auto read = Reread(doc);
    const auto& rt = read.tables.at(0);
    EXPECT_TRUE(rt.rows[0].cantSplit);
    EXPECT_FALSE(rt.rows[1].cantSplit);
    EXPECT_TRUE(rt.rows[2].cantSplit);
    EXPECT_TRUE(rt.rows[0].keepNext);
    EXPECT_TRUE(rt.rows[1].keepNext);
    EXPECT_FALSE(rt.rows[2].keepNext);
    EXPECT_NE(doc.MainPartXml().find("<w:keepNext w:val=\"0\""), std::string::npos);
    EXPECT_TRUE(read.paragraphs.back().keepNext);
}

TEST(Tables, HeadingRowsAndCellPaddings) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 3, 2);
    t.Row(1).SetHeadingFormat(true);
    t.Row(2).SetHeadingFormat(true);
    t.Row(2).SetHeadingFormat(false);
    t.Row(1).SetAllowBreakAcrossPages(false);
    t.SetRightPadding(1);
    t.SetLeftPadding(0.5);
    t.SetTopPadding(0);
    t.SetLeftPadding(1.5);
    const auto read = Reread(doc);
    const auto& rt = read.tables.at(0);
    EXPECT_TRUE(rt.rows[0].header);
    EXPECT_TRUE(rt.rows[0].cantSplit);
    EXPECT_FALSE(rt.rows[1].header);
    EXPECT_FALSE(rt.rows[2].header);
    EXPECT_EQ(rt.cellMargins, (std::map<std::string, double>{{"left", 1.5}, {"right", 1}, {"top", 0}}));
    // In the schema's order, once each.
    const std::string xml = doc.MainPartXml();
    EXPECT_NE(xml.find("<w:trPr><w:cantSplit/>"), std::string::npos);
    EXPECT_NE(xml.find("<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"30\" w:type=\"dxa\"/>"
                       "<w:right w:w=\"20\" w:type=\"dxa\"/></w:tblCellMar>"),
              std::string::npos)
        << xml;
    EXPECT_LT(xml.find("<w:tblLayout"), xml.find("<w:tblCellMar>"));
    EXPECT_THROW(t.SetBottomPadding(-1), DocxError);
}

// The table has 2 rows and 2 columns, so 0 and 3 lie just outside the range at either end.
TEST(Tables, OutOfRangeAndBadPlacesAreErrors) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 2, 2);
    EXPECT_THROW(t.Cell(3, 1), DocxError);
    EXPECT_THROW(t.Cell(1, 0), DocxError);
    EXPECT_THROW(t.Row(0), DocxError);
    EXPECT_THROW(t.Column(3), DocxError);
    // The range of an existing table is no place for a new one.
    EXPECT_THROW(doc.Tables().Add(t.Range(), 1, 1), DocxError);
    EXPECT_THROW(doc.Tables().Add(doc.Bookmarks()("Price").Range(), 0, 4), DocxError);
    // A row's range spans several cells, so there is no single place for the text.
    EXPECT_THROW(t.Row(1).Range().SetText("x"), DocxError);
    // The refused calls must leave no half-made table behind.
    EXPECT_EQ(doc.Tables().Count(), 1);
}

// Rows and cells are found from the row last reached: in whatever order they are asked for,
// through a copy of the handle or after rows were added, each is the row of its index.
TEST(Tables, RowsReachedInAnyOrderAreTheirIndexesRows) {
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 30, 2);
    const int order[] = {1, 2, 3, 30, 29, 15, 16, 4, 28, 17, 5, 27, 6, 14, 7, 26, 8, 13, 9, 25,
                         10, 12, 11, 24, 18, 23, 19, 22, 20, 21};
    for (int r : order) t.Cell(r, 1).Range().SetText("row " + std::to_string(r));
    auto copy = t;
    for (int r = 30; r >= 1; --r) copy.Row(r).Cell(2).Range().SetText(std::to_string(r));
    t.Row(12);
    EXPECT_EQ(t.AddRow().Index(), 31);
    EXPECT_EQ(copy.AddRow().Index(), 32);
    EXPECT_EQ(t.RowCount(), 32);
    t.Row(32).Cell(1).Range().SetText("row 32");
    t.Cell(31, 1).Range().SetText("row 31");
    EXPECT_THROW(t.Cell(33, 1), DocxError);
    EXPECT_THROW(copy.Row(33), DocxError);
    EXPECT_EQ(copy.Row(32).Index(), 32);

    auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 1u);
    const auto& rows = read.tables[0].rows;
    ASSERT_EQ(rows.size(), 32u);
    for (int r = 1; r <= 32; ++r) {
        EXPECT_EQ(rows[r - 1].cells[0].text, "row " + std::to_string(r));
        EXPECT_EQ(rows[r - 1].cells[1].text, r <= 30 ? std::to_string(r) : std::string()) << r;
    }
}

}  // namespace
}  // namespace qbk::docx::test

namespace qbk::docx::test {
namespace {

TEST(Tables, ColumnsWithoutAWidthShareTheRest) {
    // The contract-review table: four columns in percent, the fifth takes what is left.
    auto doc = MakeDoc(kSummaryPage);
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 3, 5);
    t.SetPreferredWidthType(WidthType::Percent);
    t.SetPreferredWidth(100);
    // These add up to 88.5, which leaves 11.5 percent for column 5: about 1108.4 twips.
    const double widths[] = {15.5, 35, 15.3, 22.7};
    for (int c = 1; c <= 4; ++c) {
        t.Column(c).SetPreferredWidthType(WidthType::Percent);
        t.Column(c).SetPreferredWidth(widths[c - 1]);
    }
    auto rt = Reread(doc).tables.at(0);
    ASSERT_EQ(rt.grid.size(), 5u);
    EXPECT_NEAR(rt.grid[4], 9638 * 0.115, 1.0);
    // Grid columns are whole twips, so their sum may miss 9638 by a little.
    EXPECT_NEAR(std::accumulate(rt.grid.begin(), rt.grid.end(), 0), 9638, 2);
    // The fifth column gets its share in the grid only; its cells keep the automatic width type.
    EXPECT_EQ(rt.rows[0].cells[4].widthType, "auto");
}

}  // namespace
}  // namespace qbk::docx::test

namespace qbk::docx::test {
namespace {

// Blocks of the body in order: 'T' a table, 'p' a paragraph.
std::string BodyShape(const Document& doc) {
    // Walks only the direct children of the body, so paragraphs inside table cells do not count
    // and the section properties add no letter. A table between two paragraphs gives pTp.
    pugi::xml_document xml;
    xml.load_string(doc.MainPartXml().c_str());
    std::string shape;
    for (auto c : xml.child("w:document").child("w:body").children()) {
        if (std::string(c.name()) == "w:tbl") shape += 'T';
        if (std::string(c.name()) == "w:p") shape += 'p';
    }
    return shape;
}

TEST(Tables, TablesAtNeighbouringBookmarksStayApart) {
    // Item tables one under the other: each at a bookmark of its own paragraph, the first right
    // after an existing table. Tables that touch would be merged into one by a word processor.
    auto doc = MakeDoc(
        "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"
        "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"AirSideData1\"/><w:bookmarkEnd w:id=\"0\"/></w:p>"
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"FluidSideData1\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
        "<w:p><w:bookmarkStart w:id=\"2\" w:name=\"Main1\"/><w:bookmarkEnd w:id=\"2\"/></w:p>");
    // Each table takes over its bookmark's paragraph, so something must still part it from the
    // table above. The body starts out as Tppp.
    for (const char* name : {"AirSideData1", "FluidSideData1", "Main1"})
        doc.Tables().Add(doc.Bookmarks()(name).Range(), 2, 6).Cell(1, 1).Range().SetText(name);
    // Four tables, each followed by a paragraph, the last of which ends the body.
    EXPECT_EQ(BodyShape(doc), "TpTpTpTp");
    auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 4u);
    // Index 0 is the table that was there from the start, so the first added one is at 1.
    EXPECT_EQ(read.tables[1].rows.size(), 2u);
    // The bookmark now lies in the first cell, so its text is what was written there.
    EXPECT_EQ(read.bookmark("FluidSideData1")->text, "FluidSideData1");
    EXPECT_EQ(read.bookmarkCount("Main1"), 1);
}

}  // namespace
}  // namespace qbk::docx::test
