// Database settings of the installation and the SQL of each dialect.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "quotes/data/db_connection.h"
#include "quotes/data/db_secret.h"
#include "quotes/data/db_settings.h"
#include "platform/secretstore/memory_secret_store.h"

namespace qbk::test {
namespace {

// Checks how database settings are loaded from an INI file, where the password is looked up, and
// what SQL text comes out for the three dialects. No database is opened: settings and helpers are
// built in memory and their strings compared. The password cases change an environment variable
// and the application's store, both shared by the whole process, so they unset the variable and
// put the default store back before they end.
TEST(DbSettingsTest, ReadFromTheInstallationSettings) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("QBKVANTA.ini"));
    {
        // The writing object lives in its own block so that its values are flushed to the file
        // before the second QSettings reads it.
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("Database/Driver"), QStringLiteral("odbc"));
        // Blanks around the server name are dropped on loading: " sql01.example " is read as
        // "sql01.example".
        s.setValue(QStringLiteral("Database/DatabaseServer"), QStringLiteral(" sql01.example "));
        s.setValue(QStringLiteral("Database/DatabasePort"), 1433);
        s.setValue(QStringLiteral("Database/DatabaseLogin"), QStringLiteral("vanta"));
        s.setValue(QStringLiteral("Database/OdbcDriver"), QStringLiteral("ODBC Driver 18 for SQL Server"));
        // A semicolon starts a comment in an INI file, so the last character also proves that the
        // value survives being written and read.
        s.setValue(QStringLiteral("Database/OdbcOptions"), QStringLiteral("TrustServerCertificate=yes;"));
    }
    QSettings s(path, QSettings::IniFormat);
    const DbSettings d = LoadDbSettings(s);
    EXPECT_EQ(d.driver, DbDriver::ODBC);
    // No dialect is stored in the file; it follows from the driver, here odbc giving SQL Server.
    EXPECT_EQ(d.dialect(), SqlDialect::SqlServer);
    EXPECT_EQ(d.server, QStringLiteral("sql01.example"));
    EXPECT_EQ(d.port, 1433);
    EXPECT_EQ(d.login, QStringLiteral("vanta"));
    EXPECT_EQ(d.odbcDriver, QStringLiteral("ODBC Driver 18 for SQL Server"));
    EXPECT_EQ(d.odbcOptions, QStringLiteral("TrustServerCertificate=yes;"));

    // This file was never written, so each key is absent and the defaults show: SQLite, in a
    // folder below the user's generic data location.
    QSettings empty(tmp.filePath(QStringLiteral("none.ini")), QSettings::IniFormat);
    const DbSettings def = LoadDbSettings(empty);
    EXPECT_EQ(def.driver, DbDriver::SQLite);
    EXPECT_TRUE(def.sqliteFolder().startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)));
    EXPECT_TRUE(def.sqliteFolder().endsWith(QStringLiteral("/QBKVANTA/QBKVANTA")));
}

// An empty DatabaseName where a PostgreSQL database is opened would reach the database named like
// the login: the settings check refuses it; where no such name is used, or the line is left out
// (the default name), it passes.
struct DatabaseNameCase {
    const char* lines;   // the [Database] section
    bool refused;
};

class EmptyDatabaseNameTest : public ::testing::TestWithParam<DatabaseNameCase> {};

TEST_P(EmptyDatabaseNameTest, IsRefusedWhereAPostgreSqlDatabaseIsOpened) {
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("QBKVANTA.ini"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Database]\n") + GetParam().lines);
    }
    QSettings s(path, QSettings::IniFormat);
    const QStringList problems = DbSettingsProblems(s);
    if (!GetParam().refused) {
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        return;
    }
    ASSERT_EQ(problems.size(), 1) << problems.join(u'\n').toStdString();
    EXPECT_EQ(problems[0], QStringLiteral("[Database] DatabaseName is empty: name the PostgreSQL database that holds "
                                          "the program's schemas (left out, it is qbkvanta); an empty name would open "
                                          "the database named like the login."));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EmptyDatabaseNameTest,
    ::testing::Values(DatabaseNameCase{"Driver=PostgreSQL\nDatabaseLogin=vanta\nDatabaseName=\n", true},
                      DatabaseNameCase{"Driver=PostgreSQL\nDatabaseName=   \n", true},
                      DatabaseNameCase{"Driver=ODBC\nOdbcDialect=PostgreSQL\nDatabaseName=\n", true},
                      DatabaseNameCase{"Driver=PostgreSQL\nDatabaseLogin=vanta\n", false},
                      DatabaseNameCase{"Driver=PostgreSQL\nDatabaseName=quotes\n", false},
                      DatabaseNameCase{"Driver=ODBC\nOdbcDialect=SqlServer\nDatabaseName=\n", false},
                      DatabaseNameCase{"Driver=SQLite\nDatabaseName=\n", false}));

TEST(DbSecret, PasswordComesFromTheEnvironmentStore) {
    EnvDbSecretStore env;
    // A value inherited from the shell that runs the tests would make the first lookup succeed.
    qunsetenv("QBKVANTA_DB_PASSWORD");
    EXPECT_FALSE(env.secret(QStringLiteral("DatabasePassword")).has_value());
    qputenv("QBKVANTA_DB_PASSWORD", "");
    // An empty optional is unequal to any string, so this passes only when the store returns a
    // value. Unset and empty are two different answers.
    EXPECT_EQ(env.secret(QStringLiteral("DatabasePassword")), QString());   // set but empty
    qunsetenv("QBKVANTA_DB_PASSWORD");

    struct Fixed : DbSecretStore {
        std::optional<QString> secret(const QString& key) const override {
            return key == QLatin1String("DatabasePassword") ? std::optional<QString>(QStringLiteral("k")) : std::nullopt;
        }
    } keyring;
    // The application keeps a pointer to this local object, so it must be replaced before the case
    // ends and the object dies.
    SetAppDbSecretStore(&keyring);
    EXPECT_EQ(AppDbSecretStore().secret(QStringLiteral("DatabasePassword")), QStringLiteral("k"));
    // Null brings back the default lookup, which finds nothing because the variable was unset
    // above.
    SetAppDbSecretStore(nullptr);
    EXPECT_FALSE(AppDbSecretStore().secret(QStringLiteral("DatabasePassword")).has_value());
}

TEST(DbSecret, KeyringStoreAsksTheEnvironmentFirstThenTheKeyringOnce) {
    qunsetenv("QBKVANTA_DB_PASSWORD");
    platform::MemorySecretStore keyring;
    keyring.secrets[QStringLiteral("DatabasePassword")] = QStringLiteral("from-keyring");
    KeyringDbSecretStore store(keyring);
    EXPECT_EQ(store.secret(QStringLiteral("DatabasePassword")), QStringLiteral("from-keyring"));
    EXPECT_EQ(store.secret(QStringLiteral("DatabasePassword")), QStringLiteral("from-keyring"));
    // Two lookups cost one read: the second is answered from the remembered value.
    EXPECT_EQ(keyring.reads, 1);   // remembered for the run
    EXPECT_FALSE(store.secret(QStringLiteral("Other")).has_value());
    qputenv("QBKVANTA_DB_PASSWORD", "from-env");
    // The environment is asked on each lookup, so it wins even though the keyring's answer is
    // already remembered.
    EXPECT_EQ(store.secret(QStringLiteral("DatabasePassword")), QStringLiteral("from-env"));
    qunsetenv("QBKVANTA_DB_PASSWORD");

    platform::MemorySecretStore none(false);   // no keyring on this desktop
    KeyringDbSecretStore without(none);
    // With no keyring available the lookup gives no value, the same answer as for an unknown key,
    // and does not throw.
    EXPECT_FALSE(without.secret(QStringLiteral("DatabasePassword")).has_value());
}

// The command the missing-schema message gives can be run as it stands, whatever the database is
// called: a name a shell would split or read is quoted.
TEST(MissingSchemaText, TheCommandItGivesQuotesADatabaseNameAShellWouldSplit) {
    struct Case {
        const char* database;
        const char* word;
    } cases[] = {{"qbkvanta", "-d qbkvanta -f "},
                 {"my db", "-d 'my db' -f "},
                 {"it's", "-d 'it'\\''s' -f "},
                 {"$(reboot)", "-d '$(reboot)' -f "}};
    for (const Case& c : cases) {
        const QString text = MissingSchemaText(QStringLiteral("qbkvanta.schemaversion"), QString::fromUtf8(c.database));
        EXPECT_TRUE(text.contains(QStringLiteral("psql -v ON_ERROR_STOP=1 ") + QString::fromUtf8(c.word)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("in the database \"%1\"").arg(QString::fromUtf8(c.database))))
            << text.toStdString();
    }
}

TEST(DialectHelperTest, NamesAndPiecesPerDialect) {
    const DialectHelper mss(SqlDialect::SqlServer, Catalog::QBKORRIN);
    // The helper is built for QBKORRIN, so tables of other catalogs carry their catalog and two
    // dots. A table of the helper's own catalog, two checks below, keeps its bare name.
    EXPECT_EQ(mss.tableName(Catalog::QBKQuoteProg, QStringLiteral("quoteord")), QStringLiteral("QBKQuoteProg..quoteord"));
    EXPECT_EQ(mss.tableName(Catalog::goldmine, QStringLiteral("contact1")), QStringLiteral("goldmine..contact1"));
    EXPECT_EQ(DialectHelper(SqlDialect::SqlServer, Catalog::QBKVANTA).tableName(Catalog::QBKVANTA, QStringLiteral("Item")),
              QStringLiteral("Item"));
    // SQL Server gets a plain comparison, while PostgreSQL below folds case and drops trailing
    // blanks on both sides. Both keep a single placeholder, so callers bind the same value either
    // way.
    EXPECT_EQ(mss.crmTextEquals(QStringLiteral("ACCOUNTNO")), QStringLiteral("ACCOUNTNO = ?"));
    EXPECT_EQ(mss.oneRowAfterOffset(), QStringLiteral(" OFFSET ? ROWS FETCH NEXT 1 ROWS ONLY"));
    // OUTPUT must stand between the column list and VALUES; PostgreSQL's RETURNING goes at the
    // end. Each makes the insert hand back the new key as a result row.
    EXPECT_EQ(mss.insertReturning(QStringLiteral("CustomerQuote"), QStringLiteral("a, b"), QStringLiteral("?, ?"),
                                  QStringLiteral("UniqueKey")),
              QStringLiteral("INSERT INTO CustomerQuote (a, b) OUTPUT INSERTED.UniqueKey VALUES (?, ?)"));

    const DialectHelper pg(SqlDialect::PostgreSQL, Catalog::coildata);
    // PostgreSQL tables keep the schema prefix even in the helper's own catalog, and the catalog
    // name is lower-cased: QBKQuoteProg becomes qbkquoteprog.
    EXPECT_EQ(pg.tableName(Catalog::coildata, QStringLiteral("Item")), QStringLiteral("coildata.Item"));
    EXPECT_EQ(pg.tableName(Catalog::QBKQuoteProg, QStringLiteral("quoteord")), QStringLiteral("qbkquoteprog.quoteord"));
    EXPECT_EQ(pg.crmTextEquals(QStringLiteral("Contact")), QStringLiteral("UPPER(RTRIM(Contact)) = UPPER(RTRIM(?))"));
    EXPECT_EQ(pg.insertReturning(QStringLiteral("t"), QStringLiteral("a"), QStringLiteral("?"), QStringLiteral("k")),
              QStringLiteral("INSERT INTO t (a) VALUES (?) RETURNING k"));

    const DialectHelper lite(SqlDialect::SQLite, Catalog::QBKVANTA);
    // SQLite calls the file a connection was opened on "main"; other catalogs go by their
    // lower-cased names.
    EXPECT_EQ(lite.tableName(Catalog::QBKVANTA, QStringLiteral("Quotation")), QStringLiteral("main.Quotation"));
    EXPECT_EQ(lite.tableName(Catalog::QBKQuoteProg, QStringLiteral("quoteord")), QStringLiteral("qbkquoteprog.quoteord"));
    EXPECT_EQ(lite.oneRowAfterOffset(), QStringLiteral(" LIMIT 1 OFFSET ?"));
}

}  // namespace
}  // namespace qbk::test
