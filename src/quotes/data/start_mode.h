// The start-up decision between stand-alone and quotation mode, for StartUp and main().
#pragma once

#include <QStringList>

#include "common/dialogs.h"
#include "quotes/data/Quote.h"

namespace qbk {

// Asks `quote` for Standalone and returns its answer. When the CRM called the program with a
// command line that names no usable quotation, or the quote order cannot be read, the user is
// told why and the answer is stand-alone (true); nothing is written to the database. Before
// that, installation settings that cannot be used as written (a malformed line, a setting that
// names nothing the program knows, a file that is no file) are told in one message, and the
// answer is stand-alone without a look at any database.
// `leftOut` are entries of the sections that the layers above read and leave out when they
// cannot use them (a sales contact listed twice): they are told, in the same message or in one
// of their own, and the decision goes on.
bool DecideStandalone(Quote& quote, Dialogs& dialogs, const QStringList& leftOut = {});

// What in the installation settings cannot be used as written, one text each: the file itself,
// each line that is no setting, each [Database] setting the program does not know. Empty when all
// is well. Every start of the program checks this before it looks at a database.
QStringList UnusableInstallSettings();

// The one message about unusable installation settings: the first kShownSettingsProblems of
// them, then how many more there are ("... and 12 more lines.").
inline constexpr int kShownSettingsProblems = 10;
QString InstallSettingsProblemText(const QString& path, const QStringList& problems);
// The same for entries that are left out while the program goes on.
QString LeftOutSettingsText(const QString& path, const QStringList& problems);

}  // namespace qbk
