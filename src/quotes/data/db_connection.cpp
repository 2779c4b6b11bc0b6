#include "quotes/data/db_connection.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <map>
#include <QSqlError>
#include <cmath>
#include <limits>

#include "common/qt/settings.h"
#include "quotes/data/db_secret.h"
#include "quotes/data/schema.h"

namespace qbk {

namespace {

// Qt keeps connections in one registry by name for the whole process, so names must differ between
// threads too; the atomic counter sees to that.
QAtomicInteger<quint64> g_connectionCounter;

// Joins the two texts only when the database text does not already hold the driver text: "refused"
// and "QPSQL: cannot connect" become "QPSQL: cannot connect: refused". If one is empty the other
// stands alone.
QString DriverText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty()) return d;
    if (!d.isEmpty() && !t.contains(d)) t = d + ": " + t;
    return t;
}

QAtomicInteger<int> g_lockWaitMs{kDefaultDbLockWaitMs};
QAtomicInteger<int> g_trustedIdleMs{kDefaultDbTrustedIdleMs};

// An SQLite file name that opens the file only if it is there: SQLite would make a new, empty
// one in its place otherwise.
QString ExistingFileUri(const QString& path) {
    // Full encoding turns a "?" or "#" in the path into an escape, so that only the added
    // "?mode=rw" is read as a query. The connection must have URI names switched on for this to
    // work.
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=rw");
}

// PostgreSQL's answer to a table that is not in the database (42P01 "relation ... does not exist",
// 3F000 "schema ... does not exist"): the name it gives ("schema.table" or "schema"), else empty.
QString MissingRelationOf(const QSqlError& e) {
    static const QRegularExpression named(QStringLiteral(R"re((?:relation|schema) "([^"]+)" does not exist)re"));
    const QRegularExpressionMatch m = named.match(e.databaseText());
    if (m.hasMatch()) return m.captured(1);
    const QString code = e.nativeErrorCode().trimmed();
    if (code == QLatin1String("42P01") || code == QLatin1String("3F000")) return QStringLiteral("?");
    return QString();
}

// PostgreSQL's answer to a connection that names a database it does not have: the name, else empty.
QString MissingDatabaseOf(const QSqlError& e) {
    static const QRegularExpression named(QStringLiteral(R"re(database "([^"]+)" does not exist)re"));
    const QRegularExpressionMatch m = named.match(e.databaseText() + u' ' + e.driverText());
    return m.hasMatch() ? m.captured(1) : QString();
}

// `word` as one word of a shell command: quoted where it holds anything beyond the characters a
// shell takes as they stand (a blank, a quote, a "$").
QString ShellWord(const QString& word) {
    static const QRegularExpression plain(QStringLiteral(R"re(^[A-Za-z0-9_@%+=:,./-]+$)re"));
    if (plain.match(word).hasMatch()) return word;
    QString quoted = word;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

}  // namespace

QString MissingSchemaText(const QString& relation, const QString& database) {
    const QString script = QStringLiteral("sql/postgresql/schema.sql");
    const QString path = QDir::toNativeSeparators(QDir(ProgramDir()).filePath(script));
    const qsizetype dot = relation.indexOf(u'.');
    const QString schema = dot > 0 ? relation.left(dot) : relation;
    QString what;
    if (schema.isEmpty() || schema == QLatin1String("?"))
        what = QStringLiteral("a table of the program is not in the database \"%1\"").arg(database);
    else if (dot > 0)
        what = QStringLiteral("the table %1 is not in the database \"%2\"").arg(relation, database);
    else
        what = QStringLiteral("the schema %1 is not in the database \"%2\"").arg(schema, database);
    return QStringLiteral("%1: the program's schema is missing there (or was loaded only in part). %2 in the "
                          "program's folder makes it: load it into that database (psql -v ON_ERROR_STOP=1 -d %3 -f %4)")
        .arg(what, script, ShellWord(database), ShellWord(path));
}

QString OdbcDialectText(const QString& odbcDriver, const QString& database) {
    return QStringLiteral("the ODBC driver \"%1\" reached a PostgreSQL server, which has no database \"%2\": the "
                          "installation settings leave OdbcDialect at SqlServer (the default), which opens each "
                          "catalog as a SQL Server database of its own. For PostgreSQL set OdbcDialect=PostgreSQL "
                          "and DatabaseName (the database that holds the schemas) in the [Database] section of %3")
        .arg(odbcDriver, database, QDir::toNativeSeparators(InstallSettingsPath()));
}

// SQLite's busy wait ran out (SQLITE_BUSY, SQLITE_LOCKED: also a file another program holds with
// an exclusive lock), or the server's lock timeout (PostgreSQL 55P03, SQL Server 1222).
bool IsDbLockWaitError(const QSqlError& e, SqlDialect dialect) {
    const QString code = e.nativeErrorCode().trimmed();
    switch (dialect) {
        case SqlDialect::SQLite: {
            bool ok = false;
            const int n = code.toInt(&ok);
            return ok && ((n & 0xff) == 5 || (n & 0xff) == 6);   // SQLITE_BUSY, SQLITE_LOCKED
        }
        case SqlDialect::PostgreSQL:
            return code == QLatin1String("55P03") || e.databaseText().contains(QLatin1String("55P03")) ||
                   e.databaseText().contains(QLatin1String("lock timeout"), Qt::CaseInsensitive);
        case SqlDialect::SqlServer:
            return code.split(u';').contains(QStringLiteral("1222")) ||
                   e.databaseText().contains(QLatin1String("Lock request time out"), Qt::CaseInsensitive);
    }
    return false;
}

QString DbLockWaitSecondsText() { return QLocale::c().toString(g_lockWaitMs.loadRelaxed() / 1000.0, 'g', 3); }

QString DbLockWaitText() {
    return QStringLiteral("the record is in use by another user (it stayed locked for more than %1 seconds); "
                          "try again when they are done")
        .arg(DbLockWaitSecondsText());
}

// For example, a;b}c becomes {a;b}}c}. A value without these characters goes through unchanged.
QString OdbcConnectionValue(const QString& v) {
    // Braces keep semicolons and braces inside a value; a closing brace inside is doubled.
    if (v.contains(u';') || v.contains(u'{') || v.contains(u'}'))
        return u'{' + QString(v).replace(u'}', QStringLiteral("}}")) + u'}';
    return v;
}

int DbLockWaitMs() { return g_lockWaitMs.loadRelaxed(); }

void SetDbLockWaitMs(int ms) {
    g_lockWaitMs.storeRelaxed(ms > 0 ? ms : kDefaultDbLockWaitMs);
    CloseIdleDbConnections();   // kept connections were set up with the old wait
}

int DbTrustedIdleMs() { return g_trustedIdleMs.loadRelaxed(); }

void SetDbTrustedIdleMs(int ms) { g_trustedIdleMs.storeRelaxed(ms >= 0 ? ms : kDefaultDbTrustedIdleMs); }

// Scans by UTF-16 unit and copies the text only at the first unit to replace. Each replacement is
// one unit for one unit, so the length and the later indexes stay valid.
QString UnpairedSurrogatesReplaced(const QString& s) {
    QString out;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        const bool pair = c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate();
        if (!pair && !c.isSurrogate()) continue;
        // Skips the low half as well; otherwise the next round would take it for an unpaired one.
        if (pair) {
            ++i;
            continue;
        }
        // A null result means nothing has been replaced yet, and in that case the original is
        // returned.
        if (out.isNull()) out = s;
        out[i] = QChar::ReplacementCharacter;
    }
    return out.isNull() ? s : out;
}

// Splits the statement into tokens, then names the marks from left to right. "UPDATE t SET a = ?
// WHERE UPPER(RTRIM(b)) = UPPER(RTRIM(?))" gives a and b. This is a light scan for error texts,
// not a SQL parser, and its result does not influence what is executed.
QStringList ParameterColumns(const QString& sql) {
    // Tokens: words (names, keywords, qualified names), quoted texts (skipped), operators, marks.
    struct Token {
        QString text;
        bool word;
    };
    std::vector<Token> tokens;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote is stepped over as a pair, so 'it''s' ends at its last quote. The
            // text leaves no token, which keeps a "?" inside it from counting as a mark. Without a
            // closing quote the scan runs to the end of the statement.
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == c && !(j + 1 < n && sql[j + 1] == c))) j += sql[j] == c ? 2 : 1;
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'[' || c == u']') {
            // Dots and brackets belong to the word, so a qualified name such as q.[Nr] stays one
            // token and the backward search can step over it at once.
            qsizetype j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'.' || sql[j] == u'[' ||
                             sql[j] == u']'))
                ++j;
            tokens.push_back({sql.mid(i, j - i), true});
            i = j;
        } else if ((c == u'<' || c == u'>' || c == u'!') && i + 1 < n && (sql[i + 1] == u'=' || sql[i + 1] == u'>')) {
            // Two-character operators must stay whole, because the search below compares complete
            // tokens with its operator list.
            tokens.push_back({sql.mid(i, 2), false});
            i += 2;
        } else {
            tokens.push_back({QString(c), false});
            ++i;
        }
    }
    // Keeps the part after the last dot, without brackets: q.[Nr] becomes Nr.
    auto column = [](QString t) {
        t = t.mid(t.lastIndexOf(u'.') + 1);
        t.remove(u'[').remove(u']');
        return t;
    };
    auto is = [&](size_t k, const char* text) {
        return k < tokens.size() && tokens[k].text.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    // INSERT ... (columns) ... VALUES (marks): the marks take the columns in order.
    QStringList insertColumns;
    // One past the last token stands for "no VALUES found", so the tests k > valuesAt below stay
    // false for other statements.
    size_t valuesAt = tokens.size();
    if (is(0, "INSERT")) {
        // The column list is what stands between the first "(" and the next ")". Whatever lies
        // between it and VALUES, such as an OUTPUT clause, is passed over. If no bracket is found,
        // k runs past the end and both loops stop at once.
        size_t k = 0;
        while (k < tokens.size() && !is(k, "(")) ++k;
        for (++k; k < tokens.size() && !is(k, ")"); ++k)
            if (tokens[k].word) insertColumns << column(tokens[k].text);
        for (; k < tokens.size(); ++k)
            if (is(k, "VALUES")) {
                valuesAt = k;
                break;
            }
    }
    QStringList names;
    int depth = 0, position = 0;
    for (size_t k = 0; k < tokens.size(); ++k) {
        // Only commas at depth 1 move to the next column. In VALUES (?, COALESCE(?, 0), ?) the
        // comma inside COALESCE is at depth 2, so the marks get positions 0, 1 and 2.
        if (k > valuesAt) {
            if (is(k, "(")) ++depth;
            if (is(k, ")")) --depth;
            if (depth == 1 && is(k, ",")) ++position;
        }
        if (!is(k, "?")) continue;
        QString name;
        if (k > valuesAt && depth >= 1) {
            if (position < insertColumns.size()) name = insertColumns[position];
        } else {
            // "column = ?", "UPPER(RTRIM(column)) = UPPER(RTRIM(?))": back over the function
            // calls around the mark, the operator, and the calls around the column.
            ptrdiff_t j = ptrdiff_t(k) - 1;
            // From the mark in UPPER(RTRIM(?)) this steps over "(", RTRIM, "(" and UPPER and stops
            // at the operator. The index is signed because it may run to -1 at the start of the
            // statement.
            while (j >= 0 && tokens[j].text == u'(') {
                --j;
                if (j >= 0 && tokens[j].word) --j;
            }
            static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="),
                                            QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
                                            QStringLiteral(">="), QStringLiteral("LIKE")};
            if (j >= 0 && ops.contains(tokens[j].text, Qt::CaseInsensitive)) {
                --j;
                while (j >= 0 && tokens[j].text == u')') --j;
                if (j >= 0 && tokens[j].word) name = column(tokens[j].text);
            }
        }
        // Each mark adds exactly one entry, named or not, so an index in the list equals the bind
        // position. An unnamed third mark becomes "value 3".
        names << (name.isEmpty() ? QStringLiteral("value %1").arg(names.size() + 1) : name);
    }
    return names;
}

// Removes only the space character; tabs and line breaks stay. A null text comes back as an empty,
// non-null one, which matters because a null QString may be bound as SQL NULL.
QString TrimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    if (b == 0 && e == s.size()) return s.isNull() ? QStringLiteral("") : s;
    return s.mid(b, e - b);
}

DbConnection::DbConnection(Catalog catalog, QString operation)
    : DbConnection(catalog, std::move(operation), CurrentDbSettings()) {}

namespace {

// Server connections are kept for the next operation of the same thread, as the server drivers'
// own connection pooling does: each operation still gets a connection of its own, with no
// transaction or result left over, but without a new login each time. Checked before reuse.
constexpr size_t kIdlePerKey = 4;
constexpr qint64 kIdleMs = 5 * 60 * 1000;

// Raised to tell the threads that their kept connections are out of date; each pool compares it
// with the number it saw last.
QAtomicInteger<quint64> g_poolGeneration;

// Only the name is kept. The open connection itself lives in Qt's registry and is fetched again by
// that name.
struct IdleConnection {
    QString name;
    QElapsedTimer since;
};

// Idle connections of one thread, grouped by the settings they were opened with. Qt ties a
// connection to the thread that made it, so a pool must not be shared or emptied from another
// thread.
struct ConnectionPool {
    quint64 generation = 0;
    std::map<QString, std::vector<IdleConnection>> idle;

    void clear() {
        for (auto& [key, list] : idle)
            for (auto& c : list) {
                {
                    // The inner block ends this handle's life before removeDatabase runs; Qt warns
                    // and leaves queries unusable if a handle still refers to the connection. The
                    // false argument keeps the lookup from opening a closed connection.
                    QSqlDatabase db = QSqlDatabase::database(c.name, false);
                    db.close();
                }
                QSqlDatabase::removeDatabase(c.name);
            }
        idle.clear();
    }
    ~ConnectionPool() { clear(); }
    // Drops everything when the settings have changed since.
    void sync() {
        // Several changes between two calls cost one clear: a pool at 3 that finds 5 empties
        // itself once and moves to 5.
        const quint64 g = g_poolGeneration.loadRelaxed();
        if (g != generation) {
            clear();
            generation = g;
        }
    }
};

thread_local ConnectionPool t_pool;

// Two connections may stand in for each other only if all of these agree. The own catalog is
// included because table names are built relative to it. The separator keeps neighbouring fields
// apart, so "ab","c" and "a","bc" give different keys.
QString PoolKey(const DbSettings& s, Catalog own) {
    return QStringList{QString::number(int(s.driver)), s.server, QString::number(s.port), s.login, s.databaseName,
                       s.odbcDriver, s.odbcOptions, QString::number(int(s.odbcDialect)), QString::number(int(own))}
        .join(QChar(0x1f));
}

}  // namespace

// Only the calling thread's idle connections are closed before this returns. A connection that is
// in use is in no list and stays open.
void CloseIdleDbConnections() {
    g_poolGeneration.fetchAndAddRelaxed(1);
    t_pool.sync();
}

DbConnection::DbConnection(Catalog catalog, QString operation, const DbSettings& settings)
    : own_(catalog), operation_(std::move(operation)), driver_(settings.driver), dialect_(settings.dialect()),
      sql_(dialect_, catalog) {
    if (settings.driver != DbDriver::SQLite) {
        databaseName_ = dialect_ == SqlDialect::SqlServer ? CatalogName(catalog) : settings.databaseName;
        poolKey_ = PoolKey(settings, catalog);
        t_pool.sync();
        auto& list = t_pool.idle[poolKey_];
        while (!list.empty()) {
            IdleConnection c = list.back();
            list.pop_back();
            db_ = QSqlDatabase::database(c.name, false);
            bool alive = c.since.elapsed() < kIdleMs && db_.isOpen();
            // Within a burst of operations the connection was in use a moment ago; after a pause
            // the server may have dropped it, so it is asked first.
            if (alive && c.since.elapsed() >= g_trustedIdleMs.loadRelaxed()) {
                QSqlQuery ping(db_);
                alive = ping.exec(QStringLiteral("SELECT 1")) && ping.next();
            }
            if (alive) {
                name_ = c.name;
                return;
            }
            db_.close();
            db_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(c.name);
        }
    }
    name_ = QStringLiteral("qbk-db-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));
    try {
        open(settings);
    } catch (...) {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw;
    }
}

DbConnection::~DbConnection() {
    // Kept only if it is a server connection with no failure, no transaction left open and a live
    // handle; anything else could pass its state on to the next operation.
    if (!poolKey_.isEmpty() && healthy_ && !inTransaction_ && db_.isOpen()) {
        t_pool.sync();
        auto& list = t_pool.idle[poolKey_];
        // With four already idle under this key, a fifth is closed below instead.
        if (list.size() < kIdlePerKey) {
            IdleConnection c{name_, {}};
            c.since.start();
            list.push_back(c);
            // Dropping the handle does not close the connection, because Qt's registry still holds
            // it under its name.
            db_ = QSqlDatabase();
            return;
        }
    }
    if (db_.isValid()) db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

// Marks the connection even from const callers such as RowReader, so a NULL in a required column
// also keeps it out of the pool.
void DbConnection::fail(const QString& driverText) const {
    healthy_ = false;
    throw DbError(operation_, driverText);
}

void DbConnection::open(const DbSettings& s) {
    const auto password = s.driver == DbDriver::SQLite
                              ? std::optional<QString>()
                              : AppDbSecretStore().secret(QStringLiteral("DatabasePassword"));
    QString odbcText;
    switch (s.driver) {
        case DbDriver::SQLite: {
            sqliteFolder_ = s.sqliteFolder();
            db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            if (own_ == Catalog::QBKORRIN) {
                db_.setDatabaseName(QStringLiteral(":memory:"));
            } else {
                const QString path = SqliteCatalogPath(sqliteFolder_, own_);
                EnsureSqliteCatalog(path, own_, operation_);
                db_.setDatabaseName(ExistingFileUri(path));
            }
            db_.setConnectOptions(
                QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(g_lockWaitMs.loadRelaxed()));
            break;
        }
        case DbDriver::PostgreSQL:
            db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
            db_.setHostName(s.server);
            if (s.port > 0) db_.setPort(s.port);
            db_.setDatabaseName(s.databaseName);
            db_.setUserName(s.login);
            db_.setConnectOptions(QStringLiteral("connect_timeout=10"));
            break;
        case DbDriver::ODBC: {
            db_ = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
            QString text = QStringLiteral("DRIVER={%1};SERVER=%2;")
                               .arg(QString(s.odbcDriver).replace(u'}', QStringLiteral("}}")),
                                    OdbcConnectionValue(s.server));
            if (s.port > 0) text += QStringLiteral("PORT=%1;").arg(s.port);
            const QString database =
                s.odbcDialect == SqlDialect::SqlServer ? CatalogName(own_) : s.databaseName;
            text += QStringLiteral("DATABASE=%1;").arg(OdbcConnectionValue(database));
            if (!s.odbcOptions.isEmpty()) text += s.odbcOptions;
            // The driver takes the login and password from the connection text as they stand:
            // they go in quoted, and the password leaves the text again once the connection is open.
            if (!text.endsWith(u';')) text += u';';
            if (!s.login.isEmpty()) text += QStringLiteral("UID=%1;").arg(OdbcConnectionValue(s.login));
            odbcText = text;
            if (password && !password->isEmpty()) text += QStringLiteral("PWD=%1;").arg(OdbcConnectionValue(*password));
            db_.setDatabaseName(text);
            db_.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10"));
            break;
        }
    }
    if (password && s.driver != DbDriver::ODBC) db_.setPassword(*password);
    const bool ok = db_.open();
    db_.setPassword(QString());
    if (s.driver == DbDriver::ODBC) db_.setDatabaseName(odbcText);
    if (!ok) {
        if (s.driver == DbDriver::SQLite && own_ != Catalog::QBKORRIN) {
            const QString path = SqliteCatalogPath(sqliteFolder_, own_);
            if (!QFileInfo::exists(path)) fail(MissingDataFileText(path));
        }
        // A PostgreSQL server asked for a catalog as a database: the dialect is SQL Server's.
        if (s.driver == DbDriver::ODBC && s.odbcDialect == SqlDialect::SqlServer) {
            const QString missing = MissingDatabaseOf(db_.lastError());
            if (missing == CatalogName(own_)) fail(OdbcDialectText(s.odbcDriver, missing));
        }
        fail(DriverText(db_.lastError()));
    }
    QSqlQuery q(db_);
    const int wait = g_lockWaitMs.loadRelaxed();
    switch (dialect_) {
        case SqlDialect::SQLite:
            if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) fail(DriverText(q.lastError()));
            break;
        // A row another session holds is waited for as long as SQLite waits for a locked file.
        case SqlDialect::PostgreSQL:
            if (!q.exec(QStringLiteral("SET lock_timeout = %1").arg(wait))) fail(DriverText(q.lastError()));
            break;
        case SqlDialect::SqlServer:
            if (!q.exec(QStringLiteral("SET LOCK_TIMEOUT %1").arg(wait))) fail(DriverText(q.lastError()));
            break;
    }
    if (s.driver != DbDriver::SQLite) checkSchemaVersion(s);
}

namespace {
QMutex g_versionMutex;
QSet<QString> g_versionChecked;   // the databases whose schema version this process has seen
}  // namespace

void DbConnection::checkSchemaVersion(const DbSettings& s) {
    const QString key = PoolKey(s, Catalog::QBKVANTA);
    {
        QMutexLocker lock(&g_versionMutex);
        if (g_versionChecked.contains(key)) return;
    }
    const QString table = sql_.tableName(Catalog::QBKVANTA, QStringLiteral("SchemaVersion"));
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Version FROM %1").arg(table))) failStatement(q.lastError());
    QList<int> found;
    while (q.next()) found << q.value(0).toInt();
    q.finish();
    if (found.isEmpty())
        fail(QStringLiteral("the database schema holds no version number (table %1 is empty); this program works with "
                            "schema version %2")
                 .arg(table)
                 .arg(kSchemaVersion));
    if (found.size() > 1)
        fail(QStringLiteral("the database schema holds %1 version numbers (table %2, which holds one); this program "
                            "works with schema version %3")
                 .arg(found.size())
                 .arg(table)
                 .arg(kSchemaVersion));
    const int version = found.front();
    if (version > kSchemaVersion)
        fail(QStringLiteral("the database schema is version %1, made for a newer version of the program; this program "
                            "works with schema version %2 only (table %3)")
                 .arg(version)
                 .arg(kSchemaVersion)
                 .arg(table));
    if (version < kSchemaVersion)
        fail(QStringLiteral("the database schema is version %1, which this program does not know; it works with schema "
                            "version %2 only (table %3): load the schema shipped with the program into a new database")
                 .arg(version)
                 .arg(kSchemaVersion)
                 .arg(table));
    QMutexLocker lock(&g_versionMutex);
    g_versionChecked.insert(key);
}

void DbConnection::attach(Catalog catalog) {
    const QString path = SqliteCatalogPath(sqliteFolder_, catalog);
    EnsureSqliteCatalog(path, catalog, operation_);
    QSqlQuery q(db_);
    // The alias is one of our fixed catalog names; the file name is a parameter.
    if (!q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(CatalogSchema(catalog)))) failStatement(q.lastError());
    q.addBindValue(ExistingFileUri(path));
    if (!q.exec()) {
        if (!QFileInfo::exists(path)) fail(MissingDataFileText(path));
        failStatement(q.lastError());
    }
    attached_.insert(catalog);
}

// May run an ATTACH, so build table names here before preparing the statement that uses them.
// Going through sql().tableName() gives the same text but attaches nothing.
QString DbConnection::table(Catalog catalog, const QString& t) {
    if (dialect_ == SqlDialect::SQLite && catalog != own_ && !attached_.count(catalog)) attach(catalog);
    return sql_.tableName(catalog, t);
}

QString DialectHelper::tableName(Catalog catalog, const QString& t) const {
    switch (dialect_) {
        case SqlDialect::SQLite:
            // "main" is SQLite's fixed name for the database the connection was opened with.
            return (catalog == own_ ? QStringLiteral("main") : CatalogSchema(catalog)) + u'.' + t;
        case SqlDialect::PostgreSQL:
            return CatalogSchema(catalog) + u'.' + t;
        case SqlDialect::SqlServer:
            if (catalog == own_) return t;
            // The empty part between the dots leaves the schema to the server, which uses the
            // default one.
            return CatalogName(catalog) + QStringLiteral("..") + t;
    }
    return t;
}

QSqlQuery DbConnection::prepare(const QString& sql) {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // SQLite reads the file's schema here: a file another program holds locked shows first here.
    if (!q.prepare(sql)) failStatement(q.lastError());
    return q;
}

// Values go to positions 0, 1, 2 and so on. With an empty list, values the caller bound earlier
// stay in place, and they are checked all the same.
void DbConnection::exec(QSqlQuery& q, std::initializer_list<QVariant> values) {
    int i = 0;
    for (const QVariant& v : values) q.bindValue(i++, v);
    checkBoundValues(q);
    if (!q.exec()) failStatement(q.lastError());
}

void DbConnection::checkBoundValues(QSqlQuery& q) const {
    // Every backend stores the same: texts as valid UTF-16 without NUL, numbers finite.
    const QVariantList bound = q.boundValues();
    // Filled at the first error only, so statements with good values do not pay for the scan.
    QStringList names;
    auto nameOf = [&](int i) {
        if (names.isEmpty()) names = ParameterColumns(q.lastQuery());
        return i < names.size() ? names[i] : QStringLiteral("value %1").arg(i + 1);
    };
    for (int i = 0; i < bound.size(); ++i) {
        const QVariant& v = bound[i];
        switch (v.metaType().id()) {
            case QMetaType::QString: {
                const QString s = v.toString();
                // Throws directly instead of through fail(): the statement has not reached the
                // database, so the connection stays fit for reuse.
                if (s.contains(QChar(0)))
                    throw DbError(operation_, QStringLiteral("the text of %1 holds a NUL character (code 0), "
                                                             "which cannot be stored")
                                                  .arg(nameOf(i)));
                const QString fixed = UnpairedSurrogatesReplaced(s);
                // Binds again by position, and only when something was replaced.
                if (fixed != s) q.bindValue(i, fixed);
                break;
            }
            case QMetaType::Double:
            case QMetaType::Float: {
                const double d = v.toDouble();
                if (!std::isfinite(d))
                    throw DbError(operation_, QStringLiteral("the value of %1 is not a finite number (%2), "
                                                             "which cannot be stored")
                                                  .arg(nameOf(i), std::isnan(d) ? QStringLiteral("NaN")
                                                                  : d > 0        ? QStringLiteral("infinity")
                                                                                 : QStringLiteral("minus infinity")));
                break;
            }
            default: break;
        }
    }
}

void DbConnection::failStatement(const QSqlError& e) const {
    if (IsDbLockWaitError(e, dialect_)) fail(DbLockWaitText());
    if (dialect_ == SqlDialect::PostgreSQL)
        if (const QString relation = MissingRelationOf(e); !relation.isEmpty())
            fail(MissingSchemaText(relation, databaseName_));
    fail(DriverText(e));
}

// The count is known only after the change was made, so a caller needs a transaction to undo it
// when this throws. A driver that cannot tell the count reports -1, which fails as well.
void DbConnection::execOneRow(QSqlQuery& q, std::initializer_list<QVariant> values, const QString& missing) {
    exec(q, values);
    const int n = q.numRowsAffected();
    if (n == 0) fail(missing);
    if (n != 1) fail(QStringLiteral("%1 rows were changed where one was expected").arg(n));
}

void DbConnection::begin() {
    if (dialect_ == SqlDialect::SQLite) {
        // Take the write lock at once: a transaction that reads first and writes later could
        // meet another writer half-way and fail instead of waiting.
        QSqlQuery q(db_);
        // Sent as a statement because the driver's transaction() would start a plain BEGIN, which
        // takes no lock yet. COMMIT and ROLLBACK end both kinds alike.
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) failStatement(q.lastError());
        inTransaction_ = true;
        return;
    }
    if (!db_.transaction()) failStatement(db_.lastError());
    inTransaction_ = true;
}

// If the commit fails, inTransaction_ stays true, and DbTransaction still rolls back because its
// own flag was not set.
void DbConnection::commit() {
    if (!db_.commit()) failStatement(db_.lastError());
    inTransaction_ = false;
}

void DbConnection::rollback() noexcept {
    // A failed rollback is not reported, but the flag stays set, so the destructor closes the
    // connection instead of keeping it.
    if (db_.rollback()) inTransaction_ = false;
}

// Both forms hold one mark, so callers bind the same way for each dialect. With the functions 'abc
// ' equals 'ABC', while leading blanks still count. The column name goes into the SQL as it stands
// and must come from code, not from input.
QString DialectHelper::crmTextEquals(const QString& column) const {
    if (dialect_ == SqlDialect::SqlServer) return column + QStringLiteral(" = ?");
    return QStringLiteral("UPPER(RTRIM(%1)) = UPPER(RTRIM(?))").arg(column);
}

QString DialectHelper::crmColumnsEqual(const QString& a, const QString& b) const {
    if (dialect_ == SqlDialect::SqlServer) return a + QStringLiteral(" = ") + b;
    return QStringLiteral("UPPER(RTRIM(%1)) = UPPER(RTRIM(%2))").arg(a, b);
}

// The statement yields a row, so the caller reads the key after next(). SQL Server wants OUTPUT
// before VALUES, hence %4 ahead of %3 in its text.
QString DialectHelper::insertReturning(const QString& table, const QString& columns, const QString& marks,
                                      const QString& keyColumn) const {
    if (dialect_ == SqlDialect::SqlServer)
        return QStringLiteral("INSERT INTO %1 (%2) OUTPUT INSERTED.%4 VALUES (%3)").arg(table, columns, marks, keyColumn);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4").arg(table, columns, marks, keyColumn);
}

// Both forms take the offset as their one mark; 0 gives the first row.
QString DialectHelper::oneRowAfterOffset() const {
    if (dialect_ == SqlDialect::SqlServer) return QStringLiteral(" OFFSET ? ROWS FETCH NEXT 1 ROWS ONLY");
    return QStringLiteral(" LIMIT 1 OFFSET ?");
}

// ---- RowReader ----

bool RowReader::isNull(int index) const { return q.isNull(index); }

// The index counts from 0 and does the reading; the column name serves only the error text.
QVariant RowReader::value(int index, const char* column) const {
    if (q.isNull(index)) conn.fail(QStringLiteral("column %1 holds no value").arg(QLatin1String(column)));
    return q.value(index);
}

namespace {
// Tries a whole number first, then a decimal: the text "3.0" fails the first way and gives 3 by
// the second, while "3.5" is refused. For int16_t the text "40000" converts but is out of range,
// so it fails too.
template <class Int>
Int ToInt(const DbConnection& conn, const QVariant& v, const char* column) {
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    double d = 0;
    if (!ok) {
        d = v.toDouble(&ok);
        if (ok && (d != std::floor(d) || !std::isfinite(d))) ok = false;
        // Must come before the cast, since converting a double outside the target's range is
        // undefined in C++.
        if (ok && (d < std::numeric_limits<Int>::min() || d > std::numeric_limits<Int>::max())) ok = false;
        if (ok) return static_cast<Int>(d);
    } else if (n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max()) {
        return static_cast<Int>(n);
    } else {
        ok = false;
    }
    conn.fail(QStringLiteral("column %1 holds a value that is not a whole number in range (%2)")
                  .arg(QLatin1String(column), v.toString()));
}
}  // namespace

int32_t RowReader::int32(int index, const char* column) const {
    return ToInt<int32_t>(conn, value(index, column), column);
}

int16_t RowReader::int16(int index, const char* column) const {
    return ToInt<int16_t>(conn, value(index, column), column);
}

double RowReader::real(int index, const char* column) const {
    const QVariant v = value(index, column);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) conn.fail(QStringLiteral("column %1 holds a value that is not a number").arg(QLatin1String(column)));
    return d;
}

std::optional<bool> FlagValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    if (value.metaType().id() == QMetaType::Bool) return value.toBool();
    const QString t = value.toString().trimmed();
    for (const char* set : {"true", "t"})
        if (t.compare(QLatin1String(set), Qt::CaseInsensitive) == 0) return true;
    for (const char* unset : {"false", "f"})
        if (t.compare(QLatin1String(unset), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) return d != 0;
    return std::nullopt;
}

bool RowReader::flag(int index, const char* column) const {
    if (const std::optional<bool> f = FlagValue(value(index, column))) return *f;
    conn.fail(QStringLiteral("column %1 holds a value that is not a flag").arg(QLatin1String(column)));
}

QString RowReader::text(int index, const char* column) const {
    const QString s = value(index, column).toString();
    return s.isNull() ? QStringLiteral("") : s;
}

QString RowReader::trimmedText(int index, const char* column) const { return TrimBlanks(text(index, column)); }

// Typed values are used directly; texts are parsed as ISO, then again with blanks turned into "T".
// As a last resort the first ten characters are read as a date, which drops whatever follows,
// including a time that could not be read.
QDateTime RowReader::dateTime(int index, const char* column) const {
    const QVariant v = value(index, column);
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    // startOfDay() gives the first moment that exists on that day, which is not midnight where a
    // clock change skips it.
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString t = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(QString(t).replace(u' ', u'T'), Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid()) dt = d.startOfDay();
    }
    if (!dt.isValid()) conn.fail(QStringLiteral("column %1 holds a value that is not a date").arg(QLatin1String(column)));
    return dt;
}

// Takes no column name because a NULL is not an error here, unlike in trimmedText().
QString RowReader::crmText(int index) const {
    if (q.isNull(index)) return QStringLiteral("");
    return TrimBlanks(q.value(index).toString());
}

}  // namespace qbk
