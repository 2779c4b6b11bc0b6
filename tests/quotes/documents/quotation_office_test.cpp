// The quotation documents as a word processor lays them out: LibreOffice converts a United Kingdom
// and a Zovor quotation of 11 items to PDF and to text, with every row of the summary and every
// item's technical column present; the letter's closing stays on the page of its price sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "quotation_fixture.h"
#include "quotes/coil_documents/coil_office.h"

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

// The body of a letter page, in points from the page's top: below the letterhead, above the footer.
constexpr double kBodyTop = 87.9, kBodyBottom = 776.7;

// Where the body text of a page begins and ends (0, 0 for a page without any).
std::pair<double, double> BodyExtent(const docx::test::PdfPage& page) {
    double top = 0, bottom = 0;
    for (const auto& w : page.words) {
        if (w.top < kBodyTop - 1 || w.bottom > kBodyBottom + 1) continue;
        if (bottom == 0 || w.top < top) top = w.top;
        bottom = std::max(bottom, w.bottom);
    }
    return {top, bottom};
}

// However the letter falls on its pages, the price table keeps its totals and heading and the
// closing its price sentence: the United Kingdom document and the Zovor document with each shipped
// sales contact (the second has a title and a mobile line), and both with a long company name and
// address, for 1 to 30 items. On every letter page holding item rows the heading row stands; the
// totals stand on the page of the last item row; "Yours faithfully," and the signature on the page
// of the price sentence; and no letter page but the last is more than half blank unless what
// follows it could not have stood there.
TEST_P(Office, ThePriceTableKeepsItsTotalsAndTheClosingItsPriceSentence) {
    if (!OfficeAvailable()) GTEST_SKIP() << "LibreOffice or the PDF tools are not installed";
    const auto contacts = ShippedContacts();
    ASSERT_EQ(contacts.size(), 3u);

    struct Variant {
        std::string name;
        int contact;   // 0: the United Kingdom document; 1 to 3: the Zovor document with that contact
        bool longAddress;
    };
    const std::vector<Variant> variants = {{"uk", 0, false},     {"zovor-1", 1, false},     {"zovor-2", 2, false},
                                           {"zovor-3", 3, false}, {"uk-long", 0, true},     {"zovor-2-long", 2, true}};
    // Pages of each variant, in the order above: the letter, then one technical page for each five items.
    const std::map<int, std::vector<int>> expectedPages = {
        {1, {2, 2, 2, 2, 2, 2}},   {3, {2, 2, 3, 2, 2, 3}},       {5, {3, 3, 3, 3, 3, 3}},
        {6, {4, 4, 4, 4, 4, 4}},   {11, {5, 5, 5, 5, 5, 5}},      {30, {8, 8, 8, 8, 8, 8}}};
    struct Made {
        int items;
        const Variant* variant;
        fs::path file;
        int pages;
    };
    const fs::path dir = QFile::encodeName(documents).toStdString();
    std::vector<Made> made;
    std::vector<fs::path> files;
    for (const auto& [count, pages] : expectedPages) {
        newQuotation(9100 + count);
        for (int k = 1; k <= count; ++k)
            addItem(QStringLiteral("Plant Room AHU-%1").arg(k, 2, 10, QChar('0')), 1000 + 10 * k, k % 3 + 1);
        for (size_t v = 0; v < variants.size(); ++v) {
            const Variant& variant = variants[v];
            auto in = input();
            in.Contacts = contacts;
            in.UnitedKingdom = variant.contact == 0;
            if (variant.contact) in.SalesContactName = contacts[static_cast<size_t>(variant.contact - 1)].ListName;
            if (variant.longAddress) {
                in.Customer.CompanyName = QStringLiteral("Northgate Mechanical and Electrical Building Services "
                                                         "(Yorkshire and the North East) Limited");
                in.Customer.Address = {QStringLiteral("Unit 7, Second Floor, The Old Grain Warehouse and Maltings"),
                                       QStringLiteral("Canal Wharf Business Park, off Water Lane and Sweet Street West"),
                                       QStringLiteral("Holbeck Urban Village, South Bank Regeneration Quarter"),
                                       QStringLiteral("Leeds"), QStringLiteral("West Yorkshire"), QStringLiteral("LS11 5QP")};
            }
            const auto result = generate(in);
            ASSERT_EQ(result.outcome, qd::Outcome::Saved) << dialogs.lastText();
            const std::string name = variant.name + "-" + std::to_string(count) + ".docx";
            fs::rename(QFile::encodeName(result.path).toStdString(), dir / name);
            made.push_back({count, &variant, dir / name, pages[v]});
            files.push_back(dir / name);
        }
    }
    // One conversion of them all.
    std::string log;
    const std::vector<LaidOut> laid = LayOut(files, &log);

    for (size_t i = 0; i < made.size(); ++i) {
        const Made& m = made[i];
        SCOPED_TRACE(m.file.filename().string());
        const qd::SalesContact* contact = m.variant->contact ? &contacts[static_cast<size_t>(m.variant->contact - 1)] : nullptr;
        const auto& pages = laid[i].text;
        ASSERT_GT(laid[i].pages, 0) << log;
        EXPECT_EQ(laid[i].pages, m.pages);
        ASSERT_EQ(static_cast<int>(pages.size()), laid[i].pages);
        // The letter: the pages before the first technical page.
        size_t letter = 0;
        while (letter < pages.size() && pages[letter].find("Technical Data") == std::string::npos) ++letter;
        ASSERT_GT(letter, 0u);
        ASSERT_EQ(pages.size() - letter, static_cast<size_t>((m.items + 4) / 5));

        char lastMark[32];
        std::snprintf(lastMark, sizeof lastMark, "Plant Room AHU-%02d", m.items);
        int closings = 0, lastRowPages = 0, rowsSeen = 0;
        for (size_t p = 0; p < letter; ++p) {
            const std::string& page = pages[p];
            const int rows = Occurrences(page, "Plant Room AHU-");
            rowsSeen += rows;
            if (rows > 0) {
                EXPECT_EQ(Occurrences(page, "Unit Reference"), 1) << "page " << p + 1 << ":\n" << page;
            }
            if (page.find(lastMark) != std::string::npos) {
                ++lastRowPages;
                EXPECT_NE(page.find("Total Ex-works"), std::string::npos) << "page " << p + 1 << ":\n" << page;
                EXPECT_NE(page.find("Total Price"), std::string::npos) << "page " << p + 1;
            }
            if (page.find("Yours faithfully,") != std::string::npos) {
                ++closings;
                EXPECT_NE(page.find("Total Supply Price for"), std::string::npos) << "page " << p + 1 << ":\n" << page;
                EXPECT_NE(page.find("We trust that our offer"), std::string::npos);
                if (contact) {
                    EXPECT_NE(page.find(contact->DocumentName.toStdString()), std::string::npos);
                    EXPECT_NE(page.find("Email: " + contact->EmailAddress.toStdString()), std::string::npos);
                    if (!contact->MobileText.isEmpty()) {
                        EXPECT_NE(page.find(contact->MobileText.toStdString()), std::string::npos);
                    }
                }
            }
        }
        EXPECT_EQ(rowsSeen, m.items);
        EXPECT_EQ(lastRowPages, 1);
        EXPECT_EQ(closings, 1);

        // No letter page but the last more than half blank, unless the next page's content is more
        // than the room left on it.
        const auto words = docx::test::PdfPageWords(fs::path(m.file).replace_extension(".pdf"));
        ASSERT_EQ(words.size(), pages.size());
        const double body = kBodyBottom - kBodyTop;
        for (size_t p = 0; p + 1 < letter; ++p) {
            const double used = BodyExtent(words[p]).second - kBodyTop;
            if (used >= body / 2) continue;
            const auto [nextTop, nextBottom] = BodyExtent(words[p + 1]);
            EXPECT_GT(nextBottom - nextTop, body - used) << "page " << p + 1 << " is more than half blank:\n" << pages[p];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Office, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
