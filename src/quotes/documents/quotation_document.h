// The heat-pipe quotation document: the customer and quotation header, on the Zovor document the
// chosen sales contact, the summary price table with its totals rows and the price sentence, and
// the technical data of every live item, five to a page (the first page in the header template,
// each further five on a continuation page appended at the end).
//
// GenerateQuotation is the whole run behind the document-type window's OK: it reads the live items
// in one query, refuses a quotation without items or with a discount out of range, builds the
// document from our templates, and hands it to the document opener (saved under the documents
// folder and opened). BuildQuotation is the document alone, for tests and tools.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/dialogs.h"
#include "common/progress.h"
#include "docx/document.h"
#include "quotes/data/Item.h"
#include "quotes/data/quote_reference.h"
#include "quotes/data/quote_totals.h"
#include "quotes/documents/sales_contacts.h"

namespace qbk {
class DocumentOpener;
}

namespace qbk::quote_document {

// The template files in the program's folder.
inline constexpr const char* kUnitedKingdomTemplate = "quoteVANTAhead.dotx";
inline constexpr const char* kZovorTemplate = "quoteVANTAheadZovor.dotx";
inline constexpr const char* kContinuationTemplate = "QuoteVANTACont.dotx";

// Messages.
inline constexpr const char* kProgressMessage = "Please wait, Quotation Generation in progress";
// The progress bar's steps for each item: its summary row and its technical data.
inline constexpr int kProgressStepsPerItem = 2;
inline constexpr const char* kNoItemsText = "There are no items with this quote";
inline constexpr const char* kNoItemsTitle = "Can Not Create Quotation";
inline constexpr const char* kDiscountText = "Discount must be between 0 to 100";
inline constexpr const char* kDiscountTitle = "Invalid Entry";
QString FailedText(const QString& reason);

// The customer panel and header fields of the quotation manager as they stand when the user asks
// for the document (texts are trimmed when written).
struct CustomerHeader {
    QString ContactName;
    QString Telephone;
    QString Fax;
    QString CompanyName;
    QStringList Address;   // the address list's lines in order; six are printed
    QString ProjectRef;
    QString DeliveryWeek;
};

struct QuotationInput {
    int32_t QuoteUniqueKey = 0;
    int32_t QuotationNumber = 0;
    int32_t ItemCount = 0;     // items ever added, deleted ones included: the progress bar's maximum, in items
    QDate Raised;              // the date raised: its year names the file
    QString DateRaised;        // the date raised as the short date form writes it (when no date)
    QString Today;             // today's date in the short date form (bookmark "Date")
    CustomerHeader Customer;
    // The stored commercial values the manager's totals are computed from.
    int32_t Discount = 0;      // percent
    double Freight = 0;
    double Installation = 0;
    // The document-type window's choice.
    bool UnitedKingdom = false;
    QString SalesContactName;  // the list's text
    std::vector<SalesContact> Contacts;
    // The live items the manager read and shows, in item-number order; none: read at the run.
    std::optional<std::vector<Item>> Items;
};

// The totals rows, from the live items read for the document and the stored values: the totals
// the quotation manager shows for the same quotation, with the quantity and the discount's amount.
struct QuotationTotals : QuoteTotals {
    double TotalQuantity = 0;
    double DiscountAmount = 0;   // ex-works minus net
};
// Discount must lie in 0 to 100.
QuotationTotals ComputeTotals(const std::vector<Item>& items, int32_t discount, double freight, double installation);

// The file name the document is saved under: "Quotation 0012-04" for quotation 12 raised in 2004.
QString DocumentName(int32_t quotationNumber, const QDate& raised, const QString& raisedText);

// The document of `items` (the live items in item-number order, at least one). kProgressStepsPerItem
// steps of `progress` per item. Throws docx::DocxError (a template or bookmark missing or damaged).
docx::Document BuildQuotation(const QuotationInput& input, const std::vector<Item>& items,
                              const std::filesystem::path& templateDir, ProgressSink& progress);

struct QuotationRun {
    std::filesystem::path templateDir;   // the program's folder
    ProgressSink* progress = nullptr;    // null: no progress shown
    Dialogs* dialogs = nullptr;          // null: the program's message boxes
    DocumentOpener* opener = nullptr;    // null: the program's document opener
};

enum class Outcome { Saved, NoItems, DiscountRefused, Failed, NotSaved };
struct QuotationResult {
    Outcome outcome = Outcome::Failed;
    QString path;   // the saved file when Saved
};

// The run: progress shown for its length and closed at its end whatever happens; every refusal
// and failure is told to the user and leaves no file. Never throws.
QuotationResult GenerateQuotation(const QuotationInput& input, const QuotationRun& run);

}  // namespace qbk::quote_document
