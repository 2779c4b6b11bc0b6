// The real program started by the CRM on a quotation: build/bin/qbkvanta /quoteid=KEY under an X
// display while a window with the CRM's title is shown, on embedded SQLite files seeded with a
// quote order of two customers and a quotation of three items. The quotation manager opens on
// the quotation; its close box asks, No keeps it, Yes ends the program. Driven through the X
// server with the keyboard, the user adds an item (costed and saved with a quantity) and edits it
// back into the main window, and creates the quotation document from the manager's menu.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <map>

#include "docx/reader.h"
#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "platform/crmprobe/x11_window_probe.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/data/db_connection.h"
#include "selection/build_info.h"

namespace qbk {
namespace {

constexpr const char* kCrmTitle = "Goldmine 6.5 (Corporate Edition)";
constexpr const char* kManagerTitle = "VANTA Quotation & Order Management System v 1.1";
constexpr const char* kBoxTitle = "QBK VANTA";
constexpr const char* kCostingTitle = " VANTA Costing";
constexpr int32_t kKey = 4711;
constexpr int32_t kNumber = 7;

class CrmShown : public WindowProbe {
public:
    bool windowExists(const std::string&) override { return true; }
};

void Exec(Catalog own, const QString& sql, const QString& table, Catalog tableCatalog, const QVariantList& values) {
    DbConnection c(own, QStringLiteral("seeding the test quotation"));
    QSqlQuery q = c.prepare(sql.arg(c.table(tableCatalog, table)));
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    c.exec(q);
}

class QuotationMode : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcess crm, program;

    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
        Seed();
    }

    void TearDown() override {
        for (QProcess* p : {&program, &crm}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->closeWriteChannel();
            if (!p->waitForFinished(3000)) p->kill();
            p->waitForFinished(2000);
        }
    }

    QString dataFolder() const { return dir.filePath(QStringLiteral("data")); }

    void Seed() {
        DbSettings s;
        s.driver = DbDriver::SQLite;
        s.dataFolder = dataFolder();
        SetDbSettings(s);
        Exec(Catalog::QBKQuoteProg,
             QStringLiteral("INSERT INTO %1 (uniquekey, QUOTENUM, PROJECTDET, DATEQRXED, contactref, maincontact, "
                            "contref2, contact2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             QStringLiteral("quoteord"), Catalog::QBKQuoteProg,
             {kKey, kNumber, QStringLiteral("Riverside Offices"), QDate(2004, 5, 12), QStringLiteral("A1"),
              QStringLiteral("Ann Walker"), QStringLiteral("B2"), QStringLiteral("Bob Turner")});
        for (const auto& [account, company] : std::map<QString, QString>{{QStringLiteral("A1"), QStringLiteral("Acme Ltd")},
                                                                      {QStringLiteral("B2"), QStringLiteral("Bolt & Co")}})
            Exec(Catalog::goldmine,
                 QStringLiteral("INSERT INTO %1 (ACCOUNTNO, COMPANY, CONTACT, PHONE1, ADDRESS1, CITY) "
                                "VALUES (?, ?, 'Someone', '0100', '1 High St', 'Leeds')"),
                 QStringLiteral("contact1"), Catalog::goldmine, {account, company});
        CrmShown probe;
        FixedCommandLine commandLine("/QUOTEID=4711");
        Quote quote(probe, commandLine);
        ASSERT_FALSE(quote.Standalone());
        quote.QuoteExists();
        for (const char* code : {"HP-A", "HP-B", "HP-C"}) {
            Item item;
            item.Code(QString::fromLatin1(code));
            item.Qty(1);
            item.ExWorksPriceUK(1000);
            item.Add(0, true, false, {kKey, kNumber});
        }
        SetDbSettings(DbSettings{});

        QFile ini(dir.filePath(QStringLiteral("QBKVANTA.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Database]\nDriver=SQLite\nDataFolder=%1\n").arg(dataFolder()).toUtf8());
    }

    void ShowCrmWindow() {
        crm.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qbk_xcb_window_helper"),
                  {QStringLiteral("mapped:") + QString::fromLatin1(kCrmTitle)});
        ASSERT_TRUE(crm.waitForStarted(5000));
        QByteArray out;
        while (!out.contains("ready\n")) {
            ASSERT_TRUE(crm.waitForReadyRead(5000)) << crm.readAllStandardError().toStdString();
            out += crm.readAllStandardOutput();
        }
    }

    // What the user does through the X server; true when it was done.
    static ::testing::AssertionResult User(const QStringList& arguments) {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qbk_xcb_user"), arguments);
        if (!p.waitForFinished(20000)) return ::testing::AssertionFailure() << "qbk_xcb_user did not finish";
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
    }

    // The program's reports, line by line as they come.
    QList<QByteArray> lines;
    QByteArray partial;
    std::string seen;

    // The program's next line starting with `prefix` (the lines before it are passed over), or
    // an empty string when none came within `ms`.
    std::string Next(const char* prefix, int ms = 20000) {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            while (!lines.isEmpty()) {
                const QByteArray line = lines.takeFirst();
                seen += line.toStdString() + "\n";
                if (line.startsWith(prefix)) return line.toStdString();
            }
            if (deadline.hasExpired() || program.state() == QProcess::NotRunning) return {};
            if (program.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
                partial += program.readAllStandardOutput();
                qsizetype end;
                while ((end = partial.indexOf('\n')) >= 0) {
                    lines << partial.left(end);
                    partial.remove(0, end + 1);
                }
            }
        }
    }

    // Everything the program has said so far.
    std::string Said() {
        Next("\x01", 300);
        return seen;
    }

    // The program's next report of the manager, as "key: value" lines.
    std::map<std::string, std::string> ReadReport() {
        std::map<std::string, std::string> report;
        const std::string shown = Next("quotation manager shown: ");
        if (shown.empty()) return report;
        report["quotation manager shown"] = shown.substr(std::strlen("quotation manager shown: "));
        for (const char* key : {"number", "project", "customers", "item", "counter", "quantity"}) {
            const std::string line = Next((std::string(key) + ": ").c_str());
            if (line.empty()) break;
            report[key] = line.substr(std::strlen(key) + 2);
        }
        return report;
    }

    // The key pressed in the window titled `title`, and the program's report, once it has dealt
    // with it, of the control that has the keyboard ("window control[ = text]"); empty when the
    // key could not be pressed or no report came. Only Tab and Shift are reported.
    std::string Keyed(const char* title, const char* key) {
        if (!User({QStringLiteral("key"), QString::fromLatin1(title), QString::fromLatin1(key)})) return {};
        const std::string line = Next("keyed: ");
        return line.empty() ? line : line.substr(std::strlen("keyed: "));
    }

    // Tab through the window titled `title` until the control `control` of the window `window`
    // has the keyboard; its report ("window control[ = text]"), or empty after 60 steps. Shift,
    // which moves nothing, tells where the keyboard is to begin with.
    std::string FocusOn(const char* title, const std::string& window, const std::string& control) {
        const std::string wanted = window + " " + control;
        const auto there = [&](const std::string& at) { return at == wanted || at.rfind(wanted + " = ", 0) == 0; };
        std::string at = Keyed(title, "Shift_L");
        for (int step = 0; step < 60 && !at.empty(); ++step) {
            if (there(at)) return at;
            at = Keyed(title, "Tab");
        }
        return {};
    }

    // The program's report that its window `name` was shown.
    ::testing::AssertionResult Shown(const char* name) {
        if (!Next((std::string("shown: ") + name).c_str()).empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no window " << name << " shown; the program said:\n" << seen;
    }

    // The control of the window titled `title` pressed from the keyboard (Tab to it, then space).
    ::testing::AssertionResult Press(const char* title, const std::string& window, const std::string& control) {
        if (FocusOn(title, window, control).empty())
            return ::testing::AssertionFailure() << "no keyboard focus on " << window << "." << control
                                                 << "; the program said:\n" << seen;
        return User({QStringLiteral("key"), QString::fromLatin1(title), QStringLiteral("space")});
    }

    void StartProgram() {
        ShowCrmWindow();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), dir.filePath(QStringLiteral("QBKVANTA.ini")));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("user-data")));
        // The desktop's opener is a stand-in that notes what it was given.
        const QString bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QDir().mkpath(documents());
        QFile opener(bin + QStringLiteral("/xdg-open"));
        if (opener.open(QIODevice::WriteOnly)) {
            opener.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(dir.filePath(QStringLiteral("opened"))).toUtf8());
            opener.close();
            opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
        }
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        env.remove(QStringLiteral("DESKTOP_SESSION"));
        env.insert(QStringLiteral("QBKVANTA_STARTUP_PROBE"), QStringLiteral("quotation"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QBK_PROGRAM), {QStringLiteral("/quoteid=4711")});
        ASSERT_TRUE(program.waitForStarted(5000));
    }

    // The costing window just opened (no password while a quotation is open): Calculate, Save,
    // and in the quantity window `quantity` typed over the box, Return.
    void CostAndSave(const char* quantity) {
        ASSERT_TRUE(Shown("frmHRCosting"));
        ASSERT_TRUE(Press(kCostingTitle, "frmHRCosting", "cmdcost"));
        ASSERT_TRUE(Press(kCostingTitle, "frmHRCosting", "Save"));
        ASSERT_TRUE(Shown("Qty"));
        ASSERT_FALSE(FocusOn("Quantity", "Qty", "txtQty").empty()) << seen;
        ASSERT_TRUE(User({QStringLiteral("key"), QStringLiteral("Quantity"), QStringLiteral("ctrl+a"),
                          QString::fromLatin1(quantity)}));
        ASSERT_TRUE(User({QStringLiteral("key"), QStringLiteral("Quantity"), QStringLiteral("Return")}));
    }

    // The documents folder of the user the program runs as.
    QString documents() const { return dir.filePath(QStringLiteral("home/Documents")); }
};

TEST_F(QuotationMode, TheManagerOpensOnTheQuotationAndItsCloseBoxAsksBeforeTheProgramEnds) {
    StartProgram();

    const auto report = ReadReport();
    ASSERT_EQ(report.count("quotation manager shown"), 1u) << program.readAllStandardError().toStdString();
    EXPECT_EQ(report.at("quotation manager shown"), "yes");
    EXPECT_EQ(report.at("number"), "0007/04");
    EXPECT_EQ(report.at("project"), "Riverside Offices");
    EXPECT_EQ(report.at("customers"), "Acme Ltd | Bolt & Co");
    EXPECT_EQ(report.at("item"), "3");
    EXPECT_EQ(report.at("counter"), " 3 / 3");
    X11WindowProbe probe;
    EXPECT_TRUE(probe.windowExists(kManagerTitle));

    // The close box asks; No keeps the manager.
    ASSERT_TRUE(User({QStringLiteral("close"), QString::fromLatin1(kManagerTitle), QString::fromLatin1(kBoxTitle)}));
    ASSERT_TRUE(User({QStringLiteral("answer"), QString::fromLatin1(kBoxTitle), QStringLiteral("n")}));
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_TRUE(probe.windowExists(kManagerTitle));

    // Asked again, Yes ends the program.
    ASSERT_TRUE(User({QStringLiteral("close"), QString::fromLatin1(kManagerTitle), QString::fromLatin1(kBoxTitle)}));
    ASSERT_TRUE(User({QStringLiteral("answer"), QString::fromLatin1(kBoxTitle), QStringLiteral("y")}));
    ASSERT_TRUE(program.waitForFinished(20000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

const std::string kMainTitle = QStringLiteral("%1 Version %2.%3")
                                   .arg(QString::fromLatin1(build::kTitle))
                                   .arg(build::kVersionMajor)
                                   .arg(build::kVersionMinor)
                                   .toStdString();

TEST_F(QuotationMode, AnItemCostedAndSavedWithItsQuantityShowsInTheManagerAndEditBringsItBack) {
    StartProgram();
    ASSERT_EQ(ReadReport()["item"], "3") << seen << program.readAllStandardError().toStdString();

    // Add, and Yes: the splash, then the main window.
    ASSERT_TRUE(Press(kManagerTitle, "QuoteManager", "CmdAddItem"));
    ASSERT_TRUE(User({QStringLiteral("answer"), QStringLiteral("Add New Item"), QStringLiteral("y")})) << Said();
    ASSERT_TRUE(Shown("frmHR"));
    const char* main = kMainTitle.c_str();
    const std::string supply = FocusOn(main, "frmHR", "txtAirVolSupplyVertical");
    ASSERT_FALSE(supply.empty()) << seen;
    ASSERT_NE(supply, "frmHR txtAirVolSupplyVertical = 2.3");
    // Tabbing into a box selects its text: typing replaces it.
    ASSERT_TRUE(User({QStringLiteral("key"), QString::fromLatin1(main), QStringLiteral("2"), QStringLiteral("."),
                      QStringLiteral("3")}));
    ASSERT_TRUE(Press(main, "frmHR", "cmdCalculate"));
    ASSERT_TRUE(Press(main, "frmHR", "cmdCosting"));

    ASSERT_NO_FATAL_FAILURE(CostAndSave("2"));

    auto report = ReadReport();
    ASSERT_EQ(report["quotation manager shown"], "yes") << seen << program.readAllStandardError().toStdString();
    EXPECT_EQ(report["item"], "4");
    EXPECT_EQ(report["counter"], " 4 / 4");
    EXPECT_EQ(report["quantity"], "2");

    // Edit, and Yes: the main window again with the item's values.
    ASSERT_TRUE(Press(kManagerTitle, "QuoteManager", "CmdEdit"));
    ASSERT_TRUE(User({QStringLiteral("answer"), QStringLiteral("Edit Item"), QStringLiteral("y")})) << Said();
    ASSERT_TRUE(Shown("frmHR"));
    EXPECT_EQ(FocusOn(main, "frmHR", "txtAirVolSupplyVertical"), "frmHR txtAirVolSupplyVertical = 2.3") << seen;
}

TEST_F(QuotationMode, CreateQuoteDocumentFromTheManagersMenuSavesTheDocument) {
    StartProgram();
    ASSERT_EQ(ReadReport()["item"], "3") << seen << program.readAllStandardError().toStdString();

    // Alt takes the keyboard to the menu bar, File opens on its first entry: tried again (the
    // menu closed with Escape) until the document type window takes the keyboard.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        ASSERT_TRUE(User({QStringLiteral("key"), QString::fromLatin1(kManagerTitle), QStringLiteral("Alt_L"),
                          QStringLiteral("Down"), QStringLiteral("Return")}));
        shown = !Next("focus: QuotationType ", 5000).empty();
        if (!shown) {
            ASSERT_TRUE(User({QStringLiteral("key"), QString::fromLatin1(kManagerTitle), QStringLiteral("Escape"),
                              QStringLiteral("Escape")}));
        }
    }
    ASSERT_TRUE(shown) << "Create Quote Document showed no document type window; the program said:\n" << Said();
    // OK is the window's default button.
    ASSERT_TRUE(User({QStringLiteral("key"), QStringLiteral("Quotation Type"), QStringLiteral("Return")}));

    const QString expected = QDir(documents()).filePath(QStringLiteral("Quotation 0007-04.docx"));
    const QDeadlineTimer deadline(20000);
    while (!QFile::exists(expected) && !deadline.hasExpired()) program.waitForReadyRead(100);
    ASSERT_TRUE(QFile::exists(expected)) << QDir(documents()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString()
                                         << "\n" << Said() << program.readAllStandardError().toStdString();
    const auto read = docx::ReadDocx(QFile::encodeName(expected).toStdString());
    ASSERT_NE(read.bookmark("QuoteNumber"), nullptr);
    EXPECT_EQ(read.bookmark("QuoteNumber")->text, "0007");
    EXPECT_EQ(read.bookmark("ProjectRef")->text, "Riverside Offices");
    // Saved, the document is handed to the desktop's word processor.
    QFile opened(dir.filePath(QStringLiteral("opened")));
    const QDeadlineTimer handed(20000);
    while (!opened.exists() && !handed.hasExpired()) program.waitForReadyRead(100);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), QFile::encodeName(expected) + "\n") << Said();   // the saved file, as its one argument
}

// The README's way in: the shipped example quote order loaded with its one command, and the
// program started on it; its coil quotation makes all three coil documents.
class ExampleQuotation : public QuotationMode {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display (run the tests under xvfb-run)";
        QProcess load;
        load.start(QStringLiteral(QBK_SOURCE_DIR "/scripts/load-example-quotation"), {dataFolder()});
        ASSERT_TRUE(load.waitForFinished(120000));
        ASSERT_EQ(load.exitCode(), 0) << load.readAllStandardError().toStdString();
        QFile ini(dir.filePath(QStringLiteral("QBKVANTA.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[Database]\nDriver=SQLite\nDataFolder=%1\n").arg(dataFolder()).toUtf8());
    }
};

TEST_F(ExampleQuotation, OpensInTheManagerAndMakesTheCoilDocuments) {
    StartProgram();
    const auto report = ReadReport();
    ASSERT_EQ(report.count("quotation manager shown"), 1u) << program.readAllStandardError().toStdString();
    EXPECT_EQ(report.at("quotation manager shown"), "yes");
    EXPECT_EQ(report.at("number"), "0012/26");
    EXPECT_EQ(report.at("project"), "Riverside Offices, Phase 2");
    EXPECT_EQ(report.at("customers"), "Riverside Air Systems Ltd");
    // Its coil items belong to the coil documents: the manager has none of its own.
    EXPECT_EQ(report.at("counter"), " 0 / 0");

    for (const char* form : {"table", "bookmark", "contract-review"}) {
        const QString out = dir.filePath(QString::fromLatin1(form) + QStringLiteral(".docx"));
        QProcess coil;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), dir.filePath(QStringLiteral("QBKVANTA.ini")));
        coil.setProcessEnvironment(env);
        coil.start(QStringLiteral(QBK_PROGRAM),
                   {QStringLiteral("--coil-document"), QString::fromLatin1(form), QStringLiteral("4711"), QStringLiteral("--out"), out});
        ASSERT_TRUE(coil.waitForFinished(60000)) << form;
        EXPECT_EQ(coil.exitCode(), 0) << form << ": " << coil.readAllStandardError().toStdString();
        EXPECT_GT(docx::ReadDocx(out.toStdString()).tables.size(), 0u) << form;
    }
}

// The README's way to the first item of the example: Add, Calculate, Costing, Calculate, Save and
// the quantity, with no costing password asked while the quotation is open.
TEST_F(ExampleQuotation, TheFirstItemIsAddedAsTheReadmeSays) {
    StartProgram();
    ASSERT_EQ(ReadReport()["counter"], " 0 / 0") << seen << program.readAllStandardError().toStdString();

    ASSERT_TRUE(Press(kManagerTitle, "QuoteManager", "CmdAddItem"));
    ASSERT_TRUE(User({QStringLiteral("answer"), QStringLiteral("Add New Item"), QStringLiteral("y")})) << Said();
    const char* main = kMainTitle.c_str();
    ASSERT_TRUE(Press(main, "frmHR", "cmdCalculate"));
    ASSERT_TRUE(Press(main, "frmHR", "cmdCosting"));
    ASSERT_NO_FATAL_FAILURE(CostAndSave("3"));

    auto report = ReadReport();
    ASSERT_EQ(report["quotation manager shown"], "yes") << seen << program.readAllStandardError().toStdString();
    EXPECT_EQ(report["item"], "1");
    EXPECT_EQ(report["counter"], " 1 / 1");
    EXPECT_EQ(report["quantity"], "3");
}

}  // namespace
}  // namespace qbk
