#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "docx/text.h"
#include "docx_test_util.h"

namespace qbk::docx::test {
namespace {

// The first run inside the bookmark, as the saved XML has it.
pugi::xml_node FirstRunIn(pugi::xml_document& xml, const Document& doc, const std::string& name) {
    // parse_ws_pcdata_single keeps a text node of blanks when it is the sole child; the default
    // would drop it. The node returned points into xml, so the caller owns that document and must
    // keep it alive.
    xml.load_string(doc.MainPartXml().c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    auto start = xml.select_node(("//w:bookmarkStart[@w:name='" + name + "']").c_str()).node();
    for (auto n = start.next_sibling(); n; n = n.next_sibling())
        if (std::string(n.name()) == "w:r") return n;
    return {};
}

// The formats show where new text takes its own from: italic before the bookmark, bold at size 30
// in its first run, none in its second run and after it.
const char* kFormattedBookmark =
    "<w:p><w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">Before </w:t></w:r>"
    "<w:bookmarkStart w:id=\"0\" w:name=\"B\"/>"
    "<w:r><w:rPr><w:b/><w:sz w:val=\"30\"/></w:rPr><w:t>old</w:t></w:r><w:r><w:t xml:space=\"preserve\"> text</w:t></w:r>"
    "<w:bookmarkEnd w:id=\"0\"/><w:r><w:t xml:space=\"preserve\"> after</w:t></w:r></w:p>";

// what becomes the test's name, written goes into SetText, and read is the text expected back.
struct TextCase {
    const char* what;
    std::string written;
    std::string read;
};

class BookmarkText : public ::testing::TestWithParam<TextCase> {};

TEST_P(BookmarkText, ReplacesTheTextKeepingBookmarkAndFirstRunFormat) {
    const auto& c = GetParam();
    auto doc = MakeDoc(kFormattedBookmark);
    doc.Bookmarks()("B").Range().SetText(c.written);

    auto read = Reread(doc);
    ASSERT_EQ(read.bookmarkCount("B"), 1);
    EXPECT_EQ(read.bookmark("B")->text, c.read);
    ASSERT_EQ(read.paragraphs.size(), 1u);
    EXPECT_EQ(read.paragraphs[0].text, "Before " + c.read + " after");
    EXPECT_EQ(doc.Bookmarks()("B").Range().Text(), c.read);

    pugi::xml_document xml;
    auto run = FirstRunIn(xml, doc, "B");
    ASSERT_TRUE(run);
    EXPECT_TRUE(run.child("w:rPr").child("w:b"));
    EXPECT_STREQ(run.child("w:rPr").child("w:sz").attribute("w:val").value(), "30");
    EXPECT_FALSE(run.child("w:rPr").child("w:i"));
}

// Some literals are split, as between \x1b and b, because a hex escape takes in every hex digit
// after it. The case with a zero byte gives its length, 6, or the string would end at the zero. In
// broken UTF-8 each bad byte becomes one U+FFFD: ff and c3 give two, the three bytes of a
// surrogate give three.
INSTANTIATE_TEST_SUITE_P(
    Texts, BookmarkText,
    ::testing::Values(TextCase{"markup", "A & B < C > D \"E\" 'F'", "A & B < C > D \"E\" 'F'"},
                      TextCase{"accents", "Zoë, café, Ångström, naïve", "Zoë, café, Ångström, naïve"},
                      TextCase{"pound and degree", "£950.00 at 21 °C, 3 m³/s", "£950.00 at 21 °C, 3 m³/s"},
                      TextCase{"tabs", "Qty\t3\tGBP", "Qty\t3\tGBP"},
                      TextCase{"line breaks", "one\r\ntwo\nthree\rfour\vfive", "one\ntwo\nthree\nfour\nfive"},
                      TextCase{"code 7 of the numeric boxes", "12.5\a", "12.5"},
                      TextCase{"other control codes", std::string("a\x01\x1b" "b\0c", 6), "abc"},
                      TextCase{"broken UTF-8", "x\xff\xc3y", "x\xEF\xBF\xBD\xEF\xBF\xBDy"},
                      TextCase{"noncharacters XML cannot hold", "a\uFFFEb\xEF\xBF\xBF" "c", "abc"},
                      TextCase{"encoded surrogate", "a\xED\xB0\x80" "b", "a\uFFFD\uFFFD\uFFFDb"},
                      TextCase{"beyond the first plane", "Plant \U0001F525 \U00010348", "Plant \U0001F525 \U00010348"},
                      TextCase{"lone CR at the end", "end\r", "end\n"},
                      TextCase{"very long", std::string(200000, 'x') + "\a<&>", std::string(200000, 'x') + "<&>"},
                      TextCase{"blanks kept", "  two  spaces  ", "  two  spaces  "},
                      TextCase{"empty", "", ""}),
    [](const auto& info) {
        // A test name may have only letters, digits and underscores, so "broken UTF-8" becomes
        // broken_UTF_8, and two cases must not end up alike. The cast keeps isalnum() from getting
        // a negative value, for which it is undefined.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Bookmarks, FontSizeAndBoldBeforeTextCarryToTheText) {
    // An empty bookmark: the font settings are held for the text written afterwards.
    auto doc = MakeDoc("<w:p><w:bookmarkStart w:id=\"3\" w:name=\"ItemNumber\"/><w:bookmarkEnd w:id=\"3\"/></w:p>");
    auto r = doc.Bookmarks()("ItemNumber").Range();
    // Sizes are stored in half-points, so 8.5 becomes the 17 checked below.
    r.SetFontSize(8.5);
    r.SetBold(true);
    // A fresh Range is used here, so the held format has to live in the document and not in r.
    doc.Bookmarks()("ItemNumber").Range().SetText("Item : 7");

    pugi::xml_document xml;
    auto run = FirstRunIn(xml, doc, "ItemNumber");
    ASSERT_TRUE(run);
    EXPECT_STREQ(run.child("w:rPr").child("w:sz").attribute("w:val").value(), "17");
    EXPECT_TRUE(run.child("w:rPr").child("w:b"));
    auto read = Reread(doc);
    EXPECT_EQ(read.bookmark("ItemNumber")->text, "Item : 7");
    EXPECT_TRUE(read.bookmark("ItemNumber")->bold);
    EXPECT_DOUBLE_EQ(read.bookmark("ItemNumber")->fontSize, 8.5);
    EXPECT_TRUE(read.paragraphs.at(0).bold);
    EXPECT_EQ(xml.select_nodes("//w:r").size(), 1u) << "the held formatting is one run, not an extra one";
}

TEST(Bookmarks, EmptyBookmarkTakesTheFormatOfTheTextBeforeIt) {
    auto doc = MakeDoc(
        "<w:p><w:pPr><w:rPr><w:sz w:val=\"40\"/></w:rPr></w:pPr><w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/></w:rPr>"
        "<w:t xml:space=\"preserve\">Date: </w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"Date\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
        "<w:p><w:pPr><w:rPr><w:sz w:val=\"16\"/></w:rPr></w:pPr><w:bookmarkStart w:id=\"2\" w:name=\"Alone\"/><w:bookmarkEnd w:id=\"2\"/></w:p>");
    // Date follows a bold red run and takes its format, not the size 40 of the paragraph mark.
    // Alone has no run before it and falls back on its mark's 16.
    doc.Bookmarks()("Date").Range().SetText("21/12/2026");
    doc.Bookmarks()("Alone").Range().SetText("x");
    pugi::xml_document xml;
    auto run = FirstRunIn(xml, doc, "Date");
    EXPECT_TRUE(run.child("w:rPr").child("w:b"));
    EXPECT_STREQ(run.child("w:rPr").child("w:color").attribute("w:val").value(), "FF0000");
    pugi::xml_document xml2;
    auto alone = FirstRunIn(xml2, doc, "Alone");
    EXPECT_STREQ(alone.child("w:rPr").child("w:sz").attribute("w:val").value(), "16") << "the paragraph mark's";
}

TEST(Bookmarks, NamesMatchWithoutCaseAndMissingOnesAreReported) {
    auto doc = MakeDoc(kFormattedBookmark);
    EXPECT_TRUE(doc.Bookmarks().Exists("b"));
    doc.Bookmarks()("b").Range().SetText("new");
    EXPECT_EQ(Reread(doc).bookmark("B")->text, "new");
    try {
        // The lookup itself throws, before any range is asked for. The catch is there to check
        // that the message names the bookmark.
        doc.Bookmarks()("AddressLine9");
        FAIL() << "no error for a missing bookmark";
    } catch (const DocxError& e) {
        EXPECT_NE(std::string(e.what()).find("\"AddressLine9\""), std::string::npos) << e.what();
    }
}

TEST(Bookmarks, ADamagedBookmarkIsRefusedAndTouchesNothing) {
    auto doc = MakeDoc("<w:p><w:bookmarkEnd w:id=\"4\"/><w:r><w:t>keep</w:t></w:r>"
                       "<w:bookmarkStart w:id=\"4\" w:name=\"Back\"/><w:r><w:t>this</w:t></w:r></w:p>");
    // The end with id 4 stands before its start, so there is no stretch of text between them. Both
    // calls must throw, and the text must read as before.
    EXPECT_THROW(doc.Bookmarks()("Back").Range().SetText("x"), DocxError);
    EXPECT_THROW(doc.Bookmarks()("Back").Range().SetBold(true), DocxError);
    EXPECT_EQ(Reread(doc).paragraphs.at(0).text, "keepthis");
}

TEST(Bookmarks, SpanningParagraphsJoinsThemAndKeepsOtherBookmarks) {
    auto doc = MakeDoc(
        "<w:p><w:r><w:t>A</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Notes\"/><w:r><w:t>first</w:t></w:r>"
        "<w:bookmarkStart w:id=\"1\" w:name=\"Inner\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
        "<w:p><w:r><w:t>middle</w:t></w:r><w:bookmarkStart w:id=\"5\" w:name=\"Cut\"/></w:p>"
        "<w:p><w:r><w:t>last</w:t></w:r><w:bookmarkEnd w:id=\"0\"/><w:r><w:t>Z</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>tail</w:t></w:r><w:bookmarkEnd w:id=\"5\"/></w:p>");
    // The marks lie in the first and third paragraphs. All three join into one, with A before and
    // Z after the new text, and tail stays as the second. The line feed becomes a break within the
    // paragraph, not a new paragraph.
    doc.Bookmarks()("Notes").Range().SetText("one\ntwo");
    auto read = Reread(doc);
    ASSERT_EQ(read.paragraphs.size(), 2u);
    EXPECT_EQ(read.paragraphs[0].text, "Aone\ntwoZ");
    EXPECT_EQ(read.bookmark("Notes")->text, "one\ntwo");
    EXPECT_EQ(read.bookmarkCount("Inner"), 1) << "a bookmark standing inside stays";
    // "Cut" began inside the replaced text: it goes whole, leaving no lone end behind.
    EXPECT_EQ(read.bookmarkCount("Cut"), 0);
    EXPECT_EQ(doc.MainPartXml().find("w:id=\"5\""), std::string::npos);
}

// A template marks a block of paragraphs and tables with a bookmark between them.
const char* kBlocks =
    "<w:p><w:r><w:t>Letter</w:t></w:r></w:p>"
    "<w:bookmarkStart w:id=\"0\" w:name=\"Page\"/>"
    "<w:p><w:r><w:t>Heading</w:t></w:r><w:bookmarkStart w:id=\"1\" w:name=\"Ref\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
    "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>first</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:bookmarkStart w:id=\"2\" w:name=\"Second\"/>"
    "<w:p/><w:tbl><w:tr><w:tc><w:p><w:r><w:t>second</w:t></w:r><w:bookmarkStart w:id=\"3\" w:name=\"Cell\"/>"
    "<w:bookmarkEnd w:id=\"3\"/></w:p></w:tc></w:tr></w:tbl>"
    "<w:bookmarkEnd w:id=\"2\"/><w:bookmarkEnd w:id=\"0\"/>"
    "<w:p><w:r><w:t>End</w:t></w:r></w:p>";

TEST(Bookmarks, DeletingABlockTakesItsParagraphsTablesAndBookmarks) {
    auto doc = MakeDoc(kBlocks);
    doc.Bookmarks()("Second").Range().Delete();
    auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 1u);
    EXPECT_EQ(read.tables[0].rows[0].cells[0].text, "first");
    EXPECT_EQ(read.bookmarkCount("Second"), 0);
    EXPECT_EQ(read.bookmarkCount("Cell"), 0);
    EXPECT_EQ(read.bookmarkCount("Page"), 1);
    EXPECT_FALSE(doc.Bookmarks().Exists("Cell"));
    EXPECT_EQ(read.paragraphs.back().text, "End");

    // The outer block with what is left of it; the letter and the end stay.
    doc.Bookmarks()("Page").Range().Delete();
    read = Reread(doc);
    EXPECT_TRUE(read.tables.empty());
    EXPECT_TRUE(read.bookmarks.empty());
    ASSERT_EQ(read.paragraphs.size(), 2u);
    EXPECT_EQ(read.paragraphs[0].text, "Letter");
    EXPECT_EQ(read.paragraphs[1].text, "End");
    EXPECT_THROW(doc.Bookmarks()("Page").Range().Delete(), DocxError);
}

TEST(Bookmarks, DeletingKeepsTablesApartAndTheBodyEndingInAParagraph) {
    // The block between two tables, and a block after the last table.
    auto doc = MakeDoc(
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>one</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:bookmarkStart w:id=\"0\" w:name=\"Gap\"/><w:p><w:r><w:t>gap</w:t></w:r></w:p><w:bookmarkEnd w:id=\"0\"/>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>two</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:bookmarkStart w:id=\"1\" w:name=\"Tail\"/><w:p><w:r><w:t>tail</w:t></w:r></w:p><w:bookmarkEnd w:id=\"1\"/>");
    doc.Bookmarks()("Gap").Range().Delete();
    doc.Bookmarks()("Tail").Range().Delete();
    const auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 2u);
    pugi::xml_document xml;
    xml.load_string(doc.MainPartXml().c_str());
    auto body = xml.child("w:document").child("w:body");
    std::vector<std::string> blocks;
    for (auto n : body.children()) blocks.emplace_back(n.name());
    EXPECT_EQ(blocks, (std::vector<std::string>{"w:tbl", "w:p", "w:tbl", "w:p", "w:sectPr"}));
}

TEST(Bookmarks, DeletingABlockInACellKeepsTheCellAndTheTable) {
    // A block marked inside one cell of a table (a nested table and a paragraph), and a block that
    // is all a cell holds.
    auto doc = MakeDoc(
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>first</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:bookmarkStart w:id=\"0\" w:name=\"Second\"/><w:p><w:r><w:t>gap</w:t></w:r></w:p>"
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>second</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:bookmarkEnd w:id=\"0\"/><w:p><w:r><w:t>after</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr><w:tc><w:bookmarkStart w:id=\"1\" w:name=\"All\"/><w:p><w:r><w:t>all</w:t></w:r></w:p>"
        "<w:bookmarkEnd w:id=\"1\"/></w:tc></w:tr></w:tbl><w:p/>");
    doc.Bookmarks()("Second").Range().Delete();
    doc.Bookmarks()("All").Range().Delete();
    const auto read = Reread(doc);
    ASSERT_EQ(read.tables.size(), 1u);
    ASSERT_EQ(read.tables[0].rows.size(), 3u);
    EXPECT_EQ(read.tables[0].rows[0].cells[0].text, "first");
    EXPECT_EQ(read.tables[0].rows[1].cells[0].text, "after");
    EXPECT_EQ(read.tables[0].rows[2].cells[0].text, "");
    EXPECT_TRUE(read.bookmarks.empty());
    EXPECT_EQ(doc.MainPartXml().find("second"), std::string::npos);
}

TEST(Bookmarks, DeletingInOneParagraphTakesTheTextAndPartsAreRefused) {
    auto doc = MakeDoc(kFormattedBookmark);
    doc.Bookmarks()("B").Range().Delete();
    auto read = Reread(doc);
    EXPECT_EQ(read.paragraphs.at(0).text, "Before  after");
    EXPECT_EQ(read.bookmarkCount("B"), 0);
    // From inside one paragraph into the next, or into a table: not whole blocks.
    doc = MakeDoc(
        "<w:p><w:r><w:t>A</w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"Half\"/><w:r><w:t>b</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>c</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"
        "<w:bookmarkStart w:id=\"1\" w:name=\"Into\"/><w:p/>"
        "<w:tbl><w:tr><w:tc><w:p><w:bookmarkEnd w:id=\"1\"/></w:p></w:tc></w:tr></w:tbl><w:p/>");
    EXPECT_THROW(doc.Bookmarks()("Half").Range().Delete(), DocxError);
    EXPECT_THROW(doc.Bookmarks()("Into").Range().Delete(), DocxError);
    EXPECT_THROW(doc.Content().Delete(), DocxError);
    EXPECT_EQ(Reread(doc).paragraphs.at(0).text, "Ab");
}

TEST(Bookmarks, AddedAtTheEndAndMovedWhenTheNameExists) {
    auto doc = MakeDoc(kFormattedBookmark);
    auto& sel = doc.Selection();
    sel.WholeStory();
    sel.CollapseEnd();
    doc.Bookmarks().Add("Item1", sel.Range());
    doc.Bookmarks().Add("B", sel.Range());   // moves the existing one
    EXPECT_EQ(doc.Bookmarks().Count(), 2u);
    auto read = Reread(doc);
    EXPECT_EQ(read.bookmarkCount("B"), 1);
    EXPECT_EQ(read.bookmark("B")->text, "");
    EXPECT_EQ(read.paragraphs[0].text, "Before old text after") << "the moved bookmark's text stays in place";
    // One name starts with a digit, one has a blank, and one has 41 characters, one more than Word
    // allows.
    EXPECT_THROW(doc.Bookmarks().Add("1st", sel.Range()), DocxError);
    EXPECT_THROW(doc.Bookmarks().Add("with space", sel.Range()), DocxError);
    EXPECT_THROW(doc.Bookmarks().Add(std::string(41, 'a'), sel.Range()), DocxError);
}

TEST(TextPieces, SplitIntoTextTabsAndBreaks) {
    auto pieces = SplitText("a\tb\r\nc\fd\a");
    // The seven are a, tab, b, line break, c, page break and d. The pair \r\n counts as one break,
    // and \a gives no piece.
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces[0].text, "a");
    EXPECT_EQ(pieces[1].kind, TextPiece::Kind::Tab);
    EXPECT_EQ(pieces[3].kind, TextPiece::Kind::LineBreak);
    EXPECT_EQ(pieces[5].kind, TextPiece::Kind::PageBreak);
    EXPECT_EQ(pieces[6].text, "d");
    // Overlong forms and encoded surrogates are not UTF-8.
    auto bad = SplitText("\xC0\xAF\xED\xA0\x80");
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].text, "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD");
}

}  // namespace
}  // namespace qbk::docx::test
