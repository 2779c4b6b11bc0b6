// A heat-pipe quotation built the way the quotation generator drives the document layer: header
// bookmarks, the summary table with its totals rows, the price sentence, and the technical data
// of every item, five to a page, further pages made from the continuation template and appended.
// Used by the tests and by the benchmark.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "docx/document.h"

namespace qbk::docx::sample {

// Gives fixed text for some fields and item.field for the rest, so a value can be traced to its
// place: item 6, field 3 is 6.3. Fields 21 and 22 hold characters that must be escaped in XML.
inline std::string ItemText(int item, int field) {
    switch (field) {
    case 7: return "Aluminium";
    case 8: return "Sine wave";
    case 20: return "HP-" + std::to_string(600 + item) + "/6R-10F";
    case 21: return "Galvanised & painted";
    case 22: return "Drain pan <standard>";
    case 23: return "Stainless Steel";
    case 24: return "Yes";
    case 25: return item % 2 ? "Vertical" : "Horizontal";
    case 26: return "1200 x 994 x 450";
    default: return std::to_string(item) + "." + std::to_string(field);
    }
}

inline Document BuildSampleQuotation(const std::filesystem::path& programDir, int items, bool zovor = false) {
    auto doc = Document::Add(programDir / (zovor ? "quoteVANTAheadZovor.dot" : "quoteVANTAhead.dot"));
    auto set = [](Document& d, const std::string& name, const std::string& text) {
        d.Bookmarks()(name).Range().SetText(text);
    };
    set(doc, "Date", "21/12/2026");
    set(doc, "ContactName", "Mr J. O'Neill");
    set(doc, "Telephone", "01632 960 000");
    set(doc, "Fax", "01632 960 001");
    set(doc, "CompanyName", "Hartley & Sons <Building Services>");
    set(doc, "AddressLine1", "Unit 3, Café Quarter");
    set(doc, "AddressLine2", "Northgate");
    set(doc, "AddressLine3", "Leeds");
    set(doc, "AddressLine4", "LS1 4XX");
    set(doc, "AddressLine5", "");
    set(doc, "ProjectRef", "St. Mary's Hospital \"Block B\"");
    set(doc, "QuoteNumber", "0012");
    set(doc, "DeliveryWeek", "6");
    if (zovor) {
        set(doc, "Name", "Anna K. Novák");
        set(doc, "Title", "Export Sales Engineer");
        set(doc, "Email", "Email: a.novak@qbk-zovor.example");
        set(doc, "Mobile", "+44 7700 900123 (Mobile)");
    }
    // One heading row and one row per item. The totals rows come later through AddRow, after
    // widths, alignment and font are set, so that they copy these from the last row.
    auto t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), items + 1, 4);
    t.SetPreferredWidthType(WidthType::Percent);
    t.SetPreferredWidth(100);
    t.Borders().SetOutsideLineStyle(LineStyle::Single);
    t.Borders().SetInsideLineStyle(LineStyle::Single);
    const double widths[] = {38.7, 26.3, 13.1, 21.8};
    for (int c = 1; c <= 4; ++c) {
        t.Column(c).SetPreferredWidthType(WidthType::Percent);
        t.Column(c).SetPreferredWidth(widths[c - 1]);
    }
    t.Range().SetAlignment(ParagraphAlignment::Center);
    t.Range().SetFontSize(10);
    const char* heads[] = {"Unit Reference", "Unit Rate Ex-works (GBP)", "Qty", "Amount (GBP)"};
    for (int c = 1; c <= 4; ++c) {
        t.Cell(1, c).Range().SetBold(true);
        t.Cell(1, c).Range().SetText(heads[c - 1]);
    }
    for (int r = 2; r <= items + 1; ++r) {
        for (int c = 1; c <= 4; ++c) {
            t.Cell(1, c).SetVerticalAlignment(CellVerticalAlignment::Center);
            t.Cell(r, c).SetVerticalAlignment(CellVerticalAlignment::Center);
            const char* v[] = {"", "1450", "1", "1450"};
            // Row 2 holds the first item, hence r - 1.
            t.Cell(r, c).Range().SetText(c == 1 ? "AHU " + std::to_string(r - 1) : std::string(v[c - 1]));
        }
        t.Row(1).SetHeight(15);
        t.Row(r).SetHeight(15);
    }
    struct Total {
        const char* label;
        const char* qty;
        const char* amount;
        bool bold;
    };
    // Fixed text, not sums of the rows above, so the amounts do not change with the number of
    // items.
    const Total totals[] = {{"Total Ex-works", "7", "10150.00", true}, {"Estimated Freight", "", "00.00", true},
                            {"Customs Duty", "", "00.00", true}, {"Installation", "", "Your scope", false},
                            {"Total Price", "GBP", "10150.00", true}};
    for (const auto& tot : totals) {
        auto row = t.AddRow();
        row.Cell(1).Range().SetText(tot.label);
        row.Cell(3).Range().SetText(tot.qty);
        row.Cell(4).Range().SetText(tot.amount);
        // An added row copies the bold of the row above, so false has to be set too; otherwise
        // Installation would take the bold of Customs Duty.
        row.Cell(1).Range().SetBold(tot.bold);
        row.Cell(4).Range().SetBold(tot.bold);
    }
    // The count now includes the totals: with six items this covers rows 2 to 12. The heading row
    // keeps its centring.
    for (int r = 2; r <= t.RowCount(); ++r) {
        t.Cell(r, 4).Range().SetAlignment(ParagraphAlignment::Right);
        t.Cell(r, 1).Range().SetAlignment(ParagraphAlignment::Left);
    }
    // Starts at the last item row. The column calls come after the row's outline because the
    // outline of the bottom row also draws the lower ends of columns 2 and 3, which are to be
    // cleared.
    for (int r = items + 1; r <= t.RowCount(); ++r) {
        t.Row(r).Borders().SetOutsideLineStyle(LineStyle::Single);
        t.Column(2).Borders().SetOutsideLineStyle(LineStyle::None);
        t.Column(3).Borders().SetOutsideLineStyle(LineStyle::None);
    }
    for (int r = 1; r <= items + 1; ++r)
        for (int c = 1; c <= 4; ++c) t.Cell(r, c).Range().SetParagraphOutsideLineStyle(LineStyle::Single);
    // Set last, to bring back the top and bottom edges of columns 2 and 3 that the calls above
    // cleared.
    t.Borders().SetOutsideLineStyle(LineStyle::Single);
    set(doc, "Price", "Total Supply Price for " + std::to_string(items) + " Heat Pipe(s) is £10150.00");

    // Technical data, five items to a page.
    std::optional<Document> page;
    // True while a page has been started but not yet appended to doc.
    bool pending = false;
    for (int p = 1; p <= items; ++p) {
        // Position on the page, 1 to 5, with its bookmark letter: item 5 gives 5 and E, item 6
        // starts again at 1 and A.
        const int c = (p - 1) % 5 + 1;
        const char letter = static_cast<char>('A' + c - 1);
        if (p > 5 && c == 1) {
            // Replaces the previous page, which has been appended by then because its fifth item
            // came just before.
            page.emplace(Document::Add(programDir / "QuoteVANTACont"));
            page->Paragraph(1).SetPageBreakBefore(true);
            pending = true;
        }
        // Item 6 has c == 1, so page holds a document before its first use here. Further pages are
        // filled before they are appended, because their bookmarks, Item1 or A1 for example, have
        // the same names as those already in doc.
        Document& target = p > 5 ? *page : doc;
        set(target, "Item" + std::to_string(c), std::to_string(p));
        set(target, "Mark" + std::to_string(c), "AHU " + std::to_string(p));
        for (int f = 1; f <= 29; ++f)
            if (f != 28) set(target, std::string(1, letter) + std::to_string(f), ItemText(p, f));
        if (p > 5 && c == 5) {
            doc.AppendDocument(*page);
            pending = false;
        }
    }
    // A last page with fewer than five items never reaches the c == 5 branch: with six items it
    // holds one, and is appended here.
    if (pending) doc.AppendDocument(*page);
    return doc;
}

}  // namespace qbk::docx::sample
