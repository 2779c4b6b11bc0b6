// Start-up: the mode decided once, the quotation opened for the first time or again, the item
// panel on the last live item, the captions, and a database that fails.
#include <QLocale>
#include <QSqlDatabase>
#include <unistd.h>

#include "costing/costing_state.h"
#include "manager_fixture.h"
#include "quotes/manager/quote_context.h"

namespace qbk::test {
namespace {

// Starts the program on stored rows and checks that the manager's boxes, the shared quotation
// context and the tables agree afterwards. A null result from Start means that the manager did not
// open and the splash form took over in stand-alone mode. Some tests then refresh an open manager,
// through a delete or a direct call of Main::StartUp, with the CRM gone or a table broken in
// between. The fixture resets the shared state between tests; rounds inside one test have to clear
// it themselves.
class StartUpTest : public ManagerTest {};

TEST_P(StartUpTest, AFirstOpeningInsertsTheDefaultRowAndEmptiesThePanel) {
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr) << dialogs.lastText();
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_FALSE(Quotation().QuoteFound);
    EXPECT_FALSE(Quotation().StandaloneMode);
    EXPECT_TRUE(costing::Costing().CostingUnlocked);
    EXPECT_EQ(Column("Username").toString(), "Test");
    EXPECT_EQ(Column("NoOfItems").toInt(), 0);
    EXPECT_EQ(m->ItemScroll->minimum(), 0);
    EXPECT_EQ(m->ItemScroll->maximum(), 0);
    EXPECT_EQ(m->QuoteDetails[5]->text(), " 0 / 0");
    for (QLineEdit* box : {m->text7, m->Text4, m->Text5, m->Text6}) EXPECT_EQ(box->text(), "0") << box->objectName().toStdString();
    for (QLineEdit* box : {m->text7, m->Text4, m->Text5, m->Text2}) EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(m->Text2->text(), "");
    EXPECT_EQ(m->lblItemNumber->text(), "");
    EXPECT_EQ(m->Label14->text(), "");
    EXPECT_EQ(m->Text3->text(), "");   // the header boxes are not filled
    EXPECT_EQ(m->txtQuotationNumber->text(), "0007/04");
    EXPECT_EQ(m->TxtProjectRef->text(), "Project X");
    EXPECT_EQ(m->txtDate->text(), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_EQ(m->windowTitle(), "VANTA Quotation & Order Management System v 1.1");
    EXPECT_FALSE(FormInstance<frmStartup>::get()->isVisible());
}

// One set of stored items and the panel expected for it. The item number and the counter can
// differ in meaning: the first names a stored item, the second counts only live ones.
struct PanelCase {
    const char* name;
    std::vector<StoredItem> items;
    int shownItem;       // item number in the panel
    const char* counter;
    // Positions on the scroll bar run from 1 to the number of live items; both ends are 0 when
    // there are none.
    int minimum, maximum;
    bool moneyEnabled;
};

TEST_P(StartUpTest, ThePanelShowsTheLastLiveItemWhateverTheCount) {
    const PanelCase cases[] = {
        {"one", {{}}, 1, " 1 / 1", 1, 1, true},
        {"three", {{}, {}, {}}, 3, " 3 / 3", 1, 3, true},
        {"last added deleted", {{}, {}, {.deleted = true}}, 2, " 2 / 2", 1, 2, true},
        {"all deleted", {{.deleted = true}, {.deleted = true}}, 0, " 0 / 0", 0, 0, false},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sql(Catalog::QBKVANTA, "DELETE FROM {qbkvanta.Item}");
        Sql(Catalog::QBKVANTA, "DELETE FROM {qbkvanta.Quotation}");
        AddItems(c.items);
        SetColumn("Freight", 4.5);
        SetColumn("Installation", 10);
        SetColumn("Discount", 5);
        Quotation() = QuoteContext{};
        FormInstance<QuoteManager>::unload();
        // A panel already at position 1 must still be refreshed.
        QuoteManager* m = Start();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(Quotation().QuoteFound);
        EXPECT_EQ(Quotation().ItemCount, static_cast<int>(c.items.size()));
        EXPECT_EQ(m->lblItemNumber->text(), QString::number(c.shownItem));
        EXPECT_EQ(Quotation().CurrentItemNumber, c.shownItem);
        EXPECT_EQ(m->QuoteDetails[5]->text(), c.counter);
        EXPECT_EQ(m->ItemScroll->minimum(), c.minimum);
        EXPECT_EQ(m->ItemScroll->maximum(), c.maximum);
        EXPECT_EQ(m->ItemScroll->value(), c.maximum);
        for (QLineEdit* box : {m->text7, m->Text4, m->Text5, m->Text2}) EXPECT_EQ(box->isEnabled(), c.moneyEnabled);
        if (!c.moneyEnabled) {
            // Kept as intended: no live item, no freight, installation or discount.
            EXPECT_EQ(Column("Freight").toDouble(), 0);
            EXPECT_EQ(Column("Installation").toDouble(), 0);
            EXPECT_EQ(Column("Discount").toInt(), 0);
            for (QLineEdit* box : {m->text7, m->Text4, m->Text5}) EXPECT_EQ(box->text(), "0");
            EXPECT_EQ(m->lblFins->text(), " / ");
            EXPECT_EQ(m->txtEliminators->text(), "NONE");
        } else {
            EXPECT_EQ(m->Text5->text(), "4.5");
            EXPECT_EQ(m->text7->text(), "5");
        }
        Main::ClickDelete();   // no confirmation answered: nothing changes
        EXPECT_EQ(m->lblItemNumber->text(), QString::number(c.shownItem));
    }
}

TEST_P(StartUpTest, TheModeIsDecidedOnceARefreshWithTheCrmGoneStaysOnTheQuotation) {
    AddItems({{}, {}, {}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    crm.running = false;
    dialogs.answers = {true};
    m->CmdDelete->click();   // deletes item 3 and refreshes
    EXPECT_EQ(ItemColumn(3, "ItemDeleted").toInt(), 1);
    ASSERT_TRUE(FormInstance<QuoteManager>::isLoaded());
    EXPECT_TRUE(m->isVisible());
    EXPECT_FALSE(FormInstance<frmSplashHR>::isLoaded());
    EXPECT_FALSE(Quotation().StandaloneMode);
    EXPECT_EQ(Quotation().QuoteUniqueKey, kKey);
    EXPECT_TRUE(costing::Costing().CostingUnlocked);
    EXPECT_EQ(m->QuoteDetails[5]->text(), " 2 / 2");
    // A header edit still reaches the open quotation.
    m->Text5->setText("12");
    EXPECT_EQ(Column("Freight").toDouble(), 12);
}

TEST_P(StartUpTest, StandAloneWithoutTheCrmWindowOrCommandLine) {
    for (bool crmRunning : {false, true}) {
        SCOPED_TRACE(crmRunning);
        crm.running = crmRunning;
        FixedCommandLine empty("");
        SetAppCommandLine(crmRunning ? &empty : &commandLine);
        Quotation() = QuoteContext{};
        costing::Costing().CostingUnlocked = true;
        EXPECT_EQ(Start(), nullptr);
        EXPECT_TRUE(Quotation().StandaloneMode);
        EXPECT_FALSE(Quotation().CurrentQuote);
        EXPECT_FALSE(costing::Costing().CostingUnlocked);
        ASSERT_TRUE(FormInstance<frmSplashHR>::isLoaded());
        EXPECT_TRUE(FormInstance<frmSplashHR>::get()->isVisible());
        FormInstance<frmSplashHR>::unload();
    }
    SetAppCommandLine(&commandLine);
}

TEST_P(StartUpTest, UnderADecimalCommaAStoredFreightComesBackWhole) {
    AddItems({{}});
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    m->Text5->setText("12.5");
    m->Text4->setText("7.25");
    EXPECT_EQ(Column("Freight").toDouble(), 12.5);
    Quotation().AddingItem = true;
    Main::StartUp();   // the refresh after a stored item
    EXPECT_EQ(m->Text5->text(), "12.5");
    EXPECT_EQ(m->Text4->text(), "7.25");
    EXPECT_EQ(Column("Freight").toDouble(), 12.5);
    EXPECT_EQ(Column("Installation").toDouble(), 7.25);
    EXPECT_FALSE(Quotation().AddingItem);
    QLocale::setDefault(before);
}

TEST_P(StartUpTest, ADatabaseThatFailsAtTheFirstOpeningIsToldAndTheProgramRunsStandAlone) {
    BreakTable("Quotation");
    EXPECT_EQ(Start(), nullptr);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_NE(dialogs.lastText().find("could not be opened"), std::string::npos) << dialogs.lastText();
    EXPECT_TRUE(Quotation().StandaloneMode);
    EXPECT_FALSE(costing::Costing().CostingUnlocked);
    EXPECT_TRUE(FormInstance<frmSplashHR>::isLoaded());
}

TEST_P(StartUpTest, ARefreshThatFailsLeavesTheManagerAsItWas) {
    AddItems({{.mark = QStringLiteral("AHU 1")}, {.mark = QStringLiteral("AHU 2")}});
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr);
    BreakTable("Quotation");
    // Emptied so that the count below covers the messages of the refresh alone.
    dialogs.clear();
    Main::StartUp();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Critical);
    EXPECT_NE(dialogs.lastText().find("quotation"), std::string::npos) << dialogs.lastText();
    EXPECT_TRUE(m->isVisible());
    // The panel still shows the last item with its own mark, so the failed refresh neither emptied
    // nor half filled it.
    EXPECT_EQ(m->lblItemNumber->text(), "2");
    EXPECT_EQ(m->Text2->text(), "AHU 2");
    EXPECT_EQ(m->QuoteDetails[5]->text(), " 2 / 2");
}

// Start-up goes through each backend's own SQL, so the same tests run on all three.
INSTANTIATE_TEST_SUITE_P(Backends, StartUpTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

// A server login with every right the program's login needs but one: it may not read the CRM's
// companies (schema goldmine).
class StartUpWithoutRights : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        if (IsSkipped()) return;
        role_ = QStringLiteral("qbk_nogm_%1_%2").arg(::getpid()).arg(int(GetParam()));
        const QString db = db_->settings().databaseName;
        Admin(QStringLiteral("postgres"), {QStringLiteral("DROP ROLE IF EXISTS %1").arg(role_),
                                           QStringLiteral("CREATE ROLE %1 LOGIN").arg(role_)});
        Admin(db, {QStringLiteral("GRANT USAGE ON SCHEMA qbkvanta, qbkquoteprog, goldmine, coildata TO %1").arg(role_),
                   QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA qbkquoteprog, coildata TO %1").arg(role_),
                   QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA qbkvanta TO %1").arg(role_)});
    }
    void TearDown() override {
        if (!role_.isEmpty()) {
            UseSettings(db_->settings());
            EndServerSessions();
            Admin(db_->settings().databaseName, {QStringLiteral("DROP OWNED BY %1").arg(role_)});
            Admin(QStringLiteral("postgres"), {QStringLiteral("DROP ROLE IF EXISTS %1").arg(role_)});
        }
        ManagerTest::TearDown();
    }
    void Admin(const QString& database, const QStringList& statements) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("rights-admin"));
            db.setHostName(db_->settings().server);
            db.setPort(db_->settings().port);
            db.setUserName(db_->settings().login);
            db.setDatabaseName(database);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            for (const QString& st : statements) EXPECT_TRUE(q.exec(st)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rights-admin"));
    }
    int Rows() {
        return SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Quotation} WHERE uniquekey = ?"),
                        {kKey})
            .toInt();
    }

    QString role_;
};

TEST_P(StartUpWithoutRights, AFailedOpeningOfANewQuotationStoresNothing) {
    DbSettings limited = db_->settings();
    limited.login = role_;
    UseSettings(limited);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const std::string text = dialogs.lastText();
    EXPECT_EQ(text.rfind("The quotation could not be opened.\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("permission denied"), std::string::npos) << text;
    EXPECT_NE(text.find("QBK VANTA will run stand-alone."), std::string::npos) << text;
    EXPECT_TRUE(Quotation().StandaloneMode);
    FormInstance<frmSplashHR>::unload();

    UseSettings(db_->settings());
    EXPECT_EQ(Rows(), 0) << "no quotation row is stored by an opening that failed";

    // With the rights, the quotation opens and its row is made now, dated today.
    Quotation() = QuoteContext{};
    dialogs.clear();
    QuoteManager* m = Start();
    ASSERT_NE(m, nullptr) << dialogs.lastText();
    EXPECT_FALSE(Quotation().QuoteFound);
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT Date FROM {qbkvanta.Quotation} WHERE uniquekey = ?"), {kKey})
                  .toDate(),
              QDate::currentDate());
}

// A stored quotation without live items whose opening fails keeps its freight, installation and
// discount: they are cleared only by an opening that has read everything.
TEST_P(StartUpWithoutRights, AFailedOpeningOfAStoredQuotationChangesNothing) {
    AddItems({{.deleted = true}});
    SetColumn("Freight", 4.5);
    SetColumn("Discount", 5);
    DbSettings limited = db_->settings();
    limited.login = role_;
    UseSettings(limited);
    EXPECT_EQ(Start(), nullptr);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("could not be opened"), std::string::npos) << dialogs.lastText();
    FormInstance<frmSplashHR>::unload();
    UseSettings(db_->settings());
    EXPECT_EQ(Column("Freight").toDouble(), 4.5);
    EXPECT_EQ(Column("Discount").toInt(), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, StartUpWithoutRights, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);

}  // namespace
}  // namespace qbk::test
