// The PostgreSQL test server of the run (QBK_TEST_PG_HOST, QBK_TEST_PG_PORT and QBK_TEST_PG_USER,
// which scripts/test sets), reached as its administrator by the tests and benchmarks that make and
// drop databases and roles on it.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <atomic>
#include <functional>

namespace qbk::test {

// Runs `fn` on a connection of the administrator to the server's database `database`; the error
// of opening it, else what `fn` returns (empty when all went well).
inline QString WithServerAdmin(const QString& database, const std::function<QString(QSqlDatabase&)>& fn) {
    static std::atomic<int> connections{0};
    const QString name = QStringLiteral("qbk-server-admin-%1").arg(connections.fetch_add(1));
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(qEnvironmentVariable("QBK_TEST_PG_HOST"));
        db.setPort(qEnvironmentVariable("QBK_TEST_PG_PORT").toInt());
        db.setUserName(qEnvironmentVariable("QBK_TEST_PG_USER"));
        db.setDatabaseName(database);
        error = db.open() ? fn(db) : db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// One statement on the database `database` as the administrator; its error, or empty.
inline QString ServerAdminExec(const QString& database, const QString& sql) {
    return WithServerAdmin(database, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        return q.exec(sql) ? QString() : q.lastError().text();
    });
}

}  // namespace qbk::test
