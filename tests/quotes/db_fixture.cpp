#include "db_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

#include "quotes/data/schema.h"
#include "support/server_admin.h"

namespace qbk::test {

// The text becomes part of the test name, where googletest accepts only letters, digits and
// underscores.
std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    switch (info.param) {
        case Backend::SQLite: return "SQLite";
        case Backend::QPSQL: return "QPSQL";
        case Backend::QODBC: return "QODBC";
    }
    return "unknown";
}

namespace {

// Shared by connection names and database names, so no number is used twice in a process; the
// process id in the database name keeps parallel processes apart.
std::atomic<int> g_dbCounter{0};

// All three variables are needed. A port that is missing or not a number converts to 0, which the
// port > 0 test turns down. The outputs are filled in even when the result is false.
bool ServerConfigured(QString& host, int& port, QString& user) {
    host = qEnvironmentVariable("QBK_TEST_PG_HOST");
    port = qEnvironmentVariable("QBK_TEST_PG_PORT").toInt();
    user = qEnvironmentVariable("QBK_TEST_PG_USER");
    return !host.isEmpty() && port > 0 && !user.isEmpty();
}

}  // namespace

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    if (backend == Backend::SQLite) {
        dir_ = std::make_unique<QTemporaryDir>();
        settings_.driver = DbDriver::SQLite;
        settings_.dataFolder = dir_->path() + QStringLiteral("/data");
        available_ = true;
        return;
    }
    QString host, user;
    int port = 0;
    if (!ServerConfigured(host, port, user)) {
        reason_ = QStringLiteral("QBK_TEST_PG_HOST, QBK_TEST_PG_PORT and QBK_TEST_PG_USER are not set: "
                                 "no PostgreSQL test server (scripts/test starts one)");
        return;
    }
    if (backend == Backend::QODBC && !QSqlDatabase::drivers().contains(QStringLiteral("QODBC"))) {
        reason_ = QStringLiteral("the Qt ODBC driver is not installed");
        return;
    }
    pgDatabase_ = QStringLiteral("qbk_test_%1_%2").arg(::getpid()).arg(g_dbCounter.fetch_add(1));
    QString error = ServerAdminExec(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(pgDatabase_));
    if (error.isEmpty()) {
        QFile f(QStringLiteral(QBK_SQL_DIR "/postgresql/schema.sql"));
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read ") + f.fileName();
        } else {
            const QString script = QString::fromUtf8(f.readAll());
            error = WithServerAdmin(pgDatabase_, [&](QSqlDatabase& db) {
                try {
                    RunSqlScript(db, script, QStringLiteral("Creating the schema"));
                } catch (const DbError& e) {
                    return e.text();
                }
                return QString();
            });
        }
    }
    if (!error.isEmpty()) {
        reason_ = error;
        ADD_FAILURE() << "PostgreSQL test database: " << error.toStdString();
        return;
    }
    settings_.server = host;
    settings_.port = port;
    settings_.login = user;
    settings_.databaseName = pgDatabase_;
    if (backend == Backend::QPSQL) {
        settings_.driver = DbDriver::PostgreSQL;
    } else {
        settings_.driver = DbDriver::ODBC;
        settings_.odbcDriver = QStringLiteral("PostgreSQL Unicode");
        settings_.odbcDialect = SqlDialect::PostgreSQL;
        // Debian's driver entry logs every connection to /tmp.
        settings_.odbcOptions = QStringLiteral("CommLog=0;");
    }
    available_ = true;
}

TestDatabase::~TestDatabase() {
    if (pgDatabase_.isEmpty()) return;
    ServerAdminExec(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
}

void UseSettings(const DbSettings& s) { SetDbSettings(s); }

ServerSession::ServerSession(const DbSettings& s)
    : name_(QStringLiteral("qbk-test-session-%1").arg(g_dbCounter.fetch_add(1))) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db.setHostName(s.server);
    db.setPort(s.port);
    db.setUserName(s.login);
    db.setDatabaseName(s.databaseName);
    if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
}

ServerSession::~ServerSession() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
}

QVariant ServerSession::value(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString() + " (" + sql.toStdString() + ")");
    return q.next() ? q.value(0) : QVariant();
}

namespace {
constexpr int kSlowCommitLock = 4711;
}

SlowItemCommits::SlowItemCommits(const DbSettings& s, Release release) {
    {
        ServerSession setup(s);
        setup.value(QStringLiteral("CREATE OR REPLACE FUNCTION qbkvanta.slow_commit() RETURNS trigger LANGUAGE plpgsql AS "
                                   "'BEGIN PERFORM pg_advisory_xact_lock(%1); RETURN NULL; END'")
                        .arg(kSlowCommitLock));
        setup.value(QStringLiteral("DROP TRIGGER IF EXISTS slow_commit ON qbkvanta.Item"));
        setup.value(QStringLiteral("CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT OR UPDATE ON qbkvanta.Item "
                                   "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION qbkvanta.slow_commit()"));
    }
    std::mutex m;
    std::condition_variable cv;
    bool holding = false;
    holder_ = std::thread([&, s, release] {
        // Tells the constructor, which waits for it, that the lock is held (or cannot be).
        // Once told, the constructor has returned and its locals are gone.
        bool told = false;
        auto tell = [&] {
            if (told) return;
            told = true;
            std::lock_guard lock(m);
            holding = true;
            cv.notify_all();
        };
        try {
            ServerSession session(s);
            session.value(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kSlowCommitLock));
            tell();
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 60000 && !letGo_) {
                // A wait for a row is a wait for the transaction that holds it (or for the row's lock).
                if (!waited_ && session.value(QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                                 "WHERE NOT l.granted AND l.locktype IN ('transactionid', 'tuple') "
                                                 "AND a.datname = current_database()"))
                        .toInt() > 0) {
                    waited_ = true;
                    if (release == Release::OnceWaitedFor) break;
                }
                std::this_thread::yield();
            }
            session.value(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kSlowCommitLock));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "slow commits: " << e.what();
            tell();
        }
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return holding; });
}

SlowItemCommits::~SlowItemCommits() { released(); }

bool SlowItemCommits::released() {
    if (holder_.joinable()) holder_.join();
    return waited_;
}

void DbTest::SetUp() {
    db_ = std::make_unique<TestDatabase>(GetParam());
    // GTEST_SKIP returns from here, so the settings of an unavailable backend are not installed.
    if (!db_->available()) GTEST_SKIP() << db_->reason().toStdString();
    UseSettings(db_->settings());
}

void DbTest::TearDown() {
    SetDbSettings(DbSettings{});
    db_.reset();
}

namespace {
// Replaces each placeholder by the table name this connection uses and copies the text between
// them unchanged. In {qbkvanta.Item} the first group picks the catalog and the second is passed to
// table().
QString Expand(DbConnection& c, const QString& sql) {
    static const QRegularExpression re(QStringLiteral("\\{(\\w+)\\.(\\w+)\\}"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        out += sql.mid(last, m.capturedStart() - last);
        // Used when no catalog schema matches the name in the placeholder.
        Catalog cat = Catalog::QBKVANTA;
        for (Catalog k : kAllCatalogs)
            if (CatalogSchema(k) == m.captured(1).toLower()) cat = k;
        out += c.table(cat, m.captured(2));
        last = m.capturedEnd();
    }
    // The rest after the last placeholder, or the whole statement when there is none.
    return out + sql.mid(last);
}
}  // namespace

void DbTest::Sql(Catalog own, const QString& sql, const QVariantList& values) {
    DbConnection c(own, QStringLiteral("test statement"));
    QSqlQuery q = c.prepare(Expand(c, sql));
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    c.exec(q);
}

// Gives the first column of the first row. Without a row the result is an invalid QVariant, whose
// toInt() is 0 just as for a stored 0.
QVariant DbTest::SqlValue(Catalog own, const QString& sql, const QVariantList& values) {
    DbConnection c(own, QStringLiteral("test query"));
    QSqlQuery q = c.prepare(Expand(c, sql));
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    c.exec(q);
    return q.next() ? q.value(0) : QVariant();
}

void DbTest::EndServerSessions() {
    if (db_->settings().driver == DbDriver::SQLite) return;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("qbk-test-terminator"));
        admin.setHostName(db_->settings().server);
        admin.setPort(db_->settings().port);
        admin.setUserName(db_->settings().login);
        admin.setDatabaseName(QStringLiteral("postgres"));
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery q(admin);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1' "
                                          "AND pid <> pg_backend_pid()")
                               .arg(db_->settings().databaseName)))
            << q.lastError().text().toStdString();
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("qbk-test-terminator"));
}

DbSettings DbTest::UnreachableSettings() {
    DbSettings down = db_->settings();
    if (down.driver != DbDriver::SQLite) {
        down.port = 1;   // nothing listens there
        return down;
    }
    // A data folder that cannot exist: its parent is a file.
    QFile plain(unreachable_.filePath(QStringLiteral("plain-file")));
    if (!plain.exists() && plain.open(QIODevice::WriteOnly)) plain.close();
    down.dataFolder = plain.fileName() + QStringLiteral("/data");
    return down;
}

void DbTest::AddQuoteOrder(int32_t uniquekey, int32_t quoteNumber, const QVariant& project, const QVariant& raised) {
    Sql(Catalog::QBKQuoteProg, QStringLiteral("INSERT INTO {qbkquoteprog.quoteord} (uniquekey, QUOTENUM, PROJECTDET, DATEQRXED) "
                                              "VALUES (?, ?, ?, ?)"),
        {uniquekey, quoteNumber, project, raised});
}

}  // namespace qbk::test
