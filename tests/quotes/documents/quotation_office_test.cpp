// The quotation documents as a word processor lays them out: LibreOffice converts a United Kingdom
// and a Zovor quotation of 11 items to PDF and to text, with every row of the summary and every
// item's technical column present; the letter's closing stays on the page of its price sentence.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "quotation_fixture.h"

namespace qbk::test {
namespace {

namespace fs = std::filesystem;
using docx::test::PageCount;
using docx::test::Quote;
using docx::test::Shell;
using docx::test::Slurp;

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

class Office : public QuotationDbTest {};

TEST_P(Office, ElevenItemQuotationsConvertWithEveryRow) {
    int st = 0;
    Shell("command -v soffice >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) is not installed";

    for (int k = 1; k <= 11; ++k) addItem(QStringLiteral("Plant Room AHU-%1").arg(k, 2, 10, QChar('0')), 1000 + 10 * k, k % 3 + 1);
    auto uk = input();
    uk.UnitedKingdom = true;
    const auto ukFile = generate(uk).path;
    const auto zovorFile = generate(input()).path;
    ASSERT_FALSE(ukFile.isEmpty());
    ASSERT_FALSE(zovorFile.isEmpty());

    const fs::path dir = QFile::encodeName(documents).toStdString();
    const fs::path files[] = {QFile::encodeName(ukFile).toStdString(), QFile::encodeName(zovorFile).toStdString()};
    // LibreOffice's profile lives and goes with the scratch folder, whoever runs the test.
    const std::string profile = "file://" + (std::filesystem::path(scratch.path().toStdString()) / "lo-profile").string();
    const std::string base =
        "cd " + Quote(dir) + " && soffice --headless --norestore " + Quote("-env:UserInstallation=" + profile) + " ";
    const std::string list = Quote(files[0]) + " " + Quote(files[1]);
    std::string out = Shell(base + "--convert-to pdf --outdir " + Quote(dir) + " " + list + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;
    out += Shell(base + "--convert-to 'txt:Text (encoded):UTF8' --outdir " + Quote(dir) + " " + list + " 2>&1", &st);
    EXPECT_EQ(st, 0) << out;

    // Quantities 2, 3, 1, 2, 3, ...: 23 in all; ex-works 23 x 1000 + 10 x (the sum of k x (k mod 3 + 1)).
    std::vector<std::string> expected = {"Unit Reference", "Unit Rate Ex-works (GBP)", "Amount (GBP)", "Total Ex-works",
                                         "Special Discount (10%)", "Net Ex-works", "Estimated Freight", "150.00",
                                         "Customs Duty", "Installation", "Your scope", "Total Price", "GBP",
                                         "Total Supply Price for 23 Heat Pipe(s) is £"};
    for (const auto& file : files) {
        const std::string name = file.stem().string();
        const std::string pdf = Slurp(fs::path(file).replace_extension(".pdf"));
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-") << name << "\n" << out;
        const std::string text = Slurp(fs::path(file).replace_extension(".txt"));
        // The letter (its summary of 18 rows runs onto a second page), the main document's
        // technical page and two continuation pages.
        EXPECT_EQ(Occurrences(text, "Technical Data"), 3) << name;
        EXPECT_EQ(Occurrences(text, "Technical Data (continued)"), 2) << name;
        EXPECT_EQ(PageCount(pdf), 5) << name;
        for (const auto& e : expected) EXPECT_NE(text.find(e), std::string::npos) << name << ": " << e;
        for (int k = 1; k <= 11; ++k) {
            char mark[32];
            std::snprintf(mark, sizeof mark, "Plant Room AHU-%02d", k);
            // Its summary row and its technical column.
            EXPECT_EQ(Occurrences(text, mark), 2) << name << ": " << mark;
            EXPECT_NE(text.find(std::to_string(1000 + 10 * k)), std::string::npos) << name << ": rate of " << k;
        }
    }
    const std::string ukText = Slurp(fs::path(files[0]).replace_extension(".txt"));
    const std::string zovorText = Slurp(fs::path(files[1]).replace_extension(".txt"));
    EXPECT_EQ(ukText.find("Claire J. Pemberton"), std::string::npos);
    EXPECT_NE(zovorText.find("Claire J. Pemberton"), std::string::npos);
    EXPECT_NE(zovorText.find("Email: c.pemberton@quillbrook.example"), std::string::npos);
    EXPECT_NE(ukText.find("LS11 5QP"), std::string::npos);
}

// The shipped sales contacts, read as the program reads its installation settings.
std::vector<qd::SalesContact> ShippedContacts() {
    const QByteArray before = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    qputenv("QBKVANTA_INSTALL_SETTINGS", QBK_SOURCE_CONFIG "/QBKVANTA.ini");
    auto list = qd::SalesContacts();
    qputenv("QBKVANTA_INSTALL_SETTINGS", before);
    return list;
}

// However the letter falls on its pages, "Yours faithfully," and the signature stand on the page
// of the price sentence: the United Kingdom document and the Zovor document with each shipped
// sales contact (the second has a title and a mobile line), for 1 to 11 items.
TEST_P(Office, TheClosingSharesItsPageWithThePriceSentence) {
    int st = 0;
    Shell("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1", &st);
    if (st != 0) GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    const auto contacts = ShippedContacts();
    ASSERT_EQ(contacts.size(), 3u);

    struct Made {
        int items;
        const qd::SalesContact* contact;   // null: the United Kingdom document
        fs::path file;
        int pages;                         // as laid out
    };
    // Pages of the United Kingdom document and of the Zovor document with the first, second and
    // third contact: the letter (one page, or two once the summary or the contact's lines fill the
    // first), then one technical page for each five items.
    const std::map<int, std::array<int, 4>> expectedPages = {
        {1, {2, 2, 2, 2}}, {3, {2, 2, 3, 2}}, {5, {3, 3, 3, 3}}, {6, {4, 4, 4, 4}}, {11, {5, 5, 5, 5}}};
    const fs::path dir = QFile::encodeName(documents).toStdString();
    std::vector<Made> made;
    std::vector<fs::path> files;
    for (const auto& [count, pages] : expectedPages) {
        newQuotation(9100 + count);
        for (int k = 1; k <= count; ++k) addItem(QStringLiteral("Plant Room AHU-%1").arg(k), 1000 + 10 * k, k % 3 + 1);
        for (size_t v = 0; v < pages.size(); ++v) {
            const qd::SalesContact* contact = v == 0 ? nullptr : &contacts[v - 1];
            auto in = input();
            in.Contacts = contacts;
            in.UnitedKingdom = contact == nullptr;
            if (contact) in.SalesContactName = contact->ListName;
            const auto result = generate(in);
            ASSERT_EQ(result.outcome, qd::Outcome::Saved) << dialogs.lastText();
            const std::string name =
                (contact ? "zovor-" + std::to_string(v) : std::string("uk")) + "-" + std::to_string(count) + ".docx";
            fs::rename(QFile::encodeName(result.path).toStdString(), dir / name);
            made.push_back({count, contact, dir / name, pages[v]});
            files.push_back(dir / name);
        }
    }
    // One conversion of them all.
    const std::string out =
        docx::test::ConvertToPdf(dir, files, fs::path(scratch.path().toStdString()) / "lo-profile", &st);
    ASSERT_EQ(st, 0) << out;

    for (const Made& m : made) {
        const std::string name = m.file.filename().string();
        const fs::path pdf = fs::path(m.file).replace_extension(".pdf");
        const auto pages = docx::test::PdfPageTexts(pdf);
        EXPECT_EQ(PageCount(Slurp(pdf)), m.pages) << name;
        EXPECT_EQ(static_cast<int>(pages.size()), m.pages) << name;
        int closings = 0;
        for (const std::string& page : pages) {
            if (page.find("Yours faithfully,") == std::string::npos) continue;
            ++closings;
            EXPECT_NE(page.find("Total Supply Price for"), std::string::npos) << name << ":\n" << page;
            EXPECT_NE(page.find("We trust that our offer"), std::string::npos) << name;
            if (m.contact) {
                EXPECT_NE(page.find(m.contact->DocumentName.toStdString()), std::string::npos) << name;
                EXPECT_NE(page.find("Email: " + m.contact->EmailAddress.toStdString()), std::string::npos) << name;
                if (!m.contact->MobileText.isEmpty()) {
                    EXPECT_NE(page.find(m.contact->MobileText.toStdString()), std::string::npos) << name;
                }
            }
        }
        EXPECT_EQ(closings, 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Office, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
