#include "quotes/data/quote_reference.h"

namespace qbk {

QString QuoteNumberText(int32_t quoteNumber) {
    return (QStringLiteral("0000") + QString::number(quoteNumber)).right(4);
}

QString RaisedYear(const QDate& raised, const QString& raisedText) {
    // The year itself: a short date need not end with it (2004-05-12).
    if (raised.isValid()) return QString::number(((raised.year() % 100) + 100) % 100).rightJustified(2, u'0');
    return raisedText.trimmed().right(2);
}

QString QuoteReference(int32_t quoteNumber, const QDate& raised, const QString& raisedText) {
    return QuoteNumberText(quoteNumber) + u'/' + RaisedYear(raised, raisedText);
}

}  // namespace qbk
