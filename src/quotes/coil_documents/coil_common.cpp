#include "quotes/coil_documents/coil_common.h"

#include <QLocale>
#include <QMetaType>
#include <QSqlField>
#include <QSqlQuery>
#include <system_error>

#include "common/numtext.h"
#include "quotes/data/db_connection.h"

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
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    case QMetaType::QDate:
        return DateText(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        return t.time() == QTime(0, 0) ? DateText(t.date()) : QLocale().toString(t, QLocale::ShortFormat);
    }
    default:
        return value.toString();
    }
}

QString TrimmedText(const QVariant& value) { return TrimBlanks(ValueText(value)); }

bool FlagSet(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return false;
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::QString: {
        // A flag kept as text by a driver: "1", "-1", "true"; anything else is not set.
        const QString t = TrimBlanks(value.toString());
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok) return d != 0;
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    default: return value.toDouble() != 0;
    }
}

QString FlagText(const QVariant& value) { return FlagSet(value) ? QStringLiteral("Yes") : QStringLiteral("N/A"); }

QString DateText(const QDate& date) {
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QStringLiteral("");
}

QString QuoteReference(const QuoteHandler& handler) { return CoilQuoteRef(handler.QuoteNumber, handler.EnquiryDate); }

// ---- Rows ----

bool CoilRecord::has(const char* column) const { return record_.indexOf(QLatin1String(column)) >= 0; }

QVariant CoilRecord::value(const char* column) const {
    const int i = record_.indexOf(QLatin1String(column));
    if (i < 0)
        throw DbError(QStringLiteral("Reading the coil quotation's items"),
                      QStringLiteral("the item rows have no column %1").arg(QLatin1String(column)));
    return record_.value(i);
}

std::vector<CoilRecord> ReadQuoteItems(QuoteHandler& handler, int32_t key) {
    DbConnection c(Catalog::coildata, QStringLiteral("Reading the items of coil quotation %1").arg(key));
    handler.ConnectionString = ConnectionStringFor(Catalog::coildata);
    handler.SqlText = QStringLiteral("SELECT i.*, q.Notes, q.Delivery, q.DeliveryAddress, q.CarriageType FROM %1 i "
                                     "JOIN %2 q ON q.UniqueKey = i.UniqueKey AND q.QuoteID = i.QuoteID "
                                     "WHERE q.UniqueKey = ? AND i.ItemDeleted <> 1 ORDER BY i.ItemNo")
                          .arg(c.table(QStringLiteral("Item")), c.table(QStringLiteral("CustomerQuote")));
    QSqlQuery q = c.prepare(handler.SqlText);
    c.exec(q, {key});
    std::vector<CoilRecord> rows;
    while (q.next()) rows.emplace_back(q.record());
    return rows;
}

// ---- The caller's part ----

QString NoQuoteOrderText(int32_t quoteId) {
    return QStringLiteral("There is no quote order %1 in the CRM's quote orders.").arg(quoteId);
}

QString NoCoilQuoteText(int32_t quoteId) {
    return QStringLiteral("Quote order %1 has no coil quotation: make it in the coil-selection program first.").arg(quoteId);
}

QString EmptyQuoteText(const QuoteHandler& handler) {
    return QStringLiteral("Coil quotation %1 (quote order %2) lists no item: no document is made.")
        .arg(QuoteReference(handler))
        .arg(handler.currentRecord());
}

QString TemplateText(const char* name, const QString& reason) {
    return QStringLiteral("The template %1 is missing or damaged: %2").arg(QLatin1String(name), reason);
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
        throw CoilDocumentRefused(TemplateText(name, QString::fromUtf8(e.what())).toStdString());
    }
}

}  // namespace qbk::coil_documents
