// The shipped samples name one maker: the letterheads of every template, the installation's
// [Maker] block (the selection summary's address) and the sample sales contacts' e-mail addresses.
#include <gtest/gtest.h>

#include <QSettings>
#include <regex>
#include <set>
#include <string>

#include "common/qt/settings.h"
#include "docx/docx_test_util.h"
#include "docx/package.h"
#include "quotes/documents/sales_contacts.h"

namespace qbk::quote_document {
namespace {

// The text a template prints on its pages: its body, headers and footers, one line a paragraph.
std::string PrintedText(const std::string& templateName) {
    const auto pkg = docx::Package::ReadFile(docx::test::ProgramDir() / (templateName + ".dotx"));
    std::string text;
    for (const auto& part : pkg.Names()) {
        if (!part.starts_with("word/") || !part.ends_with(".xml")) continue;
        const std::string xml = pkg.Get(part);
        static const std::regex tag(R"(<w:t(?: [^>]*)?>([^<]*)</w:t>|</w:p>)");
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), tag); it != std::sregex_iterator(); ++it)
            text += (*it)[0].str() == "</w:p>" ? std::string("\n") : (*it)[1].str();
    }
    return text;
}

std::set<std::string> Matches(const std::string& text, const std::regex& re) {
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str());
    return found;
}

struct Maker {
    std::string company, address1, address2, address3, telephone, email, web;
};

class ShippedSamples : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = qgetenv("QBKVANTA_INSTALL_SETTINGS");
        qputenv("QBKVANTA_INSTALL_SETTINGS", QBK_SOURCE_CONFIG "/QBKVANTA.ini");
        auto s = InstallSettings();
        s->beginGroup(QStringLiteral("Maker"));
        auto v = [&](const char* key) { return s->value(QString::fromLatin1(key)).toString().toStdString(); };
        maker = {v("Company"), v("Address1"), v("Address2"), v("Address3"), v("Telephone"), v("Email"), v("Web")};
        contacts = SalesContacts();
    }
    void TearDown() override { qputenv("QBKVANTA_INSTALL_SETTINGS", before_); }

    Maker maker;
    std::vector<SalesContact> contacts;

private:
    QByteArray before_;
};

TEST_F(ShippedSamples, NameOneMakerThroughout) {
    ASSERT_FALSE(maker.company.empty());
    ASSERT_FALSE(contacts.empty());
    const std::string domain = maker.email.substr(maker.email.find('@') + 1);
    ASSERT_EQ(maker.web, "www." + domain);
    for (const auto& c : contacts) EXPECT_TRUE(c.EmailAddress.toStdString().ends_with("@" + domain)) << c.ListName.toStdString();

    // The letterheads of the maker's own office carry its address block as the settings give it.
    const std::string office[] = {"quoteVANTAhead", "QuoteVANTACont", "QuotationDocument", "quoteCont",
                                  "QuotationDocumentTest"};
    for (const std::string& name : office) {
        SCOPED_TRACE(name);
        const std::string text = PrintedText(name);
        for (const std::string& line : {maker.company, maker.address1, maker.address2, maker.address3, maker.telephone,
                                        maker.email})
            EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_NE(PrintedText("quoteVANTAhead").find(maker.web), std::string::npos);

    // Every template, the Zovor office's too: each e-mail and web address is the maker's domain, and
    // each telephone of the United Kingdom is the maker's exchange.
    const std::regex email(R"([A-Za-z0-9._-]+@([A-Za-z0-9.-]+[A-Za-z]))");
    const std::regex web(R"(www\.([A-Za-z0-9.-]+[A-Za-z]))");
    const std::regex ukPhone(R"((\+44 \(0\)\d{4} \d{3}) \d{3})");
    const std::string exchange = maker.telephone.substr(0, maker.telephone.rfind(' '));
    std::set<std::string> withAddresses;
    for (const char* name : {"quoteVANTAhead", "quoteVANTAheadZovor", "QuoteVANTACont", "QuotationDocument", "quoteCont",
                             "QuotationDocumentTest", "TestCont", "HeaterBattery", "ORRINCRD"}) {
        SCOPED_TRACE(name);
        const std::string text = PrintedText(name);
        for (const std::regex* re : {&email, &web})
            for (const auto& d : Matches(text, *re)) {
                EXPECT_EQ(d, domain);
                withAddresses.insert(name);
            }
        for (const auto& p : Matches(text, ukPhone)) EXPECT_EQ(p, exchange);
        for (const char* other : {"qbk-air", "qbk-zovor", "Larkfield", "Aylesford"})
            EXPECT_EQ(text.find(other), std::string::npos) << other;
    }
    EXPECT_EQ(withAddresses, (std::set<std::string>{"quoteVANTAhead", "quoteVANTAheadZovor", "QuoteVANTACont",
                                                    "QuotationDocument", "quoteCont", "QuotationDocumentTest"}));
    const std::string zovor = PrintedText("quoteVANTAheadZovor");
    EXPECT_NE(zovor.find(maker.web), std::string::npos);
    EXPECT_NE(zovor.find("@" + domain), std::string::npos);
}

}  // namespace
}  // namespace qbk::quote_document
