/*
 * Spreads items over bookmark columns, five to a page. TechnicalPages::add turns a running
 * position into a column and picks the target: the main document for the first five items,
 * afterwards a continuation document held in page_ until it is appended. FillItemBookmarks then
 * writes the column through bookmark names built from its number and letter. The caller must call
 * finish() after the last add, or a partly filled continuation page never reaches the main
 * document.
 */
#include "quotes/documents/technical_pages.h"

#include <utility>

#include "common/numtext.h"

namespace qbk::quote_document {

namespace {

constexpr int kItemsPerPage = 5;

std::string Text(const QString& s) { return s.toStdString(); }
std::string Number(double v) { return PlainNumber(v); }
// Integer fields are cast to long long at the call, because a plain int converts equally well to
// both overloads and would be ambiguous.
std::string Number(long long v) { return std::to_string(v); }

}  // namespace

std::string DrainpanLine(const Item& item) {
    return item.DrainpanType() == QLatin1String("None") ? std::string("No Drainpan") : Text(item.DrainpanType());
}

std::string DrainpanMaterialLine(const Item& item) {
    if (item.DrainpanType() == QLatin1String("None")) return "n/a";
    return item.OptStainlessDP() ? "Stainless Steel" : "Galvanised";
}

void FillItemBookmarks(docx::Document& doc, const Item& item, int column) {
    const std::string c = std::to_string(column);
    // Column 3 gives 'C', so field 7 of the third item goes to bookmark "C7".
    const std::string letter(1, static_cast<char>('A' + column - 1));
    auto bookmarks = doc.Bookmarks();
    auto set = [&](const std::string& name, const std::string& text) { bookmarks(name).Range().SetText(text); };
    auto field = [&](int number, const std::string& text) { set(letter + std::to_string(number), text); };

    set("Item" + c, Number(static_cast<long long>(item.ItemNumber())));
    set("Mark" + c, Text(item.Mark()));
    field(1, Number(item.SupplyAirVol()));
    field(2, Number(static_cast<long long>(item.SupplyHeight())));
    field(3, Number(item.SupplyWidth()));
    field(4, Number(item.ExtractAirVol()));
    field(5, Number(item.ExtractHeight()));
    field(6, Number(item.ExtractWidth()));
    field(7, Text(item.FinMaterial()));
    field(8, Text(item.Fintype()));
    field(9, Number(item.HeatRecovered()));
    field(10, Number(item.Efficiency()));
    field(11, Number(item.SupplyOnDB()));
    field(12, Number(item.SupplyOnWB()));
    field(13, Number(item.ExtractOnDB()));
    field(14, Number(item.SupplyOffDB()));
    field(15, Number(item.SupplyOffWB()));
    field(16, Number(static_cast<long long>(item.NoRows())));
    field(17, Number(static_cast<long long>(item.FPI())));
    field(18, Number(item.SupplyPressDrop()));
    field(19, Number(item.ExtractPressDrop()));
    field(20, Text(item.Code()));
    field(21, Text(item.CasingMaterial()));
    field(22, DrainpanLine(item));
    field(23, DrainpanMaterialLine(item));
    field(24, item.OptEliminators() ? "Yes" : "No");
    field(25, item.OptHorizontal() ? "Horizontal" : "Vertical");
    field(26, Text(item.Size()));
    field(27, Number(static_cast<long long>(item.Weight())));
    field(29, Number(static_cast<long long>(item.Qty())));
}

TechnicalPages::TechnicalPages(docx::Document& main, std::filesystem::path continuationTemplate)
    : main_(main), continuationTemplate_(std::move(continuationTemplate)) {}

void TechnicalPages::add(const Item& item) {
    ++position_;
    // Position 5 gives column 5; position 6 gives (6 - 1) % 5 + 1 = 1, the start of a new page.
    const int column = (position_ - 1) % kItemsPerPage + 1;
    if (position_ <= kItemsPerPage) {
        FillItemBookmarks(main_, item, column);
        return;
    }
    if (column == 1) {
        page_.emplace(docx::Document::Add(continuationTemplate_));
        // The break belongs to the page's own first paragraph, so the content starts on a new page
        // once appended.
        page_->Paragraph(1).SetPageBreakBefore(true);
    }
    FillItemBookmarks(*page_, item, column);
    // A full page is appended at once, which leaves page_ empty until position 11, 16 and so on
    // open the next.
    if (column == kItemsPerPage) finish();
}

void TechnicalPages::finish() {
    // Nothing is pending after five items or fewer, or when the last page was filled exactly, so
    // the closing call is then harmless.
    if (!page_) return;
    main_.AppendDocument(*page_);
    page_.reset();
}

}  // namespace qbk::quote_document
