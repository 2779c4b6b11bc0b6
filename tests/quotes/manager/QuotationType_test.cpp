// The document-type window opened from the quotation manager's "Create Quote Document" on a
// quotation started as the CRM starts it: the stored sales contact, the options and what OK and
// Close do, the progress window, and the document saved under the documents folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "common/qt/modal.h"
#include "common/qt/settings.h"
#include "docx/docx_test_util.h"
#include "docx/reader.h"
#include "manager_fixture.h"
#include "platform/docopener/doc_opener.h"
#include "quotes/manager/Progress.h"
#include "quotes/manager/QuotationType.h"

namespace qbk::test {
namespace {

// Stands in for the desktop: it records each URL in order and reports success, so a test can check
// what would have been opened without starting another application.
struct FakeDesktop : DesktopServices {
    std::vector<QUrl> opened;
    bool openUrl(const QUrl& url) override {
        opened.push_back(url);
        return true;
    }
};

// The opener of the program, saving into a scratch documents folder; it notes whether the
// progress window was still up when the document was handed over.
struct SavingOpener : DocumentOpener {
    // The references and the folder go straight to the real opener, so the desktop and the dialogs
    // must outlive this object.
    SavingOpener(DesktopServices& desktop, Dialogs& dialogs, const QString& folder) : real(desktop, dialogs, folder) {}
    // The flag is taken before delegating, so it tells the state at the moment of handing over.
    // The real opener then does the saving, which is why the tests find a file on disk.
    QString saveAndOpen(const docx::Document& document, const QString& name) override {
        progressShownAtSave = FormInstance<Progress>::isLoaded();
        return real.saveAndOpen(document, name);
    }
    DesktopDocumentOpener real;
    bool progressShownAtSave = false;
};

// Runs the document-type window without a user. SetUp installs a modal runner that is given the
// dialog, counts the opening and passes the window to inWindow, where each test does its checks
// and clicks. The window's effects are then read from the database row, the dialogs, the desktop
// and the scratch folder.
class QuotationTypeTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before anything is built on a fixture that is not ready.
        if (IsSkipped()) return;
        documents = scratch.filePath(QStringLiteral("Documents"));
        opener = std::make_unique<SavingOpener>(desktop, dialogs, documents);
        // The program is given a plain pointer while the fixture keeps ownership, so TearDown has
        // to take it back before the opener is destroyed.
        SetAppDocumentOpener(opener.get());
        Main::Links().showQuotationType = &Main::mnuCreateQuoteDoc;
        // The second entry differs in its list name and document name. That lets the tests tell
        // the name offered and stored, Claire Pemberton, from the one printed, Claire J.
        // Pemberton.
        SetContacts({{"Samir Haddad", "Samir Haddad", "", "s.haddad@quillbrook.example", ""},
                     {"Claire Pemberton", "Claire J. Pemberton", "Regional Sales Manager",
                      "c.pemberton@quillbrook.example", "+971 50 555 0142 (Mobile)"},
                     {"Omar Farouk", "Omar Farouk", "", "o.farouk@quillbrook.example", ""}});
        // The runner captures the fixture, so it must be cleared in TearDown. Any other modal
        // window fails the test and returns at once, rather than waiting for a user.
        SetModalRunner([this](QDialog* d) {
            auto* w = qobject_cast<QuotationType*>(d);
            if (!w) {
                ADD_FAILURE() << "unexpected modal window " << d->objectName().toStdString();
                return;
            }
            ++shown;
            EXPECT_TRUE(FormInstance<QuoteManager>::get()->isVisible());
            if (inWindow) inWindow(w);
        });
    }
    // GoogleTest calls this even after a skipped SetUp, so each step has to work when nothing was
    // installed. The windows and the hooks into this fixture go before its members do, and the
    // settings file is removed so that its contacts do not reach the next test.
    void TearDown() override {
        FormInstance<QuotationType>::unload();
        FormInstance<Progress>::unload();
        SetModalRunner({});
        SetAppDocumentOpener(nullptr);
        QFile::remove(InstallSettingsPath());
        ManagerTest::TearDown();
    }

    void SetContacts(const std::vector<quote_document::SalesContact>& contacts) {
        QSettings s(InstallSettingsPath(), QSettings::IniFormat);
        // The old array goes first: writing one entry over three would otherwise leave the keys of
        // the second and third behind. With an empty list the loop adds no entries.
        s.remove(QStringLiteral("SalesContacts"));
        s.beginWriteArray(QStringLiteral("SalesContacts"));
        for (size_t k = 0; k < contacts.size(); ++k) {
            s.setArrayIndex(static_cast<int>(k));
            s.setValue(QStringLiteral("ListName"), contacts[k].ListName);
            s.setValue(QStringLiteral("DocumentName"), contacts[k].DocumentName);
            s.setValue(QStringLiteral("JobTitle"), contacts[k].JobTitle);
            s.setValue(QStringLiteral("EmailAddress"), contacts[k].EmailAddress);
            s.setValue(QStringLiteral("MobileText"), contacts[k].MobileText);
        }
        s.endArray();
    }

    // The program on the quotation, its manager shown.
    QuoteManager* Open(const std::vector<StoredItem>& items = {{.qty = 2, .price = 1450, .mark = QStringLiteral("AHU-1")}}) {
        // The items are stored before the start, so that the manager finds them when it loads.
        AddItems(items);
        QuoteManager* m = Start();
        // An ASSERT macro can't be used in a function that returns a value, so this only records
        // the failure. The callers assert on the pointer before using it.
        EXPECT_NE(m, nullptr);
        return m;
    }
    // The trigger runs the whole exchange synchronously, including the modal runner, so the
    // results can be checked as soon as this returns.
    void CreateQuoteDocument() { FormInstance<QuoteManager>::get()->mnuCreateQuoteDoc->trigger(); }
    QString StoredContact() { return Column("Username").toString(); }
    // Null means unloaded. This tells Close, which unloads the window, from OK, which hides it and
    // keeps its state.
    QuotationType* Window() { return FormInstance<QuotationType>::isLoaded() ? FormInstance<QuotationType>::get() : nullptr; }
    // A documents folder that doesn't exist gives an empty list, so this also serves the tests
    // where nothing is saved.
    QStringList Saved() const { return QDir(documents).entryList({QStringLiteral("*.docx")}, QDir::Files); }
    // The saved file, checked with xmllint and read back.
    docx::ReadDocument SavedDocument(const QString& name) {
        const std::filesystem::path file = QFile::encodeName(QDir(documents).filePath(name)).toStdString();
        docx::test::ExpectWellFormedParts(file);
        return docx::ReadDocx(file);
    }

    QTemporaryDir scratch;
    QString documents;
    // Members are destroyed in reverse order, so the opener declared below goes before the desktop
    // it refers to.
    FakeDesktop desktop;
    std::unique_ptr<SavingOpener> opener;
    std::function<void(QuotationType*)> inWindow;
    int shown = 0;
};

TEST_P(QuotationTypeTest, FirstOpeningOffersTheZovorDocumentWithTheFirstContactStored) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(StoredContact(), QStringLiteral("Test"));   // a new quotation's row
    inWindow = [](QuotationType* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Quotation Type"));
        EXPECT_TRUE(w->Option2->isChecked());
        EXPECT_FALSE(w->Option1->isChecked());
        // isVisibleTo asks whether the widget would show if the window did, so the check doesn't
        // depend on the window being on screen.
        EXPECT_TRUE(w->Combo1->isVisibleTo(w));
        EXPECT_TRUE(w->Label2->isVisibleTo(w));
        EXPECT_EQ(w->Label2->text(), QStringLiteral("Username:"));
        EXPECT_EQ(w->Combo1->count(), 3);
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Samir Haddad"));
        EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 255, 192));
        w->Command2->click();   // Close
    };
    CreateQuoteDocument();
    EXPECT_EQ(shown, 1);
    // No entry matched "Test": the first entry is stored, even though the window was closed.
    EXPECT_EQ(StoredContact(), QStringLiteral("Samir Haddad"));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_TRUE(Saved().isEmpty());
}

// The window, its frame, the two options and the labels are drawn light yellow.
TEST_P(QuotationTypeTest, TheWindowItsOptionsAndLabelsAreYellow) {
    ASSERT_TRUE(Open());
    inWindow = [](QuotationType* w) {
        w->show();
        QCoreApplication::processEvents();
        const QImage shot = w->grab().toImage();
        for (QWidget* part : std::initializer_list<QWidget*>{w, w->frame1, w->Option1, w->Option2, w->Label1, w->Label2}) {
            const QRect r(part->mapTo(w, QPoint(0, 0)), part->size());
            int yellow = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) yellow += shot.pixelColor(x, y) == QColor(255, 255, 192);
            EXPECT_GT(double(yellow) / (r.width() * r.height()), 0.5) << part->objectName().toStdString();
        }
        w->Command2->click();
    };
    CreateQuoteDocument();
    EXPECT_EQ(shown, 1);
}

TEST_P(QuotationTypeTest, OpensOnTheStoredContactAndStoresEachChoice) {
    ASSERT_TRUE(Open());
    SetColumn("Username", QStringLiteral("Omar Farouk"));
    Main::CurrentQuote().QuoteExists();   // the row as the manager holds it
    inWindow = [this](QuotationType* w) {
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Omar Farouk"));
        EXPECT_EQ(StoredContact(), QStringLiteral("Omar Farouk"));
        // Setting the index from code doesn't emit activated, which Qt keeps for a user's choice.
        // The test therefore emits it itself to have the contact stored.
        w->Combo1->setCurrentIndex(1);
        emit w->Combo1->activated(1);   // the user's choice
        EXPECT_EQ(StoredContact(), QStringLiteral("Claire Pemberton"));
        // United Kingdom hides the list; the contact stays stored for a later Zovor document.
        w->Option1->click();
        EXPECT_FALSE(w->Combo1->isVisibleTo(w));
        EXPECT_FALSE(w->Label2->isVisibleTo(w));
        EXPECT_EQ(StoredContact(), QStringLiteral("Claire Pemberton"));
        w->Option2->click();
        EXPECT_TRUE(w->Combo1->isVisibleTo(w));
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Claire Pemberton"));
        w->Option1->click();
        w->Command1->click();   // OK: the United Kingdom document
    };
    CreateQuoteDocument();
    ASSERT_EQ(Saved().size(), 1) << dialogs.lastText();
    const auto read = SavedDocument(Saved()[0]);
    // The United Kingdom document lacks these bookmarks altogether, so the lookup gives null. A
    // Zovor document without a contact has them with empty text instead.
    for (const char* name : {"Name", "Title", "Email", "Mobile"}) EXPECT_EQ(read.bookmark(name), nullptr) << name;
    EXPECT_EQ(read.text().find("Pemberton"), std::string::npos);

    // OK kept the window loaded with its choice: United Kingdom, the list hidden.
    ASSERT_NE(Window(), nullptr);
    EXPECT_FALSE(Window()->isVisible());
    inWindow = [this](QuotationType* w) {
        EXPECT_TRUE(w->Option1->isChecked());
        EXPECT_FALSE(w->Combo1->isVisibleTo(w));
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Claire Pemberton"));
        EXPECT_EQ(StoredContact(), QStringLiteral("Claire Pemberton"));
        w->Command2->click();
    };
    CreateQuoteDocument();
    // Close unloaded it: the next opening starts afresh with the Zovor document.
    inWindow = [](QuotationType* w) {
        EXPECT_TRUE(w->Option2->isChecked());
        // The type is back to its default but the contact is not, as it is read from the
        // quotation's row and not from the window.
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Claire Pemberton"));
        w->Command2->click();
    };
    CreateQuoteDocument();
    EXPECT_EQ(shown, 3);
}

// With the database gone once the manager has read the quotation again, the opening's two stores
// of the contact fail: told once, with the operation's own text; a choice in the window that fails
// is told again. Gone before, the reading fails: told, and no window.
class QuotationTypeDatabaseGoneTest : public QuotationTypeTest {};

TEST_P(QuotationTypeDatabaseGoneTest, TheOpeningTellsTheFailedStoreOnce) {
    ASSERT_TRUE(Open());
    Main::Links().showQuotationType = [this] {
        EndServerSessions();
        UseSettings(UnreachableSettings());
        Main::mnuCreateQuoteDoc();
    };
    dialogs.clear();
    size_t toldAtOpening = 0;
    inWindow = [&](QuotationType* w) {
        toldAtOpening = dialogs.shown.size();
        w->Combo1->setCurrentIndex(2);
        emit w->Combo1->activated(2);
        w->Command2->click();
    };
    CreateQuoteDocument();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(toldAtOpening, 1u);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& told : dialogs.shown) {
        EXPECT_EQ(told.text.rfind("Saving the user name of quotation ", 0), 0u) << told.text;
        EXPECT_EQ(told.icon, MsgIcon::Critical);
    }

    Main::Links().showQuotationType = &Main::mnuCreateQuoteDoc;
    dialogs.clear();
    CreateQuoteDocument();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text.rfind("Reading quotation ", 0), 0u) << dialogs.shown[0].text;
}

TEST_P(QuotationTypeTest, OkMakesTheZovorDocumentFromTheManagersFieldsUnderTheDocumentsFolder) {
    QuoteManager* m = Open({{.qty = 1, .price = 1450, .mark = QStringLiteral("AHU-1")},
                            {.qty = 2, .price = 1200, .mark = QStringLiteral("AHU-2")},
                            {.qty = 1, .price = 980, .deleted = true, .mark = QStringLiteral("gone")},
                            {.qty = 1, .price = 980, .mark = QStringLiteral("AHU-3")}});
    ASSERT_TRUE(m);
    // Worked through for the price below: the live items come to 1450 + 2 x 1200 + 980 = 4830,
    // less 10% is 4347. Freight of 150 makes 4497, duty at 0.07 of that is 314.79, and the sum of
    // 4811.79 rounds to 4812.
    m->text7->setText(QStringLiteral("10"));
    m->Text5->setText(QStringLiteral("150"));
    m->Text3->setText(QStringLiteral("6"));
    inWindow = [](QuotationType* w) {
        w->Combo1->setCurrentIndex(1);
        emit w->Combo1->activated(1);
        w->Command1->click();
    };
    CreateQuoteDocument();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    ASSERT_EQ(Saved().size(), 1);
    EXPECT_EQ(Saved()[0], QStringLiteral("Quotation 0007-04.docx"));
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), QDir(documents).filePath(Saved()[0]));
    // The progress window was closed before the document was handed over, and is gone.
    EXPECT_FALSE(opener->progressShownAtSave);
    EXPECT_FALSE(FormInstance<Progress>::isLoaded());
    EXPECT_TRUE(m->isVisible());

    const auto read = SavedDocument(Saved()[0]);
    EXPECT_EQ(read.bookmark("QuoteNumber")->text, "0007");
    EXPECT_EQ(read.bookmark("ProjectRef")->text, "Project X");
    EXPECT_EQ(read.bookmark("DeliveryWeek")->text, "6");
    EXPECT_EQ(read.bookmark("Name")->text, "Claire J. Pemberton");
    EXPECT_EQ(read.bookmark("Price")->text, "Total Supply Price for 4 Heat Pipe(s) is £4812.00");
    // Numbers are not closed up after a deletion: the third item printed is the fourth added, and
    // keeps its number 4. The count of 4 in the price line is a sum of quantities, 1 + 2 + 1.
    EXPECT_EQ(read.bookmark("Item3")->text, "4");
    EXPECT_NE(read.text().find("Special Discount (10%)"), std::string::npos);
}

TEST_P(QuotationTypeTest, ANameListedTwiceIsToldAtStartOfferedOnceAndTheChosenEntryIsPrinted) {
    SetContacts({{"Samir Haddad", "Samir Haddad", "", "s.haddad@quillbrook.example", ""},
                 {"Claire Pemberton", "Claire J. Pemberton", "", "c.pemberton@quillbrook.example", ""},
                 {"Samir Haddad", "Samir Q. Other", "", "s.other@quillbrook.example", ""}});
    // The duplicate is told and left out; the quotation opens all the same.
    QuoteManager* m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(Quotation().StandaloneMode);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("[SalesContacts] 3\\ListName=Samir Haddad: entry 1 has that name already"),
              std::string::npos)
        << dialogs.lastText();
    EXPECT_NE(dialogs.lastText().find("left out"), std::string::npos) << dialogs.lastText();
    EXPECT_EQ(dialogs.lastText().find("stand-alone"), std::string::npos) << dialogs.lastText();
    dialogs.shown.clear();
    inWindow = [](QuotationType* w) {
        ASSERT_EQ(w->Combo1->count(), 2);
        EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("Samir Haddad"));
        EXPECT_EQ(w->Combo1->itemText(1), QStringLiteral("Claire Pemberton"));
        w->Option2->click();
        w->Combo1->setCurrentIndex(0);
        emit w->Combo1->activated(0);
        w->Command1->click();   // OK: the Zovor document
    };
    CreateQuoteDocument();
    ASSERT_EQ(Saved().size(), 1) << dialogs.lastText();
    const auto read = SavedDocument(Saved()[0]);
    ASSERT_NE(read.bookmark("Email"), nullptr);
    EXPECT_NE(read.bookmark("Email")->text.find("s.haddad@quillbrook.example"), std::string::npos);
    EXPECT_EQ(read.text().find("Samir Q. Other"), std::string::npos);
}

TEST_P(QuotationTypeTest, WithoutSalesContactsNothingIsChosenAndTheDocumentIsStillMade) {
    // Replaces the three contacts that SetUp stored, before the window reads them.
    SetContacts({});
    ASSERT_TRUE(Open());
    inWindow = [](QuotationType* w) {
        EXPECT_EQ(w->Combo1->count(), 0);
        EXPECT_EQ(w->Combo1->currentIndex(), -1);
        EXPECT_EQ(w->Combo1->placeholderText(), QString::fromLatin1(QuotationType::kNoContacts));
        w->Command1->click();
    };
    CreateQuoteDocument();
    // With no first entry to fall back on, the row keeps the value it had.
    EXPECT_EQ(StoredContact(), QStringLiteral("Test"));
    ASSERT_EQ(Saved().size(), 1) << dialogs.lastText();
    const auto read = SavedDocument(Saved()[0]);
    for (const char* name : {"Name", "Title", "Email", "Mobile"}) {
        ASSERT_NE(read.bookmark(name), nullptr) << name;
        EXPECT_EQ(read.bookmark(name)->text, "") << name;
    }
}

TEST_P(QuotationTypeTest, ANoItemsRefusalClosesTheProgressAndLeavesTheManagerUsable) {
    // The one item is marked deleted, so the quotation has a row in the item table but nothing to
    // quote.
    QuoteManager* m = Open({{.deleted = true}});
    ASSERT_TRUE(m);
    inWindow = [](QuotationType* w) { w->Command1->click(); };
    CreateQuoteDocument();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "There are no items with this quote");
    // The refusal takes a different way out from a finished document, and must close the progress
    // window as well.
    EXPECT_FALSE(FormInstance<Progress>::isLoaded());
    EXPECT_TRUE(Saved().isEmpty());
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->mnuCreateQuoteDoc->isEnabled());
}

// The document is named by the quote number and the year the quotation was raised, as the
// manager's caption shows them, whatever order the user's short date writes the day, month and year.
TEST_P(QuotationTypeTest, TheDocumentsNameTakesTheYearRaisedUnderEveryLocale) {
    AddItems({{.qty = 1, .price = 1450, .mark = QStringLiteral("AHU-1")}});
    struct LocaleBack {
        QLocale before;
        ~LocaleBack() { QLocale::setDefault(before); }
    } back;
    inWindow = [](QuotationType* w) { w->Command1->click(); };
    for (const char* name : {"C", "en_GB", "de_DE", "sv_SE"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        FormInstance<QuotationType>::unload();
        FormInstance<QuoteManager>::unload();
        Quotation() = QuoteContext{};   // started afresh, under this locale
        QuoteManager* m = Start();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->txtQuotationNumber->text(), QStringLiteral("0007/04"));
        CreateQuoteDocument();
        EXPECT_EQ(Saved().join(u'|').toStdString(), "Quotation 0007-04.docx") << dialogs.lastText();
        for (const QString& file : Saved()) QFile::remove(QDir(documents).filePath(file));
    }
    EXPECT_EQ(QLocale(QStringLiteral("sv_SE")).toString(QDate(2004, 5, 12), QLocale::ShortFormat),
              QStringLiteral("2004-05-12"));   // a short date that ends with the day
}

// A discount reaches the quotation only as a finished entry. Typed over a stored 10 and ended out
// of range (the box left, the document asked for, the window or the program closed): the message,
// the focus back in the box, 10 still stored, and no document. Typed in range and the document
// asked for at once: that discount is stored and printed.
TEST_P(QuotationTypeTest, ADiscountTypedOutOfRangeKeepsTheOneBeforeAndMakesNoDocument) {
    AddItems({{.qty = 1, .price = 1000, .mark = QStringLiteral("AHU-1")}});
    SetColumn("Discount", 10);
    QuoteManager* m = Start();
    ASSERT_TRUE(m);
    m->activateWindow();
    QApplication::setActiveWindow(m);
    const auto type = [&](const QString& text) {
        m->text7->setFocus(Qt::MouseFocusReason);
        m->text7->selectAll();
        QTest::keyClicks(m->text7, text);
        ASSERT_EQ(m->text7->text(), text);
    };
    inWindow = [](QuotationType* w) { w->Command1->click(); };
    const struct {
        const char* path;
        std::function<void()> end;
    } paths[] = {
        {"leaving the box", [&] { m->Text5->setFocus(Qt::TabFocusReason); }},
        {"Create Quote Document", [&] { CreateQuoteDocument(); }},
        {"the close box", [&] { m->close(); }},
        {"Close Program", [&] { m->MnuClose->trigger(); }},
    };
    for (const auto& path : paths)
        for (const QString& text : {QStringLiteral("150"), QStringLiteral("1000"), QString(20, u'9')}) {
            SCOPED_TRACE(std::string(path.path) + " with " + text.toStdString());
            type(text);
            dialogs.clear();
            path.end();
            QCoreApplication::processEvents();
            ASSERT_EQ(dialogs.shown.size(), 1u) << dialogs.lastText();
            EXPECT_EQ(dialogs.shown[0].text, "Discount must be between 0 to 100");
            EXPECT_EQ(dialogs.shown[0].title, "Invalid Entry");
            EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Critical);
            EXPECT_TRUE(m->text7->hasFocus());
            EXPECT_EQ(Column("Discount").toInt(), 10);
            EXPECT_EQ(Main::CurrentQuote().Discount(), 10);
            EXPECT_EQ(shown, 0);
            EXPECT_TRUE(Saved().isEmpty());
            EXPECT_TRUE(m->isVisible());
            EXPECT_EQ(ended, 0);
        }

    type(QStringLiteral("20"));
    EXPECT_EQ(Column("Discount").toInt(), 10);   // not before the entry is finished
    dialogs.clear();
    CreateQuoteDocument();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(Column("Discount").toInt(), 20);
    ASSERT_EQ(Saved().size(), 1);
    EXPECT_NE(SavedDocument(Saved()[0]).text().find("Special Discount (20%)"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotationTypeTest, ::testing::Values(Backend::SQLite, Backend::QPSQL), BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, QuotationTypeDatabaseGoneTest,
                         ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC), BackendName);

TEST(ProgressWindow, ShownWithTheMessageAdvancedAndUnloaded) {
    ProgressForm sink;
    sink.begin("Please wait, Quotation Generation in progress", 4);
    ASSERT_TRUE(FormInstance<Progress>::isLoaded());
    // The pointer is good until end() unloads the window, so nothing below that call may use it.
    Progress* p = FormInstance<Progress>::get();
    EXPECT_TRUE(p->isVisible());
    // The window must not be modal, as the work it reports on goes on in the code that opened it.
    EXPECT_FALSE(p->isModal());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Progress Form"));
    EXPECT_EQ(p->Label1->text(), QStringLiteral("Please wait, Quotation Generation in progress"));
    EXPECT_EQ(p->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_EQ(p->ProgressBar1->minimum(), 0);
    EXPECT_EQ(p->ProgressBar1->maximum(), 4);
    EXPECT_EQ(p->ProgressBar1->value(), 0);
    for (int k = 0; k < 3; ++k) sink.advance();
    EXPECT_EQ(p->ProgressBar1->value(), 3);   // three live items of four ever added
    sink.advance();
    sink.advance();   // never beyond the maximum
    EXPECT_EQ(p->ProgressBar1->value(), 4);
    sink.end();
    EXPECT_FALSE(FormInstance<Progress>::isLoaded());
    // A fresh window each run: range 0 to 100 and value 0 when loaded.
    Progress fresh;
    EXPECT_EQ(fresh.ProgressBar1->maximum(), 100);
    EXPECT_EQ(fresh.ProgressBar1->value(), 0);
}

}  // namespace
}  // namespace qbk::test
