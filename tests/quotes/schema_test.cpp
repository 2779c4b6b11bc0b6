// The embedded schema: created on first use, versioned, refused when newer than the program.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "quotes/data/db_connection.h"
#include "quotes/data/schema.h"

namespace qbk::test {
namespace {

// Creates SQLite catalog files in temporary folders, reads their stamped version back over a
// separate connection, and checks that a file with a higher stamp is turned away with a DbError.
// The first case works through the program-wide settings, so it installs its own folder before
// opening a connection and puts default settings back at the end. The script case touches no
// database: one string goes through the splitter and the pieces are compared.
int UserVersion(const QString& path) {
    // Stays -1 if the file can't be opened or read, which differs from the 0 SQLite reports for a
    // file nobody has stamped.
    int v = -1;
    {
        // The inner block ends the query and the handle before removeDatabase runs; Qt complains
        // about a connection still in use if either outlives the removal.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next()) v = q.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    return v;
}

TEST(SqliteSchema, CreatedOnFirstUseInEveryCatalogFile) {
    QTemporaryDir tmp;
    DbSettings s;
    // Neither "new" nor "folder" exists yet, so the first connection has to create the whole path
    // as well as the files.
    s.dataFolder = tmp.path() + QStringLiteral("/new/folder");
    SetDbSettings(s);
    {
        DbConnection c(Catalog::QBKORRIN, QStringLiteral("test"));
        // A connection on QBKORRIN reaches the quote orders and the CRM companies.
        QSqlQuery q = c.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 o JOIN %2 c ON c.ACCOUNTNO = o.contactref")
                                    .arg(c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord")),
                                         c.table(Catalog::goldmine, QStringLiteral("contact1"))));
        // COUNT over an empty join still gives one row holding 0, so this succeeds only if both
        // tables exist and can be joined across catalogs.
        c.exec(q);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    {
        DbConnection c(Catalog::coildata, QStringLiteral("test"));
        QSqlQuery q = c.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord"))));
        c.exec(q);
        EXPECT_TRUE(q.next());
    }
    { DbConnection c(Catalog::QBKVANTA, QStringLiteral("test")); }
    for (Catalog cat : {Catalog::QBKVANTA, Catalog::QBKQuoteProg, Catalog::goldmine, Catalog::coildata})
        EXPECT_EQ(UserVersion(SqliteCatalogPath(s.dataFolder, cat)), kSchemaVersion) << CatalogName(cat).toStdString();
    // QBKORRIN gets no file of its own; a connection on it works through the tables of the other
    // catalogs.
    EXPECT_FALSE(QFile::exists(QDir(s.dataFolder).filePath(QStringLiteral("qbkorrin.sqlite"))));
    SetDbSettings(DbSettings{});
}

TEST(SqliteSchema, AFileOfANewerVersionIsRefused) {
    QTemporaryDir tmp;
    const QString path = SqliteCatalogPath(tmp.path(), Catalog::QBKVANTA);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Writing the version also puts the file on disk, so the check below meets an existing
        // file stamped 99.
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = 99")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    try {
        EnsureSqliteCatalog(path, Catalog::QBKVANTA, QStringLiteral("Opening"));
        // Reached only when no exception came, so a silent acceptance fails the case.
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("newer version"))) << e.what();
    }
}

// Files hashed whole, to tell that opening a catalog changed nothing in it.
QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(SqliteSchema, ACatalogMadeByHandFromEachShippedFileIsTakenAsItStands) {
    QTemporaryDir tmp;
    for (Catalog cat : {Catalog::QBKVANTA, Catalog::QBKQuoteProg, Catalog::goldmine, Catalog::coildata}) {
        const QString name = CatalogSchema(cat);
        const QString path = SqliteCatalogPath(tmp.path(), cat);
        QProcess sqlite;
        sqlite.setStandardInputFile(QStringLiteral(QBK_SQL_DIR "/sqlite/") + name + QStringLiteral(".sql"));
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
        ASSERT_TRUE(sqlite.waitForFinished(30000)) << "sqlite3 did not run (is it installed?)";
        ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        EXPECT_EQ(UserVersion(path), kSchemaVersion) << name.toStdString();
        const QByteArray before = FileHash(path);
        EXPECT_NO_THROW(EnsureSqliteCatalog(path, cat, QStringLiteral("Opening"))) << name.toStdString();
        EXPECT_EQ(FileHash(path), before) << name.toStdString() << " was changed on opening";
    }
}

TEST(SqlScript, SplitsAtSemicolonsOutsideQuotesAndComments) {
    const QString script = QStringLiteral(
        "-- header; with a semicolon\nCREATE TABLE a (x int DEFAULT ';');\nINSERT INTO a VALUES ('it''s; fine');\n"
        "USE [QBKVANTA];\nGO\nSELECT 1\ngo\n  \n");
    const QStringList st = SplitSqlScript(script);
    ASSERT_EQ(st.size(), 4) << st.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(st[0], QStringLiteral("CREATE TABLE a (x int DEFAULT ';')"));
    EXPECT_EQ(st[1], QStringLiteral("INSERT INTO a VALUES ('it''s; fine')"));
    EXPECT_EQ(st[2], QStringLiteral("USE [QBKVANTA]"));
    EXPECT_EQ(st[3], QStringLiteral("SELECT 1"));

    // A function body in dollar quotes is one text; the command lines of psql and sqlcmd are none.
    const QStringList body = SplitSqlScript(QStringLiteral(
        "\\set ON_ERROR_STOP on\n:on error exit\nBEGIN;\nDO $$\nBEGIN\n  RAISE EXCEPTION 'a; b';\nEND\n$$;\n"
        "CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $body$ SELECT 1; $body$;\nSELECT $1;\nCOMMIT;\n"));
    ASSERT_EQ(body.size(), 5) << body.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(body[0], QStringLiteral("BEGIN"));
    EXPECT_EQ(body[1], QStringLiteral("DO $$\nBEGIN\n  RAISE EXCEPTION 'a; b';\nEND\n$$"));
    EXPECT_EQ(body[2], QStringLiteral("CREATE FUNCTION f() RETURNS int LANGUAGE sql AS $body$ SELECT 1; $body$"));
    EXPECT_EQ(body[3], QStringLiteral("SELECT $1"));
    EXPECT_EQ(body[4], QStringLiteral("COMMIT"));
}

}  // namespace
}  // namespace qbk::test
