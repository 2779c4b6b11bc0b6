// Coil quotations seeded for the document tests, on SQLite and on PostgreSQL (QPSQL and QODBC):
// a CRM customer, its quote order, the coil quotation (CustomerQuote) and its items (Item with
// their CostBreakdown). Every item starts as a complete cooling water coil; a test overrides the
// columns it is about (a NULL is `Null()`).
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db_fixture.h"
#include "docx/reader.h"
#include "quotes/coil_documents/coil_documents.h"
#include "quotes/data/QuoteHandler.h"

namespace qbk::test {

// Column name -> value; a NULL is a QVariant without a value (Null()).
using Columns = std::vector<std::pair<QString, QVariant>>;
inline QVariant Null() { return QVariant(); }

// The program's folder, where the packed templates are.
std::filesystem::path ProgramDir();
// Copies the program's templates into `dir`, template `name` (without extension) with its
// bookmark `bookmark` renamed: a whole file that lacks that bookmark.
void CopyTemplatesWithout(const std::filesystem::path& dir, const char* name, const char* bookmark);

class CoilDocumentTest : public DbTest {
protected:
    // Seeds the quote order kQuoteId (number 7, enquiry 14/03/2003) of customer "AC1" with its
    // coil quotation; key() is that quotation's UniqueKey.
    void SetUp() override;

    static constexpr int32_t kQuoteId = 55;
    static constexpr int32_t kQuoteNumber = 7;
    int32_t key() const { return key_; }

    // A CRM company (contact1); `columns` override the defaults of account "AC1".
    void AddCustomer(const QString& account, const Columns& columns = {});
    // A quote order (quoteord) of `account`.
    void AddOrder(int32_t quoteId, int32_t quoteNumber, const QVariant& enquiry, const QString& account,
                  const Columns& columns = {});
    // A coil quotation (CustomerQuote) of a quote order; its UniqueKey.
    int32_t AddCoilQuote(int32_t quoteId, int32_t quoteNumber, const Columns& columns = {});
    // An item of coil quotation `key` with its cost breakdown: the defaults (DefaultItem()), then
    // `columns`. ItemID is the next free one; ItemNo is `itemNo`. Returns the ItemID.
    int AddItem(int32_t key, int itemNo, const Columns& columns = {}, int32_t quoteId = kQuoteId);
    // `count` items numbered 1..count, each with `columns`.
    void AddItems(int32_t key, int count, const Columns& columns = {});
    // Every item gone, with its cost breakdown.
    void ClearItems();

    // The values of the default item: a cooling water coil with every column given.
    static Columns DefaultItem();

    // The handler as the command loads it (LoadCoilQuote).
    QuoteHandler Loaded(int32_t quoteId = kQuoteId);
    // Templates from the program's folder, no progress.
    coil_documents::CoilDocumentRun Run() const;

    // Runs one statement with the columns as bound values ("{catalog.table}" as in DbTest::Sql);
    // NULLs are written as NULL.
    void Insert(Catalog own, const QString& table, const Columns& columns);

private:
    int32_t key_ = 0;
    int nextItemId_ = 1;
};

// Replaces or adds the column `name` in `columns`.
Columns With(Columns columns, const Columns& overrides);

// A rectangular electric heater battery, 600 x 400 x 250 mm, 12 kW; `columns` override.
inline Columns Heater(const Columns& columns = {}) {
    return With({{"CoilType", QStringLiteral("Heater Battery")},
                 {"CoilCode", QStringLiteral(" Rectangular Duct ")},
                 {"Mark", QStringLiteral(" HB 1 ")},
                 {"Qty", 3},
                 {"AirOnDB", 600.0},
                 {"AirOffDB", 400.0},
                 {"AirOffWB", 250.0},
                 {"AirDensity", 315.0},
                 {"AirVolume", 0.55},
                 {"Duty", 12.0},
                 {"FinMaterial", QStringLiteral("2")},
                 {"CoilArrangement", QStringLiteral("400V 3ph")},
                 {"CasingStyle", QStringLiteral("Auto reset")},
                 {"ExWorksPrice", 410.5}},
                columns);
}

// ---- Documents read back ----

// The text of bookmark `name`, or a text saying it is missing.
std::string BookmarkText(const docx::ReadDocument& d, const std::string& name);
// How often `needle` stands in the document's text.
int Occurrences(const docx::ReadDocument& d, const std::string& needle);
// The refusal text of `run`, or "no refusal" when it made its document.
std::string RefusalOf(const std::function<void()>& run);

}  // namespace qbk::test
