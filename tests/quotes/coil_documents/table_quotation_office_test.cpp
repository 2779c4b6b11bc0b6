// A coil quotation of three items as a word processor sees it: every XML part well-formed, and
// LibreOffice lays it out as PDF and finds its text (the third item on the continuation page).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "coil_fixture.h"
#include "docx/docx_test_util.h"

namespace qbk::test {
namespace {

using docx::test::Quote;
using docx::test::Shell;

// Saves a coil quotation to a scratch directory and has LibreOffice convert it twice, once to PDF
// and once to plain text. The XML parts are checked first, so a malformed part is reported by
// itself before the converter runs. The output of both conversions gathers in one string, which
// the later checks print when they fail.
class TableQuotationOfficeTest : public CoilDocumentTest {};

TEST_P(TableQuotationOfficeTest, AThreeItemQuotationOpensInLibreOffice) {
    int st = 0;
    Shell("command -v soffice >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    AddItems(key(), 3);
    // The deleted item is there for the last check, which expects its heading to be absent from
    // the converted text.
    AddItem(key(), 4, {{"ItemDeleted", 1}});
    QuoteHandler h = Loaded();
    docx::test::ScratchDir dir;
    const auto file = dir / "coil.docx";
    coil_documents::CreateQuoteDocument(h, Run()).SaveAs(file);
    docx::test::ExpectWellFormedParts(file);

    // The process id gives each running test process its own LibreOffice profile, since two
    // instances cannot share one.
    const std::string profile = "file:///tmp/lo-coil-table-test-" + std::to_string(::getpid());
    const std::string base = "cd " + Quote(dir.path()) + " && soffice --headless --norestore -env:UserInstallation=" +
                             profile + " ";
    std::string out = Shell(base + "--convert-to pdf --outdir " + Quote(dir.path()) + " " + Quote(file) + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    out += Shell(base + "--convert-to 'txt:Text (encoded):UTF8' --outdir " + Quote(dir.path()) + " " + Quote(file) + " 2>&1",
                 &st);
    EXPECT_EQ(st, 0) << out;
    Shell("rm -rf /tmp/lo-coil-table-test-" + std::to_string(::getpid()));

    std::ifstream pdf(dir / "coil.pdf", std::ios::binary);
    // If no PDF was made, the read leaves the five zero bytes in place and the comparison fails
    // cleanly.
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-") << out;
    std::ifstream txt(dir / "coil.txt");
    std::stringstream text;
    text << txt.rdbuf();
    for (const char* expected : {"Quotation Reference : 0007/03", "Item : 1", "Item : 2", "Item : 3", "Mark : Unit 3",
                                 "AIR SIDE DATA", "Coil Duty (KW)", "Connection Flanges", "Price Each (£) :"})
        EXPECT_NE(text.str().find(expected), std::string::npos) << expected;
    EXPECT_EQ(text.str().find("Item : 4"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, TableQuotationOfficeTest, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
