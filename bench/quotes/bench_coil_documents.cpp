// The coil quotation built from tables for a coil quotation of 50 items, from the database (the
// quote order and its coil quotation loaded, the items read) to the saved .docx, on the embedded
// SQLite files.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <filesystem>

#include "quotes/coil_documents/coil_common.h"
#include "quotes/coil_documents/coil_documents.h"
#include "bench_db.h"
#include "quotes/data/db_connection.h"

namespace {

using namespace qbk;
using namespace qbk::bench;

constexpr int kItems = 50;
// This key ties the quote order, the coil quotation and its items together, and LoadCoilQuote is
// given the same one.
constexpr int32_t kQuoteId = 55;

// Runs one statement in which tables are written as {schema.table}. Each tag is replaced by the
// name that the connection gives for that catalog and table, so the same SQL serves whichever
// database is set. The values are bound to the question marks in order.
void Exec(Catalog own, const QString& sql, std::initializer_list<QVariant> values = {}) {
    DbConnection c(own, QStringLiteral("bench"));
    QString text = sql;
    for (Catalog k : kAllCatalogs) {
        const QString tag = QStringLiteral("{%1.").arg(CatalogSchema(k));
        // In "INSERT INTO {coildata.Item} (" the tag "{coildata." is found at 12 and the closing
        // brace at 26, so 26 - 12 - 10 = 4 characters, "Item", are the table, and 15 characters
        // are replaced. The search starts again from the front, so the loop ends only if the
        // replacement does not itself contain the tag. Every tag needs its closing brace.
        for (qsizetype at = text.indexOf(tag); at >= 0; at = text.indexOf(tag)) {
            const qsizetype end = text.indexOf(u'}', at);
            const QString table = text.mid(at + tag.size(), end - at - tag.size());
            text.replace(at, end - at + 1, c.table(k, table));
        }
    }
    QSqlQuery q = c.prepare(text);
    c.exec(q, values);
}

// Writes the rows the document is built from, linked by their keys: the contact's ACCOUNTNO AC1 is
// the order's contactref, kQuoteId joins order, quotation and items, and ItemID joins an item to
// its costs. It needs the database settings to be in place already.
void Seed() {
    Exec(Catalog::goldmine, QStringLiteral("INSERT INTO {goldmine.contact1} (ACCOUNTNO, COMPANY, CONTACT, PHONE1, FAX, ADDRESS1, "
                                           "CITY, ZIP) VALUES ('AC1', 'Coil Buyers Ltd', 'Carl Jones', '0100', '0101', "
                                           "'Dock Road', 'Hull', 'HU9 1AA')"));
    Exec(Catalog::QBKQuoteProg, QStringLiteral("INSERT INTO {qbkquoteprog.quoteord} (uniquekey, QUOTENUM, PROJECTDET, DATEQRXED, "
                                               "contactref) VALUES (?, 7, 'Riverside', ?, 'AC1')"),
         {kQuoteId, QDate(2003, 3, 14)});
    Exec(Catalog::coildata, QStringLiteral("INSERT INTO {coildata.CustomerQuote} (QuoteID, QuoteNo, NumberOfItems, Date, Carriage, "
                                           "Delivery, CarriageType, Notes) VALUES (?, 7, ?, ?, 50, 6, '5 %', 'Notes')"),
         {kQuoteId, kItems, QDate(2003, 3, 15)});
    for (int n = 1; n <= kItems; ++n) {
        // The bound values are, in order, ItemID, QuoteID, ItemNo, CoilType, Mark and OptHeating;
        // the rest is the same for all items. Every third item is a steam coil, 16 of the 50, and
        // odd items have OptHeating set. TotalPrice is ExWorksPrice times Qty: 1250.5 x 2 = 2501.
        Exec(Catalog::coildata,
             QStringLiteral("INSERT INTO {coildata.Item} (ItemID, UniqueKey, QuoteID, QuoteNo, ItemNo, ItemDeleted, CoilType, "
                            "CoilCode, Mark, TubeDiameter, FinMaterial, CasingStyle, CasingMaterial, CircuitType, Drainpan, "
                            "DrainpanMaterial, FinDensityType, GlycolType, InletConnectionSize, InletConnectionType, "
                            "OutletConnectionSize, OutletConnectionType, ExWorksPrice, TotalPrice, AdditionalCost, SellingPrice, "
                            "ActualFluidPD, AirDensity, AirOffDB, AirOffWB, AirOnDB, AirOnWBorRH, AirPressureDrop, AirVolume, "
                            "CasingDepth, Duty, FaceVelocity, FinDensity, FinnedHeight, FinnedLength, FlowRate, FluidOff, FluidOn, "
                            "Glycol, InternalVolume, MaxPD, MoistureCarryover, SHR, SurfaceMargin, TotalWeight, Qty, NoRows, "
                            "NoSections, NoSetConnections, TubesHigh, Circuit, StandardAir, OptHeating, OptInputWB, "
                            "OptConnectionFlanges, OptWelded, OptVentAndDrain, OptEliminators) VALUES (?, 1, ?, 7, ?, 0, ?, "
                            "'CW-06', ?, '5/8', 'Aluminium', 'Flanged', 'Galvanised', 'Passes', 'Full', 'Stainless', 'FPI', "
                            "'Ethylene', '1 1/2', 'BSP', '1 1/4', 'BSP', 1250.5, 2501, 0, 0, 23.4, 1.2, 12.5, 11.8, 28, 19.5, "
                            "98, 2.5, 300, 45.25, 2.4, 12, 990.6, 1500, 1.95, 12, 6, 20, 35.5, 40, 0, 78.5, 10, 180.5, 2, 6, "
                            "1, 1, 26, 13, 1, ?, 1, 1, 1, 1, 1)"),
             {n, kQuoteId, n, n % 3 == 0 ? QStringLiteral("Steam") : QStringLiteral("Water"), QStringLiteral("Unit %1").arg(n),
              n % 2});
        Exec(Catalog::coildata, QStringLiteral("INSERT INTO {coildata.CostBreakdown} (ItemID, TotalCost, Carriage, GrossMargin, "
                                               "WeightFins, WeightTubes, SheetMetal, Labour) VALUES (?, 800, 0, 30, 40, 60, 120, 64)"),
             {n});
    }
}

void TableQuotationOf50Items(benchmark::State& state) {
    QTemporaryDir dir;
    DbSettings s;
    s.driver = DbDriver::SQLite;
    s.dataFolder = dir.path() + QStringLiteral("/data");
    // Must come before Seed(), whose connections are opened from these settings.
    SetDbSettings(s);
    Seed();
    coil_documents::CoilDocumentRun run;
    run.templateDir = QBK_PROGRAM_DIR_FOR_BENCH;
    const std::filesystem::path out = (dir.path() + QStringLiteral("/coil.docx")).toStdString();
    for (auto _ : state) {
        // A new handler for each pass, so loading the quotation from the database is timed every
        // time and nothing is left over from the pass before.
        QuoteHandler h;
        coil_documents::LoadCoilQuote(h, kQuoteId);
        coil_documents::CreateQuoteDocument(h, run).SaveAs(out);
    }
    state.counters["items"] = kItems;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
    // The settings go back to the defaults while the temporary folder still exists; it is deleted
    // when the function returns.
    SetDbSettings(DbSettings{});
}

BENCHMARK(TableQuotationOf50Items)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt's SQL drivers need an application object, so it is made before any benchmark opens a
    // database.
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
