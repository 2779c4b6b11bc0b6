// A quotation in the test database with items of given marks, rates and quantities, and a run of
// the quotation document that saves into a scratch documents folder, checks the file with xmllint
// and reads it back.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "docx/docx_test_util.h"
#include "platform/docopener/doc_opener.h"
#include "quotes/data/Item.h"
#include "quotes/db_fixture.h"
#include "quotes/documents/quotation_document.h"
#include "support/fake_dialogs.h"

namespace qbk::test {

namespace qd = quote_document;

// What the progress window would have been told.
struct RecordingProgress : ProgressSink {
    std::vector<std::string> messages;
    int maximum = -1, steps = 0, begins = 0, ends = 0;
    void begin(const std::string& message, int max) override {
        messages.push_back(message);
        maximum = max;
        ++begins;
    }
    void setRange(int, int max, int value) override {
        maximum = max;
        steps = value;
    }
    void advance() override { ++steps; }
    void end() override { ++ends; }
};

struct FakeDesktop : DesktopServices {
    std::vector<QUrl> opened;
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
};

// The sales contacts of a test installation, shaped as the shipped list is.
inline std::vector<qd::SalesContact> TestContacts() {
    return {{"Samir Haddad", "Samir Haddad", "", "s.haddad@quillbrook.example", ""},
            {"Claire Pemberton", "Claire J. Pemberton", "Regional Sales Manager", "c.pemberton@quillbrook.example",
             "+971 50 555 0142 (Mobile)"},
            {"Omar Farouk", "Omar Farouk", "", "o.farouk@quillbrook.example", ""}};
}

class QuotationDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        newQuotation(9001);
        documents = scratch.filePath(QStringLiteral("Documents"));
    }

    // A further quotation row, number 12 with key `uniquekey`, that the next items go to.
    void newQuotation(int32_t uniquekey) {
        keys = {uniquekey, 12};
        Sql(Catalog::QBKVANTA,
            QStringLiteral("INSERT INTO {qbkvanta.Quotation} (uniquekey, QuotationNumber, Date, NoOfItems, CustomerRef, "
                           "QuoteNote, DeliveryWeek, DeliveryAddress, Carriage, Discount, Freight, Installation, Username) "
                           "VALUES (?, ?, ?, 0, '', '', '6', '', 0, 10, 150, 0, 'Test')"),
            {keys.QuoteUniqueKey, keys.CurrentQuotationNumber, QDate(2004, 5, 12)});
    }

    // A stored item; `more` sets further values before it is stored.
    int32_t addItem(const QString& mark, int32_t rate, int32_t qty, const std::function<void(Item&)>& more = {}) {
        Item i;
        i.ExWorksPriceUK(rate);
        i.Qty(qty);
        if (more) more(i);
        const int32_t number = i.Add(0, true, false, keys);
        if (!mark.isEmpty()) Item().SaveMark(mark, number, keys);
        return number;
    }
    void addItems(int n) {
        for (int k = 1; k <= n; ++k) addItem(QStringLiteral("AHU-%1").arg(k), 1000 + k, 1);
    }
    void deleteItem(int32_t number) { Item().DeleteItem(number, keys); }
    int32_t itemsEverAdded() {
        return SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT NoOfItems FROM {qbkvanta.Quotation} WHERE uniquekey = ?"),
                        {keys.QuoteUniqueKey})
            .toInt();
    }

    // The quotation of the worked example: number 12 raised 12/05/2004, discount 10, freight 150,
    // no installation, a customer with a full address, the Zovor document.
    qd::QuotationInput input() {
        qd::QuotationInput in;
        in.QuoteUniqueKey = keys.QuoteUniqueKey;
        in.QuotationNumber = keys.CurrentQuotationNumber;
        in.ItemCount = itemsEverAdded();
        in.DateRaised = QStringLiteral("12/05/2004");
        in.Today = QStringLiteral(" 21/12/2026 ");
        in.Customer.ContactName = QStringLiteral("  Mr P. Lindqvist ");
        in.Customer.Telephone = QStringLiteral("0113 496 0000");
        in.Customer.Fax = QStringLiteral("0113 496 0001");
        in.Customer.CompanyName = QStringLiteral("Northgate Mechanical Services");
        in.Customer.Address = {QStringLiteral("Unit 7"), QStringLiteral("Canal Wharf"), QStringLiteral("Holbeck"),
                               QStringLiteral("Leeds"), QStringLiteral("West Yorkshire"), QStringLiteral("LS11 5QP")};
        in.Customer.ProjectRef = QStringLiteral("Riverside Clinic AHU upgrade");
        in.Customer.DeliveryWeek = QStringLiteral("6 ");
        in.Discount = 10;
        in.Freight = 150;
        in.Installation = 0;
        in.UnitedKingdom = false;
        in.SalesContactName = QStringLiteral("Claire Pemberton");
        in.Contacts = TestContacts();
        return in;
    }
    void addWorkedExampleItems() {
        addItem(QStringLiteral("AHU-1"), 1450, 1);
        addItem(QStringLiteral("AHU-2"), 1200, 2);
        addItem(QStringLiteral("AHU-3"), 980, 1);
    }

    // Runs the document as the document-type window's OK does; the saved file, checked with
    // xmllint, is read back into `read`.
    qd::QuotationResult generate(const qd::QuotationInput& in, const std::filesystem::path& templates = docx::test::ProgramDir()) {
        DesktopDocumentOpener opener(desktop, dialogs, documents);
        qd::QuotationRun run{templates, &progress, &dialogs, &opener};
        auto result = qd::GenerateQuotation(in, run);
        if (result.outcome == qd::Outcome::Saved) {
            const std::filesystem::path file = QFile::encodeName(result.path).toStdString();
            docx::test::ExpectWellFormedParts(file);
            read = docx::ReadDocx(file);
        }
        return result;
    }
    QStringList savedFiles() const { return QDir(documents).entryList(QDir::Files | QDir::Hidden); }

    const docx::ReadTable& summary() const {
        for (const auto& t : read.tables)
            if (!t.rows.empty() && !t.rows[0].cells.empty() && t.rows[0].cells[0].text == "Unit Reference") return t;
        static const docx::ReadTable none;
        ADD_FAILURE() << "no summary table";
        return none;
    }
    std::string bookmark(const std::string& name) const {
        const auto* b = read.bookmark(name);
        if (!b) ADD_FAILURE() << "no bookmark " << name;
        return b ? b->text : std::string();
    }

    QuoteKeys keys{9001, 12};
    QTemporaryDir scratch;
    QString documents;
    FakeDesktop desktop;
    FakeDialogs dialogs;
    RecordingProgress progress;
    docx::ReadDocument read;
};

}  // namespace qbk::test
