// The quote reference "0012/04" the quotation manager's caption and the coil documents show, and
// its two parts, which also name the quotation document's file.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace qbk {

// "0012": the last four characters of "0000" followed by the quote number.
QString QuoteNumberText(int32_t quoteNumber);
// The date raised's year in two digits ("04" for 2004). Without a date, the last two characters
// of the date's text as the quote order holds it (blanks at both ends removed); an empty text
// without that either.
QString RaisedYear(const QDate& raised, const QString& raisedText = {});
// "0012/04": the quote number's four digits, "/", the year of the date raised as above.
QString QuoteReference(int32_t quoteNumber, const QDate& raised, const QString& raisedText = {});

}  // namespace qbk
