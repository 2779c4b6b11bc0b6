// The --coil-document command of the built program, without a display, on a seeded SQLite
// database: the document it writes, and one line with exit 2 for every refusal.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <tuple>
#include <sys/stat.h>

#include "coil_fixture.h"
#include "docx/package.h"
#include "docx/reader.h"
#include "quotes/coil_documents/coil_common.h"

namespace qbk::test {
namespace {

// What one run of the program left behind. A crash is reported as exitCode -1, so it cannot be
// mistaken for the success (0) or refusal (2) the tests expect.
struct Result {
    int exitCode = -1;
    QString out, err;
};

class CoilDocumentCommandTest : public CoilDocumentTest {
protected:
    void SetUp() override {
        CoilDocumentTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(home_.isValid());
        ini_ = home_.filePath(QStringLiteral("QBKVANTA.ini"));
        QSettings s(ini_, QSettings::IniFormat);
        s.setValue(QStringLiteral("Database/Driver"), QStringLiteral("SQLite"));
        s.setValue(QStringLiteral("Database/DataFolder"), db_->settings().sqliteFolder());
        s.sync();
        // A stand-in for the desktop's opener: the command hands it the saved file; it writes down
        // what it was given.
        QDir(home_.path()).mkpath(QStringLiteral("bin"));
        QFile opener(home_.filePath(QStringLiteral("bin/xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\n{ echo \"arg $1\"; env; echo end; } > \"$HOME/opened.txt\"\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    Result Command(const QStringList& args, const QString& program = QStringLiteral(QBK_PROGRAM)) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), ini_);
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("PATH"), home_.filePath(QStringLiteral("bin")) + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("QBKVANTA_DB_PASSWORD"), QStringLiteral("s3cret-pw"));   // as a user sets it
        p.setProcessEnvironment(env);
        p.start(program, QStringList{QStringLiteral("--coil-document")} + args);
        EXPECT_TRUE(p.waitForFinished(120000)) << "the command did not end";
        Result r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    QString Out(const char* name) const { return home_.filePath(QString::fromLatin1(name)); }

    // A copy of the program in folder `folder` with the templates beside it, template `name`
    // without its bookmark `bookmark`.
    QString ProgramWithout(const char* folder, const char* name, const char* bookmark) {
        const std::filesystem::path dir = std::filesystem::path(home_.path().toStdString()) / folder;
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(QBK_PROGRAM, dir / "qbkvanta");
        for (const auto& entry : std::filesystem::directory_iterator(ProgramDir()))
            if (entry.path().extension() == ".dotx") std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
        const std::filesystem::path file = dir / (std::string(name) + ".dotx");
        auto pkg = docx::Package::ReadFile(file);
        std::string xml = pkg.Get("word/document.xml");
        const std::string named = "w:name=\"" + std::string(bookmark) + "\"";
        const std::size_t at = xml.find(named);
        EXPECT_NE(at, std::string::npos) << name << " has no bookmark " << bookmark;
        if (at != std::string::npos) xml.replace(at, named.size(), "w:name=\"" + std::string(bookmark) + "Gone\"");
        pkg.Put("word/document.xml", xml);
        pkg.WriteFile(file);
        return QString::fromStdString((dir / "qbkvanta").string());
    }

    QTemporaryDir home_;
    QString ini_;
};

TEST_P(CoilDocumentCommandTest, WritesTheTableQuotationToTheFileWithProgress) {
    AddItems(key(), 3);
    const Result r = Command({QStringLiteral("table"), QStringLiteral("55"), QStringLiteral("--out"), Out("coil.docx")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QStringLiteral("1 / 3\n2 / 3\n3 / 3\n"));
    EXPECT_EQ(r.out.trimmed(), Out("coil.docx"));
    const docx::ReadDocument d = docx::ReadDocx(Out("coil.docx").toStdString());
    // The header's table, five for each item, and the one holding the first page's second item
    // with the closing sentence.
    EXPECT_EQ(d.tables.size(), 1u + 3u * 5u + 1u);
    EXPECT_EQ(d.mainContentType, "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    ASSERT_NE(d.bookmark("QuotationRef"), nullptr);
    EXPECT_EQ(d.bookmark("QuotationRef")->text, "Quotation Reference : 0007/03");
}

TEST_P(CoilDocumentCommandTest, WritesTheBookmarkQuotationWithItsHeaterPage) {
    AddItems(key(), 3);
    // Overriding the type and code turns the fourth item into a heater, which belongs in the
    // heater table and not among the coils' bookmarks.
    AddItem(key(), 4, {{"CoilType", QStringLiteral("Heater Battery")}, {"CoilCode", QStringLiteral("Circular Duct")}});
    const Result r = Command({QStringLiteral("bookmark"), QStringLiteral("55"), QStringLiteral("--out"), Out("bookmark.docx")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The heater counts as an item in the progress, hence four lines for three coils and one
    // heater.
    EXPECT_EQ(r.err, QStringLiteral("1 / 4\n2 / 4\n3 / 4\n4 / 4\n"));
    const docx::ReadDocument d = docx::ReadDocx(Out("bookmark.docx").toStdString());
    EXPECT_EQ(d.mainContentType, "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
    ASSERT_NE(d.bookmark("QuoteNumber"), nullptr);
    EXPECT_EQ(d.bookmark("QuoteNumber")->text, "0007/03");
    ASSERT_NE(d.bookmark("ItemNumber_2"), nullptr);   // the third coil opens the continuation page
    EXPECT_EQ(d.bookmark("ItemNumber_2")->text, "3");
    // back() on an empty list is undefined, so the test stops here if the document has no table.
    ASSERT_FALSE(d.tables.empty());
    EXPECT_EQ(d.tables.back().rows.size(), 2u);   // the heater table: header and one heater
}

TEST_P(CoilDocumentCommandTest, WithoutAFileTheDocumentGoesToTheDocumentsFolder) {
    AddItems(key(), 1);
    const Result r = Command({QStringLiteral("table"), QStringLiteral("55")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString saved = r.out.trimmed();
    EXPECT_TRUE(saved.endsWith(QStringLiteral("Coil Quotation 0007-03.docx"))) << saved.toStdString();
    EXPECT_TRUE(QFile::exists(saved)) << saved.toStdString();
    EXPECT_TRUE(saved.startsWith(home_.path())) << saved.toStdString();
    // The desktop's opener got the file, and not the database password.
    QByteArray opened;
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired() && !opened.endsWith("end\n"); QThread::msleep(20)) {
        QFile f(home_.filePath(QStringLiteral("opened.txt")));
        if (f.open(QIODevice::ReadOnly)) opened = f.readAll();
    }
    EXPECT_TRUE(opened.startsWith("arg " + QFile::encodeName(saved) + "\n")) << opened.toStdString();
    EXPECT_TRUE(opened.contains("\nQBKVANTA_INSTALL_SETTINGS=")) << opened.toStdString();
    EXPECT_FALSE(opened.contains("s3cret-pw")) << opened.toStdString();
}

TEST_P(CoilDocumentCommandTest, TheSaveMessagesNameTheDocumentMade) {
    AddItems(key(), 1);
    QFile::remove(home_.filePath(QStringLiteral("bin/xdg-open")));   // no desktop opener
    const QString documents = home_.filePath(QStringLiteral("Documents"));
    for (const auto& [kind, document, file] : {std::tuple{"contract-review", "contract review", "Contract Review 0007-03.docx"},
                                               std::tuple{"table", "coil quotation", "Coil Quotation 0007-03.docx"}}) {
        SCOPED_TRACE(kind);
        const QString path = QDir(documents).filePath(QString::fromLatin1(file));
        Result r = Command({QString::fromLatin1(kind), QStringLiteral("55")});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), path);
        EXPECT_TRUE(r.err.contains(QStringLiteral("The %1 has been saved as %2 but no word processor could be started to "
                                                  "show it.")
                                       .arg(QLatin1String(document), path)))
            << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("quotation document"))) << r.err.toStdString();
        // A file where the documents folder should be.
        ASSERT_TRUE(QDir(documents).removeRecursively());
        {
            QFile blocker(documents);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        r = Command({QString::fromLatin1(kind), QStringLiteral("55")});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("The %1 could not be saved in the folder %2.")
                                       .arg(QLatin1String(document), documents)))
            << r.err.toStdString();
        ASSERT_TRUE(QFile::remove(documents));
    }
}

TEST_P(CoilDocumentCommandTest, EveryRefusalIsOneLineAndExitTwoAndWritesNothing) {
    AddItems(key(), 3);
    AddOrder(56, 8, QDate(2003, 4, 1), QStringLiteral("AC1"));   // no coil quotation
    AddOrder(57, 9, QDate(2003, 4, 2), QStringLiteral("AC1"));
    AddCoilQuote(57, 9);                                         // a coil quotation without items
    // Quote orders whose CRM company is missing: an account the CRM does not hold, and none.
    AddOrder(58, 10, QDate(2003, 4, 3), QStringLiteral("ZZ9"));
    AddItem(AddCoilQuote(58, 10), 1, {}, 58);
    AddOrder(60, 12, QDate(2003, 4, 5), QString(), {{"contactref", Null()}});
    AddItem(AddCoilQuote(60, 12), 1, {}, 60);
    // Items holding values they cannot have: no quantity, sections that are no number.
    AddOrder(59, 11, QDate(2003, 4, 4), QStringLiteral("AC1"));
    const int32_t noQty = AddCoilQuote(59, 11);
    AddItem(noQty, 1, {}, 59);
    AddItem(noQty, 2, {{"Qty", Null()}}, 59);
    AddOrder(61, 13, QDate(2003, 4, 6), QStringLiteral("AC1"));
    const int32_t wordy = AddCoilQuote(61, 13);
    AddItem(wordy, 1, {}, 61);
    AddItem(wordy, 3, {{"NoSections", QStringLiteral("two")}}, 61);
    // The bookmark form's first template without one of its bookmarks.
    const QString unmarked = ProgramWithout("unmarked", "QuotationDocumentTest", "CompanyName");
    // A copy of the program in a folder of its own, without templates, then with a damaged one.
    const QString bare = home_.filePath(QStringLiteral("bare/qbkvanta"));
    QDir(home_.path()).mkpath(QStringLiteral("bare"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QBK_PROGRAM), bare));
    const QString out = Out("refused.docx");
    const QStringList toFile = {QStringLiteral("--out"), out};
    struct Case {
        Case(QStringList a, QString l, QString p = QString()) : args(std::move(a)), line(std::move(l)), program(std::move(p)) {}
        QStringList args;
        QString line;      // the whole line, or its beginning when it ends in "..."
        QString program;   // empty: the built program
    } cases[] = {
        {QStringList{QStringLiteral("table"), QStringLiteral("abc")} + toFile,
         QStringLiteral("QUOTEID must be a whole number (the quote order's key): \"abc\" is not.")},
        {QStringList{QStringLiteral("table"), QStringLiteral("55x")} + toFile,
         QStringLiteral("QUOTEID must be a whole number (the quote order's key): \"55x\" is not.")},
        {QStringList{QStringLiteral("table"), QStringLiteral("99999999999")} + toFile,
         QStringLiteral("QUOTEID must be a whole number (the quote order's key): \"99999999999\" is not.")},
        // Nothing after the number, not even a line end; a long id is cut on the line.
        {QStringList{QStringLiteral("table"), QStringLiteral("55\n")} + toFile,
         QStringLiteral("QUOTEID must be a whole number (the quote order's key): \"55\\n\" is not.")},
        {QStringList{QStringLiteral("table"), QStringLiteral("55 ")} + toFile,
         QStringLiteral("QUOTEID must be a whole number (the quote order's key): \"55 \" is not.")},
        {QStringList{QStringLiteral("table"), QString(100000, u'5')} + toFile,
         QStringLiteral("QUOTEID must be a whole number (the quote order's key): \"%1...\" is not.").arg(QString(20, u'5'))},
        {QStringList{QStringLiteral("table"), QStringLiteral("404")} + toFile, coil_documents::NoQuoteOrderText(404)},
        {QStringList{QStringLiteral("table"), QStringLiteral("56")} + toFile, coil_documents::NoCoilQuoteText(56)},
        {QStringList{QStringLiteral("table"), QStringLiteral("57")} + toFile,
         QStringLiteral("Coil quotation 0009/03 (quote order 57) lists no item: no document is made.")},
        {QStringList{QStringLiteral("table"), QStringLiteral("58")} + toFile, coil_documents::NoCompanyText(58, QStringLiteral("ZZ9"))},
        {QStringList{QStringLiteral("bookmark"), QStringLiteral("58")} + toFile,
         coil_documents::NoCompanyText(58, QStringLiteral("ZZ9"))},
        {QStringList{QStringLiteral("contract-review"), QStringLiteral("58")} + toFile,
         coil_documents::NoCompanyText(58, QStringLiteral("ZZ9"))},
        {QStringList{QStringLiteral("bookmark"), QStringLiteral("60")} + toFile, coil_documents::NoCompanyText(60, QString())},
        {QStringList{QStringLiteral("table"), QStringLiteral("59")} + toFile,
         QStringLiteral("Database: Reading the items of the coil quotation of quote order 59: item 2: column Qty holds no value")},
        {QStringList{QStringLiteral("contract-review"), QStringLiteral("61")} + toFile,
         QStringLiteral("Database: Writing the contract review of the coil quotation of quote order 61: item 3: column NoSections "
                        "holds \"two\", which is not a number")},
        {QStringList{QStringLiteral("table"), QStringLiteral("55")} + toFile,
         QStringLiteral("The template QuotationDocument.dotx is missing or damaged: there is no file..."), bare},
        {QStringList{QStringLiteral("bookmark"), QStringLiteral("55")} + toFile,
         QStringLiteral("The template QuotationDocumentTest.dotx has no bookmark \"CompanyName\"."),
         unmarked},
        {QStringList{QStringLiteral("table"), QStringLiteral("55"), QStringLiteral("--out"), home_.filePath("no/such/folder/x.docx")},
         QStringLiteral("The document could not be written to %1...").arg(home_.filePath("no/such/folder/x.docx"))},
        {QStringList{QStringLiteral("table")}, QStringLiteral("Usage: qbkvanta --coil-document table|bookmark|contract-review QUOTEID [--out FILE]")},
        {QStringList{QStringLiteral("letter"), QStringLiteral("55")} + toFile,
         QStringLiteral("Usage: qbkvanta --coil-document table|bookmark|contract-review QUOTEID [--out FILE]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = Command(c.args, c.program.isEmpty() ? QStringLiteral(QBK_PROGRAM) : c.program);
        EXPECT_EQ(r.exitCode, 2);
        // Besides the progress of a run that got that far, one line.
        QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& l) { return QRegularExpression(QStringLiteral("^\\d+ / \\d+$")).match(l).hasMatch(); });
        EXPECT_EQ(lines.size(), 1) << r.err.toStdString();
        const QString line = lines.value(0);
        if (c.line.endsWith(QStringLiteral("..."))) {
            EXPECT_TRUE(line.startsWith(c.line.chopped(3))) << line.toStdString();
        } else {
            EXPECT_EQ(line, c.line);
        }
        EXPECT_FALSE(QFile::exists(out));
    }
    // A damaged template beside the program.
    QFile damaged(home_.filePath(QStringLiteral("bare/QuotationDocument.dotx")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a package");
    damaged.close();
    const Result r = Command(QStringList{QStringLiteral("table"), QStringLiteral("55")} + toFile, bare);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("The template QuotationDocument.dotx is missing or damaged: "))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_P(CoilDocumentCommandTest, UnusableInstallationSettingsAreOneLineAndNoDatabaseIsOpened) {
    AddItems(key(), 1);
    const QString seeded = db_->settings().sqliteFolder();
    const QStringList seededFiles = QDir(seeded).entryList(QDir::Files);
    const QString dataHome = home_.filePath(QStringLiteral(".local/share"));
    const QString good = QStringLiteral("[Database]\nDriver=SQLite\nDataFolder=%1\n").arg(seeded);
    const QString second = home_.filePath(QStringLiteral("second"));
    struct Case {
        QString file;    // the settings file; empty: a named pipe in its place
        QString named;   // what the line names
    } cases[] = {
        {QStringLiteral("[Database]\nDriver=Postgres\nDataFolder=%1\n").arg(seeded), QStringLiteral("[Database] Driver=Postgres: ")},
        {QStringLiteral("[Database\nDriver=SQLite\n"), QStringLiteral("Line 1, \"[Database\", is no setting")},
        {good + QStringLiteral("DatabasePort=14x33\n"), QStringLiteral("[Database] DatabasePort=14x33: ")},
        {good + QStringLiteral("DataFolder=%1\n").arg(second),
         QStringLiteral("[Database] DataFolder=%1 (line 4): line 3 sets DataFolder already")
             .arg(second.size() > 40 ? second.left(37) + QStringLiteral("...") : second)},
        {QString(), QStringLiteral("is a named pipe, not a settings file")},
    };
    const QString settings = ini_;
    const QString out = Out("refused.docx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        if (c.file.isEmpty()) {
            ini_ = home_.filePath(QStringLiteral("pipe.ini"));
            ASSERT_EQ(::mkfifo(QFile::encodeName(ini_).constData(), 0600), 0);
        } else {
            ini_ = settings;
            QFile f(ini_);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.file.toUtf8());
        }
        const Result r = Command({QStringLiteral("table"), QStringLiteral("55"), QStringLiteral("--out"), out});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, QString());
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("The installation settings %1 cannot be used: ").arg(ini_)))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(c.named)) << lines[0].toStdString();
        EXPECT_FALSE(QFile::exists(out));
        // No catalog was made anywhere: not in the user's data folder, none beside the seeded ones.
        EXPECT_FALSE(QFileInfo::exists(dataHome)) << dataHome.toStdString();
        EXPECT_FALSE(QFileInfo::exists(second)) << second.toStdString();
        EXPECT_EQ(QDir(seeded).entryList(QDir::Files), seededFiles);
    }
    // The same file made good is used.
    ini_ = settings;
    QFile f(ini_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(good.toUtf8());
    f.close();
    const Result r = Command({QStringLiteral("table"), QStringLiteral("55"), QStringLiteral("--out"), out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST_P(CoilDocumentCommandTest, AContractReviewTemplateWithoutAHeaderBookmarkIsWarnedOfAndTheDocumentMade) {
    AddItems(key(), 1);
    const QString program = ProgramWithout("nofax", "ORRINCRD", "Fax");
    const Result r = Command({QStringLiteral("contract-review"), QStringLiteral("55"), QStringLiteral("--out"), Out("crd.docx")}, program);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, coil_documents::MissingHeaderBookmarkText("ORRINCRD", "Fax") + QStringLiteral("\n1 / 1\n"));
    EXPECT_EQ(r.out.trimmed(), Out("crd.docx"));
    const docx::ReadDocument d = docx::ReadDocx(Out("crd.docx").toStdString());
    EXPECT_EQ(BookmarkText(d, "Tel"), "01482 000100");
    EXPECT_EQ(BookmarkText(d, "FaxGone"), "");
}

// SQLite alone, because SetUp writes the SQLite driver and data folder into the settings file.
INSTANTIATE_TEST_SUITE_P(Backends, CoilDocumentCommandTest, ::testing::Values(Backend::SQLite), BackendName);

}  // namespace
}  // namespace qbk::test
