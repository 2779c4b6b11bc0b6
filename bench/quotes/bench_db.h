// What the quotation benchmarks share: a throwaway database on the PostgreSQL test server
// (QBK_TEST_PG_HOST/PORT/USER) and the run of the registered benchmarks.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include "quotes/data/db_connection.h"
#include "quotes/data/db_settings.h"

namespace qbk::bench {

// One statement, or with `script` a whole script, on `database` of the test server; the error
// text, empty when it ran.
QString AdminExec(const QString& database, const QString& sqlOrScript, bool script);

// Settings that reach `database` on the test server; false (with `error`) when the server is not
// given in the environment.
bool ServerSettings(DbSettings& s, const QString& database, QString& error);

// Creates `database` afresh on the test server and runs the program's schema script in it; the
// error text, empty when it stands.
QString CreateServerDatabase(const QString& database);

void DropServerDatabase(const QString& database);

// A database of one benchmark's own: SQLite files in a temporary folder, or a fresh database on
// the test server that is dropped again when this goes.
class ScratchDatabase {
public:
    // Settings that reach it, the server database named `serverName`; false (with `error`) when
    // it cannot be had.
    bool open(DbDriver driver, const QString& serverName, DbSettings& s, QString& error);
    ~ScratchDatabase();

private:
    QTemporaryDir dir_;
    QString serverName_;
};

// Runs the benchmarks named on the command line (the application object already made).
int RunBenchmarks(int argc, char** argv);

}  // namespace qbk::bench
