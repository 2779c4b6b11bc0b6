// The real program started by the CRM on a quotation: build/bin/qbkvanta /quoteid=KEY under an X
// display while a window with the CRM's title is shown, on embedded SQLite files seeded with a
// quote order of two customers and a quotation of three items. The quotation manager opens on
// the quotation; its close box asks, No keeps it, Yes ends the program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>

#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "platform/crmprobe/x11_window_probe.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/data/db_connection.h"

namespace qbk {
namespace {

constexpr const char* kCrmTitle = "Goldmine 6.5 (Corporate Edition)";
constexpr const char* kManagerTitle = "VANTA Quotation & Order Management System v 1.1";
constexpr const char* kBoxTitle = "QBK VANTA";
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

    // The program's report of the manager, as "key: value" lines.
    std::map<std::string, std::string> ReadReport() {
        QByteArray out;
        while (!out.contains("counter:") || !out.endsWith('\n')) {
            if (!program.waitForReadyRead(20000)) break;
            out += program.readAllStandardOutput();
        }
        std::map<std::string, std::string> report;
        for (const QByteArray& line : out.split('\n')) {
            const qsizetype colon = line.indexOf(": ");
            if (colon > 0) report[line.left(colon).toStdString()] = line.mid(colon + 2).toStdString();
        }
        return report;
    }
};

TEST_F(QuotationMode, TheManagerOpensOnTheQuotationAndItsCloseBoxAsksBeforeTheProgramEnds) {
    ShowCrmWindow();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QBKVANTA_INSTALL_SETTINGS"), dir.filePath(QStringLiteral("QBKVANTA.ini")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("user-data")));
    env.insert(QStringLiteral("QBKVANTA_STARTUP_PROBE"), QStringLiteral("quotation"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QBK_PROGRAM), {QStringLiteral("/quoteid=4711")});
    ASSERT_TRUE(program.waitForStarted(5000));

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

}  // namespace
}  // namespace qbk
