// The coil quotation built from Word tables: a first page from QuotationDocument with the quote's
// header and items 1 and 2, then one page from quoteCont for every further pair of items. Each
// item gets two heading lines and five tables (air side, fluid side, physical coil data, costing
// information, and a footer with the coil code, quantity and price).
#include <QDate>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "quotes/coil_documents/coil_common.h"
#include "quotes/coil_documents/coil_documents.h"

namespace qbk::coil_documents {

namespace {

// These names go both to OpenTemplate and, through `current`, into the message built when the Word
// library fails, so they must match the templates that OpenTemplate can find.
constexpr const char* kFirstPage = "QuotationDocument";
constexpr const char* kContinuation = "quoteCont";

// The six columns of every item table, in percent of the table's width (they add up to 99.7).
constexpr double kColumnWidths[6] = {20, 17.4, 20.6, 11.1, 22.2, 8.4};
// The width between the margins of both templates' pages, in points (A4 less 2 x 51 pt).
constexpr double kTextWidth = 493.2;
// The footer's paddings, small so that the price each has its column's width.
constexpr double kFooterPadding = 1;
// The item tables' font size, in points.
constexpr double kFontSize = 7;

// The shape of one item table. The stem plus a slot digit gives the bookmark where the table goes,
// and the row count includes the title row where there is one: air side has 5 rows, a title and up
// to four rows of data. A Fill function that writes a further row needs a larger count here.
struct TableKind {
    const char* stem;
    int rows;
    double rowHeight;
};
constexpr TableKind kAirSide{"AirSideData", 5, 12};
constexpr TableKind kFluidSide{"FluidSideData", 3, 11};
constexpr TableKind kPhysical{"PhysicalCoilData", 6, 11};
constexpr TableKind kCosting{"CostingInformation", 8, 11};
constexpr TableKind kFooter{"Main", 1, 11};
// This order is a contract: CreateTables fills the vector by it, the ItemTables accessors use
// fixed positions in it, and LayOut pairs table i with entry i. Reordering one without the others
// would put data into tables of the wrong size.
constexpr const TableKind* kTableKinds[] = {&kAirSide, &kFluidSide, &kPhysical, &kCosting, &kFooter};

std::string Utf8(const QString& s) { return s.toStdString(); }

// The five tables of one item, created at the bookmarks of its slot ("1" or "2").
struct ItemTables {
    // Empty between items: CreateQuoteDocument clears it once an item is filled, so the accessors
    // are valid only after CreateTables has supplied a new set.
    std::vector<docx::Table> tables;   // in the order of kTableKinds
    docx::Table& air() { return tables[0]; }
    docx::Table& fluid() { return tables[1]; }
    docx::Table& physical() { return tables[2]; }
    docx::Table& costing() { return tables[3]; }
    docx::Table& footer() { return tables[4]; }
};

// Joins stem and slot into the bookmark name, so "AirSideData" with slot "2" is placed at
// "AirSideData2". The document must hold all five bookmarks for that slot. The fixed 6 columns
// match kColumnWidths and the six cells PutRow writes.
ItemTables CreateTables(docx::Document& doc, const char* slot) {
    ItemTables t;
    for (const TableKind* k : kTableKinds) {
        const std::string name = std::string(k->stem) + slot;
        t.tables.push_back(doc.Tables().Add(doc.Bookmarks()(name).Range(), k->rows, 6));
    }
    return t;
}

// An item's five tables stay together on one page: no row breaks, and every row is kept with
// the next one, the footer's too when the closing sentence follows the item (`keepWithFollowing`).
void LayOut(ItemTables& t, bool keepWithFollowing) {
    for (size_t i = 0; i < t.tables.size(); ++i) {
        docx::Table& table = t.tables[i];
        const int rows = kTableKinds[i]->rows;
        for (int r = 1; r <= rows; ++r) {
            docx::Row row = table.Row(r);
            row.SetVerticalAlignment(docx::CellVerticalAlignment::Center);
            row.SetAlignment(docx::RowAlignment::Left);
            docx::Range text = row.Range();
            text.SetFontSize(kFontSize);
            row.SetHeight(kTableKinds[i]->rowHeight);
            text.SetFontColor(0x000000);
            row.SetAllowBreakAcrossPages(false);
            text.SetKeepWithNext(keepWithFollowing || i + 1 < t.tables.size() || r < rows);
        }
    }
    for (docx::Table& table : t.tables) SetPercentWidths(table, kColumnWidths);
    t.footer().SetLeftPadding(kFooterPadding);
    t.footer().SetRightPadding(kFooterPadding);
}

void Put(docx::Table& t, int row, int column, const QString& text) { t.Cell(row, column).Range().SetText(Utf8(text)); }

// Writes the title into the first cell of row 1 alone, which is why the tables that have a title
// start their data at row 2.
void Title(docx::Table& t, const char* title) {
    docx::Range r = t.Cell(1, 1).Range();
    r.SetBold(true);
    r.SetText(title);
}

// One row of labels and values: columns 1, 3, 5 the labels, 2, 4, 6 their values.
void PutRow(docx::Table& t, int row, const QString (&cells)[6]) {
    // A null QString means "leave this cell alone", so QString() serves as the filler for unused
    // pairs. An empty string that isn't null is still written. The index counts from 0 and table
    // columns from 1, hence c + 1.
    for (int c = 0; c < 6; ++c)
        if (!cells[c].isNull()) Put(t, row, c + 1, cells[c]);
}

// Labels hold characters outside ASCII, such as °, ³ and £, so they are decoded as UTF-8; this
// source file must stay saved in that encoding. Utf8 turns them back when Put writes the cell.
QString L(const char* text) { return QString::fromUtf8(text); }

// "Opening (" + the trimmed text column + ")" : a composed label.
QString Composed(const char* opening, const CoilRecord& item, const char* column, const char* closing) {
    return L(opening) + item.trimmed(column) + L(closing);
}

void FillAirSide(docx::Table& t, const CoilRecord& item) {
    Title(t, "AIR SIDE DATA");
    // The cooling form fills rows 2 to 5. The other form has no wet bulb, humidity or sensible
    // heat values and ends at row 4, leaving the table's fifth row blank.
    if (CoolingDuty(item)) {
        // The flag picks just the label. The value comes from the one column AirOnWBorRH in both
        // cases, so label and number agree only if the flag tells which of the two was stored.
        const QString wbOrRh = item.flag("OptInputWB") ? L("Air On WB Temp (°C)") : L("Air On RH (%)");
        PutRow(t, 2, {L("Air On DB Temp (°C)"), item.text("AirOnDB"), L("Coil Duty (KW)"), item.text("Duty"),
                      L("Face Velocity (m/s)"), item.text("FaceVelocity")});
        PutRow(t, 3, {wbOrRh, item.text("AirOnWBorRH"), L("Standard Air"), item.trimmed("StandardAir"),
                      L("Air Pressure Drop (Pa)"), item.text("AirPressureDrop")});
        PutRow(t, 4, {L("Air Off DB Temp (°C)"), item.text("AirOffDB"), L("Air Density (kg/m³)"), item.text("AirDensity"),
                      L("Sensible Heat Ratio (%)"), item.text("SHR")});
        PutRow(t, 5, {L("Air Off WB Temp (°C)"), item.text("AirOffWB"), L("Air Volume (m³/s)"), item.text("AirVolume"),
                      QString(), QString()});
    } else {
        PutRow(t, 2, {L("Air On DB Temp (°C)"), item.text("AirOnDB"), L("Coil Duty (KW)"), item.text("Duty"),
                      L("Face Velocity (m/s)"), item.text("FaceVelocity")});
        PutRow(t, 3, {L("Air Off DB Temp (°C)"), item.text("AirOffDB"), L("Standard Air"), item.trimmed("StandardAir"),
                      L("Air Pressure Drop (Pa)"), item.text("AirPressureDrop")});
        PutRow(t, 4, {L("Air Volume (m³/s)"), item.text("AirVolume"), L("Air Density (kg/m³)"), item.text("AirDensity"),
                      QString(), QString()});
    }
}

void FillFluidSide(docx::Table& t, const CoilRecord& item) {
    Title(t, "FLUID SIDE DATA");
    // Trimmed, so "Water " counts as water. Any type other than Water or Steam, an empty one
    // included, takes the refrigerant row at the end.
    const QString type = item.trimmed("CoilType");
    if (type == QLatin1String("Water")) {
        PutRow(t, 2, {L("Fluid On Temp (°C)"), item.text("FluidOn"), L("Fluid Flow Rate (Kg/s)"), item.text("FlowRate"),
                      L("Maximum Fluid PD (kPa)"), item.text("MaxPD")});
        PutRow(t, 3, {L("Fluid Off Temp (°C)"), item.text("FluidOff"), Composed("Glycol (", item, "GlycolType", "%)"),
                      item.text("Glycol"), L("Actual Fluid PD (kPa)"), item.text("ActualFluidPD")});
    } else if (type == QLatin1String("Steam")) {
        // For steam the FluidOn column is shown as the gauge pressure and FluidOff as the
        // temperature. Only the water form uses row 3; here and for refrigerant it stays blank.
        PutRow(t, 2, {L("Pressure (gauge) (bar)"), item.text("FluidOn"), L("Temperature (°C)"), item.text("FluidOff"),
                      L("Fluid Flow Rate (Kg/s)"), item.text("FlowRate")});
    } else {
        PutRow(t, 2, {L("Refrig. Temp (°C)"), item.text("FluidOff"), L("Fluid Flow Rate (Kg/s)"), item.text("FlowRate"),
                      L("Refrig. PD (kPa)"), item.text("ActualFluidPD")});
    }
}

void FillPhysical(docx::Table& t, const CoilRecord& item) {
    Title(t, "PHYSICAL COIL DATA");
    // Here the coil type is the stored text itself: "Steam " is not a steam coil in this table.
    const QVariant stored = item.value("CoilType");
    const bool steam = !stored.isNull() && stored.toString() == QLatin1String("Steam");
    const bool cooling = CoolingDuty(item);
    PutRow(t, 2, {L("Coil Type"), item.trimmed("CoilType"), L("Tubes High"), item.text("TubesHigh"),
                  L("Number Sets of Connection"), item.text("NoSetConnections")});
    PutRow(t, 3, {L("Fin Material/Type"), FinMaterialText(item), L("Number Of Rows"), item.text("NoRows"),
                  Composed("Inlet Conn Size (", item, "InletConnectionType", ")"), item.trimmed("InletConnectionSize")});
    PutRow(t, 4, {L("Tube Diameter"), item.trimmed("TubeDiameter"), Composed("Fin Density (", item, "FinDensityType", ")"),
                  item.text("FinDensity"), Composed("Outlet Conn Size (", item, "OutletConnectionType", ")"),
                  item.trimmed("OutletConnectionSize")});
    // Steam changes this row only: the first label becomes the finned width, though the value is
    // still read from FinnedHeight, and the circuit pair gives way to the coil arrangement.
    // Moisture carryover is shown for cooling duty and is "N/A" otherwise.
    PutRow(t, 5, {steam ? L("Finned Width (mm)") : L("Finned Height (mm)"), item.trimmed("FinnedHeight"),
                  steam ? L("Coil Arrangement") : Composed("Circuit Type (", item, "CircuitType", ")"),
                  steam ? item.trimmed("CoilArrangement") : item.trimmed("Circuit"), L("Moisture Carryover"),
                  cooling ? item.trimmed("MoistureCarryover") : L("N/A")});
    PutRow(t, 6, {L("Finned Length (mm)"), item.trimmed("FinnedLength"), L("Number of Sections"), item.text("NoSections"),
                  L("Surface Margin"), item.text("SurfaceMargin")});
}

void FillCosting(docx::Table& t, const CoilRecord& item) {
    Title(t, "COSTING INFORMATION");
    const QString type = item.trimmed("CoilType");
    // Unlike the physical table, this one compares the trimmed type, so "Steam " counts as steam
    // here. The result affects only the middle pair of row 6: vent and drain for water or steam,
    // otherwise the tube type, read from CoilArrangement.
    const bool waterOrSteam = type == QLatin1String("Water") || type == QLatin1String("Steam");
    const QString flanges = FlangeLabel(item);
    PutRow(t, 2, {L("Casing Style"), item.trimmed("CasingStyle"), L("Stiffeners"), item.flagText("OptStiffeners"),
                  L("Blygold Coated"), item.flagText("OptBlygoldCoated")});
    PutRow(t, 3, {L("Casing Material"), item.trimmed("CasingMaterial"), L("Nutserts"), item.flagText("OptNutserts"),
                  L("Hot Gas Injector"), item.flagText("OptHotGasInjector")});
    PutRow(t, 4, {L("Drainpan Type"), item.trimmed("Drainpan"), L("GAM"), item.flagText("OptGAM"), L("QORV"),
                  item.flagText("OptQORV")});
    PutRow(t, 5, {L("Drainpan Material"), item.trimmed("DrainpanMaterial"), L("Thick Walled Tube"),
                  item.flagText("OptThickWalledTube"), L("Pre Tinned Copper Fins"), item.flagText("OptPreTinnedCopper")});
    PutRow(t, 6, {L("Casing Depth"), item.trimmed("CasingDepth"), waterOrSteam ? L("Vent & Drain") : L("Tube Type"),
                  waterOrSteam ? item.flagText("OptVentAndDrain") : item.trimmed("CoilArrangement"), flanges,
                  item.flagText("OptConnectionFlanges")});
    PutRow(t, 7, {L("Total Weight (Kg)"), item.trimmed("TotalWeight"), L("Test Points"), item.flagText("OptTestPoints"),
                  L("Eliminators"), item.flagText("OptEliminators")});
    PutRow(t, 8, {L("Internal Volume (litres)"), item.trimmed("InternalVolume"), QString(), QString(), QString(), QString()});
}

void FillFooter(docx::Table& t, const CoilRecord& item) {
    for (int c = 1; c <= 6; ++c) t.Cell(1, c).Range().SetBold(true);
    PutRow(t, 1, {L("Coil Code :"), item.trimmed("CoilCode"), L("Quantity :"), item.text("Qty"), L("Price Each (£) :"),
                  QString()});
    // The price on one line, however many digits it has.
    PutOnOneLine(t.Cell(1, 6).Range(), item.trimmed("ExWorksPrice"), kTextWidth * kColumnWidths[5] / 100 - 2 * kFooterPadding,
                 kFontSize);
}

// The bookmark names are parameters because the two templates name them differently: the second
// item uses "ItemNumber2" on the first page but "ItemNo2" on a continuation page.
void Headings(docx::Document& doc, const char* numberMark, const char* markMark, const CoilRecord& item) {
    SetBookmarkText(doc, numberMark, L("Item : ") + item.text("ItemNo"));
    SetBookmarkText(doc, markMark, L("Mark : ") + item.text("Mark"));
}


}  // namespace

QString HeaterBatteryText() {
    return QStringLiteral("This coil quotation holds electric heater batteries, which the table form cannot show: "
                          "make it with the bookmark form (--coil-document bookmark), which has their page.");
}

docx::Document CreateQuoteDocument(QuoteHandler& handler, const CoilDocumentRun& run) {
    const std::vector<CoilRecord> rows = ReadQuoteItems(handler, handler.UniqueKey);
    if (rows.empty()) RefuseEmptyQuote(handler);
    for (const CoilRecord& row : rows)
        if (IsHeaterBattery(row)) throw CoilDocumentRefused(HeaterBatteryText().toStdString());
    if (rows.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        throw CoilDocumentRefused("The coil quotation lists more items than one document can hold.");
    // Written as the whole sum, as the other two documents write it: never cut to 32 bits.
    const int64_t price = int64_t(handler.TotalQuoteValue) + handler.NewCarriage;

    const int count = static_cast<int>(rows.size());
    const QString reference = QuoteReference(handler);
    RunProgress progress(run.progress, "", count);

    const char* current = kFirstPage;   // the template whose page is being filled
    try {
        docx::Document quote = OpenTemplate(run, kFirstPage);
        const CoilRecord& first = rows.front();

        // The first page's header.
        for (const char* name : {"ItemNumber", "Mark"}) {
            docx::Range r = quote.Bookmarks()(name).Range();
            r.SetFontSize(8.5);
            r.SetBold(true);
        }
        SetBookmarkText(quote, "QuotationRef", L("Quotation Reference : ") + reference);
        Headings(quote, "ItemNumber", "Mark", first);
        SetBookmarkText(quote, "CompanyName", handler.Company);
        SetBookmarkText(quote, "ContactName", handler.Contact);
        SetBookmarkText(quote, "ItemQty", QString::number(count));
        SetBookmarkText(quote, "Telephone", handler.Telephone);
        SetBookmarkText(quote, "Fax", handler.Fax);
        SetBookmarkText(quote, "Date", DateText(QDate::currentDate()));
        SetBookmarkText(quote, "ProjectRef", handler.ProjectRef);
        SetBookmarkText(quote, "QuoteNumber", reference);
        const std::array<QString, 6> lines = AddressLines(handler);
        for (int n = 0; n < 6; ++n) SetBookmarkText(quote, ("Addressline" + std::to_string(n + 1)).c_str(), lines[n]);
        SetBookmarkText(quote, "EnquiryDate", DateText(handler.EnquiryDate));
        SetBookmarkText(quote, "Notes", first.trimmed("Notes"));
        SetBookmarkText(quote, "DeliveryWeek", first.text("Delivery"));
        SetBookmarkText(quote, "ExWorksPrice", QString::number(price));
        SetBookmarkText(quote, "Carriage", QString::number(handler.NewCarriage));

        // The first page's two slots are the two rows of one table, neither of which breaks, the
        // second ending in the closing sentence. A row whose first paragraph keeps with the next
        // stays with the next row: a lone item so keeps the closing on its page, while the first of
        // two stays on the first page when the second goes to the next.
        quote.Bookmarks()("ItemNumber").Range().SetKeepWithNext(count == 1);
        ItemTables tables = CreateTables(quote, "1");
        std::optional<docx::Document> page;   // the continuation page being filled, not appended yet
        auto append = [&] {
            quote.AppendDocument(*page);
            page.reset();
            current = kFirstPage;
        };
        for (int counter = 1; counter <= count; ++counter) {
            const CoilRecord& item = rows[static_cast<size_t>(counter - 1)];
            if (counter == 2) {
                Headings(quote, "ItemNumber2", "Mark2", item);
                tables = CreateTables(quote, "2");
            } else if (counter > 2 && counter % 2 == 1) {
                current = kContinuation;
                page.emplace(OpenTemplate(run, kContinuation));
                SetBookmarkText(*page, "QuotationRef", L("Quotation Reference : ") + reference);
                Headings(*page, "ItemNo1", "Mark1", item);
                tables = CreateTables(*page, "1");
            } else if (counter > 2) {
                Headings(*page, "ItemNo2", "Mark2", item);
                tables = CreateTables(*page, "2");
            }
            // The first page ends with the closing sentence, which goes with its last item.
            LayOut(tables, counter == std::min(count, 2));
            FillAirSide(tables.air(), item);
            FillFluidSide(tables.fluid(), item);
            FillPhysical(tables.physical(), item);
            FillCosting(tables.costing(), item);
            FillFooter(tables.footer(), item);
            tables.tables.clear();
            if (counter > 2 && counter % 2 == 0) append();
            progress.advance();
        }
        if (page) append();   // a last page holding one item
        return quote;
    } catch (const docx::DocxError& e) {
        throw TemplateRefusal(current, e);
    }
}

}  // namespace qbk::coil_documents
