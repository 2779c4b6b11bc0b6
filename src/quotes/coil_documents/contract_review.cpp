// The works contract-review document: the customer and order data of the CRM's quote order at the
// top, one five-column table per live item of the coil quote (its description lines, product group,
// quantity, prices and works costs, with the section split), and the summary at the end.
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "common/numtext.h"
#include "quotes/coil_documents/coil_common.h"
#include "quotes/data/db_connection.h"

namespace qbk::coil_documents {

namespace {

// Pounds of labour per hour, as the record side reckons its labour hours.
constexpr double kLabourRate = 6.4;
constexpr int kSpecLines = 30;
constexpr const char* kTemplate = "ORRINCRD";
// The width between the template's margins, in points (A4 less 2 x 42.5 pt), and the item table's
// columns in percent of it: the fifth takes the rest.
constexpr double kTextWidth = 510.3;
constexpr double kItemColumns[5] = {15.5, 35, 15.3, 22.7, 100 - 15.5 - 35 - 15.3 - 22.7};
constexpr double kPadding = 1;
constexpr double kFontSize = 10;
// The room for an amount in column `c` (1-based) of the item table.
constexpr double ItemCellRoom(int c) { return kTextWidth * kItemColumns[c - 1] / 100 - 2 * kPadding; }

// ---- Values as the document writes them ----

// A date or a date and time of a column (SQLite keeps them as ISO text); invalid when it is none.
QDateTime DateTimeOf(const QVariant& v) {
    // Typed values are taken directly, and texts are tried from the most detailed ISO form down to
    // a bare date. A bare date gets midnight, which ValueText later reads as "no time of day" and
    // leaves out.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, Qt::ISODate);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// A date column as text: the short date form, with the time of day when it is not midnight; a
// stored text that is no date as it stands.
QString DateColumnText(const QVariant& v) {
    // The value goes back through ValueText as a QDateTime, so a date kept as text prints in the
    // same form as one from a typed column. "2024-03-05" prints as a short date, while "to be
    // agreed" prints unchanged.
    const QDateTime dt = DateTimeOf(v);
    return dt.isValid() ? ValueText(QVariant(dt)) : ValueText(v);
}

// Writes numbers as ValueText does. Its signature, like that of SectionFormat, fits the function
// pointer taken by Labelled.
QString Plain(double value) { return QString::fromStdString(PlainNumber(value)); }

// "######.00": two decimals, halves away from zero, no leading zero before the point (.50).
QString SectionFormat(double value) {
    // Only a zero standing alone before the point is removed: "0.50" becomes ".50" and "-0.25"
    // becomes "-.25", while "10.50" matches neither prefix and stays whole.
    std::string s = FormatMask(value, 2);
    if (s.starts_with("0.")) s.erase(0, 1);
    else if (s.starts_with("-0.")) s.erase(1, 1);
    return QString::fromStdString(s);
}

// ---- One row of the item query ----

class ItemRow {
public:
    // Keeps a reference to the connection for reporting bad numbers, so the connection must
    // outlive the row. The reference member also makes rows non-assignable: a vector of them can
    // grow, but cannot be sorted or have elements erased.
    ItemRow(const DbConnection& conn, CoilRecord record) : conn_(conn), record_(std::move(record)) {}

    QVariant value(const char* column) const { return record_.value(column); }
    bool isNull(const char* column) const { return value(column).isNull(); }
    // NULL joins a label as the empty text.
    QString text(const char* column) const { return record_.text(column); }
    QString trimmed(const char* column) const { return record_.trimmed(column); }
    // A number column; NULL has none. A stored text that is no number is a failure.
    std::optional<double> number(const char* column) const {
        const QVariant v = value(column);
        if (v.isNull()) return std::nullopt;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            conn_.fail(QStringLiteral("%1: column %2 holds \"%3\", which is not a number")
                           .arg(name(), QLatin1String(column), v.toString()));
        return d;
    }
    // The plain decimal text of a number column (currency columns included); NULL is empty.
    QString numberText(const char* column) const {
        const auto n = number(column);
        return n ? Plain(*n) : QStringLiteral("");
    }
    // An option flag is set when it holds True (any value but 0); NULL is not set.
    bool flag(const char* column) const { return record_.flag(column); }
    // Exact, case-sensitive comparisons; a NULL column passes neither.
    bool equals(const char* column, const QString& other) const {
        const QVariant v = value(column);
        return !v.isNull() && ValueText(v) == other;
    }
    bool differs(const char* column, const QString& other) const {
        const QVariant v = value(column);
        return !v.isNull() && ValueText(v) != other;
    }
    const CoilRecord& record() const { return record_; }
    // "item 3": the item as messages name it.
    QString name() const { return CoilItemName(value("ItemNo")); }
    bool greaterThanOne(const char* column) const {
        const auto n = number(column);
        return n && *n > 1;
    }

private:
    const DbConnection& conn_;
    CoilRecord record_;
};

// The item's lines of column 2 (positions 1 to 30), and the next free position.
struct SpecLines {
    std::array<QString, kSpecLines + 1> line;   // [0] unused
    int LineCount = 1;
    // Writes at the free position and then moves on, so after three calls LineCount is 4. The
    // checked at() throws std::out_of_range past position 30 instead of writing beyond the array.
    void add(const QString& text) { line.at(LineCount++) = text; }
};

bool IsHeaterBattery(const ItemRow& r) { return coil_documents::IsHeaterBattery(r.record()); }

// For a heater battery the air columns serve as measurements in the first line. AirOnDB 600,
// AirOffDB 400, AirOffWB 300 and Duty 12 give "600W x 400D x 300D - 12kW"; for a circular duct,
// AirDensity 315 takes the place of the first two and gives "315DIA x 300D - 12kW". The nine lines
// fill positions 4 to 12, and LineCount ends at 13, an empty line, unlike CoilLines, which stops
// on its last text.
void HeaterLines(const ItemRow& r, SpecLines& s) {
    if (r.equals("CoilCode", QStringLiteral("Circular Duct")))
        s.add(r.text("AirDensity") + QStringLiteral("DIA x ") + r.text("AirOffWB") + QStringLiteral("D - ") + r.text("Duty") +
              QStringLiteral("kW"));
    else
        s.add(r.text("AirOnDB") + QStringLiteral("W x ") + r.text("AirOffDB") + QStringLiteral("D x ") + r.text("AirOffWB") +
              QStringLiteral("D - ") + r.text("Duty") + QStringLiteral("kW"));
    s.add(QStringLiteral("Electric Heater Battery"));
    s.add(QStringLiteral("Air Flow : ") + r.text("AirVolume") + QStringLiteral(" (m³/s)"));
    s.add(QStringLiteral("Duty : ") + r.text("Duty") + QStringLiteral(" (kW)"));
    s.add(QStringLiteral("Stages : ") + r.trimmed("FinMaterial"));
    s.add(QStringLiteral("Elec : ") + r.trimmed("CoilArrangement"));
    s.add(QStringLiteral("Element : Incoloy 800"));
    s.add(QStringLiteral("Cut Out : ") + r.trimmed("CasingStyle"));
    s.add(QStringLiteral("Ref : ") + r.text("Mark"));
}

void CoilLines(const ItemRow& r, SpecLines& s) {
    const bool water = r.equals("CoilType", QStringLiteral("Water"));
    const bool steam = r.equals("CoilType", QStringLiteral("Steam"));
    QString kind;
    // A coil type that is neither Water nor Steam, NULL included, falls to the refrigerant names.
    // A NULL OptHeating takes the cooling branch here, although CoolingDuty counts it as neither.
    if (r.flag("OptHeating"))
        kind = water ? QStringLiteral("Heating Coil") : steam ? QStringLiteral("Steam Coil") : QStringLiteral("Condenser Coil");
    else
        kind = water ? QStringLiteral("Cooling Coil") : steam ? QStringLiteral("n/a") : QStringLiteral("DX Coil");
    s.add(kind);   // always position 4
    // Both flags come from the chosen name, not from the columns again, so a name changed above
    // must be changed here too. A DX coil is both cooling and refrigerant; steam without heating
    // ("n/a") is neither and gets no drain pan lines.
    const bool cooling = kind == QLatin1String("Cooling Coil") || kind == QLatin1String("DX Coil");
    const bool refrigerant = kind == QLatin1String("DX Coil") || kind == QLatin1String("Condenser Coil");

    s.add(r.text("FinMaterial"));
    // At most one of these three is printed, the first that is set: an item flagged both QORV and
    // Blygold shows only "QORV".
    if (r.flag("OptQORV"))
        s.add(QStringLiteral("QORV"));
    else if (r.flag("OptPreTinnedCopper"))
        s.add(QStringLiteral("Pre tinned copper"));
    else if (r.flag("OptBlygoldCoated"))
        s.add(QStringLiteral("Blygold coated"));
    if (r.flag("OptThickWalledTube")) s.add(QStringLiteral("Thick walled tube"));
    s.add(QStringLiteral("Inlet connection size - ") + r.trimmed("InletConnectionSize"));
    s.add(QStringLiteral("Outlet connection size - ") + r.trimmed("OutletConnectionSize"));
    if (r.flag("OptConnectionFlanges"))
        s.add(QStringLiteral("C/w ") + (r.flag("OptWelded") ? QStringLiteral("welded") : QStringLiteral("screwed")) +
              QStringLiteral(" connection flanges"));
    s.add(QStringLiteral("Handings - "));
    if (r.greaterThanOne("NoSetConnections"))
        s.add(u' ' + r.numberText("NoSetConnections") + QStringLiteral(" sets of conns per section"));
    s.add(QStringLiteral("Casing type - ") + r.text("CasingStyle"));
    // The values compared with differs in this method are the usual ones; a line appears only when
    // the item departs from them.
    if (r.differs("CasingMaterial", QStringLiteral("16g galv")))
        s.add(QStringLiteral("Casing material - ") + r.text("CasingMaterial"));
    if (cooling) {
        s.add(QStringLiteral("Drain pan type - ") + r.text("Drainpan"));
        // Printed only when both materials are known and differ. Without the NULL test a missing
        // casing material would compare as empty text, and a stored drain pan material would then
        // look different.
        if (!r.isNull("CasingMaterial") && r.differs("DrainpanMaterial", r.text("CasingMaterial")))
            s.add(QStringLiteral("Drain pan material - ") + r.text("DrainpanMaterial"));
    }
    if (r.differs("CasingDepthType", QStringLiteral("Standard")))
        s.add(QStringLiteral("Casing depth (non standard) - ") + r.text("CasingDepth") + QStringLiteral("mm"));
    // Pairs each option column with its printed line; the array's order is the order on the
    // document. A column added here must also be in the select list of CreateCRD, or reading it
    // throws DbError.
    static const std::array<std::pair<const char*, const char*>, 6> options = {{
        {"OptEliminators", "Eliminators"},
        {"OptStiffeners", "Stiffeners"},
        {"OptNutserts", "Nutserts"},
        {"OptVentAndDrain", "Vent/drain"},
        {"OptTestPoints", "Test points"},
        {"OptHotGasInjector", "Hot gas injector"},
    }};
    for (const auto& [column, line] : options)
        if (r.flag(column)) s.add(QString::fromUtf8(line));
    if (r.differs("BrazeMaterial", QStringLiteral("Phos ø"))) s.add(QStringLiteral("Braze material - ") + r.text("BrazeMaterial"));
    if (r.greaterThanOne("NoSections")) s.add(QStringLiteral("No of sections - ") + r.numberText("NoSections"));
    if (refrigerant && r.differs("CoilArrangement", QStringLiteral("Plain Tube")))
        s.add(QStringLiteral("Tube type - ") + r.text("CoilArrangement"));
    if (steam) s.add(QStringLiteral("Coil arrangement - ") + r.text("CoilArrangement"));
    // The mark closes the lines; the count stays on it.
    s.line.at(s.LineCount) = QStringLiteral("Mark: ") + r.trimmed("Mark");
}

// ---- The document ----

void SetCell(const docx::Table& t, int row, int column, const QString& text) {
    t.Cell(row, column).Range().SetText(text.toStdString());
}

void SetHeading(const docx::Table& t, int row, int column, const QString& text) {
    auto range = t.Cell(row, column).Range();
    range.SetText(text.toStdString());
    range.SetBold(true);
    range.SetAlignment(docx::ParagraphAlignment::Left);
}

void SetLeftCell(const docx::Table& t, int row, int column, const QString& text) {
    auto range = t.Cell(row, column).Range();
    range.SetText(text.toStdString());
    range.SetAlignment(docx::ParagraphAlignment::Left);
}

// A continuous section break, a bookmark, another break: the place of an item's table or the summary.
void PlaceBetweenBreaks(docx::Document& doc, const std::string& name) {
    // Moves to the end of the document first, so each call adds its place after everything made
    // before. The bookmark is set between the two breaks, which gives the table a section of its
    // own; it must exist before a table is added at its range.
    auto& sel = doc.Selection();
    sel.WholeStory();
    sel.CollapseEnd();
    sel.InsertBreak(docx::BreakType::SectionContinuous);
    doc.Bookmarks().Add(name, sel.Range());
    sel.InsertBreak(docx::BreakType::SectionContinuous);
}

// The rows of an item table that stay on one page: the heading with the product group, quantity
// and prices and the first lines of the description and costs.
constexpr int kKeptRows = 4;

// No row breaks across pages, the first `kept` rows stand on one page, and the cells have small
// paddings, so that an amount fits its column on one line.
void KeepTogether(docx::Table& t, int kept) {
    t.SetLeftPadding(kPadding);
    t.SetRightPadding(kPadding);
    for (int r = 1; r <= t.RowCount(); ++r) {
        auto row = t.Row(r);
        row.SetAllowBreakAcrossPages(false);
        if (r < kept && r < t.RowCount()) row.Range().SetKeepWithNext(true);
    }
}

docx::Table ItemTable(docx::Document& doc, const std::string& name, const SpecLines& s) {
    const int rows = s.LineCount + 1;
    docx::Table t = doc.Tables().Add(doc.Bookmarks()(name).Range(), rows, 5);
    SetPercentWidths(t, std::span(kItemColumns).first(4));
    auto borders = t.Borders();
    borders.SetOutsideLineStyle(docx::LineStyle::Single);
    borders.SetOutsideLineWidth(0.5);
    borders.SetInsideLineStyle(docx::LineStyle::Single);
    for (int r = 1; r <= rows; ++r) {
        auto row = t.Row(r);
        row.SetVerticalAlignment(docx::CellVerticalAlignment::Center);
        row.SetAlignment(docx::RowAlignment::Left);
        row.SetHeight(16);
        row.Range().SetFontSize(kFontSize);
    }
    t.Row(1).SetHeight(20);
    KeepTogether(t, kKeptRows);
    // A table that runs over a page begins the next one with its heading row again.
    t.Row(1).SetHeadingFormat(true);
    auto heading = t.Cell(1, 2).Range();
    heading.SetAlignment(docx::ParagraphAlignment::Left);
    heading.SetBold(true);
    heading.SetText(s.line[1].toStdString());
    return t;
}

// "£" and a label before a value that may be missing (a NULL column).
QString Labelled(const QString& label, const std::optional<double>& value, QString (*form)(double)) {
    // A missing value leaves the label alone, such as "Prime Cost £", so the works can see that
    // the figure is not known rather than zero.
    return value ? label + form(*value) : label;
}

void PricesAndCosts(const ItemRow& r, const docx::Table& t, SpecLines& s) {
    const bool heater = IsHeaterBattery(r);
    SetHeading(t, 1, 1, QStringLiteral("Product Group"));
    SetCell(t, 2, 1, heater ? QStringLiteral("MNRW") : QStringLiteral("MNQT"));

    const auto qty = r.number("Qty");
    const auto price = r.number("ExWorksPrice");
    const auto prime = r.number("TotalCost");
    SetHeading(t, 1, 3, QStringLiteral("Qty"));
    SetCell(t, 2, 3, qty ? Plain(*qty) : QStringLiteral(""));
    SetHeading(t, 1, 4, QStringLiteral("Unit Price"));
    PutOnOneLine(t.Cell(2, 4).Range(), Labelled(QStringLiteral("£"), price, Plain), ItemCellRoom(4), kFontSize);
    SetHeading(t, 1, 5, QStringLiteral("Gross Price"));
    PutOnOneLine(t.Cell(2, 5).Range(),
                 Labelled(QStringLiteral("£"), price && qty ? std::optional(*price * *qty) : std::nullopt, Plain),
                 ItemCellRoom(5), kFontSize);
    SetLeftCell(t, 3, 4, Labelled(QStringLiteral("Prime Cost £"), prime, Plain));
    if (heater) return;

    const auto labour = r.number("Labour");
    const auto tubes = r.number("WeightTubes");
    const auto fins = r.number("WeightFins");
    const auto sheet = r.number("SheetMetal");
    std::optional<double> hours, wholeHours;
    if (labour) {
        hours = *labour / kLabourRate;
        wholeHours = std::trunc(*hours);
    }
    SetLeftCell(t, 4, 4, Labelled(QStringLiteral("Labour cost £"), labour, Plain));
    // Whole hours for the whole coil, truncated.
    SetLeftCell(t, 5, 4, Labelled(QStringLiteral("Labour hours - "), wholeHours, Plain));
    SetLeftCell(t, 6, 4, Labelled(QStringLiteral("Tube weight(Kg) "), tubes, Plain));
    SetLeftCell(t, 7, 4, Labelled(QStringLiteral("Fin weight(Kg) "), fins, Plain));
    SetLeftCell(t, 8, 4, Labelled(QStringLiteral("Sheet metal cost £"), sheet, Plain));

    // A coil built in several sections: restated per section when its tubes divide evenly, else
    // flagged for the works.
    const auto sections = r.number("NoSections");
    if (!sections || *sections <= 1) return;
    const auto tubesHigh = r.number("TubesHigh");
    const std::optional<double> perSection = tubesHigh ? std::optional(*tubesHigh / *sections) : std::nullopt;
    if (!perSection || *perSection != std::floor(*perSection)) {
        // Into the table's spare last row, after the mark.
        s.line.at(++s.LineCount) = QStringLiteral("INPORTANT: coil requires splitting into ") + Plain(*sections) +
                                   QStringLiteral(" sections special attention required");
        return;
    }
    QString code = TrimBlanks(s.line[3]);
    const qsizetype hyphen = code.indexOf(u'-');
    if (hyphen < 0) return;
    const QString digits = Plain(*perSection);
    const QString put = digits.size() == 1 ? digits + u' ' : digits.left(2);
    for (qsizetype k = 0; k < put.size(); ++k)
        if (hyphen + 1 + k < code.size()) code[hyphen + 1 + k] = put[k];
    s.line[3] = code;

    const auto count = WholeHalfEven<int64_t>(*sections);
    if (!count)
        throw CoilDocumentRefused(
            QStringLiteral("The number of sections of %1 is out of range: no contract review is made.").arg(r.name()).toStdString());
    const double n = static_cast<double>(*count);
    auto per = [&](const std::optional<double>& v, double by) { return v ? std::optional(*v / by) : std::nullopt; };
    SetCell(t, 2, 3, qty ? Plain(*qty * *sections) : QStringLiteral(""));
    PutOnOneLine(t.Cell(2, 4).Range(), Labelled(QStringLiteral("£"), per(price, *sections), SectionFormat), ItemCellRoom(4),
                 kFontSize);
    SetLeftCell(t, 3, 4, Labelled(QStringLiteral("Prime Cost £"), per(prime, n), SectionFormat));
    SetLeftCell(t, 4, 4, Labelled(QStringLiteral("Labour cost £"), per(labour, n), SectionFormat));
    SetLeftCell(t, 5, 4, Labelled(QStringLiteral("Labour hours - "), per(hours, n), SectionFormat));
    SetLeftCell(t, 8, 4, Labelled(QStringLiteral("Sheet metal cost £"), per(sheet, n), SectionFormat));
    SetLeftCell(t, 7, 4, Labelled(QStringLiteral("Fin weight(Kg) "), per(fins, n), SectionFormat));
    SetLeftCell(t, 6, 4, Labelled(QStringLiteral("Tube weight(Kg) "), per(tubes, n), SectionFormat));
}

void Summary(docx::Document& doc, const QuoteHandler& h) {
    PlaceBetweenBreaks(doc, "Summary");
    docx::Table t = doc.Tables().Add(doc.Bookmarks()("Summary").Range(), 4, 4);
    // The labels' column; the other three share what it leaves.
    static constexpr double widths[] = {35};
    SetPercentWidths(t, widths);
    auto borders = t.Borders();
    borders.SetOutsideLineStyle(docx::LineStyle::None);
    borders.SetInsideLineStyle(docx::LineStyle::None);
    for (int r = 1; r <= 4; ++r) {
        auto row = t.Row(r);
        row.SetVerticalAlignment(docx::CellVerticalAlignment::Center);
        row.SetAlignment(docx::RowAlignment::Right);
        row.SetHeight(16);
        row.Range().SetFontSize(kFontSize);
    }
    KeepTogether(t, 4);   // the whole summary on one page
    auto bold = [&](int row, int column, const std::string& text) {
        auto range = t.Cell(row, column).Range();
        range.SetBold(true);
        range.SetText(text);
    };
    // The totals as the record side worked them out; the grand total cannot overflow.
    const int64_t total = h.TotalQuoteValue, carriage = h.NewCarriage;
    bold(1, 1, "Summary");
    bold(2, 3, "Coil Total:");
    bold(3, 3, "Carriage:");
    bold(4, 3, "Grand Total:");
    const double room = kTextWidth * (100 - widths[0]) / 3 / 100 - 2 * kPadding;
    auto amount = [&](int row, int64_t value) {
        auto range = t.Cell(row, 4).Range();
        range.SetBold(true);
        PutOnOneLine(range, QStringLiteral("£") + QString::number(value), room, kFontSize);
    };
    amount(2, total);
    amount(3, carriage);
    amount(4, total + carriage);
}

// The header bookmarks the template may hold; one it lacks is left out, and the run says so.
void SetHeader(docx::Document& doc, const CoilDocumentRun& run, const char* bookmark, const QString& text) {
    if (doc.Bookmarks().Exists(bookmark))
        SetBookmarkText(doc, bookmark, text);
    else if (run.warning)
        run.warning(MissingHeaderBookmarkText(kTemplate, bookmark));
}

// No CRM company `AccountNo`, or no quote order of the handler's key and number.
QString NoOrderText(const QString& AccountNo, const QuoteHandler& handler) {
    return QStringLiteral("No contract review: the CRM has no company with account number \"%1\", or no quote order %2 "
                          "numbered %3.")
        .arg(AccountNo)
        .arg(handler.currentRecord())
        .arg(handler.QuoteNumber);
}

}  // namespace

QString MissingHeaderBookmarkText(const char* name, const char* bookmark) {
    return QStringLiteral("Warning: the template %1.dotx has no bookmark \"%2\": the contract review is made without that value.")
        .arg(QLatin1String(name), QLatin1String(bookmark));
}

docx::Document CreateCRD(QuoteHandler& handler, int32_t Key, const QString& AccountNo, const CoilDocumentRun& run) {
    RunProgress progress(run.progress, "CRD Generation progress", 0);

    DbConnection c(Catalog::coildata, QStringLiteral("Writing the contract review of %1").arg(handler.CoilQuotationName(Key)));
    handler.ConnectionString = ConnectionStringFor(Catalog::coildata);

    // The live items with their cost breakdown and the coil quote's own columns, in item order.
    std::vector<ItemRow> rows;
    for (CoilRecord& item : ReadLiveItems(
             handler, Key,
             "q.DeliveryAddress, q.Notes, i.ItemNo, i.CoilCode, i.CoilType, i.OptHeating, i.FinMaterial, "
             "i.CoilArrangement, i.CasingStyle, i.CasingMaterial, i.Drainpan, i.DrainpanMaterial, i.CasingDepthType, "
             "i.CasingDepth, i.InletConnectionSize, i.OutletConnectionSize, i.NoSetConnections, i.NoSections, "
             "i.BrazeMaterial, i.Mark, i.OptQORV, i.OptPreTinnedCopper, i.OptBlygoldCoated, i.OptThickWalledTube, "
             "i.OptConnectionFlanges, i.OptWelded, i.OptEliminators, i.OptStiffeners, i.OptNutserts, i.OptVentAndDrain, "
             "i.OptTestPoints, i.OptHotGasInjector, i.AirOnDB, i.AirOffDB, i.AirOffWB, i.AirDensity, i.AirVolume, i.Duty, "
             "i.Qty, i.ExWorksPrice, i.TubesHigh, b.TotalCost, b.Labour, b.SheetMetal, b.WeightFins, b.WeightTubes"))
        rows.emplace_back(c, std::move(item));

    // The CRM account and the quote order (the two are not joined: each names its own row).
    handler.SqlText = QStringLiteral("SELECT c.KEY1, o.ZELORDNUM, o.custordnum, o.dateordrx, o.requddate, o.WeekNumber "
                                     "FROM %1 c, %2 o WHERE %3 AND o.uniquekey = ? AND o.QUOTENUM = ?")
                          .arg(c.table(Catalog::goldmine, QStringLiteral("contact1")),
                               c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord")),
                               c.crmTextEquals(QStringLiteral("c.ACCOUNTNO")));
    QSqlQuery orderQuery = c.prepare(handler.SqlText);
    c.exec(orderQuery, {TextParam(AccountNo), handler.currentRecord(), handler.QuoteNumber});
    if (!orderQuery.next())
        throw CoilDocumentRefused(NoOrderText(AccountNo, handler).toStdString());
    const QSqlRecord orderRow = orderQuery.record();
    orderQuery.finish();
    if (rows.empty()) RefuseEmptyQuote(handler);

    docx::Document doc = OpenTemplate(run, kTemplate);

    // The address without its empty lines, packed to the top.
    const std::array<QString, 6> address = AddressLines(handler);
    for (int i = 1; i <= 6; ++i)
        SetHeader(doc, run, QStringLiteral("Addressline%1").arg(i).toLatin1().constData(), address[static_cast<size_t>(i - 1)]);

    const ItemRow& first = rows.front();
    const CoilRecord order(orderRow);
    auto orderDate = [&](const char* column) { return TrimBlanks(DateColumnText(order.value(column))); };
    const QString area = order.text("KEY1");
    SetHeader(doc, run, "Contact", handler.Company);
    SetHeader(doc, run, "Customer", handler.Contact);
    SetHeader(doc, run, "Tel", handler.Telephone);
    SetHeader(doc, run, "DelAddress", first.trimmed("DeliveryAddress"));
    SetHeader(doc, run, "Fax", handler.Fax);
    SetHeader(doc, run, "Date", DateText(QDate::currentDate()));
    SetHeader(doc, run, "QuoteNumber", QuoteReference(handler));
    SetHeader(doc, run, "Notes", first.trimmed("Notes"));
    SetHeader(doc, run, "Area", TrimBlanks(area).isEmpty() ? QStringLiteral("") : area + QStringLiteral("\r\n"));
    SetHeader(doc, run, "worksorder", order.trimmed("ZELORDNUM"));
    SetHeader(doc, run, "custordnum", order.trimmed("custordnum"));
    SetHeader(doc, run, "orderdate", orderDate("dateordrx"));
    SetHeader(doc, run, "RequiredDate", orderDate("requddate"));
    SetHeader(doc, run, "week", order.trimmed("WeekNumber"));

    progress.setRange(0, static_cast<int>(rows.size()), 0);
    int ItemCounter = 0;
    for (const ItemRow& row : rows) {
        ++ItemCounter;
        const std::string name = "Item" + std::to_string(ItemCounter);
        SpecLines s;
        PlaceBetweenBreaks(doc, name);

        s.add(QStringLiteral("Part No/Description"));
        s.add(QStringLiteral("Item ") + row.numberText("ItemNo"));
        s.add(row.text("CoilCode"));
        if (IsHeaterBattery(row))
            HeaterLines(row, s);
        else
            CoilLines(row, s);

        const docx::Table t = ItemTable(doc, name, s);
        PricesAndCosts(row, t, s);
        for (int r = 1; r <= s.LineCount; ++r) SetCell(t, r, 2, s.line.at(r));
        progress.advance();
    }
    Summary(doc, handler);
    return doc;
}

}  // namespace qbk::coil_documents
