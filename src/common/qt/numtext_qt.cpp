/*
 * Copies a locale's decimal, group and sign texts into a NumberFormat; where the locale omits
 * group separators, the group text is empty whatever separator it names.
 */
#include "numtext_qt.h"

namespace qbk {

NumberFormat NumberFormatOf(const QLocale& locale) {
    NumberFormat f;
    f.decimal = locale.decimalPoint().toStdString();
    f.group = (locale.numberOptions() & QLocale::OmitGroupSeparator) ? std::string()
                                                                     : locale.groupSeparator().toStdString();
    f.minus = locale.negativeSign().toStdString();
    f.plus = locale.positiveSign().toStdString();
    return f;
}

NumberFormat UserNumberFormat() { return NumberFormatOf(QLocale()); }

}  // namespace qbk
