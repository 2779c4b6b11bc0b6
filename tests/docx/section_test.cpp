/*
 * Checks that section breaks, bookmarks, page setup and a page break before a paragraph survive
 * saving. The tests build a document of one or two paragraphs, change it through the selection,
 * bookmarks or page setup, then pass it to Reread and compare what the reader found. Breaks move
 * the selection along, so the order of breaks and bookmarks decides where the tables land.
 * Positions passed to the document count from 1, those in the read result from 0.
 */
#include <gtest/gtest.h>

#include "docx_test_util.h"

namespace qbk::docx::test {
namespace {

TEST(Sections, BreaksAndBookmarksAtTheEndThroughTheSelection) {
    // The heater-battery page's preparation: breaks, a font size and bookmarks at the end.
    auto doc = MakeDoc("<w:p><w:r><w:t>Quotation Reference : 0007/03</w:t></w:r></w:p>");
    auto& sel = doc.Selection();
    sel.WholeStory();
    sel.CollapseEnd();
    sel.InsertBreak(BreakType::SectionContinuous);
    sel.InsertBreak(BreakType::SectionContinuous);
    // Set while nothing is selected: the size is for text that arrives later through the bookmark
    // placed here.
    sel.SetFontSize(8);
    doc.Bookmarks().Add("ElectricHeaterNote", sel.Range());
    sel.InsertBreak(BreakType::SectionContinuous);
    sel.InsertBreak(BreakType::SectionContinuous);
    doc.Bookmarks().Add("ElectricHeaterBatteries", sel.Range());
    // Written after more breaks were added behind it, so the bookmark must still point at its own
    // place.
    doc.Bookmarks()("ElectricHeaterNote").Range().SetText("Electric Heater Batteries");
    sel.InsertBreak(BreakType::SectionContinuous);
    auto t = doc.Tables().Add(doc.Bookmarks()("ElectricHeaterBatteries").Range(), 2, 14);
    t.Cell(2, 14).Range().SetText("£120");

    auto read = Reread(doc);
    ASSERT_EQ(read.sections.size(), 6u);
    // A section's type says how that section itself starts, so each of the five breaks marks the
    // section after it and the first stays without a type.
    EXPECT_EQ(read.sections[0].type, "") << "the first section keeps how it started";
    for (size_t i = 1; i < read.sections.size(); ++i) EXPECT_EQ(read.sections[i].type, "continuous") << i;
    EXPECT_EQ(read.bookmark("ElectricHeaterNote")->text, "Electric Heater Batteries");
    EXPECT_EQ(read.bookmarkCount("ElectricHeaterBatteries"), 1);
    ASSERT_EQ(read.tables.size(), 1u);
    EXPECT_EQ(read.tables[0].rows[1].cells[13].text, "£120");
    // The note's paragraph took the selection's font size.
    std::string xml = doc.MainPartXml();
    auto note = xml.find("Electric Heater Batteries");
    ASSERT_NE(note, std::string::npos);
    // Sizes are stored in half-points, so 8 points is 16. The search runs backwards from the note.
    EXPECT_NE(xml.rfind("<w:sz w:val=\"16\"/>", note), std::string::npos);
    // The table stands between the breaks around its bookmark, never inside a section-break paragraph.
    int tableAt = -1, index = 0;
    for (const auto& p : read.paragraphs) {
        if (p.inTable && tableAt < 0) tableAt = index;
        ++index;
    }
    // Guards the index tableAt - 1 below; a value of -1 means no table was found.
    ASSERT_GT(tableAt, 0);
    EXPECT_TRUE(read.paragraphs[tableAt - 1].endsSection);
    // The 2 * 14 cells hold one paragraph each, at tableAt to tableAt + 27.
    EXPECT_TRUE(read.paragraphs[tableAt + 28].endsSection) << "the paragraph after the 28 cells ends a section";
}

TEST(Sections, ItemBookmarksBetweenBreaksStayInOrder) {
    auto doc = MakeDoc("<w:p><w:r><w:t>Contract review</w:t></w:r></w:p>");
    for (int item = 1; item <= 2; ++item) {
        auto& sel = doc.Selection();
        // The second pass has to move to the end again, past the table the first pass added.
        sel.WholeStory();
        sel.CollapseEnd();
        sel.InsertBreak(BreakType::SectionContinuous);
        const std::string name = "Item" + std::to_string(item);
        doc.Bookmarks().Add(name, sel.Range());
        sel.InsertBreak(BreakType::SectionContinuous);
        auto t = doc.Tables().Add(doc.Bookmarks()(name).Range(), 3, 5);
        t.Cell(1, 2).Range().SetText("Part No/Description " + std::to_string(item));
    }
    auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 2u);
    EXPECT_EQ(read.tables[0].rows[0].cells[1].text, "Part No/Description 1");
    EXPECT_EQ(read.tables[1].rows[0].cells[1].text, "Part No/Description 2");
    ASSERT_EQ(read.bookmarks.size(), 2u);
    EXPECT_EQ(read.bookmarks[0].name, "Item1");
    EXPECT_EQ(read.bookmarks[1].name, "Item2");
    EXPECT_NE(read.bookmarks[0].id, read.bookmarks[1].id);
    // Two breaks in each of two passes make 4 + 1 sections.
    EXPECT_EQ(read.sections.size(), 5u);
}

TEST(Sections, PageSetupReachesEverySection) {
    auto doc = MakeDoc("<w:p><w:r><w:t>one</w:t></w:r></w:p>");
    auto& sel = doc.Selection();
    sel.CollapseEnd();
    sel.InsertBreak(BreakType::SectionNextPage);
    sel.Range().SetText("two");
    auto ps = doc.PageSetup();
    ps.SetOrientation(Orientation::Landscape);
    // The size must keep the orientation set before it: Letter is 12240 by 15840 twips, and
    // landscape swaps the two.
    ps.SetPaperSize(PaperSize::Letter);
    auto read = Reread(doc);
    ASSERT_EQ(read.sections.size(), 2u);
    EXPECT_TRUE(read.sections[0].landscape);
    EXPECT_EQ(read.sections[0].pageWidth, 15840);
    EXPECT_EQ(read.sections[1].pageHeight, 12240);

    ps.SetOrientation(Orientation::Portrait);
    ps.SetPaperSize(PaperSize::A4);
    ps.SetLeftMargin(50);
    ps.SetTopMargin(35);
    read = Reread(doc);
    for (const auto& s : read.sections) {
        EXPECT_FALSE(s.landscape);
        EXPECT_EQ(s.pageWidth, 11906);
        EXPECT_EQ(s.pageHeight, 16838);
        // Margins read back in points; the untouched right one is 1134 / 20 = 56.7.
        EXPECT_DOUBLE_EQ(s.leftMargin, 50);
        EXPECT_DOUBLE_EQ(s.topMargin, 35);
        EXPECT_DOUBLE_EQ(s.rightMargin, 56.7) << "margins not set stay";
    }
    EXPECT_EQ(read.paragraphs.back().text, "two");
    EXPECT_THROW(ps.SetLeftMargin(-1), DocxError);
}

TEST(Sections, PageBreakBeforeTheFirstParagraph) {
    auto doc = MakeDoc("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>Technical Data</w:t></w:r></w:p>"
                       "<w:p><w:r><w:t>next</w:t></w:r></w:p>");
    // The paragraph already has properties, so the break has to join them without losing the
    // centring.
    doc.Paragraph(1).SetPageBreakBefore(true);
    auto read = Reread(doc);
    EXPECT_TRUE(read.paragraphs[0].pageBreakBefore);
    EXPECT_EQ(read.paragraphs[0].alignment, "center");
    EXPECT_FALSE(read.paragraphs[1].pageBreakBefore);
    // The break is a property of the paragraph, not a paragraph of its own.
    EXPECT_EQ(doc.ParagraphCount(), 2);
    EXPECT_THROW(doc.Paragraph(3), DocxError);
}

}  // namespace
}  // namespace qbk::docx::test
