// The server schema as an administrator loads it with psql: whole or not at all, and a second load
// stops at once saying the schema is there; a schema of a version the program does not know is
// refused at the first connection.
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <unistd.h>

#include "db_fixture.h"
#include "quotes/data/Quote.h"
#include "quotes/data/schema.h"
#include "support/server_admin.h"

namespace qbk::test {
namespace {

QString PsqlProgram() {
    QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(bins.begin(), bins.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto it = bins.rbegin(); it != bins.rend(); ++it) {
        const QString psql = QStringLiteral("/usr/lib/postgresql/%1/bin/psql").arg(*it);
        if (QFileInfo(psql).isExecutable()) return psql;
    }
    return QStandardPaths::findExecutable(QStringLiteral("psql"));
}

// Statements on the test server as its administrator, one by one until one fails; its error, or
// empty. `value`, when given, takes the first value of the last statement that returned a row.
QString Admin(const QString& database, const QStringList& statements, QVariant* value = nullptr) {
    return WithServerAdmin(database, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        for (const QString& st : statements) {
            if (!q.exec(st)) return q.lastError().text();
            if (value && q.next()) *value = q.value(0);
        }
        return QString();
    });
}

class ServerSchemaFile : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("QBK_TEST_PG_HOST").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server (scripts/test starts one)";
        psql_ = PsqlProgram();
        ASSERT_FALSE(psql_.isEmpty()) << "psql is not installed";
        database_ = QStringLiteral("qbk_schema_%1").arg(::getpid());
        Admin(QStringLiteral("postgres"), {QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database_)});
        ASSERT_EQ(Admin(QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE %1").arg(database_)}), QString());
    }
    void TearDown() override {
        if (!database_.isEmpty())
            Admin(QStringLiteral("postgres"), {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database_)});
    }

    struct Load {
        int exitCode = -1;
        QString err;
    };
    // psql as the file's header gives it, but without ON_ERROR_STOP on the command line: the file
    // sets it itself.
    Load LoadSchema() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c client_min_messages=warning"));
        p.setProcessEnvironment(env);
        p.start(psql_, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), qEnvironmentVariable("QBK_TEST_PG_HOST"),
                        QStringLiteral("-p"), qEnvironmentVariable("QBK_TEST_PG_PORT"), QStringLiteral("-U"),
                        qEnvironmentVariable("QBK_TEST_PG_USER"), QStringLiteral("-d"), database_, QStringLiteral("-f"),
                        QStringLiteral(QBK_SQL_DIR "/postgresql/schema.sql")});
        Load r;
        if (!p.waitForStarted(30000) || !p.waitForFinished(120000)) return r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }
    // The schemas and tables of QBK VANTA in the database.
    int Objects() {
        QVariant n;
        EXPECT_EQ(Admin(database_, {QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_namespace WHERE nspname IN "
                                                   "('qbkvanta', 'qbkquoteprog', 'goldmine', 'coildata')) + "
                                                   "(SELECT COUNT(*) FROM pg_tables WHERE schemaname IN "
                                                   "('qbkvanta', 'qbkquoteprog', 'goldmine', 'coildata'))")},
                        &n),
                  QString());
        return n.toInt();
    }

    QString psql_, database_;
};

TEST_F(ServerSchemaFile, ALoadThatFailsLeavesNothingAndASecondLoadStopsAtOnceSayingTheSchemaIsThere) {
    // A failure late in the load (as a full disk would fail it): the last table but two is refused.
    ASSERT_EQ(Admin(database_,
                    {QStringLiteral("CREATE FUNCTION public.refuse_coil_item() RETURNS event_trigger LANGUAGE plpgsql AS $$ "
                                    "BEGIN IF EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands() WHERE object_identity "
                                    "= 'coildata.item') THEN RAISE EXCEPTION 'no room for coildata.item'; END IF; END $$"),
                     QStringLiteral("CREATE EVENT TRIGGER refuse_coil_item ON ddl_command_end WHEN TAG IN ('CREATE TABLE') "
                                    "EXECUTE FUNCTION public.refuse_coil_item()")}),
              QString());
    const Load failed = LoadSchema();
    EXPECT_EQ(failed.exitCode, 3) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("no room for coildata.item"))) << failed.err.toStdString();
    EXPECT_EQ(Objects(), 0) << "no schema or table is left behind";

    // Loaded again once the cause is gone: it completes.
    ASSERT_EQ(Admin(database_, {QStringLiteral("DROP EVENT TRIGGER refuse_coil_item")}), QString());
    const Load loaded = LoadSchema();
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    const int objects = Objects();
    EXPECT_GT(objects, 4);
    QVariant version;
    ASSERT_EQ(Admin(database_, {QStringLiteral("SELECT Version FROM qbkvanta.SchemaVersion")}, &version), QString());
    EXPECT_EQ(version.toInt(), kSchemaVersion);

    // Over a loaded schema: stops at its first statement, with one error that says why.
    const Load again = LoadSchema();
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_EQ(again.err.count(QStringLiteral("ERROR:")), 1) << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("the QBK VANTA schema is there already: database %1 holds the schemas "
                                                  "coildata, goldmine, qbkquoteprog, qbkvanta; nothing was changed")
                                       .arg(database_)))
        << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("Load the file into a new, empty database."))) << again.err.toStdString();
    EXPECT_EQ(Objects(), objects);
}

// The version of the schema, as an administrator might find it after loading another program's.
class ServerSchemaVersion : public DbTest {
protected:
    void SetVersions(const QStringList& values) {
        QStringList st{QStringLiteral("DELETE FROM qbkvanta.SchemaVersion")};
        for (const QString& v : values) st << QStringLiteral("INSERT INTO qbkvanta.SchemaVersion (Version) VALUES (%1)").arg(v);
        ASSERT_EQ(Admin(db_->settings().databaseName, st), QString());
    }
    QString Open() {
        try {
            DbConnection c(Catalog::QBKVANTA, QStringLiteral("Reading quote order 42"));
            return QString();
        } catch (const DbError& e) {
            return e.text();
        }
    }
};

TEST_P(ServerSchemaVersion, AVersionTheProgramDoesNotKnowIsRefusedAtTheFirstConnection) {
    const struct {
        QStringList versions;
        const char* text;
    } cases[] = {
        {{QStringLiteral("99")},
         "Reading quote order 42: the database schema is version 99, made for a newer version of the program; this "
         "program works with schema version 1 only (table qbkvanta.SchemaVersion)"},
        {{QStringLiteral("0")},
         "Reading quote order 42: the database schema is version 0, which this program does not know; it works with "
         "schema version 1 only (table qbkvanta.SchemaVersion): load the schema shipped with the program into a new "
         "database"},
        {{},
         "Reading quote order 42: the database schema holds no version number (table qbkvanta.SchemaVersion is empty); "
         "this program works with schema version 1"},
        {{QStringLiteral("1"), QStringLiteral("99")},
         "Reading quote order 42: the database schema holds 2 version numbers (table qbkvanta.SchemaVersion, which "
         "holds one); this program works with schema version 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetVersions(c.versions);
        EXPECT_EQ(Open().toStdString(), c.text);
        EXPECT_EQ(Open().toStdString(), c.text) << "refused on every connection, not only the first";
        // Nothing is read or written through such a schema.
        Quote quote;
        EXPECT_THROW(quote.QuoteExists(), DbError);
    }
    SetVersions({QStringLiteral("1")});
    EXPECT_EQ(Open(), QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerSchemaVersion, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);

}  // namespace
}  // namespace qbk::test
