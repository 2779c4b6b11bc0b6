#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include <unistd.h>

#include "docx_test_util.h"
#include "support/full_disk.h"

namespace qbk::docx::test {
namespace {

// Gives 150 names: each of the letters A to E has 28 numbered ones (1 to 29 without 28), and five
// Item and five Mark names are added, so 5 x 28 + 10. The 150u expected in the tests below is this
// number and changes with either loop.
std::set<std::string> TechnicalPage() {
    std::set<std::string> names;
    for (int c = 1; c <= 5; ++c) {
        names.insert("Item" + std::to_string(c));
        names.insert("Mark" + std::to_string(c));
        for (int f = 1; f <= 29; ++f)
            if (f != 28) names.insert(std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(f));
    }
    return names;
}

// Adds 16 names to those of the technical page, 166 together, and four more for zovor, 170. A head
// template must therefore hold every bookmark of the continuation page as well.
std::set<std::string> Header(bool zovor) {
    std::set<std::string> names{"Date",         "ContactName",  "Telephone",    "Fax",          "CompanyName",
                                "AddressLine1", "AddressLine2", "AddressLine3", "AddressLine4", "AddressLine5", "AddressLine6",
                                "ProjectRef",   "QuoteNumber",  "DeliveryWeek", "Summary",      "Price"};
    if (zovor) names.insert({"Name", "Title", "Email", "Mobile"});
    auto tech = TechnicalPage();
    names.insert(tech.begin(), tech.end());
    return names;
}

struct TemplateCase {
    const char* file;
    std::set<std::string> bookmarks;
};

class Templates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(Templates, HoldEveryBookmarkOnceAndNoOther) {
    const auto& c = GetParam();
    const auto path = ProgramDir() / c.file;
    ExpectWellFormedParts(path);
    auto read = ReadDocx(path);
    EXPECT_EQ(read.mainContentType,
              "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml");
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/styles.xml",
                             "word/header1.xml", "word/footer1.xml"})
        EXPECT_NE(std::find(read.parts.begin(), read.parts.end(), part), read.parts.end()) << part;
    EXPECT_EQ(read.parts.front(), "[Content_Types].xml");
    std::set<std::string> seen;
    for (const auto& b : read.bookmarks) {
        // insert gives false in second for a name already in the set; comparing the sets alone
        // would not show a repeated bookmark.
        EXPECT_TRUE(seen.insert(b.name).second) << b.name << " twice in " << c.file;
        EXPECT_EQ(b.text, "") << b.name << " holds no placeholder a short page would show";
    }
    EXPECT_EQ(seen, c.bookmarks);
    EXPECT_EQ(read.bookmarks.size(), c.bookmarks.size());
}

INSTANTIATE_TEST_SUITE_P(Quotation, Templates,
                         ::testing::Values(TemplateCase{"quoteVANTAhead.dotx", Header(false)},
                                           TemplateCase{"quoteVANTAheadZovor.dotx", Header(true)},
                                           TemplateCase{"QuoteVANTACont.dotx", TechnicalPage()}),
                         [](const auto& info) {
                             // The name of a parameterised test may hold only letters, digits and
                             // underscores, so it is cut at the dot: quoteVANTAhead.dotx becomes
                             // quoteVANTAhead.
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

TEST(TemplateFiles, OpenByTheNamesTheGeneratorsPassAndSaveAsDocuments) {
    ScratchDir dir;
    auto head = Document::Add(ProgramDir() / "quoteVANTAhead.dot");   // the template saved as .dotx
    auto cont = Document::Add(ProgramDir() / "QuoteVANTACont");       // no extension
    EXPECT_EQ(cont.Bookmarks().Count(), 150u);
    head.SaveAs(dir / "q.docx");
    ExpectWellFormedParts(dir / "q.docx");
    auto read = ReadDocx(dir / "q.docx");
    EXPECT_EQ(read.mainContentType,
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    // Everything but the main part and the content types is kept byte for byte.
    auto before = Package::ReadFile(ProgramDir() / "quoteVANTAhead.dotx");
    auto after = Package::ReadFile(dir / "q.docx");
    for (const auto& name : before.Names())
        if (name != "word/document.xml" && name != "[Content_Types].xml") {
            // The names come from the template, so a part that exists only in the saved file is
            // not compared.
            EXPECT_EQ(before.Get(name), after.Get(name)) << name;
        }
    EXPECT_EQ(read.sections.size(), 1u);
    EXPECT_EQ(read.sections[0].pageWidth, 11906);
}

TEST(TemplateFiles, ATemplateChangedOnDiskIsReadAfresh) {
    ScratchDir dir;
    const auto path = dir / "page.dotx";
    auto write = [&](const std::string& text) {
        const std::string bytes = MakePackage("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>");
        WriteFileAtomically(path, bytes);
    };
    write("first");
    EXPECT_NE(Document::Add(path).MainPartXml().find("first"), std::string::npos);
    // An unchanged file must give the same text again, whether or not anything was kept from the
    // first read. The second text differs in length as well as content, and after the removal no
    // kept copy may stand in for the file.
    EXPECT_NE(Document::Add(path).MainPartXml().find("first"), std::string::npos);
    write("second and longer");
    EXPECT_NE(Document::Add(path).MainPartXml().find("second and longer"), std::string::npos);
    fs::remove(path);
    EXPECT_THROW(Document::Add(path), DocxError);
}

TEST(TemplateFiles, MissingOrDamagedFilesAreReported) {
    ScratchDir dir;
    try {
        Document::Add(dir / "quoteNothing.dot");
        FAIL();
    } catch (const DocxError& e) {
        // Every file looked for is named.
        EXPECT_EQ(std::string(e.what()), "The template " + (dir / "quoteNothing.dot").string() + " cannot be found (nor " +
                                             (dir / "quoteNothing.dotx").string() + ").");
    }
    {
        std::ofstream(dir / "broken.dotx") << "not a zip at all";
    }
    EXPECT_THROW(Document::Add(dir / "broken.dotx"), DocxError);
    EXPECT_THROW(Document::FromBytes(MakePackage("<w:p><w:r><w:t>unclosed</w:p>")), DocxError);
    // A part named to land outside the folder it is unpacked into is refused.
    auto pkg = Package::ReadBytes(MakePackage("<w:p/>"), "ok");
    pkg.Put("../escape.xml", "<x/>");
    const std::string evil = pkg.WriteBytes();
    EXPECT_THROW(Package::ReadBytes(evil, "evil"), DocxError);
}

TEST(TemplateFiles, AFailedSaveLeavesNothingBehind) {
    ScratchDir dir;
    auto doc = Document::Add(ProgramDir() / "QuoteVANTACont");
    EXPECT_THROW(doc.SaveAs(dir / "no-such-folder" / "q.docx"), DocxError);
    fs::create_directory(dir / "locked");
    // Read and execute without write: the folder can be listed, which is_empty needs, but no file
    // can be created in it.
    fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((dir / "locked").c_str(), W_OK) != 0) {   // root writes anywhere: nothing to see then
        EXPECT_THROW(doc.SaveAs(dir / "locked" / "q.docx"), DocxError);
        EXPECT_TRUE(fs::is_empty(dir / "locked"));
    }
    fs::permissions(dir / "locked", fs::perms::owner_all);
    // An existing file is replaced whole.
    std::ofstream(dir / "q.docx") << "old";
    doc.SaveAs(dir / "q.docx");
    EXPECT_EQ(ReadDocx(dir / "q.docx").bookmarks.size(), 150u);
    size_t files = 0;
    // The bool adds 0 or 1, so the folder named locked is not counted and q.docx alone makes the
    // 1.
    for (auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 1u) << "no temporary file stays";
}

TEST(TemplateFiles, OnAFullDiskSaveAsFailsAndKeepsTheOldDocument) {
    auto doc = Document::Add(ProgramDir() / "QuoteVANTACont");
    for (const bool replacing : {false, true}) {
        qbk::test::FullDisk disk;
        ASSERT_TRUE(disk.ready());
        if (replacing) disk.Put("q.docx", "the old document");
        disk.Fill();
        EXPECT_THROW(doc.SaveAs(disk.dir() / "q.docx"), DocxError) << disk.how();
        EXPECT_THROW(doc.SaveAsNew(disk.dir() / "n.docx"), DocxError) << disk.how();
        disk.Free();
        if (replacing) {
            EXPECT_EQ(disk.Read("q.docx"), "the old document");
        }
        EXPECT_EQ(disk.Files(), replacing ? 1u : 0u) << "no temporary file stays";
    }
}

}  // namespace
}  // namespace qbk::docx::test

namespace qbk::docx::test {
namespace {

TEST(TemplateFiles, SavingAsNewNeverReplacesAFile) {
    ScratchDir dir;
    auto doc = Document::Add(ProgramDir() / "QuoteVANTACont");
    doc.SaveAsNew(dir / "q.docx");
    EXPECT_EQ(ReadDocx(dir / "q.docx").bookmarks.size(), 150u);
    std::ofstream(dir / "mine.docx") << "the user's";
    EXPECT_THROW(doc.SaveAsNew(dir / "mine.docx"), FileExistsError);
    std::ifstream in(dir / "mine.docx");
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "the user's");
    // A file written by SaveAsNew itself is protected like a foreign one. Neither refused attempt
    // may add a file, so q.docx and mine.docx make the two counted below.
    EXPECT_THROW(doc.SaveAsNew(dir / "q.docx"), FileExistsError);
    size_t files = 0;
    for (auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2u) << "no temporary file stays";
}

}  // namespace
}  // namespace qbk::docx::test

namespace qbk::docx::test {
namespace {

TEST(TemplateFiles, ZovorSignatureLinesLeftEmptyTakeNoRoom) {
    // Two of the sales contacts have neither title nor mobile line: those lines must not leave
    // gaps in the signature, and a contact who has them gets them at the letter's size.
    auto empty = Document::Add(ProgramDir() / "quoteVANTAheadZovor.dot");
    auto written = Document::Add(ProgramDir() / "quoteVANTAheadZovor.dot");
    for (const char* name : {"Title", "Mobile"}) {
        empty.Bookmarks()(name).Range().SetText("");
        written.Bookmarks()(name).Range().SetText("Export Sales Engineer");
    }
    auto e = Reread(empty);
    auto w = Reread(written);
    for (const char* name : {"Title", "Mobile"}) EXPECT_EQ(w.bookmark(name)->fontSize, 9.5) << name;
    int tiny = 0;
    // (The signature stands in the closing's block; the hairline before that block is no line of it.)
    for (const auto& p : e.paragraphs)
        if (p.inTable && p.text.empty() && p.fontSize > 0 && p.fontSize <= 1) ++tiny;
    EXPECT_EQ(tiny, 2);
}

}  // namespace
}  // namespace qbk::docx::test
