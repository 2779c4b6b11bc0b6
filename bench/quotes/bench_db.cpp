#include "bench_db.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "quotes/data/schema.h"
#include "support/server_admin.h"   // tests/support

namespace qbk::bench {

QString AdminExec(const QString& database, const QString& sqlOrScript, bool script) {
    if (!script) return test::ServerAdminExec(database, sqlOrScript);
    return test::WithServerAdmin(database, [&](QSqlDatabase& db) {
        try {
            RunSqlScript(db, sqlOrScript, QStringLiteral("schema"));
        } catch (const DbError& e) {
            return e.text();
        }
        return QString();
    });
}

bool ServerSettings(DbSettings& s, const QString& database, QString& error) {
    if (qEnvironmentVariableIsEmpty("QBK_TEST_PG_HOST")) {
        error = "QBK_TEST_PG_HOST/PORT/USER not set";
        return false;
    }
    s.server = qEnvironmentVariable("QBK_TEST_PG_HOST");
    s.port = qEnvironmentVariable("QBK_TEST_PG_PORT").toInt();
    s.login = qEnvironmentVariable("QBK_TEST_PG_USER");
    s.databaseName = database;
    return true;
}

QString CreateServerDatabase(const QString& database) {
    // Dropping and creating are separate calls because PostgreSQL refuses CREATE DATABASE inside a
    // transaction block. Both connect to the postgres database, since a database cannot be dropped
    // over a connection to itself.
    AdminExec(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database), false);
    QString error = AdminExec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(database), false);
    QFile f(QStringLiteral(QBK_SQL_DIR "/postgresql/schema.sql"));
    if (error.isEmpty() && f.open(QIODevice::ReadOnly)) error = AdminExec(database, QString::fromUtf8(f.readAll()), true);
    return error;
}

void DropServerDatabase(const QString& database) {
    // FORCE ends sessions that are still connected, which would otherwise make the server refuse
    // the drop.
    AdminExec(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database), false);
}

bool ScratchDatabase::open(DbDriver driver, const QString& serverName, DbSettings& s, QString& error) {
    s.driver = driver;
    if (driver == DbDriver::SQLite) {
        s.dataFolder = dir_.path();
        return true;
    }
    if (!ServerSettings(s, serverName, error)) return false;
    // Noted before the creation, so that the destructor also drops a database whose schema failed
    // halfway. With SQLite, or without server settings, the name stays empty and nothing is
    // dropped.
    serverName_ = serverName;
    error = CreateServerDatabase(serverName);
    return error.isEmpty();
}

ScratchDatabase::~ScratchDatabase() {
    if (!serverName_.isEmpty()) DropServerDatabase(serverName_);
}

int RunBenchmarks(int argc, char** argv) {
    // Takes the library's own options out of argc and argv before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qbk::bench
