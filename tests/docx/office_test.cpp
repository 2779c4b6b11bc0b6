// The documents as a word processor sees them: every XML part well-formed, and LibreOffice opens
// them, lays them out as PDF and finds the written text in them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "docx_test_util.h"
#include "sample_quotation.h"

namespace qbk::docx::test {
namespace {

// Builds three files, converts them with soffice to PDF and to text, then checks page counts in
// the PDFs and expected phrases in the text. Without soffice the test is skipped before anything
// is built.
TEST(Office, QuotationsAndEditedDocumentsOpenInLibreOffice) {
    int st = 0;
    Shell("command -v soffice >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    ScratchDir dir;
    const fs::path uk = dir / "uk.docx", zovor = dir / "zovor.docx", edits = dir / "edits.docx";
    sample::BuildSampleQuotation(ProgramDir(), 6).SaveAs(uk);
    sample::BuildSampleQuotation(ProgramDir(), 3, true).SaveAs(zovor);
    {
        auto doc = MakeDoc("<w:p><w:bookmarkStart w:id=\"0\" w:name=\"B\"/><w:bookmarkEnd w:id=\"0\"/></w:p>"
                           "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"T\"/><w:bookmarkEnd w:id=\"1\"/></w:p>");
        doc.Bookmarks()("B").Range().SetFontSize(8.5);
        // The text mixes characters that XML must escape, a tab, a line break, non-ASCII
        // characters and \a. XML 1.0 does not allow that last control character, so writing it
        // through unchanged would fail the xmllint check below.
        doc.Bookmarks()("B").Range().SetText("A & B < C > D \"E\"\tTab\nNext line 21 °C £5\a");
        auto t = doc.Tables().Add(doc.Bookmarks()("T").Range(), 2, 3);
        t.Cell(2, 3).Range().SetText("cell text");
        auto& sel = doc.Selection();
        // Selecting the whole story and collapsing to its end puts the insertion point behind the
        // table just added. The bookmark then sits between two section breaks, and its table goes
        // in once both breaks exist.
        sel.WholeStory();
        sel.CollapseEnd();
        sel.InsertBreak(BreakType::SectionContinuous);
        doc.Bookmarks().Add("Item1", sel.Range());
        sel.InsertBreak(BreakType::SectionContinuous);
        doc.Tables().Add(doc.Bookmarks()("Item1").Range(), 2, 5).Cell(1, 2).Range().SetText("Part No/Description");
        doc.PageSetup().SetLeftMargin(75);
        doc.SaveAs(edits);
    }
    for (const auto& f : {uk, zovor, edits}) ExpectWellFormedParts(f);

    // LibreOffice's profile lives and goes with the scratch folder, whoever runs the test and
    // however the run ends.
    const std::string profile = "file://" + (dir / "lo-profile").string();
    const std::string files = Quote(uk) + " " + Quote(zovor) + " " + Quote(edits);
    // The whole -env argument is quoted as one word, since the path may hold spaces. Both
    // conversions share this prefix, and each handles all three files in one run.
    const std::string base = "cd " + Quote(dir.path()) + " && soffice --headless --norestore " +
                             Quote("-env:UserInstallation=" + profile) + " ";
    std::string out = Shell(base + "--convert-to pdf --outdir " + Quote(dir.path()) + " " + files + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    // The filter name holds a space and parentheses, hence its quotes. UTF8 lets the output be
    // compared with literals below such as £ and é.
    out += Shell(base + "--convert-to 'txt:Text (encoded):UTF8' --outdir " + Quote(dir.path()) + " " + files + " 2>&1",
                 &st);
    EXPECT_EQ(st, 0) << out;

    for (const char* name : {"uk.pdf", "zovor.pdf", "edits.pdf"}) {
        // A missing PDF reads as an empty string, so the header check fails and prints what
        // soffice said.
        const std::string pdf = Slurp(dir / name);
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << name << "\n" << out;
    }
    // Six items: the letter page, then one page of technical data for each five items.
    EXPECT_EQ(PageCount(Slurp(dir / "uk.pdf")), 3);
    // Three items fit on one page of technical data: 1 + 1 = 2.
    EXPECT_EQ(PageCount(Slurp(dir / "zovor.pdf")), 2);
    // The footer's company line and its page number share one line on every page.
    Shell("command -v pdftotext >/dev/null 2>&1", &st);
    // pdftotext is optional: without it only the footer check is left out.
    if (st == 0) {
        for (const char* name : {"uk.pdf", "zovor.pdf"}) {
            std::istringstream lines(Shell("pdftotext -layout " + Quote(dir / name) + " - 2>&1"));
            int footers = 0;
            for (std::string line; std::getline(lines, line);) {
                // The loose pattern picks the line and the strict one judges it, so a footer
                // broken over two lines still reaches the check and fails there.
                if (!std::regex_search(line, std::regex(R"(Page \d)"))) continue;
                ++footers;
                EXPECT_TRUE(std::regex_search(line, std::regex(R"(^Quillbrook .* Page \d+ of \d+\s*$)"))) << name << ": "
                                                                                                  << line;
            }
            // This catches pages with no footer line, which the loop above would pass over.
            EXPECT_EQ(footers, PageCount(Slurp(dir / name))) << name;
        }
    }
    // HP-606/6R-10F belongs to item 6, the first on the continuation page, so finding it shows
    // that the appended page arrived.
    const std::string ukText = Slurp(dir / "uk.txt");
    for (const char* expected :
         {"Hartley & Sons <Building Services>", "St. Mary's Hospital \"Block B\"", "Unit 3, Café Quarter",
          "Total Supply Price for 6 Heat Pipe(s) is £10150.00", "Unit Rate Ex-works (GBP)", "Your scope",
          "Technical Data (continued)", "Drain pan <standard>", "HP-606/6R-10F", "Supply air on, dry bulb"})
        EXPECT_NE(ukText.find(expected), std::string::npos) << "missing from the UK quotation: " << expected;
    const std::string zovorText = Slurp(dir / "zovor.txt");
    for (const char* expected : {"Anna K. Novák", "Email: a.novak@qbk-zovor.example", "+44 7700 900123 (Mobile)"})
        EXPECT_NE(zovorText.find(expected), std::string::npos) << "missing from the Zovor quotation: " << expected;
    EXPECT_EQ(zovorText.find("Technical Data (continued)"), std::string::npos) << "three items need no second page";
    // The edited text was written with a line break in it, so its two halves are looked for
    // separately.
    const std::string editText = Slurp(dir / "edits.txt");
    for (const char* expected : {"A & B < C > D \"E\"\tTab", "Next line 21 °C £5", "cell text", "Part No/Description"})
        EXPECT_NE(editText.find(expected), std::string::npos) << "missing from the edited document: " << expected;
}

}  // namespace
}  // namespace qbk::docx::test
