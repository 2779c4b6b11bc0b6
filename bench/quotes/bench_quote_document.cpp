// The quotation document of a quotation of 100 items (the summary table of 100 rows with its
// totals, the main document's technical page and 19 continuation pages) from the database to the
// saved .docx, on the embedded SQLite files and on a PostgreSQL server (QBK_TEST_PG_HOST/PORT/USER;
// skipped without them). Compare with a python-docx program building a document of the same size.
//
// --items=N[,N...] times quotations of those numbers of items instead (one benchmark each, named
// by the number), so that one run shows how the time grows with the items; the counter per_item
// is the time of one item: bench_quote_document --items=100,400,1600,3200,8000
//   --benchmark_filter=SQLite
//
// --keep-data=DIR keeps the seeded quotation between runs (SQLite files under DIR, the PostgreSQL
// database qbk_bench_doc_kept; for other numbers of items than 100 the number is added to both
// names), so that timing the whole program once per run measures the document and not the
// seeding: bench_quote_document --keep-data=/tmp/qbk-bench-doc --benchmark_filter=SQLite
//   --benchmark_min_time=0
//
// --keep-document=DIR keeps the last document of each benchmark in DIR ("SQLite-100.docx"), to
// compare the documents of two builds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

constexpr int kDefaultItems = 100;
const QuoteKeys kKeys{812, 12};
QString g_keepDir;       // --keep-data
QString g_documentDir;   // --keep-document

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

// A quotation of `items` items in a database of its own.
struct Quotation {
    int itemCount;   // live items
    // Used by kept runs too: the saved documents go below it even when the data lies elsewhere.
    QTemporaryDir dir;
    // Set only for a server database that this object made and must drop; empty for SQLite and for
    // kept data.
    QString pgDatabase;
    QString error;

    Quotation(DbDriver driver, int items) : itemCount(items) {
        const bool kept = !g_keepDir.isEmpty();
        const QString keptSuffix = items == kDefaultItems ? QString() : QStringLiteral("_%1").arg(items);
        DbSettings s;
        s.driver = driver;
        if (driver == DbDriver::SQLite) {
            s.dataFolder = kept ? QDir(g_keepDir).filePath(QStringLiteral("sqlite") + keptSuffix) : dir.filePath(QStringLiteral("data"));
        } else {
            const QString name = kept ? QStringLiteral("qbk_bench_doc_kept") + keptSuffix : QStringLiteral("qbk_bench_doc_%1").arg(::getpid());
            if (!ServerSettings(s, name, error)) return;
            // A kept quotation is read through the connection the document then uses.
            if (kept) {
                SetDbSettings(s);
                try {
                    if (static_cast<int>(Item::LiveItems(kKeys.QuoteUniqueKey).size()) == itemCount) return;
                } catch (const DbError&) {
                }
                SetDbSettings(DbSettings{});
            }
            error = CreateServerDatabase(name);
            if (!error.isEmpty()) return;
            if (!kept) pgDatabase = name;
        }
        SetDbSettings(s);
        if (kept && static_cast<int>(Item::LiveItems(kKeys.QuoteUniqueKey).size()) == itemCount) return;
        DbConnection c(Catalog::QBKVANTA, QStringLiteral("bench"));
        QSqlQuery q = c.prepare(QStringLiteral("INSERT INTO %1 (uniquekey, QuotationNumber, Date, NoOfItems, CustomerRef, QuoteNote, "
                                               "DeliveryWeek, DeliveryAddress, Carriage, Discount, Freight, Installation, Username) "
                                               "VALUES (?, ?, ?, 0, '', '', '6', '', 0, 10, 150, 0, 'Test')")
                                    .arg(c.table(QStringLiteral("Quotation"))));
        c.exec(q, {kKeys.QuoteUniqueKey, kKeys.CurrentQuotationNumber, QDate(2004, 5, 12)});
        for (int k = 1; k <= itemCount; ++k) {
            Item i;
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
            i.Qty(1 + k % 3);
            const int32_t n = i.Add(0, true, false, kKeys);
            Item().SaveMark(QStringLiteral("AHU-%1").arg(k), n, kKeys);
        }
    }
    ~Quotation() {
        SetDbSettings(DbSettings{});
        CloseIdleDbConnections();
        if (!pgDatabase.isEmpty()) DropServerDatabase(pgDatabase);
    }

    qd::QuotationInput input() const {
        qd::QuotationInput in;
        in.QuoteUniqueKey = kKeys.QuoteUniqueKey;
        in.QuotationNumber = kKeys.CurrentQuotationNumber;
        in.ItemCount = itemCount;
        in.DateRaised = QStringLiteral("12/05/2004");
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

void FromDatabaseToSavedFile(benchmark::State& state, DbDriver driver, const char* driverName, int items) {
    Quotation quotation(driver, items);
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
        state.PauseTiming();
        if (result.outcome != qd::Outcome::Saved) {
            state.SkipWithError(dialogs.text.c_str());
            break;
        }
        bytes = QFileInfo(result.path).size();
        if (!g_documentDir.isEmpty()) {
            const QString kept = QDir(g_documentDir).filePath(QStringLiteral("%1-%2.docx").arg(driverName).arg(items));
            QDir().mkpath(g_documentDir);
            QFile::remove(kept);
            QFile::rename(result.path, kept);
        }
        QFile::remove(result.path);
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["items"] = items;
    state.counters["per_item"] = benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The numbers of items of --items, each at least 1; empty when the list is not one.
std::vector<int> ItemCounts(const QString& list) {
    std::vector<int> counts;
    for (const QString& part : list.split(u',')) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1) return {};
        counts.push_back(n);
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString keep = QStringLiteral("--keep-data="), keepDocument = QStringLiteral("--keep-document="),
                  itemsOption = QStringLiteral("--items=");
    std::vector<int> counts{kDefaultItems};
    int out = 1;
    for (int k = 1; k < argc; ++k) {
        const QString arg = QString::fromLocal8Bit(argv[k]);
        if (arg.startsWith(keep)) {
            g_keepDir = arg.mid(keep.size());
        } else if (arg.startsWith(keepDocument)) {
            g_documentDir = arg.mid(keepDocument.size());
        } else if (arg.startsWith(itemsOption)) {
            counts = ItemCounts(arg.mid(itemsOption.size()));
            if (counts.empty()) {
                std::fprintf(stderr, "--items takes numbers of items of at least 1, separated by commas: %s\n", argv[k]);
                return 2;
            }
        } else {
            argv[out++] = argv[k];
        }
    }
    argc = out;
    const std::pair<DbDriver, const char*> drivers[] = {{DbDriver::SQLite, "SQLite"}, {DbDriver::PostgreSQL, "PostgreSQL"}};
    for (const auto& [driver, name] : drivers)
        for (int items : counts)
            benchmark::RegisterBenchmark(("FromDatabaseToSavedFile/" + std::string(name) + "/" + std::to_string(items)).c_str(),
                                         FromDatabaseToSavedFile, driver, name, items)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return RunBenchmarks(argc, argv);
}
