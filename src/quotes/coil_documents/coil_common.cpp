#include "quotes/coil_documents/coil_common.h"

#include <QLocale>
#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <cmath>
#include <system_error>

#include "common/numtext.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/quote_reference.h"

namespace qbk::coil_documents {

QString ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QStringLiteral("");
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::fromStdString(PlainNumber(value.toDouble()));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return QString::number(value.toLongLong());
    // Kept apart from the signed types: read as signed, the largest 64-bit unsigned value would
    // come out as -1.
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::QDate:
        return DateText(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        // Midnight is taken to mean that the column holds only a date. 5 March 00:00 prints the
        // date alone, 5 March 14:30 prints date and time.
        return t.time() == QTime(0, 0) ? DateText(t.date()) : QLocale().toString(t, QLocale::ShortFormat);
    }
    default:
        return value.toString();
    }
}

QString TrimmedText(const QVariant& value) { return TrimBlanks(ValueText(value)); }

bool FlagSet(const QVariant& value) { return FlagValue(value).value_or(false); }

QString FlagText(const QVariant& value) { return FlagSet(value) ? QStringLiteral("Yes") : QStringLiteral("N/A"); }

QString DateText(const QDate& date) {
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QStringLiteral("");
}

QString QuoteReference(const QuoteHandler& handler) { return qbk::QuoteReference(handler.QuoteNumber, handler.EnquiryDate); }

// ---- Rows ----

bool CoilRecord::has(const char* column) const { return record_.indexOf(QLatin1String(column)) >= 0; }

QVariant CoilRecord::value(const char* column) const {
    const int i = record_.indexOf(QLatin1String(column));
    // Without this check the record would answer an unknown index with an invalid QVariant, which
    // ValueText turns into empty text: a misspelt column would print as a blank instead of
    // stopping the run.
    if (i < 0)
        throw DbError(QStringLiteral("Reading the coil quotation's items"),
                      QStringLiteral("the item rows have no column %1").arg(QLatin1String(column)));
    return record_.value(i);
}

std::vector<CoilRecord> ReadLiveItems(QuoteHandler& handler, int32_t key, const char* columns) {
    DbConnection c(Catalog::coildata, QStringLiteral("Reading the items of %1").arg(handler.CoilQuotationName(key)));
    handler.ConnectionString = ConnectionStringFor(Catalog::coildata);
    handler.SqlText = QStringLiteral("SELECT %1 FROM %2 i JOIN %3 b ON b.ItemID = i.ItemID "
                                     "LEFT JOIN %4 q ON q.UniqueKey = i.UniqueKey "
                                     "WHERE i.UniqueKey = ? AND i.ItemDeleted <> 1 ORDER BY i.ItemNo")
                          .arg(QLatin1String(columns), c.table(QStringLiteral("Item")), c.table(QStringLiteral("CostBreakdown")),
                               c.table(QStringLiteral("CustomerQuote")));
    QSqlQuery q = c.prepare(handler.SqlText);
    c.exec(q, {key});
    std::vector<CoilRecord> rows;
    while (q.next()) rows.emplace_back(q.record());
    return rows;
}

std::vector<CoilRecord> ReadQuoteItems(QuoteHandler& handler, int32_t key) {
    return ReadLiveItems(handler, key, "i.*, q.Notes, q.Delivery, q.DeliveryAddress, q.CarriageType");
}

// ---- What the documents write alike ----

bool IsHeaterBattery(const CoilRecord& item) {
    const QVariant type = item.value("CoilType");
    return !type.isNull() && ValueText(type) == QLatin1String(kHeaterBattery);
}

std::array<QString, 6> AddressLines(const QuoteHandler& handler) {
    std::array<QString, 6> lines;
    std::size_t next = 0;
    for (const QString* part : {&handler.Address1, &handler.Address2, &handler.Address3, &handler.City, &handler.County,
                                &handler.PostCode})
        if (!part->isEmpty()) lines[next++] = *part;
    return lines;
}

QString FinMaterialText(const CoilRecord& item) {
    const QString fin = item.trimmed("FinMaterial");
    if (fin == QLatin1String("Aluminium vinyl coated 0.15 rippled")) return QStringLiteral("Al vinyl coated 0.15 rippled");
    if (fin == QLatin1String("Aluminium vinyl coated 0.15 louvre")) return QStringLiteral("Al vinyl coated 0.15 lourve");
    return fin;
}

QString FlangeLabel(const CoilRecord& item) {
    // The suffix belongs to this item alone: without a welded flag it has none.
    QString label = QStringLiteral("Connection Flanges ");
    if (item.flag("OptConnectionFlanges")) {
        const QVariant welded = item.value("OptWelded");
        if (!welded.isNull()) label += FlagSet(welded) ? QStringLiteral("(Welded)") : QStringLiteral("(Screwed)");
    }
    return label;
}

bool CoolingDuty(const CoilRecord& item) {
    const QVariant heating = item.value("OptHeating");
    // FlagSet is false for NULL as well, so the NULL test must stay: without it an item whose duty
    // is unknown would count as cooling.
    return heating.isValid() && !heating.isNull() && !FlagSet(heating);
}

void SetBookmarkText(docx::Document& doc, std::string_view name, const QString& text) {
    doc.Bookmarks()(name).Range().SetText(text.toStdString());
}

// `widths` may be shorter than the table, and the columns after it then get no width of their own,
// but it must not be longer. Table columns count from 1, the span from 0.
void SetPercentWidths(docx::Table& table, std::span<const double> widths) {
    table.SetPreferredWidthType(docx::WidthType::Percent);
    table.SetPreferredWidth(100);
    for (std::size_t c = 0; c < widths.size(); ++c) {
        docx::Column column = table.Column(static_cast<int>(c) + 1);
        column.SetPreferredWidthType(docx::WidthType::Percent);
        column.SetPreferredWidth(widths[c]);
    }
}

double TextWidth(const QString& text, double size) {
    // Advance widths in thousandths of an em; a character outside the money texts counts as wide.
    double em = 0;
    for (const QChar c : text) {
        if (c.isDigit() || c == u'£' || c == u'$' || c == u'€') em += 556;
        else if (c == u'.' || c == u',' || c == u' ') em += 278;
        else if (c == u'-') em += 333;
        else em += 722;
    }
    return em / 1000 * size;
}

void PutOnOneLine(docx::Range cell, const QString& text, double width, double size) {
    cell.SetText(text.toStdString());
    // A little room for the word processor's rounding.
    const double room = width * 0.96;
    const double needed = TextWidth(text, size);
    // A cell written before at a smaller size comes back to `size` when the new text fits.
    cell.SetFontSize(needed <= room || needed <= 0 ? size : std::floor(size * room / needed * 10) / 10);
}

RunProgress::RunProgress(ProgressSink* sink, const std::string& message, int maximum) : sink_(sink) {
    if (sink_) sink_->begin(message, maximum);
}

// Runs during stack unwinding too, so a refusal or DbError still closes the progress. The sink is
// not owned and must outlive this object. An exception leaving end() here would terminate the
// program, as destructors are noexcept by default.
RunProgress::~RunProgress() {
    if (sink_) sink_->end();
}

void RunProgress::setRange(int minimum, int maximum, int value) {
    if (sink_) sink_->setRange(minimum, maximum, value);
}

void RunProgress::advance() {
    if (sink_) sink_->advance();
}

// ---- The caller's part ----

QString NoQuoteOrderText(int32_t quoteId) {
    return QStringLiteral("There is no quote order %1 in the CRM's quote orders.").arg(quoteId);
}

QString NoCoilQuoteText(int32_t quoteId) {
    return QStringLiteral("Quote order %1 has no coil quotation: make it in the coil-selection program first.").arg(quoteId);
}

QString NoCompanyText(int32_t quoteId, const QString& account) {
    if (account.isEmpty())
        return QStringLiteral("Quote order %1 names no CRM account for its customer: no document is made.").arg(quoteId);
    return QStringLiteral("The CRM has no company with account number \"%1\", the customer of quote order %2: no document "
                          "is made.")
        .arg(account)
        .arg(quoteId);
}

QString EmptyQuoteText(const QuoteHandler& handler) {
    return QStringLiteral("Coil quotation %1 (quote order %2) lists no item: no document is made.")
        .arg(QuoteReference(handler))
        .arg(handler.currentRecord());
}

QString TemplateText(const char* name, const QString& reason) {
    // Named as the file beside the program is named.
    return QStringLiteral("The template %1.dotx is missing or damaged: %2").arg(QLatin1String(name), reason);
}

QString MissingBookmarkText(const char* name, const std::string& bookmark) {
    return QStringLiteral("The template %1.dotx has no bookmark \"%2\".").arg(QLatin1String(name), QString::fromStdString(bookmark));
}

CoilDocumentRefused TemplateRefusal(const char* name, const docx::DocxError& fault) {
    if (const auto* missing = dynamic_cast<const docx::MissingBookmarkError*>(&fault))
        return CoilDocumentRefused(MissingBookmarkText(name, missing->bookmark()).toStdString());
    return CoilDocumentRefused(TemplateText(name, QString::fromUtf8(fault.what())).toStdString());
}

QString LoadCoilQuote(QuoteHandler& handler, int32_t quoteId) {
    QString account;
    {
        // The quote order and its coil quotation must both be there: CreateNewQuote would make
        // the coil quotation of an order that has none, which no document run may do.
        DbConnection c(Catalog::coildata, QStringLiteral("Reading quote order %1").arg(quoteId));
        QSqlQuery order = c.prepare(QStringLiteral("SELECT QUOTENUM, contactref FROM %1 WHERE uniquekey = ?")
                                        .arg(c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord"))));
        c.exec(order, {quoteId});
        if (!order.next()) throw CoilDocumentRefused(NoQuoteOrderText(quoteId).toStdString());
        const int32_t quoteNumber = order.isNull(0) ? 0 : RowReader{c, order}.int32(0, "QUOTENUM");
        account = RowReader{c, order}.crmText(1);
        order.finish();
        QSqlQuery coil = c.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QuoteID = ? AND QuoteNo = ?")
                                       .arg(c.table(QStringLiteral("CustomerQuote"))));
        c.exec(coil, {quoteId, quoteNumber});
        if (!coil.next() || coil.value(0).toLongLong() == 0)
            throw CoilDocumentRefused(NoCoilQuoteText(quoteId).toStdString());
        coil.finish();
        // No document goes out without its customer: the CRM company of the order's account, found
        // as CreateNewQuote finds it.
        QSqlQuery company = c.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 c JOIN %2 o ON %3 WHERE o.uniquekey = ?")
                                          .arg(c.table(Catalog::goldmine, QStringLiteral("contact1")),
                                               c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord")),
                                               c.crmColumnsEqual(QStringLiteral("c.ACCOUNTNO"), QStringLiteral("o.contactref"))));
        c.exec(company, {quoteId});
        if (!company.next() || company.value(0).toLongLong() == 0)
            throw CoilDocumentRefused(NoCompanyText(quoteId, account).toStdString());
    }
    handler.CurrentRecord(quoteId);
    handler.CreateNewQuote();
    if (!handler.quoteExists()) throw CoilDocumentRefused(NoCoilQuoteText(quoteId).toStdString());
    handler.CalCarriage(QVariant(), handler.CarriageType, handler.Carriage);
    return account;
}

void RefuseEmptyQuote(const QuoteHandler& handler) { throw CoilDocumentRefused(EmptyQuoteText(handler).toStdString()); }

docx::Document OpenTemplate(const CoilDocumentRun& run, const char* name) {
    std::error_code ec;
    const std::filesystem::path path = run.templateDir / (std::string(name) + ".dotx");
    if (!std::filesystem::is_regular_file(path, ec))
        throw CoilDocumentRefused(
            TemplateText(name, QStringLiteral("there is no file %1").arg(QString::fromStdString(path.string()))).toStdString());
    try {
        return docx::Document::Add(path);
    } catch (const docx::DocxError& e) {
        throw TemplateRefusal(name, e);
    }
}

}  // namespace qbk::coil_documents
