// The quotation manager on each test database: a CRM quote order with its quotation, items and
// CRM companies, the program started on it, and the seams (message boxes, CRM window, command
// line, the end of the program) as fakes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <string>
#include <vector>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/costing_state.h"
#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/db_fixture.h"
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

// Sets up a quotation manager on a test database with everything around it faked. SetUp installs
// the fakes, clears the shared state and stores one quote order; TearDown unloads the windows
// before it takes the fakes away. A test stores what it needs through helpers such as AddItems,
// SetColumn and Slots, then calls Start, which runs the start-up form and hands back the manager
// if it opened. Column and ItemColumn read the stored rows back afterwards. The quotation context,
// costing state, links and hooks are global, so the tests depend on this clearing.
class FakeCrmWindow : public WindowProbe {
public:
    // Read at each probe, so a test can set it to false after the manager has opened and the next
    // probe finds the CRM gone.
    bool running = true;
    bool windowExists(const std::string&) override { return running; }
};

// One stored item as the tests need it.
struct StoredItem {
    int32_t qty = 1;
    int32_t price = 100;
    bool deleted = false;
    QString mark = {};
    QString code = QStringLiteral("HP-1");
    QString drainpan = QStringLiteral("None");
    bool stainless = false;
    bool eliminators = false;
};

class ManagerTest : public DbTest {
protected:
    static constexpr int32_t kKey = 10;
    static constexpr int32_t kNumber = 7;

    FakeDialogs dialogs;
    FakeCrmWindow crm;
    // The number in the text has to equal kKey, because the quote order is stored under that key.
    FixedCommandLine commandLine{"/QUOTEID=10"};
    // Counts the calls of the endProgram hook, which stands in for really ending the test process.
    int ended = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        SetAppDialogs(&dialogs);
        SetAppWindowProbe(&crm);
        SetAppCommandLine(&commandLine);
        Hooks().endProgram = [this] { ++ended; };
        Quotation() = QuoteContext{};
        costing::Costing() = costing::CostingState{};
        AddQuoteOrder(kKey, kNumber, QStringLiteral("Project X"), QDate(2004, 5, 12));
    }

    void TearDown() override {
        FormInstance<QuoteManager>::unload();
        FormInstance<frmSplashHR>::unload();
        FormInstance<frmStartup>::unload();
        if (FormInstance<frmHR>::isLoaded()) delete FormInstance<frmHR>::get();
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Quotation() = QuoteContext{};
        Main::Links() = Main::ManagerLinks{};
        Hooks() = SelectionHooks{};
        SetAppCommandLine(nullptr);
        SetAppWindowProbe(nullptr);
        SetAppDialogs(nullptr);
        DbTest::TearDown();
    }

    QuoteKeys keys() const { return {kKey, kNumber}; }

    // The quotation's row (as a first opening makes it) with these items, numbered from 1.
    void AddItems(const std::vector<StoredItem>& items) {
        Quote q(crm, commandLine);
        // Holds only while the fake CRM is running and the command line names the order. A failing
        // ASSERT leaves AddItems alone; the calling test carries on.
        ASSERT_FALSE(q.Standalone());
        q.QuoteExists();
        for (const StoredItem& s : items) {
            ItemValues v;
            v.Qty = s.qty;
            v.ExWorksPriceUK = s.price;
            v.Code = s.code;
            v.FinMaterial = QStringLiteral("Aluminium");
            v.Fintype = QStringLiteral("Louvre");
            v.CasingMaterial = QStringLiteral("Galvanised");
            v.DrainpanType = s.drainpan;
            v.OptStainlessDP = s.stainless;
            v.OptEliminators = s.eliminators;
            v.Size = QStringLiteral("1100 x 1200 x 400");
            v.GrossMargin = 30;
            Item item;
            item.setValues(v);
            // The returned number is the key for the mark and the deletion below, so both have to
            // follow the Add.
            const int32_t number = item.Add(0, true, false, keys());
            if (!s.mark.isEmpty()) item.SaveMark(s.mark, number, keys());
            if (s.deleted) Item().DeleteItem(number, keys());
        }
    }

    // A column name cannot be bound as a parameter, so it is put into the text, while the value
    // and the key are bound.
    void SetColumn(const char* column, const QVariant& value) {
        Sql(Catalog::QBKVANTA,
            QStringLiteral("UPDATE {qbkvanta.Quotation} SET %1 = ? WHERE uniquekey = ?").arg(QLatin1String(column)),
            {value, kKey});
    }
    // Statements that change the tables themselves run unprepared (PostgreSQL prepares no DDL).
    void Ddl(const QString& sqlWithTable, const char* table) {
        DbConnection c(Catalog::QBKVANTA, QStringLiteral("test statement"));
        QSqlQuery q(c.database());
        ASSERT_TRUE(q.exec(sqlWithTable.arg(c.table(QLatin1String(table))))) << q.lastError().text().toStdString();
    }
    // The table is renamed away: every statement on it fails from now on.
    void BreakTable(const char* table) {
        // Only the old name passes through c.table; the new one is appended bare, so Quotation
        // becomes QuotationGone.
        Ddl(QStringLiteral("ALTER TABLE %1 RENAME TO ") + QLatin1String(table) + QStringLiteral("Gone"), table);
    }
    QVariant Column(const char* column) {
        return SqlValue(Catalog::QBKVANTA,
                        QStringLiteral("SELECT %1 FROM {qbkvanta.Quotation} WHERE uniquekey = ?").arg(QLatin1String(column)),
                        {kKey});
    }
    QVariant ItemColumn(int32_t item, const char* column) {
        return SqlValue(Catalog::QBKVANTA,
                        QStringLiteral("SELECT %1 FROM {qbkvanta.Item} WHERE uniquekey = ? AND Item = ?").arg(QLatin1String(column)),
                        {kKey, item});
    }

    // The program's start: the manager, or nullptr when it did not open.
    QuoteManager* Start() {
        // The load handler is called directly, so start-up has finished when this line returns and
        // no event loop is needed.
        FormInstance<frmStartup>::get()->Form_Load();
        return Manager();
    }
    static QuoteManager* Manager() {
        return FormInstance<QuoteManager>::isLoaded() ? FormInstance<QuoteManager>::get() : nullptr;
    }

    // The CRM's companies and contacts.
    void Company(const QString& account, const QVariant& name, const QVariant& contact, const QVariantList& more) {
        // The extra values follow the column order from PHONE1 to ZIP, eight at the most. A
        // shorter list is filled up with nulls to match the eleven placeholders.
        QVariantList values{account, name, contact};
        values += more;
        while (values.size() < 11) values << QVariant();
        Sql(Catalog::goldmine, QStringLiteral("INSERT INTO {goldmine.contact1} (ACCOUNTNO, COMPANY, CONTACT, PHONE1, FAX, ADDRESS1, "
                                              "ADDRESS2, ADDRESS3, CITY, STATE, ZIP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    }
    void Person(const QString& recid, const QString& account, const QVariant& name, const QVariant& phone,
                const QVariant& fax) {
        Sql(Catalog::goldmine, QStringLiteral("INSERT INTO {goldmine.contsupp} (Recid, AccountNo, rectype, Contact, PHONE, FAX) "
                                              "VALUES (?, ?, 'C', ?, ?, ?)"),
            {recid, account, name, phone, fax});
    }
    // The quote order's customer slots (1 = main account), as account and contact pairs.
    void Slots(const std::vector<std::pair<QString, QString>>& accounts) {
        // The first pair goes to contactref and maincontact, the second to contref2 and contact2,
        // and so on. Slots beyond the end of the list keep what they hold.
        for (size_t k = 0; k < accounts.size(); ++k) {
            const QString ref = k == 0 ? QStringLiteral("contactref") : QStringLiteral("contref%1").arg(k + 1);
            const QString contact = k == 0 ? QStringLiteral("maincontact") : QStringLiteral("contact%1").arg(k + 1);
            Sql(Catalog::QBKQuoteProg,
                QStringLiteral("UPDATE {qbkquoteprog.quoteord} SET %1 = ?, %2 = ? WHERE uniquekey = ?").arg(ref, contact),
                {accounts[k].first, accounts[k].second, kKey});
        }
    }
};

}  // namespace qbk::test
