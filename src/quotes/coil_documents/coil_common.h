// What the three coil documents share: the caller's part (the quote order and its existing coil
// quotation loaded, the carriage worked out), the item rows of a coil quotation read by column
// name, and the way a stored value becomes the text of a document: the column's text in its
// general form, trimmed where the document says so, option flags as "Yes" or "N/A".
#pragma once

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "common/progress.h"
#include "docx/document.h"
#include "quotes/coil_documents/coil_documents.h"
#include "quotes/data/QuoteHandler.h"

namespace qbk::coil_documents {

// ---- Values as the documents write them ----

// The value's text in its general form: a NULL is the empty text; a number is written with the
// digits it has (no mask, no grouping, no rounding to fixed decimals, "." as decimal point; up to
// 15 significant digits); a text is written as stored; a flag as "True" or "False".
QString ValueText(const QVariant& value);
// The same with blanks removed at both ends (a numeric column's own text form, trimmed).
QString TrimmedText(const QVariant& value);
// Whether an option flag is set: only a true value (a non-zero number, true, "t") is; NULL and a
// value that is no flag are not.
bool FlagSet(const QVariant& value);
// "Yes" for a set flag, "N/A" otherwise (false or NULL).
QString FlagText(const QVariant& value);
// A date as text in the system's short date form; an invalid date is the empty text.
QString DateText(const QDate& date);

// "0007/03": the coil quote's reference from the handler's quote number and enquiry date.
QString QuoteReference(const QuoteHandler& handler);

// ---- Rows read by column name ----

// One row of a coil document's query. Columns are found by name without regard to letter case
// (server drivers fold names); a column the row does not have is a DbError naming it.
class CoilRecord {
public:
    CoilRecord() = default;
    explicit CoilRecord(QSqlRecord record) : record_(std::move(record)) {}
    QVariant value(const char* column) const;
    bool has(const char* column) const;
    QString text(const char* column) const { return ValueText(value(column)); }
    QString trimmed(const char* column) const { return TrimmedText(value(column)); }
    bool flag(const char* column) const { return FlagSet(value(column)); }
    QString flagText(const char* column) const { return FlagText(value(column)); }

private:
    QSqlRecord record_;
};

// The live items of coil quotation `key`, each once, in ascending ItemNo: exactly the rows that
// CalCarriage prices and counts (an `Item` row of the quotation with its `CostBreakdown` row,
// ItemDeleted neither 1 nor NULL), so that every priced item is printed and none that is not.
// `columns` is the select list over `i` (Item), `b` (CostBreakdown) and `q` (the CustomerQuote
// row of the quotation, NULL columns when it is gone). Keeps the statement in `handler.SqlText`
// and the connection text in `handler.ConnectionString`. Throws DbError.
std::vector<CoilRecord> ReadLiveItems(QuoteHandler& handler, int32_t key, const char* columns);

// The live items (ReadLiveItems) with every column of the item and the quotation's Notes,
// Delivery, DeliveryAddress and CarriageType.
std::vector<CoilRecord> ReadQuoteItems(QuoteHandler& handler, int32_t key);

// The coil type that marks an electric heater battery.
inline constexpr const char* kHeaterBattery = "Heater Battery";
// Whether the item is an electric heater battery: its CoilType is that text exactly (a NULL type
// is a coil).
bool IsHeaterBattery(const CoilRecord& item);

// ---- What the documents write alike ----

// The customer's address packed to the top lines: the parts that are not empty (Address1 to 3,
// City, County, PostCode) in their order, then empty lines.
std::array<QString, 6> AddressLines(const QuoteHandler& handler);
// The item's fin material as the item tables name it (the two vinyl-coated finishes shortened).
QString FinMaterialText(const CoilRecord& item);
// "Connection Flanges " with "(Welded)" or "(Screwed)" when the item has flanges and its welded
// flag holds a value; the bare label otherwise.
QString FlangeLabel(const CoilRecord& item);
// A cooling duty: OptHeating holds a false value (NULL is neither heating nor cooling).
bool CoolingDuty(const CoilRecord& item);

// Writes `text` into bookmark `name` of `doc`.
void SetBookmarkText(docx::Document& doc, std::string_view name, const QString& text);
// The table across the whole width, its first columns in the percentages given.
void SetPercentWidths(docx::Table& table, std::span<const double> widths);

// An amount on one line: `text` written into `cell` at `size` points, or, where it would not fit
// `width` points (the cell's width less its paddings) at that size, at the largest tenth of a
// point that fits, whatever size the cell held before. Widths are those of the documents' font
// (Arial and its metric twin).
void PutOnOneLine(docx::Range cell, const QString& text, double width, double size);
// The width of `text` in that font at `size` points (bold digits are as wide as plain ones).
double TextWidth(const QString& text, double size);

// A run's progress: begun with `message` and `maximum`, ended however the run ends; nothing is
// shown without a sink.
class RunProgress {
public:
    RunProgress(ProgressSink* sink, const std::string& message, int maximum);
    ~RunProgress();
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;
    void setRange(int minimum, int maximum, int value);
    void advance();

private:
    ProgressSink* sink_;
};

// ---- The caller's part ----

// Loads quote order `quoteId` into the handler as the coil documents expect: the quote order and
// its main customer, its existing coil quotation with the items (never created here), and the
// carriage worked out by CalCarriage with the quotation's own carriage type (and its stored
// carriage as the manual amount). Refuses, with one line, a quote order that is not there, one
// without a coil quotation and one whose CRM account has no company in the CRM (no document may
// go out without its customer). Gives the quote order's CRM account (its main customer, trimmed).
// Throws CoilDocumentRefused or DbError.
QString LoadCoilQuote(QuoteHandler& handler, int32_t quoteId);

// The refusal of a run that would end without a document because the quote lists no item.
[[noreturn]] void RefuseEmptyQuote(const QuoteHandler& handler);

// A document from one of the program's templates (`name` without extension, e.g.
// "QuotationDocument"); a template that is missing or damaged is refused with one line naming it.
docx::Document OpenTemplate(const CoilDocumentRun& run, const char* name);

// Refusal texts, for the callers and their tests.
QString NoQuoteOrderText(int32_t quoteId);
QString NoCoilQuoteText(int32_t quoteId);
// A quote order whose CRM account (`account`, trimmed; empty when it names none) has no company.
QString NoCompanyText(int32_t quoteId, const QString& account);
QString EmptyQuoteText(const QuoteHandler& handler);
QString TemplateText(const char* name, const QString& reason);
// A template whose file is whole but lacks a bookmark the document writes.
QString MissingBookmarkText(const char* name, const std::string& bookmark);
// The refusal of a run that met `fault` while filling the template `name`: a bookmark it lacks is
// named (MissingBookmarkText), any other fault is told as TemplateText tells it.
CoilDocumentRefused TemplateRefusal(const char* name, const docx::DocxError& fault);
// The table form's refusal of a quotation holding electric heater batteries.
QString HeaterBatteryText();
// The contract review's warning for a header bookmark that its template `name` (without the
// extension; the line names the .dotx file) does not hold.
QString MissingHeaderBookmarkText(const char* name, const char* bookmark);

}  // namespace qbk::coil_documents
