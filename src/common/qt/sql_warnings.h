// Qt's SQL drivers write their own warnings to standard error ("QODBCResult::exec: Unable to
// execute statement: ..."). Every failure they warn of also reaches the program as an error that
// it tells in its own words, so those warnings are dropped; every other message goes on as before.
#pragma once

#include <QtGlobal>

namespace qbk {

// Installs the message handler (once; later calls do nothing). main() calls it first thing.
void DropQtSqlWarnings();

// Whether a message is one of Qt SQL's own: a category "qt.sql..." or, from drivers that log
// without a category, a text that starts with a class of Qt SQL or of one of its drivers.
bool IsQtSqlMessage(const char* category, const QString& message);

}  // namespace qbk
