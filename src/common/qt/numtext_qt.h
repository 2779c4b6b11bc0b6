// Bridges between Qt strings and locales and the Qt-free number text rules.
#pragma once

#include <QLocale>
#include <QString>

#include "common/numtext.h"

namespace qbk {

NumberFormat NumberFormatOf(const QLocale& locale);
// The user's regional format (QLocale() of the running program).
NumberFormat UserNumberFormat();

inline std::string toStd(const QString& s) { return s.toStdString(); }

inline double LeadingNumber(const QString& text) { return LeadingNumber(text.toStdString()); }

}  // namespace qbk
