// The program as main() wires it, started by the CRM on a seeded quotation: "Create Quote Document"
// in the quotation manager's File menu, a sales contact and OK in the document-type window, and the
// quotation document saved under the documents folder and handed to the desktop. Only the seams
// are fakes: message boxes, modal windows, the CRM window probe, the keyring and the desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "app/wiring.h"
#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/windows/links.h"
#include "docx/docx_test_util.h"
#include "docx/reader.h"
#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "platform/docopener/doc_opener.h"
#include "platform/secretstore/memory_secret_store.h"
#include "platform/secretstore/secret_store.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/db_fixture.h"
#include "quotes/manager/Progress.h"
#include "quotes/manager/QuotationType.h"
#include "quotes/manager/QuoteManager.h"
#include "quotes/manager/links.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/startup.h"
#include "selection/frmHR.h"
#include "selection/frmSplashHR.h"
#include "selection/hooks.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"

namespace qbk::test {
namespace {

// The key must equal the number in the /QUOTEID=4711 arguments below. Number 12 reappears as 0012
// in the document and in its file name.
constexpr int32_t kKey = 4711;
constexpr int32_t kNumber = 12;

// Reports any window as present, so the program believes that the CRM is running and opens the
// quotation instead of going stand-alone.
class CrmRunning : public WindowProbe {
public:
    bool windowExists(const std::string&) override { return true; }
};

// Records the addresses it is asked to open and reports success, so nothing starts on the real
// desktop.
class NoDesktop : public DesktopServices {
public:
    std::vector<QUrl> opened;
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
};

class QuotationDocumentPath : public DbTest {
protected:
    FakeDialogs dialogs;
    CrmRunning crm;
    platform::MemorySecretStore keyring;
    NoDesktop desktop;
    QTemporaryDir dir;
    std::unique_ptr<DesktopDocumentOpener> opener;
    std::unique_ptr<app::WiredProgram> program;
    int windows = 0;

    QString documents() const { return dir.filePath(QStringLiteral("Documents")); }

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        // These setters receive pointers to members of the fixture, so TearDown has to clear them
        // before the fixture goes.
        SetAppDialogs(&dialogs);
        SetAppWindowProbe(&crm);
        platform::SetAppSecretStore(&keyring);
        opener = std::make_unique<DesktopDocumentOpener>(desktop, dialogs, documents());
        SetAppDocumentOpener(opener.get());
        // Stands in for the user at a modal window: it chooses a contact, presses the button and
        // returns at once, where a real modal loop would wait for input.
        SetModalRunner([this](QDialog* d) {
            auto* w = qobject_cast<QuotationType*>(d);
            if (!w) {
                // Another modal window counts as a failure, and returning keeps the test from
                // hanging on it.
                ADD_FAILURE() << "unexpected modal window " << d->objectName().toStdString();
                return;
            }
            ++windows;
            w->Combo1->setCurrentIndex(1);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit w->Combo1->activated(1);
            w->Command1->click();
        });
        {
            // The block ends the life of this QSettings, which writes the contacts to disk before
            // the program reads them.
            QSettings install(InstallSettingsPath(), QSettings::IniFormat);
            install.beginWriteArray(QStringLiteral("SalesContacts"));
            // The second contact's list name and document name differ, so the test can tell which
            // of them ends up where.
            const char* names[][2] = {{"Samir Haddad", "Samir Haddad"}, {"Claire Pemberton", "Claire J. Pemberton"}};
            for (int k = 0; k < 2; ++k) {
                install.setArrayIndex(k);
                install.setValue(QStringLiteral("ListName"), QString::fromLatin1(names[k][0]));
                install.setValue(QStringLiteral("DocumentName"), QString::fromLatin1(names[k][1]));
                install.setValue(QStringLiteral("EmailAddress"), QStringLiteral("sales@quillbrook.example"));
            }
            install.endArray();
        }
        // The year 2004 supplies the 04 in the expected file name.
        AddQuoteOrder(kKey, kNumber, QStringLiteral("Riverside Clinic"), QDate(2004, 5, 12));
        FixedCommandLine commandLine("/QUOTEID=4711");
        Quote quote(crm, commandLine);
        ASSERT_FALSE(quote.Standalone());
        quote.QuoteExists();
        // Pairs of price and quantity; the quantities 1 + 2 + 1 make the 4 heat pipes named in the
        // price line.
        const std::pair<int32_t, int32_t> items[] = {{1450, 1}, {1200, 2}, {980, 1}};
        for (const auto& [rate, qty] : items) {
            Item item;
            item.ExWorksPriceUK(rate);
            item.Qty(qty);
            // Add() returns the new item's number, which SaveMark() needs to find the item and
            // which also goes into its mark.
            const int32_t n = item.Add(0, true, false, {kKey, kNumber});
            item.SaveMark(QStringLiteral("AHU-%1").arg(n), n, {kKey, kNumber});
        }
    }

    void TearDown() override {
        program.reset();
        FormInstance<QuotationType>::unload();
        FormInstance<Progress>::unload();
        FormInstance<QuoteManager>::unload();
        FormInstance<frmSplashHR>::unload();
        FormInstance<frmStartup>::unload();
        if (FormInstance<frmHR>::isLoaded()) delete FormInstance<frmHR>::get();
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Quotation() = QuoteContext{};
        Main::Links() = Main::ManagerLinks{};
        Hooks() = SelectionHooks{};
        costing::Links() = costing::CostingLinks{};
        QFile::remove(InstallSettingsPath());
        SetModalRunner({});
        SetAppDocumentOpener(nullptr);
        platform::SetAppSecretStore(nullptr);
        SetAppWindowProbe(nullptr);
        SetAppDialogs(nullptr);
        DbTest::TearDown();
    }

    // Builds an argument list such as main() receives, with the program name first and a closing
    // null that the count leaves out. The name is inserted before any pointer is taken, because
    // inserting moves the strings.
    void Wire(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "qbkvanta");
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        program = std::make_unique<app::WiredProgram>(static_cast<int>(arguments.size()), argv.data());
    }
};

TEST_P(QuotationDocumentPath, CreateQuoteDocumentFromTheManagersMenuSavesTheDocument) {
    Wire({"/QUOTEID=4711"});
    // If start-up failed, the last message shown is the likeliest explanation, so it goes into the
    // failure text.
    ASSERT_TRUE(FormInstance<QuoteManager>::isLoaded()) << dialogs.lastText();
    QuoteManager* m = FormInstance<QuoteManager>::get();
    ASSERT_TRUE(m->isVisible());
    m->text7->setText(QStringLiteral("10"));
    m->Text5->setText(QStringLiteral("150"));

    // trigger() runs the whole command before it returns, as the modal runner does not wait, so
    // the results can be checked straight away.
    m->mnuCreateQuoteDoc->trigger();
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    const QStringList saved = QDir(documents()).entryList({QStringLiteral("*.docx")}, QDir::Files);
    // Comparing the whole list also shows that no second document was written.
    ASSERT_EQ(saved, QStringList{QStringLiteral("Quotation 0012-04.docx")});
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_FALSE(FormInstance<Progress>::isLoaded());
    EXPECT_TRUE(m->isVisible());

    const std::filesystem::path file = QFile::encodeName(QDir(documents()).filePath(saved[0])).toStdString();
    // Checks that the package's parts are well formed before its contents are read.
    docx::test::ExpectWellFormedParts(file);
    const auto read = docx::ReadDocx(file);
    EXPECT_EQ(read.bookmark("QuoteNumber")->text, "0012");
    EXPECT_EQ(read.bookmark("ProjectRef")->text, "Riverside Clinic");
    // The document shows the contact's DocumentName, whereas the quotation keeps the ListName, as
    // the last check shows.
    EXPECT_EQ(read.bookmark("Name")->text, "Claire J. Pemberton");
    EXPECT_EQ(read.bookmark("Price")->text, "Total Supply Price for 4 Heat Pipe(s) is £4812.00");
    EXPECT_EQ(Main::CurrentQuote().Username(), QStringLiteral("Claire Pemberton"));
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotationDocumentPath, ::testing::Values(Backend::SQLite, Backend::QPSQL),
                         BackendName);

}  // namespace
}  // namespace qbk::test
