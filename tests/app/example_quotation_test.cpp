// scripts/load-example-quotation as the README gives it: the example quote order loaded into
// SQLite catalog files or into the PostgreSQL server the installation settings name, loaded again
// over itself, and refused, changing nothing, where the catalogs hold any of its rows otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <tuple>

#include "../quotes/db_fixture.h"
#include "docx/reader.h"

namespace qbk::test {
namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// A program run to its end with the environment given on top of the caller's.
Outcome Start(const QString& program, const QStringList& arguments, const QString& workingFolder,
              const std::map<QString, QString>& env, const QByteArray& input = QByteArray()) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"));
    for (const auto& [key, value] : env) e.insert(key, value);
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(workingFolder);
    p.start(program, arguments);
    p.write(input);
    p.closeWriteChannel();
    Outcome r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

const QString kLoader = QStringLiteral(QBK_SOURCE_DIR "/scripts/load-example-quotation");
const QStringList kCatalogs = {QStringLiteral("qbkquoteprog"), QStringLiteral("goldmine"), QStringLiteral("coildata")};

class ExampleLoader : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // The caller's own home and data folders, so that a default never reaches the real ones.
    std::map<QString, QString> Env(std::map<QString, QString> more = {}) const {
        more.emplace(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        more.emplace(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("user-data")));
        return more;
    }
    Outcome Load(const QStringList& arguments, const QString& from = QString(), std::map<QString, QString> env = {}) {
        return Start(kLoader, arguments, from.isEmpty() ? dir.path() : from, Env(std::move(env)));
    }
    QString Folder() const { return dir.filePath(QStringLiteral("data")); }

    static QString Sqlite(const QString& file, const QString& sql) {
        const Outcome r = Start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file}, QDir::tempPath(), {}, sql.toUtf8());
        EXPECT_EQ(r.exitCode, 0) << sql.toStdString() << ": " << r.err.toStdString();
        return r.out.trimmed();
    }
    QString Catalog(const QString& name) const { return Folder() + QLatin1Char('/') + name + QStringLiteral(".sqlite"); }

    // The bytes of every catalog file of the folder (an empty text for one that is not there).
    std::map<QString, QByteArray> Files() const {
        std::map<QString, QByteArray> files;
        for (const QString& c : kCatalogs) {
            QFile f(Catalog(c));
            files[c] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        return files;
    }
};

TEST_F(ExampleLoader, LoadsIntoTheFolderAndAgainOverTheUnchangedExample) {
    Outcome r = Load({Folder()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("Quote order 4711 (quotation 0012/26) is in the data folder %1.").arg(Folder()));
    EXPECT_EQ(Sqlite(Catalog(QStringLiteral("qbkquoteprog")), QStringLiteral("SELECT QUOTENUM, contactref FROM quoteord")),
              QStringLiteral("12|RAS0001"));
    EXPECT_EQ(Sqlite(Catalog(QStringLiteral("goldmine")), QStringLiteral("SELECT count(*) FROM contsupp WHERE AccountNo = 'RAS0001'")),
              QStringLiteral("2"));
    EXPECT_EQ(Sqlite(Catalog(QStringLiteral("coildata")),
                     QStringLiteral("SELECT group_concat(i.ItemID || ':' || b.TotalCost) FROM Item i JOIN CostBreakdown b "
                                    "ON b.ItemID = i.ItemID WHERE i.UniqueKey = 4711")),
              QStringLiteral("4701:800|4702:1210").replace(QLatin1Char('|'), QLatin1Char(',')));

    const auto before = Files();
    r = Load({Folder()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("is already in the data folder"))) << r.out.toStdString();
    EXPECT_EQ(Files(), before);
}

TEST_F(ExampleLoader, ARelativeFolderIsTakenFromTheCallersFolder) {
    const QString caller = dir.filePath(QStringLiteral("caller"));
    ASSERT_TRUE(QDir().mkpath(caller));
    const Outcome r = Load({QStringLiteral("data")}, caller);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& c : kCatalogs) EXPECT_TRUE(QFile::exists(caller + QStringLiteral("/data/") + c + QStringLiteral(".sqlite"))) << c.toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral(QBK_SOURCE_DIR "/data")));
}

// A folder that cannot be made (a file stands where its parent folder would be): the loader's own
// message and exit code, as for any other failure, and nothing made.
TEST_F(ExampleLoader, AFolderThatCannotBeMadeIsToldAndNothingIsMade) {
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = dir.filePath(QStringLiteral("blocker/data"));
    const Outcome r = Load({folder});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("load-example-quotation: cannot make the folder %1 (mkdir's message above). "
                                              "Nothing was changed.").arg(folder)))
        << r.err.toStdString();
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

// A sqlite3 that, asked to make a file whose path matches `pattern` (a shell pattern), writes the
// start of a file there and fails, as on a full disk; every other call goes to the real one. The
// environment that puts it first on the path.
std::map<QString, QString> FailingSqlite(const QString& bin, const QString& pattern) {
    const QString real = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    EXPECT_FALSE(real.isEmpty());
    EXPECT_TRUE(QDir().mkpath(bin));
    QFile fake(bin + QStringLiteral("/sqlite3"));
    EXPECT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write(QStringLiteral("#!/bin/sh\n"
                              "case \"$2\" in %1) printf 'SQLite format 3' >\"$2\"; exit 1 ;; esac\n"
                              "exec %2 \"$@\"\n")
                   .arg(pattern, real)
                   .toUtf8());
    fake.close();
    EXPECT_TRUE(fake.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    return {{QStringLiteral("PATH"), bin + u':' + qEnvironmentVariable("PATH")}};
}

// A catalog that cannot be made whole (the disk fills as coildata is made), first as the folder's
// catalogs are looked at, then as they are made: the loader's message, and no catalog of the three
// left in the folder.
TEST_F(ExampleLoader, ACatalogThatCannotBeMadeWholeLeavesNoCatalog) {
    const QString look = Load({Folder()}, QString(),
                              FailingSqlite(dir.filePath(QStringLiteral("bin1")), QStringLiteral("*/qbk-example.*/coildata*")))
                             .err;
    EXPECT_TRUE(look.contains(QStringLiteral("load-example-quotation: cannot make a catalog to look with in ")) &&
                look.contains(QStringLiteral("(sqlite3's message above). Nothing was changed.")))
        << look.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder()));

    const Outcome r = Load({Folder()}, QString(),
                           FailingSqlite(dir.filePath(QStringLiteral("bin2")), Folder() + QStringLiteral("/*coildata*")));
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("load-example-quotation: cannot make the catalog file %1 (sqlite3's "
                                              "message above). The example was not loaded.")
                                   .arg(Catalog(QStringLiteral("coildata")))))
        << r.err.toStdString();
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).join(QStringLiteral(", ")).toStdString(), "");
}

TEST_F(ExampleLoader, WithoutAFolderTheInstallationSettingsNameIt) {
    // DataFolder of the settings; without it, the program's own data folder.
    const QString ini = dir.filePath(QStringLiteral("QBKVANTA.ini"));
    for (const auto& [setting, folder] :
         std::map<QString, QString>{{QStringLiteral("DataFolder=\"%1\"\n").arg(Folder()), Folder()},
                                    {QString(), dir.filePath(QStringLiteral("user-data/QBKVANTA/QBKVANTA"))}}) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((QStringLiteral("; settings\n[Database]\nDriver=SQLite\n") + setting).toUtf8());
        f.close();
        const Outcome r = Load({}, QString(), {{QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), ini}});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/coildata.sqlite"))) << folder.toStdString();
    }
    // Settings the program would not use are not used here either.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Database]\nDriver=SQLite\nDataFolder=/one\nDataFolder=/two\n");
    f.close();
    const Outcome r = Load({}, QString(), {{QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), ini}});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("[Database] DataFolder is given twice"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(QStringLiteral("/one")));
}

// What the user's catalogs hold otherwise than the example, and how the refusal names it.
struct Change {
    const char* name;
    const char* catalog;
    const char* sql;
    const char* named;
};

class ExampleLoaderRefusal : public ExampleLoader, public ::testing::WithParamInterface<Change> {};

TEST_P(ExampleLoaderRefusal, NamesWhatIsThereAndChangesNothing) {
    ASSERT_EQ(Load({Folder()}).exitCode, 0);
    Sqlite(Catalog(QString::fromLatin1(GetParam().catalog)), QString::fromLatin1(GetParam().sql));
    const auto before = Files();

    const Outcome r = Load({Folder()});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("already holds, otherwise than the example:\n")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("\n  ") + QString::fromLatin1(GetParam().named) + QLatin1Char('\n')))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nothing was changed."))) << r.err.toStdString();
    EXPECT_EQ(Files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    , ExampleLoaderRefusal,
    ::testing::Values(
        Change{"QuoteOrderChanged", "qbkquoteprog", "UPDATE quoteord SET PROJECTDET = 'Our own project'", "quote order 4711"},
        Change{"AccountChanged", "goldmine", "UPDATE contact1 SET PHONE1 = '01632 000000'", "account RAS0001"},
        Change{"FurtherContact", "goldmine", "INSERT INTO contsupp (Recid, AccountNo, rectype, Contact) VALUES ('X9', 'RAS0001', 'C', 'Ann')",
               "contact X9 of account RAS0001"},
        Change{"ContactGone", "goldmine", "DELETE FROM contsupp WHERE Recid = 'RAS0001-C2'", "account RAS0001 without contact RAS0001-C2"},
        Change{"CoilQuotationChanged", "coildata", "UPDATE CustomerQuote SET Notes = 'Ours'", "coil quotation 4711 of quote order 4711"},
        Change{"SecondCoilQuotation", "coildata", "INSERT INTO CustomerQuote (QuoteID, QuoteNo, Date) VALUES (4711, 12, '2026-12-01')",
               "coil quotation 4712 of quote order 4711"},
        Change{"FurtherCoilItem", "coildata", "INSERT INTO Item (ItemID, UniqueKey, QuoteID, ItemNo) VALUES (4703, 4711, 4711, 3)",
               "coil item 4703 of coil quotation 4711"},
        Change{"CoilItemElsewhere", "coildata", "UPDATE Item SET UniqueKey = 9 WHERE ItemID = 4702", "coil item 4702 of coil quotation 9"},
        Change{"CoilItemGone", "coildata", "DELETE FROM Item WHERE ItemID = 4702", "coil quotation 4711 without coil item 4702"},
        Change{"CostBreakdownChanged", "coildata", "UPDATE CostBreakdown SET Labour = 65 WHERE ItemID = 4702", "cost breakdown of coil item 4702"},
        Change{"CostBreakdownGone", "coildata", "DELETE FROM CostBreakdown WHERE ItemID = 4701", "coil item 4701 without its cost breakdown"}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(ExampleLoader, UsersOwnQuoteOrderIsKeptAndNoCatalogIsMade) {
    // The user's own quote order 4711, before any example: the other catalogs are not made.
    ASSERT_TRUE(QDir().mkpath(Folder()));
    QFile schema(QStringLiteral(QBK_SOURCE_DIR "/sql/sqlite/qbkquoteprog.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    Sqlite(Catalog(QStringLiteral("qbkquoteprog")),
           QString::fromUtf8(schema.readAll()) +
               QStringLiteral("INSERT INTO quoteord (uniquekey, QUOTENUM, PROJECTDET) VALUES (4711, 3, 'Harbour House');"));
    ASSERT_FALSE(Files()[QStringLiteral("qbkquoteprog")].isEmpty());
    const auto before = Files();
    const Outcome r = Load({Folder()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("\n  quote order 4711\n"))) << r.err.toStdString();
    EXPECT_EQ(Files(), before);
    EXPECT_FALSE(QFile::exists(Catalog(QStringLiteral("coildata"))));
}

// The server the installation settings name, through either driver's settings; the program then
// reads the example from it.
class ExampleLoaderOnServer : public ExampleLoader, public ::testing::WithParamInterface<Backend> {
protected:
    std::unique_ptr<TestDatabase> db;
    QString ini;

    void SetUp() override {
        db = std::make_unique<TestDatabase>(GetParam());
        if (!db->available()) GTEST_SKIP() << db->reason().toStdString();
        const DbSettings& s = db->settings();
        ini = dir.filePath(QStringLiteral("QBKVANTA.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString text = QStringLiteral("[Database]\nDatabaseServer=%1\nDatabasePort=%2\nDatabaseLogin=%3\nDatabaseName=%4\n")
                           .arg(s.server)
                           .arg(s.port)
                           .arg(s.login, s.databaseName);
        if (s.driver == DbDriver::PostgreSQL)
            text += QStringLiteral("Driver=PostgreSQL\n");
        else
            text += QStringLiteral("Driver=ODBC\nOdbcDriver=%1\nOdbcDialect=PostgreSQL\nOdbcOptions=%2\n").arg(s.odbcDriver, s.odbcOptions);
        f.write(text.toUtf8());
    }
    std::map<QString, QString> Settings() const { return {{QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), ini}}; }
    QString Psql(const QString& sql) const {
        const DbSettings& s = db->settings();
        const Outcome r = Start(QStringLiteral("psql"),
                            {QStringLiteral("-X"), QStringLiteral("-qAt"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                             QStringLiteral("-c"), sql},
                            QDir::tempPath(),
                            {{QStringLiteral("PGHOST"), s.server}, {QStringLiteral("PGPORT"), QString::number(s.port)},
                             {QStringLiteral("PGUSER"), s.login}, {QStringLiteral("PGDATABASE"), s.databaseName}});
        EXPECT_EQ(r.exitCode, 0) << sql.toStdString() << ": " << r.err.toStdString();
        return r.out.trimmed();
    }
};

TEST_P(ExampleLoaderOnServer, LoadsIntoTheServerAndRefusesToReplaceWhatIsThere) {
    Outcome r = Load({}, QString(), Settings());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("is in database ") + db->settings().databaseName)) << r.out.toStdString();

    // The program finds it there: the coil quotation's document.
    const QString out = dir.filePath(QStringLiteral("coil-quotation.docx"));
    r = Start(QStringLiteral(QBK_PROGRAM), {QStringLiteral("--coil-document"), QStringLiteral("table"), QStringLiteral("4711"),
                                            QStringLiteral("--out"), out},
              dir.path(), Settings());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_GT(docx::ReadDocx(out.toStdString()).tables.size(), 0u);

    r = Load({}, QString(), Settings());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("is already in database"))) << r.out.toStdString();

    Psql(QStringLiteral("UPDATE qbkquoteprog.quoteord SET PROJECTDET = 'Our own project'; "
                        "INSERT INTO coildata.Item (ItemID, UniqueKey, QuoteID, ItemNo) VALUES (4703, 4711, 4711, 3)"));
    r = Load({}, QString(), Settings());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("otherwise than the example:\n  quote order 4711\n  coil item 4703 of coil quotation 4711\n")))
        << r.err.toStdString();
    EXPECT_EQ(Psql(QStringLiteral("SELECT PROJECTDET FROM qbkquoteprog.quoteord")), QStringLiteral("Our own project"));
    EXPECT_EQ(Psql(QStringLiteral("SELECT count(*) FROM coildata.Item")), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(, ExampleLoaderOnServer, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);

}  // namespace
}  // namespace qbk::test
