// The quotation document of a quotation of 100 items (the summary table of 100 rows with its
// totals, the main document's technical page and 19 continuation pages) from the database to the
// saved .docx, on the embedded SQLite files and on a PostgreSQL server (QBK_TEST_PG_HOST/PORT/USER;
// skipped without them). Compare with a python-docx program building a document of the same size.
//
// --keep-data=DIR keeps the seeded quotation between runs (SQLite files under DIR, the PostgreSQL
// database qbk_bench_doc_kept), so that timing the whole program once per run measures the
// document and not the seeding: bench_quote_document --keep-data=/tmp/qbk-bench-doc
//   --benchmark_filter=SQLite --benchmark_min_time=0
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <filesystem>

#include "bench_db.h"
#include "platform/docopener/doc_opener.h"
#include "quotes/data/Item.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/schema.h"
#include "quotes/documents/quotation_document.h"

namespace {

using namespace qbk;
using namespace qbk::bench;
namespace qd = quote_document;

constexpr int kItems = 100;
const QuoteKeys kKeys{812, 12};
// Filled in by main before the benchmarks start; empty means that each benchmark seeds a database
// of its own.
QString g_keepDir;   // --keep-data

struct NoDesktop : DesktopServices {
    bool openUrl(const QUrl&) override { return true; }
};

// Keeps the text of the last message or question, so that a failed run can give it as the reason;
// questions are answered with no.
struct LastMessage : Dialogs {
    std::string text;
    void message(const std::string& t, const std::string&, MsgIcon) override { text = t; }
    bool confirm(const std::string& t, const std::string&, MsgIcon) override {
        text = t;
        return false;
    }
};

// A quotation of kItems items in a database of its own.
struct Quotation {
    // Used by kept runs too: the saved documents go below it even when the data lies elsewhere.
    QTemporaryDir dir;
    // Set only for a server database that this object made and must drop; empty for SQLite and for
    // kept data.
    QString pgDatabase;
    QString error;

    // Leaves the database settings pointing at a filled quotation, or returns early with the
    // reason in error. Kept data that already holds all kItems live items is used as it stands;
    // otherwise the quotation and its items are written here.
    explicit Quotation(DbDriver driver) {
        const bool kept = !g_keepDir.isEmpty();
        DbSettings s;
        s.driver = driver;
        if (driver == DbDriver::SQLite) {
            s.dataFolder = kept ? QDir(g_keepDir).filePath(QStringLiteral("sqlite")) : dir.filePath(QStringLiteral("data"));
        } else {
            // A kept database needs a fixed name for the next run to find it; a throwaway one
            // carries the process id so that runs side by side do not collide.
            const QString name = kept ? QStringLiteral("qbk_bench_doc_kept") : QStringLiteral("qbk_bench_doc_%1").arg(::getpid());
            if (!ServerSettings(s, name, error)) return;
            // A kept quotation is read through the connection the document then uses.
            if (kept) {
                SetDbSettings(s);
                // Anything but exactly 100 live items counts as not seeded. A database error, as
                // on the first run when the database does not exist yet, is swallowed on purpose
                // and leads to the same fresh creation below.
                try {
                    if (Item::LiveItems(kKeys.QuoteUniqueKey).size() == kItems) return;
                } catch (const DbError&) {
                }
                // Takes the settings off the kept database before it is dropped and created again.
                SetDbSettings(DbSettings{});
            }
            error = CreateServerDatabase(name);
            if (!error.isEmpty()) return;
            if (!kept) pgDatabase = name;
        }
        SetDbSettings(s);
        // This is where kept SQLite data is recognised. A server database that gets this far was
        // created just above and has no items yet.
        if (kept && Item::LiveItems(kKeys.QuoteUniqueKey).size() == kItems) return;
        DbConnection c(Catalog::QBKVANTA, QStringLiteral("bench"));
        QSqlQuery q = c.prepare(QStringLiteral("INSERT INTO %1 (uniquekey, QuotationNumber, Date, NoOfItems, CustomerRef, QuoteNote, "
                                               "DeliveryWeek, DeliveryAddress, Carriage, Discount, Freight, Installation, Username) "
                                               "VALUES (?, ?, ?, 0, '', '', '6', '', 0, 10, 150, 0, 'Test')")
                                    .arg(c.table(QStringLiteral("Quotation"))));
        c.exec(q, {kKeys.QuoteUniqueKey, kKeys.CurrentQuotationNumber, QDate(2004, 5, 12)});
        for (int k = 1; k <= kItems; ++k) {
            Item i;
            // Runs from 2.51 for the first item to 3.5 for the hundredth, so the items are not all
            // alike.
            i.SupplyAirVol(2.5 + k / 100.0);
            i.SupplyHeight(994);
            i.SupplyWidth(1200);
            i.ExtractAirVol(2.25);
            i.ExtractHeight(994);
            i.ExtractWidth(1200);
            i.FinMaterial(QStringLiteral("Aluminium"));
            i.Fintype(QStringLiteral("Louvre"));
            i.HeatRecovered(48.75);
            i.Efficiency(55.5);
            i.SupplyOnDB(-5);
            i.SupplyOnWB(-6.2);
            i.ExtractOnDB(21);
            i.SupplyOffDB(8.4);
            i.SupplyOffWB(3.1);
            i.NoRows(6);
            i.FPI(10);
            i.SupplyPressDrop(112.5);
            i.ExtractPressDrop(108);
            i.Code(QStringLiteral("HP-994/6R-10F"));
            i.CasingMaterial(QStringLiteral("Galvanised"));
            i.DrainpanType(QStringLiteral("Standard Drainpan"));
            i.OptEliminators(k % 2 == 0);
            i.Size(QStringLiteral("1300 x 1094 x 450"));
            i.Weight(186);
            i.ExWorksPriceUK(1450);
            // Gives 2, 3, 1 and so on in turn, so the totals have to take differing quantities
            // into account.
            i.Qty(1 + k % 3);
            // Add() returns the number under which SaveMark() then stores the item's mark, so the
            // two calls must stay in this order.
            const int32_t n = i.Add(0, true, false, kKeys);
            Item().SaveMark(QStringLiteral("AHU-%1").arg(k), n, kKeys);
        }
    }
    // The settings are reset and idle connections closed before the drop, so that none of this
    // program's pooled connections still holds the database. Kept data is left in place.
    ~Quotation() {
        SetDbSettings(DbSettings{});
        CloseIdleDbConnections();
        if (!pgDatabase.isEmpty()) DropServerDatabase(pgDatabase);
    }

    // The part of the quotation that is handed over directly rather than read from the items. The
    // keys, the date raised, the discount of 10 and the freight of 150 repeat the seeded quotation
    // row and have to be changed together with it.
    qd::QuotationInput input() const {
        qd::QuotationInput in;
        in.QuoteUniqueKey = kKeys.QuoteUniqueKey;
        in.QuotationNumber = kKeys.CurrentQuotationNumber;
        in.ItemCount = kItems;
        in.DateRaised = QStringLiteral("12/05/2004");
        // A fixed day instead of the clock, so that the document's content does not depend on when
        // the benchmark runs.
        in.Today = QStringLiteral("21/12/2026");
        in.Customer = {QStringLiteral("Mr P. Lindqvist"), QStringLiteral("0113 496 0000"), QStringLiteral("0113 496 0001"),
                       QStringLiteral("Northgate Mechanical Services"),
                       {QStringLiteral("Unit 7"), QStringLiteral("Canal Wharf"), QStringLiteral("Leeds"), QStringLiteral("LS11 5QP")},
                       QStringLiteral("Riverside Clinic"), QStringLiteral("6")};
        in.Discount = 10;
        in.Freight = 150;
        in.UnitedKingdom = true;
        return in;
    }
};

std::filesystem::path ProgramDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// Seeds or finds the quotation, then times GenerateQuotation alone. Quotation is declared first
// and so destroyed last, after the opener that saves into its folder.
void FromDatabaseToSavedFile(benchmark::State& state, DbDriver driver) {
    Quotation quotation(driver);
    // Without a test server, the PostgreSQL run is reported as skipped with this text.
    if (!quotation.error.isEmpty()) {
        state.SkipWithError(quotation.error.toStdString().c_str());
        return;
    }
    const QString folder = quotation.dir.filePath(QStringLiteral("Documents"));
    NoDesktop desktop;
    LastMessage dialogs;
    DesktopDocumentOpener opener(desktop, dialogs, folder);
    const qd::QuotationRun run{ProgramDir(), nullptr, &dialogs, &opener};
    const qd::QuotationInput input = quotation.input();
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto result = qd::GenerateQuotation(input, run);
        // Checking the outcome, reading the size and deleting the file are kept out of the time.
        // The deletion gives each pass the same empty folder to save into.
        state.PauseTiming();
        if (result.outcome != qd::Outcome::Saved) {
            // The library does not leave the loop by itself after an error, hence the break.
            state.SkipWithError(dialogs.text.c_str());
            break;
        }
        bytes = QFileInfo(result.path).size();
        QFile::remove(result.path);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The second argument becomes part of the benchmark's name, which is what
// --benchmark_filter=SQLite matches.
BENCHMARK_CAPTURE(FromDatabaseToSavedFile, SQLite, DbDriver::SQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FromDatabaseToSavedFile, PostgreSQL, DbDriver::PostgreSQL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString keep = QStringLiteral("--keep-data=");
    // Takes --keep-data out of the arguments, as the benchmark library does not know it, and
    // closes the gap. With "--keep-data=/tmp/x --benchmark_min_time=0" the first sets g_keepDir to
    // /tmp/x, the second moves from place 2 to place 1, and argc becomes 2. Since out never passes
    // k, no argument is overwritten before it is read. If the option is given twice, the last one
    // counts.
    int out = 1;
    for (int k = 1; k < argc; ++k) {
        const QString arg = QString::fromLocal8Bit(argv[k]);
        if (arg.startsWith(keep))
            g_keepDir = arg.mid(keep.size());
        else
            argv[out++] = argv[k];
    }
    argc = out;
    return RunBenchmarks(argc, argv);
}
