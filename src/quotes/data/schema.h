// The schema of the quotation side. The embedded default creates it in each catalog's SQLite file
// on first use and keeps its version in the file (PRAGMA user_version), migrating older files
// forward; servers get the shipped scripts (sql/postgresql, sql/sqlserver next to the program).
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "quotes/data/db_settings.h"

namespace qbk {

inline constexpr int kSchemaVersion = 1;

// The SQLite file of a catalog in `folder` (QBKORRIN has none).
QString SqliteCatalogPath(const QString& folder, Catalog catalog);

// Creates or migrates the catalog's file; cheap after the first call of a process for a path.
// Throws DbError (with `operation`) when the file cannot be made or is of a newer version. The
// file is made on first use only: once this process has used it, a file that is gone is an
// error (MissingDataFileText), never a new empty catalog; so is every catalog of a data folder
// that this process has used and that is gone. A file another program holds locked for longer
// than the lock wait is "in use" (DbLockWaitText).
void EnsureSqliteCatalog(const QString& path, Catalog catalog, const QString& operation);

// "the data file PATH is missing".
QString MissingDataFileText(const QString& path);

// The statements of a script: split at semicolons outside quotes (dollar quotes included) and
// comments; "GO" lines end a batch as well. Comments and lines of psql's and sqlcmd's own commands
// (\set, :on error exit) are dropped.
QStringList SplitSqlScript(const QString& script);

// Runs every statement of a script on an open database, in one transaction where the driver
// allows DDL in transactions (the script's own BEGIN and COMMIT are then left to it). Throws
// DbError.
void RunSqlScript(QSqlDatabase& db, const QString& script, const QString& operation);

}  // namespace qbk
