// What the built program says when a server is not set up as it needs, through its own
// PostgreSQL driver and through ODBC: the --coil-document command's one line names what is wrong
// and what to do, with no driver warning before it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "../quotes/db_fixture.h"

namespace qbk::test {
namespace {

struct CommandRun {
    int exitCode = -1;
    QString out, err;
};

class ServerMessageTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(home_.isValid());
        ini_ = home_.filePath(QStringLiteral("QBKVANTA.ini"));
    }

    // A statement that PostgreSQL does not prepare (DDL), run as it stands.
    void Ddl(const QString& sql) {
        DbConnection c(Catalog::QBKVANTA, QStringLiteral("test statement"));
        QSqlQuery q(c.database());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }

    // The installation settings of the test database, as an administrator writes them.
    void WriteSettings(const DbSettings& d, bool writeDialect = true) {
        QSettings s(ini_, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Database"));
        s.setValue(QStringLiteral("Driver"), d.driver == DbDriver::ODBC ? QStringLiteral("ODBC") : QStringLiteral("PostgreSQL"));
        s.setValue(QStringLiteral("DatabaseServer"), d.server);
        s.setValue(QStringLiteral("DatabasePort"), d.port);
        s.setValue(QStringLiteral("DatabaseLogin"), d.login);
        s.setValue(QStringLiteral("DatabaseName"), d.databaseName);
        if (d.driver == DbDriver::ODBC) {
            s.setValue(QStringLiteral("OdbcDriver"), d.odbcDriver);
            if (writeDialect) s.setValue(QStringLiteral("OdbcDialect"), QStringLiteral("PostgreSQL"));
            s.setValue(QStringLiteral("OdbcOptions"), d.odbcOptions);
        }
        s.endGroup();
        s.sync();
    }

    CommandRun CoilDocument() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), ini_);
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QBK_PROGRAM), {QStringLiteral("--coil-document"), QStringLiteral("table"),
                                              QStringLiteral("55"), QStringLiteral("--out"),
                                              home_.filePath(QStringLiteral("coil.docx"))});
        EXPECT_TRUE(p.waitForFinished(120000)) << "the command did not end";
        CommandRun r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    // The one line of a refusal: exit 2, nothing on standard output, no document.
    QString OneLine(const CommandRun& r) {
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(home_.filePath(QStringLiteral("coil.docx"))));
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(u'\n')) << r.err.toStdString();
        return r.err.trimmed();
    }

    QTemporaryDir home_;
    QString ini_;
};

// A database the schema script was never loaded into: the line names the table not found (the
// schema's version, which the first connection reads), that the schema is missing, and the script
// in the program's folder, with the command that loads it.
TEST_P(ServerMessageTest, AMissingSchemaNamesTheScriptThatMakesIt) {
    for (const char* schema : {"qbkvanta", "qbkquoteprog", "goldmine", "coildata"})
        Ddl(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(QLatin1String(schema)));
    WriteSettings(db_->settings());
    const QString line = OneLine(CoilDocument());
    const QString database = db_->settings().databaseName;
    const QString script = QDir(QStringLiteral(QBK_PROGRAM_DIR_FOR_TESTS)).filePath(QStringLiteral("sql/postgresql/schema.sql"));
    EXPECT_TRUE(QFile::exists(script));
    EXPECT_EQ(line.toStdString(),
              QStringLiteral("Database: Reading quote order 55: the table qbkvanta.schemaversion is not in the database "
                             "\"%1\": the program's schema is missing there (or was loaded only in part). "
                             "sql/postgresql/schema.sql in the program's folder makes it: load it into that database "
                             "(psql -v ON_ERROR_STOP=1 -d %1 -f %2)")
                  .arg(database, script)
                  .toStdString());
}

// The schemas are there but one table is not: the same line, naming that table.
TEST_P(ServerMessageTest, ATableMissingFromTheSchemaIsNamed) {
    Ddl(QStringLiteral("DROP TABLE qbkquoteprog.quoteord"));
    WriteSettings(db_->settings());
    const QString line = OneLine(CoilDocument());
    EXPECT_TRUE(line.contains(QStringLiteral("the table qbkquoteprog.quoteord is not in the database \"%1\"")
                                  .arg(db_->settings().databaseName)))
        << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("sql/postgresql/schema.sql in the program's folder makes it")))
        << line.toStdString();
}

// An ODBC data source of the PostgreSQL server set up without OdbcDialect: the program asks for the
// catalog as a database of its own, as on SQL Server; the line says so and how to set the dialect.
class OdbcServerMessageTest : public ServerMessageTest {};

TEST_P(OdbcServerMessageTest, APostgreSqlDataSourceWithTheSqlServerDialectSaysHowToSetIt) {
    WriteSettings(db_->settings(), /*writeDialect=*/false);
    const QString line = OneLine(CoilDocument());
    EXPECT_EQ(line.toStdString(),
              QStringLiteral("Database: Reading quote order 55: the ODBC driver \"PostgreSQL Unicode\" reached a "
                             "PostgreSQL server, which has no database \"coildata\": the installation settings leave "
                             "OdbcDialect at SqlServer (the default), which opens each catalog as a SQL Server "
                             "database of its own. For PostgreSQL set OdbcDialect=PostgreSQL and DatabaseName (the "
                             "database that holds the schemas) in the [Database] section of %1")
                  .arg(ini_)
                  .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerMessageTest, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);
INSTANTIATE_TEST_SUITE_P(Servers, OdbcServerMessageTest, ::testing::Values(Backend::QODBC), BackendName);

}  // namespace
}  // namespace qbk::test
