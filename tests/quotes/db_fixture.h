// Runs the same data tests on the embedded SQLite files, on a PostgreSQL server through QPSQL
// and through QODBC with the PostgreSQL ODBC driver. The server variants need QBK_TEST_PG_HOST,
// QBK_TEST_PG_PORT and QBK_TEST_PG_USER (scripts/test sets them) and skip without them.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <string>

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

}  // namespace qbk::test
