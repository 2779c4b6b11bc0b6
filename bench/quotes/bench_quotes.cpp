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

#include "bench_db.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/Item.h"
#include "quotes/data/schema.h"

namespace {

using namespace qbk;
using namespace qbk::bench;

// The number of items stored before timing and, as positions 1 to 200, the number looked up in one
// load iteration.
constexpr int kItems = 200;
const QuoteKeys kKeys{700, 7};

// Holds a scratch database with one quotation header in it. Test ok before using it: when opening
// fails, the constructor returns early with the reason in error and no settings installed.
struct Fixture {
    ScratchDatabase scratch;
    QString error;
    bool ok = false;

    explicit Fixture(DbDriver driver) {
        DbSettings s;
        // The process id in the name keeps two runs at the same time apart: process 4321 asks for
        // qbk_bench_4321.
        if (!scratch.open(driver, QStringLiteral("qbk_bench_%1").arg(::getpid()), s, error)) return;
        // Has to come before the DbConnection below, which is given no settings of its own.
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
        // A destructor's body runs before its members are destroyed, so the default settings are
        // back before the scratch database goes.
        SetDbSettings(DbSettings{});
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
    // Filling stays outside the timed loop, which relies on positions 1 to 200 being there.
    for (int k = 0; k < kItems; ++k) SampleItem().Add(0, true, false, kKeys);
    for (auto _ : state) {
        // One iteration is the whole quotation, so the reported time covers 200 lookups, not one.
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
        // Each iteration stores a fresh copy, so nothing Add writes into the object reaches the
        // next one. The copy is timed too, and the quotation is not emptied between iterations.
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
    // Qt needs an application object before it can load its SQL driver plugins.
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
