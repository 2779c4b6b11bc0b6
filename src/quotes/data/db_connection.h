// One connection per record operation: opened from the installation's database settings when the
// operation starts, released when it ends. Table names of every catalog come from `table()`, the
// dialect helper (SQL Server "db..table", SQLite attached files, PostgreSQL schemas); every value
// is a bound parameter.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QSqlQuery>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <set>

#include "quotes/data/db_error.h"
#include "quotes/data/db_settings.h"

namespace qbk {

// The SQL that differs between the dialects: names of tables of every catalog as a connection
// whose own catalog is `own` reaches them, and a few statement pieces.
class DialectHelper {
public:
    DialectHelper(SqlDialect dialect, Catalog own) : dialect_(dialect), own_(own) {}
    SqlDialect dialect() const { return dialect_; }
    // SQL Server: "table" in the own catalog, "Catalog..table" elsewhere; PostgreSQL:
    // "schema.table"; SQLite: "main.table" or "alias.table" of the attached catalog file.
    QString tableName(Catalog catalog, const QString& table) const;
    // Text comparison of a CRM column with a parameter as SQL Server makes it: letter case and
    // trailing blanks ignored.
    QString crmTextEquals(const QString& column) const;
    // The same comparison between two CRM columns (joins).
    QString crmColumnsEqual(const QString& a, const QString& b) const;
    // Appended after ORDER BY: keep one row after skipping `?` rows.
    QString oneRowAfterOffset() const;
    // An INSERT that gives back the key the database made: `columns` and `marks` as in
    // "INSERT INTO t (columns) VALUES (marks)".
    QString insertReturning(const QString& table, const QString& columns, const QString& marks,
                            const QString& keyColumn) const;

private:
    SqlDialect dialect_;
    Catalog own_;
};

class DbConnection {
public:
    // Opens a connection whose own catalog is `catalog`; `operation` names what the caller is
    // doing in error texts ("Reading the quotation"). Throws DbError.
    DbConnection(Catalog catalog, QString operation);
    DbConnection(Catalog catalog, QString operation, const DbSettings& settings);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    SqlDialect dialect() const { return dialect_; }
    DbDriver driver() const { return driver_; }
    const QString& operation() const { return operation_; }
    QSqlDatabase& database() { return db_; }

    // The name of `table` of `catalog` as this connection reaches it.
    QString table(Catalog catalog, const QString& table);
    QString table(const QString& table) { return this->table(own_, table); }

    // A forward-only prepared query; throws DbError when the statement is refused.
    QSqlQuery prepare(const QString& sql);
    // Binds the values in order and runs the query; throws DbError.
    void exec(QSqlQuery& query, std::initializer_list<QVariant> values = {});
    // Runs a statement that changes rows and checks it changed exactly one; throws DbError with
    // `missing` when it changed none.
    void execOneRow(QSqlQuery& query, std::initializer_list<QVariant> values, const QString& missing);

    void begin();
    void commit();
    void rollback() noexcept;

    // Dialect pieces (see DialectHelper).
    const DialectHelper& sql() const { return sql_; }
    QString crmTextEquals(const QString& column) const { return sql_.crmTextEquals(column); }
    QString crmColumnsEqual(const QString& a, const QString& b) const { return sql_.crmColumnsEqual(a, b); }
    QString oneRowAfterOffset() const { return sql_.oneRowAfterOffset(); }
    QString insertReturning(const QString& table, const QString& columns, const QString& marks,
                            const QString& keyColumn) const {
        return sql_.insertReturning(table, columns, marks, keyColumn);
    }

    [[noreturn]] void fail(const QString& driverText) const;

private:
    // Texts and numbers that no backend stores as given: an unpaired surrogate is bound as
    // U+FFFD; a NUL character or a number that is not finite is a DbError naming the column.
    void checkBoundValues(QSqlQuery& query) const;
    // A statement the driver refused; a lock held too long by another session says so.
    [[noreturn]] void failStatement(const QSqlError& error) const;
    void open(const DbSettings& settings);
    // A server's schema of a version the program does not know is refused at the first
    // connection of the process to that database (the embedded files are checked by schema.cpp).
    void checkSchemaVersion(const DbSettings& settings);
    void attach(Catalog catalog);

    Catalog own_;
    QString operation_;
    QString name_;
    QString sqliteFolder_;
    QString databaseName_;        // servers: the database the connection opened
    DbDriver driver_ = DbDriver::SQLite;
    SqlDialect dialect_ = SqlDialect::SQLite;
    DialectHelper sql_;
    std::set<Catalog> attached_;
    QString poolKey_;             // server connections: where it goes back to for the next operation
    mutable bool healthy_ = true; // false once a statement failed: such a connection is not kept
    bool inTransaction_ = false;
    QSqlDatabase db_;
};

// How long a statement waits for a row or file that another session holds before it fails with
// "the record is in use": SQLite's busy wait and the servers' lock timeout.
inline constexpr int kDefaultDbLockWaitMs = 10000;
int DbLockWaitMs();
void SetDbLockWaitMs(int ms);   // 0 or less: the default; connections opened from now on

// How long a kept server connection is used again without asking the server first whether it is
// still there: within a burst of operations it was in use a moment ago, after a pause the server
// may have dropped it. 0: asked every time.
inline constexpr int kDefaultDbTrustedIdleMs = 1000;
int DbTrustedIdleMs();
void SetDbTrustedIdleMs(int ms);   // below 0: the default

// Whether a statement gave up waiting for a row or file another session holds (SQLite's busy
// wait ran out, or the server's lock timeout), and what the user is told then.
bool IsDbLockWaitError(const QSqlError& error, SqlDialect dialect);
QString DbLockWaitText();
// The lock wait in seconds as the messages write it ("10", "0.5").
QString DbLockWaitSecondsText();

// A PostgreSQL database without the program's schema (PostgreSQL said `relation` "schema.table",
// or "schema", does not exist): what is missing and the script in the program's folder that makes it.
QString MissingSchemaText(const QString& relation, const QString& database);
// An ODBC data source of a PostgreSQL server opened with the SQL Server dialect, whose catalog
// `database` the server does not have: that the dialect is SQL Server's and how to set it.
QString OdbcDialectText(const QString& odbcDriver, const QString& database);

// A value of an ODBC connection text: in braces, with "}" doubled, when it holds ";", "{" or "}".
QString OdbcConnectionValue(const QString& value);

// The text with every unpaired surrogate replaced by U+FFFD.
QString UnpairedSurrogatesReplaced(const QString& text);

// The column each "?" of a statement stands for, in order: the column at the same place in an
// INSERT's column list, else the column compared with or set to the mark ("value N" if none).
QStringList ParameterColumns(const QString& sql);

// Closes the server connections kept for later operations (all threads drop theirs at their next
// operation). main() calls it before it ends; SetDbSettings does it too.
void CloseIdleDbConnections();

// Rolls back unless committed.
class DbTransaction {
public:
    explicit DbTransaction(DbConnection& c) : c_(c) { c_.begin(); }
    ~DbTransaction() {
        if (!done_) c_.rollback();
    }
    void commit() {
        c_.commit();
        done_ = true;
    }

private:
    DbConnection& c_;
    bool done_ = false;
};

// A text value for binding: never a SQL NULL.
inline QVariant TextParam(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// Blanks (spaces) removed at both ends, as the stored texts are read.
QString TrimBlanks(const QString& s);

// A flag as the databases hold it: a Boolean, a number (set when not 0), or either as text ("1",
// "-1", "0", "true", "t", "false", "f", any case, blanks at both ends). Nothing for a NULL and for
// any other value.
std::optional<bool> FlagValue(const QVariant& value);

// Reading a column of the current row; a NULL or a value out of the type's range is a DbError
// naming the column.
struct RowReader {
    const DbConnection& conn;
    const QSqlQuery& q;
    QVariant value(int index, const char* column) const;
    int32_t int32(int index, const char* column) const;
    int16_t int16(int index, const char* column) const;
    double real(int index, const char* column) const;
    bool flag(int index, const char* column) const;
    QString text(int index, const char* column) const;         // as stored
    QString trimmedText(int index, const char* column) const;  // blanks removed at both ends
    // CRM-side text: NULL reads as empty text, blanks removed at both ends.
    QString crmText(int index) const;
    // A date or date and time (SQLite keeps them as ISO text).
    QDateTime dateTime(int index, const char* column) const;
    bool isNull(int index) const;
};

}  // namespace qbk
