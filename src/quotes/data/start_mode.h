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
// `otherProblems` are those of the sections that the layers above read (the sales contacts).
bool DecideStandalone(Quote& quote, Dialogs& dialogs, const QStringList& otherProblems = {});

// What in the installation settings cannot be used as written, one text each: the file itself,
// each line that is no setting, each [Database] setting the program does not know, then
// `otherProblems`. Empty when all is well. Every start of the program checks this before it
// looks at a database.
QStringList UnusableInstallSettings(const QStringList& otherProblems = {});

// The one message about unusable installation settings: the first kShownSettingsProblems of
// them, then how many more there are ("... and 12 more lines.").
inline constexpr int kShownSettingsProblems = 10;
QString InstallSettingsProblemText(const QString& path, const QStringList& problems);

}  // namespace qbk
