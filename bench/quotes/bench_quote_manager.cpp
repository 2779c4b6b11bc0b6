// The quotation manager's refresh (StartUp after a stored, deleted or restored item) on a
// quotation of 200 live items with two customers, on the embedded SQLite files and on a
// PostgreSQL server (QBK_TEST_PG_HOST/PORT/USER; skipped without them). Runs offscreen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "quotes/data/Item.h"
#include "bench_db.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/schema.h"
#include "quotes/manager/QuoteManager.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/startup.h"
#include "state/app_state.h"

namespace {

using namespace qbk;
using namespace qbk::bench;

constexpr int kItems = 200;
const QuoteKeys kKeys{700, 7};

// Reports any window it is asked about as present, so the start does not depend on another program
// running.
class CrmRunning : public WindowProbe {
public:
    bool windowExists(const std::string&) override { return true; }
};

// Any message box is a failed run.
class FailOnMessage : public Dialogs {
public:
    std::string last;
    void message(const std::string& text, const std::string&, MsgIcon) override { last = text; }
    bool confirm(const std::string& text, const std::string&, MsgIcon) override {
        last = text;
        return false;
    }
};

// Puts the resolved table names into the statement and runs it. Each arg() call fills the
// lowest-numbered marker left, so the first entry of tables becomes %1, the second %2 and so on.
void Exec(Catalog own, const QString& sql, std::initializer_list<QVariant> values,
          std::initializer_list<std::pair<Catalog, const char*>> tables) {
    DbConnection c(own, QStringLiteral("bench"));
    QStringList names;
    for (const auto& [catalog, table] : tables) names << c.table(catalog, QLatin1String(table));
    QString text = sql;
    for (const QString& n : names) text = text.arg(n);
    QSqlQuery q = c.prepare(text);
    c.exec(q, values);
}

struct Fixture {
    ScratchDatabase scratch;
    QString error;
    bool ok = false;
    CrmRunning crm;
    // Has to name the same quotation as kKeys, as the seeded order is stored under that key.
    FixedCommandLine commandLine{"/QUOTEID=700"};
    FailOnMessage dialogs;

    explicit Fixture(DbDriver driver) {
        DbSettings s;
        if (!scratch.open(driver, QStringLiteral("qbk_bench_manager_%1").arg(::getpid()), s, error)) return;
        SetDbSettings(s);
        SetAppDialogs(&dialogs);
        SetAppWindowProbe(&crm);
        SetAppCommandLine(&commandLine);

        Exec(Catalog::QBKQuoteProg,
             QStringLiteral("INSERT INTO %1 (uniquekey, QUOTENUM, PROJECTDET, DATEQRXED, contactref, maincontact, contref2, "
                            "contact2) VALUES (?, ?, 'Hospital wing', ?, 'A1', 'Ann', 'B2', 'Bob')"),
             {kKeys.QuoteUniqueKey, kKeys.CurrentQuotationNumber, QDate(2024, 3, 1)},
             {{Catalog::QBKQuoteProg, "quoteord"}});
        for (const char* account : {"A1", "B2"})
            Exec(Catalog::goldmine,
                 QStringLiteral("INSERT INTO %1 (ACCOUNTNO, COMPANY, CONTACT, PHONE1, FAX, ADDRESS1, CITY, ZIP) "
                                "VALUES (?, 'Company', 'Someone', '0100', '0101', '1 High St', 'Leeds', 'LS1')"),
                 {QString::fromLatin1(account)}, {{Catalog::goldmine, "contact1"}});
        // The first start opens the quotation; the items follow.
        Main::StartUp();
        if (!FormInstance<QuoteManager>::isLoaded()) {
            error = QStringLiteral("the manager did not open: ") + QString::fromStdString(dialogs.last);
            return;
        }
        for (int k = 0; k < kItems; ++k) {
            Item i;
            i.Code(QStringLiteral("HP-6R-10FPI"));
            i.FinMaterial(QStringLiteral("Aluminium"));
            i.DrainpanType(QStringLiteral("None"));
            i.Qty(2);
            i.ExWorksPriceUK(1450 + k);
            i.Add(0, true, false, kKeys);
        }
        ok = true;
    }
    ~Fixture() {
        FormInstance<QuoteManager>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Quotation() = QuoteContext{};
        SetAppCommandLine(nullptr);
        SetAppWindowProbe(nullptr);
        SetAppDialogs(nullptr);
        SetDbSettings(DbSettings{});
        CloseIdleDbConnections();
    }
};

void Refresh(benchmark::State& state, DbDriver driver) {
    Fixture f(driver);
    if (!f.ok) {
        state.SkipWithError(f.error.toStdString().c_str());
        return;
    }
    QuoteManager* m = FormInstance<QuoteManager>::get();
    // The fixture has already opened the manager, so each call here is a refresh and not a first
    // opening.
    for (auto _ : state) Main::StartUp();
    // Checks the result once, outside the timing: the label must show all 200 items, leading space
    // included, and no message may have appeared. The last message is not cleared after the setup,
    // so one raised there also marks the run as failed.
    if (m->QuoteDetails[5]->text() != QStringLiteral(" 200 / 200") || !f.dialogs.last.empty())
        state.SkipWithError(("unexpected manager state: " + m->QuoteDetails[5]->text().toStdString() + " " + f.dialogs.last).c_str());
    state.counters["items"] = kItems;
}

BENCHMARK_CAPTURE(Refresh, SQLite, DbDriver::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Refresh, PostgreSQL, DbDriver::PostgreSQL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data go to a temporary folder, so the user's own are neither read nor changed.
    // The variables must be set before the application object is made, and the folder is declared
    // before it so that it is removed after it.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("QBKVANTA_INSTALL_SETTINGS", (home.path() + "/install/QBKVANTA.ini").toLocal8Bit());
    QApplication app(argc, argv);
    // Each fixture closes its manager at the end; without this, closing the last window would ask
    // the application to quit while further benchmarks are still to come.
    QApplication::setQuitOnLastWindowClosed(false);
    return RunBenchmarks(argc, argv);
}
