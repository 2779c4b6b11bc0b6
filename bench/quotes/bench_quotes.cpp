// Loading a quotation of 200 items position by position, and storing one item, on the embedded
// SQLite files and on a PostgreSQL server (QBK_TEST_PG_HOST/PORT/USER; skipped without them).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "quotes/data/db_connection.h"
#include "quotes/data/Item.h"
#include "quotes/data/schema.h"

namespace {

using namespace qbk;

constexpr int kItems = 200;
const QuoteKeys kKeys{700, 7};

QString AdminExec(const QString& database, const QString& sqlOrScript, bool script) {
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        db.setHostName(qEnvironmentVariable("QBK_TEST_PG_HOST"));
        db.setPort(qEnvironmentVariable("QBK_TEST_PG_PORT").toInt());
        db.setUserName(qEnvironmentVariable("QBK_TEST_PG_USER"));
        db.setDatabaseName(database);
        if (!db.open()) {
            error = db.lastError().text();
        } else if (script) {
            try {
                RunSqlScript(db, sqlOrScript, QStringLiteral("schema"));
            } catch (const DbError& e) {
                error = e.text();
            }
        } else {
            QSqlQuery q(db);
            if (!q.exec(sqlOrScript)) error = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    return error;
}

struct Fixture {
    QTemporaryDir dir;
    QString pgDatabase;
    QString error;
    bool ok = false;

    explicit Fixture(DbDriver driver) {
        DbSettings s;
        s.driver = driver;
        if (driver == DbDriver::SQLite) {
            s.dataFolder = dir.path();
        } else {
            if (qEnvironmentVariableIsEmpty("QBK_TEST_PG_HOST")) {
                error = "QBK_TEST_PG_HOST/PORT/USER not set";
                return;
            }
            pgDatabase = QStringLiteral("qbk_bench_%1").arg(::getpid());
            AdminExec(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgDatabase), false);
            error = AdminExec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(pgDatabase), false);
            QFile f(QStringLiteral(QBK_SQL_DIR "/postgresql/schema.sql"));
            if (error.isEmpty() && f.open(QIODevice::ReadOnly))
                error = AdminExec(pgDatabase, QString::fromUtf8(f.readAll()), true);
            if (!error.isEmpty()) return;
            s.server = qEnvironmentVariable("QBK_TEST_PG_HOST");
            s.port = qEnvironmentVariable("QBK_TEST_PG_PORT").toInt();
            s.login = qEnvironmentVariable("QBK_TEST_PG_USER");
            s.databaseName = pgDatabase;
        }
        SetDbSettings(s);
        DbConnection c(Catalog::QBKVANTA, QStringLiteral("bench"));
        QSqlQuery q = c.prepare(QStringLiteral("INSERT INTO %1 (uniquekey, QuotationNumber, Date, NoOfItems, CustomerRef, QuoteNote, "
                                               "DeliveryWeek, DeliveryAddress, Carriage, Discount, Freight, Installation, Username) "
                                               "VALUES (?, ?, ?, 0, '', '', '0', '', 0, 0, 0, 0, 'Test')")
                                    .arg(c.table(QStringLiteral("Quotation"))));
        c.exec(q, {kKeys.QuoteUniqueKey, kKeys.CurrentQuotationNumber, QDate::currentDate()});
        ok = true;
    }
    ~Fixture() {
        SetDbSettings(DbSettings{});
        if (!pgDatabase.isEmpty())
            AdminExec(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase), false);
    }
};

Item SampleItem() {
    Item i;
    i.SupplyOnDB(21.5);
    i.SupplyOnRH(45);
    i.Code(QStringLiteral("HP-6R-10FPI"));
    i.FinMaterial(QStringLiteral("Aluminium"));
    i.Qty(2);
    i.ExWorksPriceUK(1450);
    i.SupplyWidth(994);
    return i;
}

void LoadByPosition(benchmark::State& state, DbDriver driver) {
    Fixture f(driver);
    if (!f.ok) {
        state.SkipWithError(f.error.toStdString().c_str());
        return;
    }
    for (int k = 0; k < kItems; ++k) SampleItem().Add(0, true, false, kKeys);
    for (auto _ : state) {
        for (int p = 1; p <= kItems; ++p) {
            Item i;
            if (!i.SearchItem(p, kKeys.QuoteUniqueKey)) state.SkipWithError("item missing");
            benchmark::DoNotOptimize(i.Qty());
        }
    }
    state.counters["items"] = kItems;
}

void StoreOne(benchmark::State& state, DbDriver driver) {
    Fixture f(driver);
    if (!f.ok) {
        state.SkipWithError(f.error.toStdString().c_str());
        return;
    }
    const Item item = SampleItem();
    for (auto _ : state) {
        Item i = item;
        benchmark::DoNotOptimize(i.Add(0, true, false, kKeys));
    }
}

BENCHMARK_CAPTURE(LoadByPosition, SQLite, DbDriver::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadByPosition, PostgreSQL, DbDriver::PostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StoreOne, SQLite, DbDriver::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreOne, PostgreSQL, DbDriver::PostgreSQL)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
