// Runs the same data tests on the embedded SQLite files, on a PostgreSQL server through QPSQL
// and through QODBC with the PostgreSQL ODBC driver. The server variants need QBK_TEST_PG_HOST,
// QBK_TEST_PG_PORT and QBK_TEST_PG_USER (scripts/test sets them) and skip without them.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "quotes/data/db_connection.h"
#include "quotes/data/db_settings.h"

namespace qbk::test {

enum class Backend { SQLite, QPSQL, QODBC };
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// Settings of a backend, with a fresh database or data folder of its own; false (and a reason)
// when the backend is not available here.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    bool available() const { return available_; }
    const QString& reason() const { return reason_; }
    const DbSettings& settings() const { return settings_; }

private:
    Backend backend_;
    bool available_ = false;
    QString reason_;
    DbSettings settings_;
    std::unique_ptr<QTemporaryDir> dir_;
    QString pgDatabase_;
};

class DbTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement on a connection of `own`; "{catalog.table}" placeholders become the
    // table names of that connection. Values are bound in order.
    void Sql(Catalog own, const QString& sql, const QVariantList& values = {});
    QVariant SqlValue(Catalog own, const QString& sql, const QVariantList& values = {});

    // A quote order of the CRM with the given key and number.
    void AddQuoteOrder(int32_t uniquekey, int32_t quoteNumber, const QVariant& project = QStringLiteral("Project X"),
                       const QVariant& raised = QDate(2004, 5, 12));

    // Every server session of the test database ends, as when the server goes away (nothing on
    // SQLite, which has no server).
    void EndServerSessions();
    // The test database's settings changed so that no connection can be opened.
    DbSettings UnreachableSettings();

    std::unique_ptr<TestDatabase> db_;

private:
    QTemporaryDir unreachable_;
};

// Installs the settings of a running test's backend and restores the defaults afterwards.
void UseSettings(const DbSettings& s);

// A session of its own on a PostgreSQL test server (its own driver), beside the program's
// connections, on the thread that makes it.
class ServerSession {
public:
    explicit ServerSession(const DbSettings& s);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;
    // Runs a statement; the first column of its first row (empty without rows). Throws
    // std::runtime_error.
    QVariant value(const QString& sql);

private:
    QString name_;
};

// While it lives, the commit of every transaction that wrote an item of the PostgreSQL test
// database `s` waits, on the server, for a lock this object holds; the lock is let go once
// another session waits for a row that such a transaction holds (the lookup of a lost commit),
// or after a minute at most.
class SlowItemCommits {
public:
    // OnceWaitedFor: as above. WhenTold: only at letGo() (or after a minute).
    enum class Release { OnceWaitedFor, WhenTold };
    explicit SlowItemCommits(const DbSettings& s, Release release = Release::OnceWaitedFor);
    ~SlowItemCommits();
    void letGo() { letGo_ = true; }
    // Waits until the lock was let go; whether a session had waited for a row first.
    bool released();

private:
    std::thread holder_;
    std::atomic<bool> waited_{false};
    std::atomic<bool> letGo_{false};
};

}  // namespace qbk::test
