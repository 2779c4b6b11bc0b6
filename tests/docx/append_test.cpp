/*
 * Joins small in-memory documents with AppendDocument and checks the result in the open document,
 * in its XML and in the saved package. The pages are built to clash with the document they go
 * into, by bookmark names and ids, part names, styles and drawing ids. The receiving document has
 * to keep its own names, while an incoming name that is taken gets the next free suffix, from _2
 * up. Text goes into a page's bookmarks before its append, since they can have other names
 * afterwards.
 */
#include <gtest/gtest.h>

#include <set>

#include <pugixml.hpp>

#include "docx_test_util.h"

namespace qbk::docx::test {
namespace {

// Three paragraphs, the last one empty. The bookmarks Item1 and A1 have the same names and the
// same ids, 0 and 1, as those in PageBody, so appending such a page is a clash.
const char* kHead =
    "<w:p><w:r><w:t>Quotation</w:t></w:r></w:p>"
    "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Item1\"/><w:bookmarkEnd w:id=\"0\"/>"
    "<w:bookmarkStart w:id=\"1\" w:name=\"A1\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"
    "<w:p/>";

// Two paragraphs: a heading in a style of its own, then the bookmarks, a link and a picture.
// picRel goes into the picture's r:embed, so the package must declare a relationship with that id.
std::string PageBody(const std::string& picRel) {
    return "<w:p><w:pPr><w:pStyle w:val=\"PageHeading\"/></w:pPr><w:r><w:t>Technical Data (continued)</w:t></w:r></w:p>"
           "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Item1\"/><w:bookmarkEnd w:id=\"0\"/>"
           "<w:bookmarkStart w:id=\"1\" w:name=\"A1\"/><w:bookmarkEnd w:id=\"1\"/>"
           "<w:hyperlink r:id=\"rId5\"><w:r><w:t>www.qbk-air.example</w:t></w:r></w:hyperlink>"
           "<w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
           "<wp:extent cx=\"9144\" cy=\"9144\"/><wp:docPr id=\"1\" name=\"Logo\"/>"
           "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
           "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill><a:blip r:embed=\"" +
           picRel +
           "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

// The picture's bytes are a parameter so that tests can append equal or different pictures under
// one part name. Any text will do, as the tests only compare it.
Document MakePage(const std::string& pngBytes) {
    std::string bytes = MakePackage(
        PageBody("rId7"), true,
        "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
        "Target=\"http://www.qbk-air.example/\" TargetMode=\"External\"/>"
        "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"media/logo.png\"/>",
        "<w:style w:type=\"paragraph\" w:styleId=\"PageHeading\"><w:name w:val=\"Page Heading\"/>"
        "<w:basedOn w:val=\"PageBase\"/></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"PageBase\"><w:name w:val=\"Page Base\"/></w:style>");
    // The package is read again to add the picture part. The target of rId7 is relative to
    // word/document.xml, so media/logo.png means the part word/media/logo.png.
    auto pkg = Package::ReadBytes(bytes, "page");
    pkg.Put("word/media/logo.png", pngBytes);
    return Document::FromBytes(pkg.WriteBytes(), "page");
}

TEST(Append, TwoPagesWithTheSameBookmarksGetUniqueNamesAndIds) {
    auto doc = MakeDoc(kHead);
    doc.Bookmarks()("A1").Range().SetText("first page");
    for (int page = 2; page <= 3; ++page) {
        auto cont = MakePage("PNG-1");
        cont.Paragraph(1).SetPageBreakBefore(true);
        // Page 2 writes 6 and page 3 writes 11, the text looked for in Item1_3 below.
        cont.Bookmarks()("Item1").Range().SetText(std::to_string(page * 5 - 4));
        cont.Bookmarks()("A1").Range().SetText("page " + std::to_string(page));
        doc.AppendDocument(cont);
    }
    auto read = Reread(doc);
    std::set<std::string> names;
    std::set<long> ids;
    for (const auto& b : read.bookmarks) {
        EXPECT_TRUE(names.insert(b.name).second) << "name twice: " << b.name;
        EXPECT_TRUE(ids.insert(b.id).second) << "id twice: " << b.id;
    }
    EXPECT_EQ(names, (std::set<std::string>{"Item1", "A1", "Item1_2", "A1_2", "Item1_3", "A1_3"}));
    EXPECT_EQ(read.bookmark("A1")->text, "first page");
    EXPECT_EQ(read.bookmark("A1_2")->text, "page 2");
    EXPECT_EQ(read.bookmark("A1_3")->text, "page 3");
    EXPECT_EQ(read.bookmark("Item1_3")->text, "11");
    // Every bookmark end belongs to a start of this document.
    pugi::xml_document xml;
    xml.load_string(doc.MainPartXml().c_str());
    EXPECT_EQ(xml.select_nodes("//w:bookmarkEnd").size(), 6u);
    for (auto e : xml.select_nodes("//w:bookmarkEnd"))
        EXPECT_TRUE(ids.count(e.node().attribute("w:id").as_llong()));
    // The pages start on new pages; the head's empty last paragraph gave way to them.
    int breaks = 0;
    for (const auto& p : read.paragraphs) breaks += p.pageBreakBefore;
    EXPECT_EQ(breaks, 2);
    // Of the head's three paragraphs two stay, and each page adds two: 2 + 2 + 2. Index 2 is then
    // the heading of the first page.
    EXPECT_EQ(read.paragraphs.size(), 6u);
    EXPECT_EQ(read.paragraphs[2].text, "Technical Data (continued)");
    EXPECT_EQ(read.sections.size(), 1u) << "the pages go into the document's last section";
    // Looked up after the append, the renamed bookmarks are the pages' own.
    EXPECT_EQ(doc.Bookmarks()("a1_2").Range().Text(), "page 2");
}

TEST(Append, ManyPagesTakeTheNextFreeNameEachTime) {
    // The head already holds a name the second page would take.
    auto doc = MakeDoc(std::string(kHead) +
                       "<w:p><w:bookmarkStart w:id=\"7\" w:name=\"a1_3\"/><w:bookmarkEnd w:id=\"7\"/></w:p>");
    // Twenty pages. Names are compared without case, so a1_3 blocks A1_3: page 2 takes A1_2, page
    // 3 goes on to A1_4, and from there the suffix is one above the page number, up to A1_22 for
    // page 21.
    for (int page = 2; page <= 21; ++page) {
        auto cont = MakePage("PNG-1");
        cont.Bookmarks()("A1").Range().SetText("page " + std::to_string(page));
        doc.AppendDocument(cont);
    }
    EXPECT_EQ(doc.Bookmarks()("A1_2").Range().Text(), "page 2");
    EXPECT_EQ(doc.Bookmarks()("a1_3").Range().Text(), "");        // the head's own, untouched
    EXPECT_EQ(doc.Bookmarks()("A1_4").Range().Text(), "page 3");
    EXPECT_EQ(doc.Bookmarks()("A1_21").Range().Text(), "page 20");
    EXPECT_EQ(doc.Bookmarks()("A1_22").Range().Text(), "page 21");
    EXPECT_FALSE(doc.Bookmarks().Exists("A1_23"));
    // Three bookmarks in the head and two from each of the twenty pages: 43.
    EXPECT_EQ(doc.Bookmarks().Count(), 3u + 2u * 20u);
}

TEST(Append, StylesPicturesAndLinksComeWithThePage) {
    auto doc = MakeDoc(kHead);
    doc.AppendDocument(MakePage("PNG-1"));
    doc.AppendDocument(MakePage("PNG-1"));   // the same picture: one part serves both
    doc.AppendDocument(MakePage("PNG-2"));   // another picture of the same name
    auto saved = Package::ReadBytes(doc.SaveToBytes(), "saved");
    // Equal bytes share a part, so the first two pages lead to logo.png and only the third needs
    // logo_2.png.
    EXPECT_EQ(saved.Get("word/media/logo.png"), "PNG-1");
    EXPECT_EQ(saved.Get("word/media/logo_2.png"), "PNG-2");
    EXPECT_FALSE(saved.Has("word/media/logo_3.png"));

    pugi::xml_document styles;
    styles.load_string(saved.Get("word/styles.xml").c_str());
    EXPECT_EQ(styles.select_nodes("//w:style[@w:styleId='PageHeading']").size(), 1u);
    EXPECT_EQ(styles.select_nodes("//w:style[@w:styleId='PageBase']").size(), 1u) << "with the style it is based on";

    pugi::xml_document rels;
    rels.load_string(saved.Get("word/_rels/document.xml.rels").c_str());
    std::set<std::string> relIds;
    // Each page comes with rId5 and rId7, so the ids must be made unique on the way in.
    // local-name() finds the elements whether or not they have a prefix.
    for (auto r : rels.select_nodes("//*[local-name()='Relationship']"))
        EXPECT_TRUE(relIds.insert(r.node().attribute("Id").value()).second);
    pugi::xml_document main;
    main.load_string(saved.Get("word/document.xml").c_str());
    std::set<std::string> embeds, docPrIds;
    for (auto b : main.select_nodes("//a:blip")) {
        const std::string id = b.node().attribute("r:embed").value();
        embeds.insert(id);
        // Follows the picture from its r:embed through the relationship to the part. The assertion
        // stops the test before a missing relationship is read.
        auto rel = rels.select_node(("//*[@Id='" + id + "']").c_str()).node();
        ASSERT_TRUE(rel) << id;
        EXPECT_TRUE(saved.Has(ResolvePartName("word/document.xml", rel.attribute("Target").value())));
    }
    // The set holds distinct ids: each picture has a relationship of its own, even the two that
    // share one part.
    EXPECT_EQ(embeds.size(), 3u);
    for (auto h : main.select_nodes("//w:hyperlink")) {
        auto rel = rels.select_node(("//*[@Id='" + std::string(h.node().attribute("r:id").value()) + "']").c_str()).node();
        ASSERT_TRUE(rel);
        // Without External the target would be taken for a part inside the package instead of a
        // web address.
        EXPECT_STREQ(rel.attribute("TargetMode").value(), "External");
    }
    // Each page's drawing has id 1 before the append, so the copies have to be renumbered.
    for (auto d : main.select_nodes("//wp:docPr"))
        EXPECT_TRUE(docPrIds.insert(d.node().attribute("id").value()).second) << "drawing ids stay unique";
}

TEST(Append, ADocumentCannotBeAppendedToItself) {
    auto doc = MakeDoc(kHead);
    EXPECT_THROW(doc.AppendDocument(doc), DocxError);
}

}  // namespace
}  // namespace qbk::docx::test

namespace qbk::docx::test {
namespace {

TEST(Append, APageWithSectionBreaksBringsItsHeaderAlong) {
    // The heater-battery page: continuous breaks of its own, one naming the page's header.
    auto bytes = MakePackage(
        "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId9\"/><w:type w:val=\"continuous\"/>"
        "<w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr><w:r><w:t>Electric Heater Batteries</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>table here</w:t></w:r></w:p>",
        true,
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/>");
    auto pkg = Package::ReadBytes(bytes, "heater");
    pkg.Put("word/header1.xml", std::string("<w:hdr xmlns:w=\"") + kW + "\"><w:p><w:r><w:t>HB</w:t></w:r></w:p></w:hdr>");
    auto types = pkg.Get("[Content_Types].xml");
    // A part needs a content type in the package. The entry goes in just before the closing tag;
    // insert() would throw if that tag were not found.
    types.insert(types.find("</Types>"),
                 "<Override PartName=\"/word/header1.xml\" "
                 "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>");
    pkg.Put("[Content_Types].xml", types);
    auto page = Document::FromBytes(pkg.WriteBytes(), "heater");

    auto main = Package::ReadBytes(MakePackage("<w:p><w:r><w:t>Quotation</w:t></w:r></w:p>"), "main");
    // The same part name as the page's header but with other text, so the two can be told apart
    // after the append.
    main.Put("word/header1.xml", std::string("<w:hdr xmlns:w=\"") + kW + "\"><w:p><w:r><w:t>QBK</w:t></w:r></w:p></w:hdr>");
    auto doc = Document::FromBytes(main.WriteBytes(), "main");
    doc.AppendDocument(page);

    ScratchDir dir;
    doc.SaveAs(dir / "q.docx");
    ExpectWellFormedParts(dir / "q.docx");
    auto saved = Package::ReadFile(dir / "q.docx");
    EXPECT_NE(saved.Get("word/header1.xml").find("QBK"), std::string::npos) << "the document's own header stays";
    ASSERT_TRUE(saved.Has("word/header1_2.xml"));
    EXPECT_NE(saved.Get("word/header1_2.xml").find("HB"), std::string::npos);
    EXPECT_NE(saved.Get("[Content_Types].xml").find("/word/header1_2.xml"), std::string::npos);
    auto read = ReadDocx(dir / "q.docx");
    // A section's properties stand in its last paragraph, so the page's break closes a section
    // that holds both Quotation and the page's first paragraph. The rest is in the second section.
    ASSERT_EQ(read.sections.size(), 2u);
    EXPECT_EQ(read.sections[0].type, "continuous");
    EXPECT_EQ(read.paragraphs.back().text, "table here");
}

}  // namespace
}  // namespace qbk::docx::test

namespace qbk::docx::test {
namespace {

TEST(Append, WhatFollowsThePagesLastBreakStaysOnItsPage) {
    // The heater-battery page ends with a continuous break after its table: the document's last
    // section, which now holds what follows that break, starts as the page's did, not on a new page.
    auto page = MakeDoc("<w:p><w:r><w:t>Heater page</w:t></w:r></w:p>");
    auto& sel = page.Selection();
    sel.WholeStory();
    sel.CollapseEnd();
    sel.InsertBreak(BreakType::SectionContinuous);
    // The bookmark is added after the first break and before the second, so the table put into its
    // range has a continuous break on each side.
    page.Bookmarks().Add("ElectricHeaterBatteries", sel.Range());
    sel.InsertBreak(BreakType::SectionContinuous);
    page.Tables().Add(page.Bookmarks()("ElectricHeaterBatteries").Range(), 2, 3);

    auto doc = MakeDoc("<w:p><w:r><w:t>Quotation</w:t></w:r></w:p>");
    doc.AppendDocument(page);
    auto read = Reread(doc);
    // Two breaks give three sections: the text up to the first break, the table, and what follows
    // the second.
    ASSERT_EQ(read.sections.size(), 3u);
    EXPECT_EQ(read.sections[1].type, "continuous");
    EXPECT_EQ(read.sections[2].type, "continuous");

    // A page without breaks of its own leaves the document's sections as they were.
    auto plain = MakeDoc("<w:p><w:r><w:t>Technical Data (continued)</w:t></w:r></w:p>");
    // The break is the document's own here. Had the plain page passed on a start type, the last
    // section would no longer read as empty.
    auto sections = MakeDoc("<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:pPr></w:p>"
                            "<w:p><w:r><w:t>Quotation</w:t></w:r></w:p>");
    sections.AppendDocument(plain);
    auto kept = Reread(sections);
    ASSERT_EQ(kept.sections.size(), 2u);
    EXPECT_EQ(kept.sections[1].type, "");
}

}  // namespace
}  // namespace qbk::docx::test
