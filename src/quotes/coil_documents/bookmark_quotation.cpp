// The coil quotation filled through the bookmarks of our templates: the quotation document
// (QuotationDocumentTest) with the customer header, the totals and the first two coils; one
// continuation page (TestCont) for every further pair of coils; and, when the quote holds electric
// heater batteries, their page (HeaterBattery) with one table of all of them, appended last.
#include <QSqlQuery>
#include <QSqlRecord>
#include <array>
#include <optional>

#include "quotes/coil_documents/coil_common.h"
#include "quotes/coil_documents/coil_documents.h"
#include "quotes/data/db_connection.h"

namespace qbk::coil_documents {

namespace {

using docx::Document;

std::string Utf8(const QString& s) { return s.toStdString(); }

void Put(Document& doc, std::string_view name, const QString& text) { SetBookmarkText(doc, name, text); }

// ---- The item blocks ----

// The bookmark names of one of the two item blocks of a page: the first block's names, or their
// counterparts in the second (A1 -> S1, the letters A..L -> F1..F12, P -> E, C -> V, and the
// coil code, quantity and price with a "2").
class BlockNames {
public:
    explicit BlockNames(bool second) : second_(second) {}
    // Tests whole names first, then the length, then the first letter, and the order matters.
    // "CoilCode" begins with C, and the single letters "A" and "C" share their letter with a
    // series, so the last rule would turn them into "VoilCode", "S" and "V".
    std::string operator()(std::string_view first) const {
        if (!second_) return std::string(first);
        if (first == "CoilCode" || first == "Qty" || first == "Price") return std::string(first) + "2";
        // Counts from the letter A: "A" gives 0 + 1, so "F1", and "L" gives 11 + 1, so "F12".
        if (first.size() == 1) return "F" + std::to_string(first[0] - 'A' + 1);
        // "A13" becomes "S13", "P6" becomes "E6" and "C22" becomes "V22". Any first letter other
        // than A or P falls to V, so a further series needs a case of its own here.
        const char series = first[0] == 'A' ? 'S' : first[0] == 'P' ? 'E' : 'V';
        return series + std::string(first.substr(1));
    }

private:
    bool second_;
};

// Fills one item block of the active page from the item's row; every label and value as the
// coil's type and its heating or cooling duty call for.
void FillItemBlock(Document& doc, const CoilRecord& row, const BlockNames& name) {
    // Translates each name for the block being filled, so the code below serves both halves of a
    // page. Bookmarks must be given in their first-block form: "A1", not "S1".
    auto put = [&](std::string_view bookmark, const QString& text) { Put(doc, name(bookmark), text); };
    // The trimmed type chooses the fluid rows and is the one printed. It differs from storedType
    // when blanks surround the stored text: "Steam " gets the steam fluid rows, but not the labels
    // that depend on storedType further down.
    const QString type = row.trimmed("CoilType");
    const QString storedType = row.text("CoilType");   // a few tests read the type as stored
    const bool cooling = CoolingDuty(row);

    // Air side.
    put("A1", QStringLiteral("Air On DB Temp (°C)"));
    put("A5", row.text("AirOnDB"));
    if (cooling) {
        // AirOnWBorRH holds one number for either reading. OptInputWB chooses the label alone; A6
        // is filled the same way in both cases.
        put("A2", row.flag("OptInputWB") ? QStringLiteral("Air On WB Temp (°C)") : QStringLiteral("Air On RH (%)"));
        put("A6", row.text("AirOnWBorRH"));
        put("A3", QStringLiteral("Air Off DB Temp (°C)"));
        put("A7", row.text("AirOffDB"));
        put("A4", QStringLiteral("Air Off WB Temp (°C)"));
        put("A8", row.text("AirOffWB"));
    } else {
        // Heating shows just the dry bulb temperatures, so the air-off pair moves up to A2 and A6,
        // which hold the humidity for cooling. A3, A4, A7 and A8 are not written, nor are A19 and
        // A23 further down.
        put("A2", QStringLiteral("Air Off DB Temp (°C)"));
        put("A6", row.text("AirOffDB"));
    }
    put("A9", QStringLiteral("Air Volume (m³/s)"));
    put("A13", row.text("AirVolume"));
    put("A10", QStringLiteral("Coil Duty (KW)"));
    put("A14", row.text("Duty"));
    put("A11", QStringLiteral("Standard Air"));
    put("A15", row.trimmed("StandardAir"));
    put("A12", QStringLiteral("Air Density (kg/m³)"));
    put("A16", row.text("AirDensity"));
    put("A17", QStringLiteral("Face Velocity (m/s)"));
    put("A21", row.text("FaceVelocity"));
    put("A18", QStringLiteral("Air Pressure Drop (Pa)"));
    put("A22", row.text("AirPressureDrop"));
    if (cooling) {
        put("A19", QStringLiteral("Sensible Heat Ratio (%)"));
        put("A23", row.text("SHR"));
    }

    // Fluid side.
    if (type == QLatin1String("Water")) {
        put("A", QStringLiteral("Fluid On Temp (°C)"));
        put("C", row.text("FluidOn"));
        put("B", QStringLiteral("Fluid Off Temp (°C)"));
        put("D", row.text("FluidOff"));
        put("E", QStringLiteral("Fluid Flow Rate (Kg/s)"));
        put("G", row.text("FlowRate"));
        put("F", QStringLiteral("Glycol (") + row.trimmed("GlycolType") + QStringLiteral("%)"));
        put("H", row.text("Glycol"));
        put("J", QStringLiteral("Actual Fluid PD (kPa)"));
        put("L", row.text("ActualFluidPD"));
    } else if (type == QLatin1String("Steam")) {
        // Steam reuses the water columns with another meaning: FluidOn is printed as the gauge
        // pressure and FluidOff as the temperature.
        put("A", QStringLiteral("Pressure (gauge) (bar)"));
        put("C", row.text("FluidOn"));
        put("E", QStringLiteral("Temperature (°C)"));
        put("G", row.text("FluidOff"));
        put("I", QStringLiteral("Fluid Flow Rate (Kg/s)"));
        put("K", row.text("FlowRate"));
    } else {
        // Every type other than Water and Steam lands here, an empty one included, and is labelled
        // as refrigerant. FluidOff serves as the refrigerant temperature, and FluidOn is not
        // printed.
        put("A", QStringLiteral("Refrig. Temp (°C)"));
        put("C", row.text("FluidOff"));
        put("E", QStringLiteral("Fluid Flow Rate (Kg/s)"));
        put("G", row.text("FlowRate"));
        put("I", QStringLiteral("Refrig. PD (kPa)"));
        put("K", row.text("ActualFluidPD"));
    }

    // Construction.
    const bool storedSteam = storedType == QLatin1String("Steam");
    const QString fin = FinMaterialText(row);
    put("P1", QStringLiteral("Coil Type"));
    put("P6", type);
    put("P2", QStringLiteral("Fin Material/Type"));
    put("P7", fin);
    put("P3", QStringLiteral("Tube Diameter"));
    put("P8", row.trimmed("TubeDiameter"));
    // Just the label changes for steam; P9 prints the FinnedHeight column under either one.
    put("P4", storedSteam ? QStringLiteral("Finned Width (mm)") : QStringLiteral("Finned Height (mm)"));
    put("P9", row.trimmed("FinnedHeight"));
    put("P5", QStringLiteral("Finned Length (mm)"));
    put("P10", row.trimmed("FinnedLength"));
    put("P11", QStringLiteral("Tubes High"));
    put("P16", row.text("TubesHigh"));
    put("P12", QStringLiteral("Number Of Rows"));
    put("P17", row.text("NoRows"));
    put("P13", QStringLiteral("Fin Density (") + row.trimmed("FinDensityType") + QStringLiteral(")"));
    put("P18", row.text("FinDensity"));
    if (!storedSteam) {
        put("P14", QStringLiteral("Circuit Type (") + row.trimmed("CircuitType") + QStringLiteral(")"));
        put("P19", row.trimmed("Circuit"));
    } else {
        // Steam coils show their arrangement where the others show the circuit. The
        // CoilArrangement column has more uses: the tube type of a refrigerant coil below, and the
        // electric supply of a heater battery.
        put("P14", QStringLiteral("Coil Arrangement"));
        put("P19", row.trimmed("CoilArrangement"));
    }
    put("P15", QStringLiteral("Number of Sections"));
    put("P20", row.text("NoSections"));
    put("P25", QStringLiteral("Surface Margin"));
    put("P30", row.text("SurfaceMargin"));
    put("P24", QStringLiteral("Moisture Carryover"));
    // For a heating coil the stored carryover is passed over, whatever it holds.
    put("P29", cooling ? row.trimmed("MoistureCarryover") : QStringLiteral("N/A"));
    put("P21", QStringLiteral("Sets of Conns Per Section"));
    put("P26", row.text("NoSetConnections"));
    put("P22", QStringLiteral("Inlet Conn Size (") + row.trimmed("InletConnectionType") + QStringLiteral(")"));
    put("P27", row.trimmed("InletConnectionSize"));
    put("P23", QStringLiteral("Outlet Conn Size (") + row.trimmed("OutletConnectionType") + QStringLiteral(")"));
    put("P28", row.trimmed("OutletConnectionSize"));

    // Casing.
    static const std::array<std::array<const char*, 4>, 7> kCasing{{
        {"C1", "Casing Style", "C8", "CasingStyle"},
        {"C2", "Casing Material", "C9", "CasingMaterial"},
        {"C3", "Drainpan Type", "C10", "Drainpan"},
        {"C4", "Drainpan Material", "C11", "DrainpanMaterial"},
        {"C5", "Casing Depth", "C12", "CasingDepth"},
        {"C6", "Total Weight (Kg)", "C13", "TotalWeight"},
        {"C7", "Internal Volume (litres)", "C14", "InternalVolume"},
    }};
    // Each entry gives the label's bookmark, its text, the value's bookmark and the column. The
    // value's number is the label's plus 7, from C1 with C8 to C7 with C14; the second block turns
    // these into V1 with V8 and so on.
    for (const auto& [label, text, value, column] : kCasing) {
        put(label, QString::fromUtf8(text));
        put(value, row.trimmed(column));
    }

    // Options. The flange suffix belongs to this item alone.
    const bool waterOrSteam = type == QLatin1String("Water") || type == QLatin1String("Steam");
    // Writes one option and its flag as text. The options keep the same distance of 7 between
    // label and value: C15 with C22, C20 with C27, C33 with C40. The numbers C21, C28 and C35 are
    // not used.
    auto option = [&](const char* label, const char* text, const char* value, const char* column) {
        put(label, QString::fromUtf8(text));
        put(value, row.flagText(column));
    };
    option("C15", "Stiffeners", "C22", "OptStiffeners");
    option("C16", "Nutserts", "C23", "OptNutserts");
    option("C17", "GAM", "C24", "OptGAM");
    option("C18", "Thick Walled Tube", "C25", "OptThickWalledTube");
    if (waterOrSteam) {
        option("C19", "Vent & Drain", "C26", "OptVentAndDrain");
    } else {
        // For refrigerant coils the place of Vent & Drain is taken by a text, not a flag, which is
        // why it goes through put() and not option().
        put("C19", QStringLiteral("Tube Type"));
        put("C26", row.trimmed("CoilArrangement"));
    }
    option("C20", "Test Points", "C27", "OptTestPoints");
    option("C29", "Eliminators", "C36", "OptEliminators");
    option("C30", "Blygold Coated", "C37", "OptBlygoldCoated");
    option("C31", "Hot Gas Injector", "C38", "OptHotGasInjector");
    option("C32", "QORV", "C39", "OptQORV");
    option("C33", "Pre Tinned Copper Fins", "C40", "OptPreTinnedCopper");
    put("C34", FlangeLabel(row));
    put("C41", row.flagText("OptConnectionFlanges"));

    // Coil code, quantity and price.
    put("CoilCode", row.trimmed("CoilCode"));
    put("Qty", row.text("Qty"));
    // The item's own price. The bookmark named "ExWorksPrice" is a different thing: TEST() fills
    // it with the quote's total plus carriage.
    put("Price", row.trimmed("ExWorksPrice"));
}

// ---- The heater-battery page ----

// The price each has four points of the thermal cut-out's width (13 and 7 would break a price of
// eight whole digits), so that any price stands on one line at the table's 7 pt.
constexpr std::array<double, 14> kHeaterColumnWidths{6, 5.6, 4.9, 8.9, 6.5, 7.3, 6.4, 6.4, 6.4, 5.6, 7.3, 8.1, 9, 11};
// The width between the heater page's margins, in points (A4 less 75 and 56.7 pt), and the cells'
// paddings.
constexpr double kHeaterTextWidth = 463.6;
constexpr double kHeaterPadding = 1;
constexpr double kHeaterFontSize = 7;
// The headers, kHeaterColumnWidths and the cells from HeaterCells() share one order, and index 0
// is table column 1. A change of columns must touch all three, and the 14 in HeaterPage() as well.
const std::array<const char*, 14> kHeaterHeaders{"Item No",         "Ref",           "Qty",          "Heater Type",
                                                 "Width (mm)",      "Height (mm)",   "Depth (mm)",   "Diam (mm)",
                                                 "Air Flow (m³/s)", "Duty (kW)",     "No. of Stages", "Electric Supply",
                                                 "Thermal Cut-out", "Price Each (£)"};

// Printed on the quotation itself, through the bookmark "HBNote"; the heaters' own page has a
// short heading instead.
const char kHeaterNote[] =
    "All standard heaters have Incoloy 800 stainless steel elements. Casings are made from 16g mild steel, fully "
    "welded, then grey stove enameled or from pre-galvanised steel for circular heaters. Each heater has a terminal "
    "cover on the side with a 27mm hole for cable entry. Controls for electric heaters are not supplied by QBK";

// The fourteen cells of a heater battery's row.
std::array<QString, 14> HeaterCells(const CoilRecord& row) {
    const QString na = QStringLiteral("n/a");
    // A circular heater has a diameter but no width or height, and any other heater the reverse,
    // so the cells that do not apply show "n/a". The comparison is exact, letter case included.
    const bool circular = row.trimmed("CoilCode") == QLatin1String("Circular Duct");
    // Heater batteries are stored in the coil columns under other meanings. Width comes from
    // AirOnDB, height from AirOffDB, depth from AirOffWB, diameter from AirDensity, the number of
    // stages from FinMaterial, the supply from CoilArrangement and the thermal cut-out from
    // CasingStyle.
    return {row.trimmed("ItemNo"),
            row.trimmed("Mark"),
            row.trimmed("Qty"),
            row.trimmed("CoilCode"),
            circular ? na : row.trimmed("AirOnDB"),
            circular ? na : row.trimmed("AirOffDB"),
            row.trimmed("AirOffWB"),
            circular ? row.trimmed("AirDensity") : na,
            row.trimmed("AirVolume"),
            row.trimmed("Duty"),
            row.trimmed("FinMaterial"),
            row.trimmed("CoilArrangement"),
            row.trimmed("CasingStyle"),
            row.trimmed("ExWorksPrice")};
}

// The heaters' page, made from its template, with one table row for each heater battery.
Document HeaterPage(const CoilDocumentRun& run, RunProgress& progress, const QString& quoteRef,
                    const std::vector<const CoilRecord*>& heaters) {
    Document page = OpenTemplate(run, "HeaterBattery");
    Put(page, "QuotationRef", quoteRef);
    auto& sel = page.Selection();
    sel.WholeStory();
    sel.CollapseEnd();
    sel.InsertBreak(docx::BreakType::SectionContinuous);
    sel.InsertBreak(docx::BreakType::SectionContinuous);
    sel.SetFontSize(8);
    page.Bookmarks().Add("ElectricHeaterNote", sel.Range());
    sel.InsertBreak(docx::BreakType::SectionContinuous);
    sel.InsertBreak(docx::BreakType::SectionContinuous);
    page.Bookmarks().Add("ElectricHeaterBatteries", sel.Range());
    Put(page, "ElectricHeaterNote", QStringLiteral("Electric Heater Batteries"));
    sel.InsertBreak(docx::BreakType::SectionContinuous);

    // Every heater's values are read (one step of progress each) before the table is made.
    std::vector<std::array<QString, 14>> data;
    data.reserve(heaters.size());
    for (const CoilRecord* h : heaters) {
        data.push_back(HeaterCells(*h));
        progress.advance();
    }

    const int rows = static_cast<int>(data.size()) + 1;
    auto table = page.Tables().Add(page.Bookmarks()("ElectricHeaterBatteries").Range(), rows, 14);
    SetPercentWidths(table, kHeaterColumnWidths);
    table.Borders().SetOutsideLineStyle(docx::LineStyle::Single);
    table.Borders().SetInsideLineStyle(docx::LineStyle::Single);
    table.Range().SetAlignment(docx::ParagraphAlignment::Center);
    table.Range().SetFontSize(kHeaterFontSize);
    // Small paddings, so that the values of the narrow columns fit them at 7 pt; the heading row
    // opens every page the table runs onto, and no row breaks across pages.
    table.SetLeftPadding(kHeaterPadding);
    table.SetRightPadding(kHeaterPadding);
    table.Row(1).SetHeadingFormat(true);
    for (int r = 1; r <= rows; ++r) table.Row(r).SetAllowBreakAcrossPages(false);
    for (int c = 1; c <= 14; ++c) table.Cell(1, c).Range().SetText(kHeaterHeaders[c - 1]);
    for (int r = 2; r <= rows; ++r) {
        for (int c = 1; c <= 14; ++c) {
            auto cell = table.Cell(r, c);
            cell.SetVerticalAlignment(docx::CellVerticalAlignment::Center);
            if (c == 14)
                PutOnOneLine(cell.Range(), data[r - 2][c - 1],
                             kHeaterTextWidth * kHeaterColumnWidths[13] / 100 - 2 * kHeaterPadding,
                             kHeaterFontSize);
            else
                cell.Range().SetText(Utf8(data[r - 2][c - 1]));
            table.Cell(1, c).SetVerticalAlignment(docx::CellVerticalAlignment::Center);
        }
        table.Row(1).SetHeight(20);
        table.Row(r).SetHeight(20);
    }
    return page;
}

// ---- The run ----

// Leaves out a block of a page that would stand empty: the page of coils of a quotation without
// coils, or the second coil's block of a page that holds one coil. A template without the block's
// bookmark keeps the block.
void LeaveOut(Document& doc, std::string_view block) {
    if (doc.Bookmarks().Exists(block)) doc.Bookmarks()(block).Range().Delete();
}

// Portrait A4 with the given left and top margins, on every section of the document.
void SetPage(Document& doc, double left, double top) {
    auto setup = doc.PageSetup();
    setup.SetOrientation(docx::Orientation::Portrait);
    setup.SetPaperSize(docx::PaperSize::A4);
    setup.SetLeftMargin(left);
    setup.SetTopMargin(top);
}

// The quotation; `filling` names the template whose page is being written.
Document Quotation(QuoteHandler& handler, const CoilDocumentRun& run, const char*& filling) {
    // Coils and heater batteries alike, each once, with the quotation's Notes and Delivery.
    const std::vector<CoilRecord> items = ReadLiveItems(handler, handler.UniqueKey, "i.*, q.Notes, q.Delivery");
    if (items.empty()) RefuseEmptyQuote(handler);
    std::vector<const CoilRecord*> coils, heaters;
    for (const CoilRecord& item : items)
        (IsHeaterBattery(item) ? heaters : coils).push_back(&item);

    RunProgress progress(run.progress, "Quotation Generation progress", static_cast<int>(items.size()));
    Document quote = OpenTemplate(run, "QuotationDocumentTest");
    const QString ref = QuoteReference(handler);

    // The header.
    Put(quote, "CompanyName", handler.Company);
    Put(quote, "ContactName", handler.Contact);
    Put(quote, "Telephone", handler.Telephone);
    Put(quote, "Fax", handler.Fax);
    Put(quote, "Date", DateText(QDate::currentDate()));
    Put(quote, "ProjectRef", handler.ProjectRef);
    Put(quote, "SpecificationStatus", QStringLiteral("(") + handler.SpecificationStatus.left(1) + QStringLiteral(")"));
    Put(quote, "QuoteNumber", ref);
    // The address parts that are there, packed to the first lines; the lines after them empty.
    const std::array<QString, 6> printAddress = AddressLines(handler);
    for (std::size_t i = 0; i < printAddress.size(); ++i)
        Put(quote, "Addressline" + std::to_string(i + 1), printAddress[i]);
    Put(quote, "Notes", items.front().trimmed("Notes"));
    Put(quote, "DeliveryWeek", items.front().text("Delivery"));
    Put(quote, "CoilTotal", QStringLiteral("£") + QString::number(handler.TotalQuoteValue));
    Put(quote, "ExWorksPrice", QString::number(static_cast<qint64>(handler.TotalQuoteValue) + handler.NewCarriage));
    Put(quote, "Carriage", QStringLiteral("£") + QString::number(handler.NewCarriage));

    // The coils, two to a page: the first two on the quotation's own page, every further pair on
    // a continuation page appended when it is full (or, half full, after the last coil).
    if (coils.empty()) LeaveOut(quote, "TechnicalData");
    if (coils.size() == 1) LeaveOut(quote, "SecondItem");
    if (!coils.empty()) {
        Put(quote, "CoilNote",
            QStringLiteral("All coils offered have copper tubes expanded into continuous plate fins with seamless copper "
                           "headers/mild steel connections (where applicable). Coils tested to 22barg (320-psig) air "
                           "under water."));
        std::optional<Document> page;   // the continuation page being filled
        for (std::size_t n = 1; n <= coils.size(); ++n) {
            const CoilRecord& coil = *coils[n - 1];
            const bool odd = n % 2 == 1;
            if (odd && n >= 3) page.emplace(OpenTemplate(run, "TestCont"));
            Document& active = n <= 2 ? quote : *page;
            filling = n <= 2 ? "QuotationDocumentTest" : "TestCont";
            if (odd) {
                Put(active, "QuotationRef", ref);
                Put(active, "ItemNumber", coil.text("ItemNo"));
                Put(active, "Mark", coil.text("Mark"));
                FillItemBlock(active, coil, BlockNames(false));
            } else {
                Put(active, "ItemNumber2", coil.text("ItemNo"));
                Put(active, "Mark2", coil.text("Mark"));
                FillItemBlock(active, coil, BlockNames(true));
            }
            if (!odd && n >= 4) {
                SetPage(*page, 50, 35);
                quote.AppendDocument(*page);
                page.reset();
            }
            progress.advance();
        }
        if (page) {
            LeaveOut(*page, "SecondItem");
            quote.AppendDocument(*page);
        }
    }

    // The heater batteries: a note on the quotation and their page, last.
    if (!heaters.empty()) {
        filling = "QuotationDocumentTest";
        Put(quote, "HBNote", QStringLiteral("\r\n") + QString::fromUtf8(kHeaterNote) + QStringLiteral("\r\n"));
        filling = "HeaterBattery";
        quote.AppendDocument(HeaterPage(run, progress, ref, heaters));
    }

    SetPage(quote, 75, 35);
    return quote;
}

}  // namespace

Document TEST(QuoteHandler& handler, const CoilDocumentRun& run) {
    const char* filling = "QuotationDocumentTest";
    try {
        return Quotation(handler, run, filling);
    } catch (const docx::DocxError& e) {
        throw TemplateRefusal(filling, e);
    }
}

}  // namespace qbk::coil_documents
