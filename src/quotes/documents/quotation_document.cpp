#include "quotes/documents/quotation_document.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "common/numtext.h"
#include "common/qt/qt_dialogs.h"
#include "platform/docopener/doc_opener.h"
#include "quotes/documents/technical_pages.h"

namespace qbk::quote_document {

namespace {

constexpr int kAddressLines = 6;
constexpr double kRowHeight = 15;
constexpr double kFontSize = 10;

std::string Trimmed(const QString& s) { return s.trimmed().toStdString(); }
std::string Money(double v) { return FormatMaskText(v, "00.00"); }

// Ends the progress display once, at the latest when the run leaves.
class ProgressScope {
public:
    explicit ProgressScope(ProgressSink& sink) : sink_(sink) {}
    ~ProgressScope() { end(); }
    // A second call does nothing, so GenerateQuotation can end the display early and the
    // destructor still runs at the end.
    void end() {
        if (open_) sink_.end();
        open_ = false;
    }

private:
    ProgressSink& sink_;
    bool open_ = true;
};

void SetBookmark(docx::Document& doc, const char* name, const std::string& text) {
    doc.Bookmarks()(name).Range().SetText(text);
}

void WriteHeader(docx::Document& doc, const QuotationInput& in) {
    const CustomerHeader& c = in.Customer;
    SetBookmark(doc, "Date", Trimmed(in.Today));
    SetBookmark(doc, "ContactName", Trimmed(c.ContactName));
    SetBookmark(doc, "Telephone", Trimmed(c.Telephone));
    SetBookmark(doc, "Fax", Trimmed(c.Fax));
    SetBookmark(doc, "CompanyName", Trimmed(c.CompanyName));
    // Each of the six bookmarks is written: with two address lines, AddressLine3 to AddressLine6
    // get an empty text.
    for (int k = 0; k < kAddressLines; ++k)
        SetBookmark(doc, ("AddressLine" + std::to_string(k + 1)).c_str(),
                    k < c.Address.size() ? Trimmed(c.Address[k]) : std::string());
    SetBookmark(doc, "ProjectRef", Trimmed(c.ProjectRef));
    SetBookmark(doc, "QuoteNumber", QuoteNumberText(in.QuotationNumber).toStdString());
    SetBookmark(doc, "DeliveryWeek", Trimmed(c.DeliveryWeek));
}

void WriteSalesContact(docx::Document& doc, const QuotationInput& in) {
    const SalesContact* contact = FindSalesContact(in.Contacts, in.SalesContactName);
    const SalesContact none;
    // A name with no matching contact falls back to a default record, so the bookmarks are still
    // written.
    const SalesContact& s = contact ? *contact : none;
    SetBookmark(doc, "Name", s.DocumentName.toStdString());
    SetBookmark(doc, "Title", s.JobTitle.toStdString());
    // An empty field writes an empty text: no "Email: " without an address.
    SetBookmark(doc, "Email", s.EmailAddress.isEmpty() ? std::string() : "Email: " + s.EmailAddress.toStdString());
    SetBookmark(doc, "Mobile", s.MobileText.toStdString());
}

// One line below the items. Label, quantity and amount go to columns 1, 3 and 4; column 2 gets no
// text.
struct TotalsRow {
    std::string label, quantity, amount;
    enum Bold { None, LabelAndAmount, LabelQuantityAndAmount } bold;
    bool isBold(int column) const {
        return (bold != None && (column == 1 || column == 4)) || (bold == LabelQuantityAndAmount && column == 3);
    }
};

void WriteSummaryTable(docx::Document& doc, const std::vector<Item>& items, const QuotationTotals& t,
                       ProgressSink& progress) {
    const int n = static_cast<int>(items.size());
    auto table = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), n + 1, 4);
    table.SetPreferredWidthType(docx::WidthType::Percent);
    table.SetPreferredWidth(100);
    table.Borders().SetOutsideLineStyle(docx::LineStyle::Single);
    table.Borders().SetInsideLineStyle(docx::LineStyle::Single);
    const double widths[] = {38.7, 26.3, 13.1, 21.8};
    for (int c = 1; c <= 4; ++c) {
        table.Column(c).SetPreferredWidthType(docx::WidthType::Percent);
        table.Column(c).SetPreferredWidth(widths[c - 1]);
    }
    table.Range().SetAlignment(docx::ParagraphAlignment::Center);
    table.Range().SetFontSize(kFontSize);

    const char* heads[] = {"Unit Reference", "Unit Rate Ex-works (GBP)", "Qty", "Amount (GBP)"};
    for (int c = 1; c <= 4; ++c) {
        auto cell = table.Cell(1, c).Range();
        cell.SetBold(true);
        cell.SetText(heads[c - 1]);
    }
    for (int c = 1; c <= 4; ++c) table.Cell(1, c).SetVerticalAlignment(docx::CellVerticalAlignment::Center);
    table.Row(1).SetHeight(kRowHeight);
    // A table that runs over a page repeats its heading row there; no row breaks across pages, and
    // the last two item rows (the heading row beside a single item) go with the totals.
    table.Row(1).SetHeadingFormat(true);
    for (int r = 1; r <= n + 1; ++r) {
        table.Row(r).SetAllowBreakAcrossPages(false);
        if (r >= n) table.Row(r).Range().SetKeepWithNext(true);
    }
    for (int r = 2; r <= n + 1; ++r) {
        const Item& item = items[static_cast<size_t>(r - 2)];
        const std::string values[] = {item.Mark().toStdString(), std::to_string(item.ExWorksPriceUK()),
                                      std::to_string(item.Qty()), PlainNumber(item.TotalItemPrice())};
        for (int c = 1; c <= 4; ++c) {
            auto cell = table.Cell(r, c);
            cell.SetVerticalAlignment(docx::CellVerticalAlignment::Center);
            cell.Range().SetText(values[c - 1]);
        }
        table.Row(r).SetHeight(kRowHeight);
        progress.advance();
    }

    std::vector<TotalsRow> rows;
    using B = TotalsRow::Bold;
    rows.push_back({"Total Ex-works", PlainNumber(t.TotalQuantity), Money(t.ExWorks), B::LabelQuantityAndAmount});
    if (t.Discount > 0) {
        rows.push_back({"Special Discount (" + std::to_string(t.Discount) + "%)", "", Money(t.DiscountAmount), B::None});
        rows.push_back({"Net Ex-works", "", Money(t.Net), B::LabelAndAmount});
    }
    rows.push_back({"Estimated Freight", "", Money(t.Freight), B::LabelAndAmount});
    rows.push_back({"Customs Duty", "", Money(std::nearbyint(t.CustomsDuty)), B::LabelAndAmount});
    rows.push_back(
        {"Installation", "", t.Installation > 0 ? Money(t.Installation) : std::string("Your scope"), B::None});
    rows.push_back({"Total Price", "GBP", Money(t.Total), B::LabelQuantityAndAmount});
    // The totals rows stay whole and together, and never leave the last item rows; the price
    // sentence, which the templates keep with the terms and the closing, may begin the next page.
    for (size_t k = 0; k < rows.size(); ++k) {
        const TotalsRow& total = rows[k];
        auto row = table.AddRow();
        row.SetAllowBreakAcrossPages(false);
        row.Range().SetKeepWithNext(k + 1 < rows.size());
        const std::string* texts[] = {&total.label, nullptr, &total.quantity, &total.amount};
        for (int c = 1; c <= 4; ++c) {
            auto cell = row.Cell(c).Range();
            cell.SetBold(total.isBold(c));
            cell.SetFontSize(kFontSize);
            if (texts[c - 1]) cell.SetText(*texts[c - 1]);
        }
    }

    const int last = table.RowCount();
    for (int r = 2; r <= last; ++r) {
        table.Cell(r, 4).Range().SetAlignment(docx::ParagraphAlignment::Right);
        table.Cell(r, 1).Range().SetAlignment(docx::ParagraphAlignment::Left);
    }
    // From the last item row down each row is boxed, with no lines around columns 2 and 3 (the
    // columns' lines are taken away once, after the rows: no row's box touches them).
    for (int r = n + 1; r <= last; ++r) table.Row(r).Borders().SetOutsideLineStyle(docx::LineStyle::Single);
    table.Column(2).Borders().SetOutsideLineStyle(docx::LineStyle::None);
    table.Column(3).Borders().SetOutsideLineStyle(docx::LineStyle::None);
    for (int r = 1; r <= n + 1; ++r)
        for (int c = 1; c <= 4; ++c)
            table.Cell(r, c).Range().SetParagraphOutsideLineStyle(docx::LineStyle::Single);
    table.Borders().SetOutsideLineStyle(docx::LineStyle::Single);
}

}  // namespace

QString FailedText(const QString& reason) {
    return QStringLiteral("The quotation document could not be made.\n\n%1").arg(reason);
}

QString DocumentName(int32_t quotationNumber, const QDate& raised, const QString& raisedText) {
    const QString year = RaisedYear(raised, raisedText);
    return QStringLiteral("Quotation ") + QuoteNumberText(quotationNumber) + (year.isEmpty() ? QString() : "-" + year);
}

QuotationTotals ComputeTotals(const std::vector<Item>& items, int32_t discount, double freight, double installation) {
    QuotationTotals t;
    double exWorks = 0;
    for (const auto& item : items) {
        t.TotalQuantity += item.Qty();
        exWorks += item.TotalItemPrice();
    }
    static_cast<QuoteTotals&>(t) = TotalsOf(exWorks, discount, freight, installation);
    t.DiscountAmount = t.ExWorks - t.Net;
    return t;
}

docx::Document BuildQuotation(const QuotationInput& input, const std::vector<Item>& items,
                              const std::filesystem::path& templateDir, ProgressSink& progress) {
    auto doc = docx::Document::Add(templateDir / (input.UnitedKingdom ? kUnitedKingdomTemplate : kZovorTemplate));
    const QuotationTotals totals = ComputeTotals(items, input.Discount, input.Freight, input.Installation);
    WriteHeader(doc, input);
    if (!input.UnitedKingdom) WriteSalesContact(doc, input);
    WriteSummaryTable(doc, items, totals, progress);
    SetBookmark(doc, "Price",
                "Total Supply Price for " + PlainNumber(totals.TotalQuantity) + " Heat Pipe(s) is £" + Money(totals.Total));

    TechnicalPages pages(doc, templateDir / kContinuationTemplate);
    for (const auto& item : items) {
        pages.add(item);
        progress.advance();
    }
    pages.finish();
    return doc;
}

QuotationResult GenerateQuotation(const QuotationInput& input, const QuotationRun& run) {
    NoProgress quiet;
    ProgressSink& progress = run.progress ? *run.progress : quiet;
    Dialogs& dialogs = run.dialogs ? *run.dialogs : AppDialogs();
    DocumentOpener& opener = run.opener ? *run.opener : AppDocumentOpener();

    // The bar steps through the summary table as well, so that it moves from the start of a long
    // quotation.
    progress.begin(kProgressMessage, kProgressStepsPerItem * input.ItemCount);
    ProgressScope scope(progress);
    std::vector<Item> items;
    try {
        items = input.Items ? *input.Items : Item::LiveItems(input.QuoteUniqueKey);
    } catch (const std::exception& e) {
        scope.end();
        dialogs.message(FailedText(QString::fromUtf8(e.what())).toStdString(), kNoItemsTitle, MsgIcon::Exclamation);
        return {Outcome::Failed, {}};
    }
    if (items.empty()) {
        dialogs.message(kNoItemsText, kNoItemsTitle, MsgIcon::Information);
        return {Outcome::NoItems, {}};
    }
    if (input.Discount < 0 || input.Discount > 100) {
        dialogs.message(kDiscountText, kDiscountTitle, MsgIcon::Critical);
        return {Outcome::DiscountRefused, {}};
    }

    std::optional<docx::Document> doc;
    try {
        doc.emplace(BuildQuotation(input, items, run.templateDir, progress));
    } catch (const std::exception& e) {
        scope.end();
        dialogs.message(FailedText(QString::fromUtf8(e.what())).toStdString(), kNoItemsTitle, MsgIcon::Exclamation);
        return {Outcome::Failed, {}};
    }
    scope.end();
    const QString path = opener.saveAndOpen(*doc, DocumentName(input.QuotationNumber, input.Raised, input.DateRaised));
    if (path.isEmpty()) return {Outcome::NotSaved, {}};
    return {Outcome::Saved, path};
}

}  // namespace qbk::quote_document
