// Quotation header, totals and the stand-alone decision.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <random>

#include <sys/stat.h>

#include "db_fixture.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "quotes/data/db_secret.h"
#include "quotes/data/Quote.h"
#include "quotes/data/start_mode.h"
#include "support/fake_dialogs.h"

namespace qbk::test {
namespace {

// Answers the looks in turn; further looks answer the last value.
class ScriptedProbe : public WindowProbe {
public:
    explicit ScriptedProbe(std::deque<bool> answers) : answers_(std::move(answers)) {}
    bool windowExists(const std::string& title) override {
        // Records each look, so a test can tell from the length of the list how often the window
        // was looked for.
        titles.push_back(title);
        // The last answer stays in the queue. {false, true} answers false once and then true for
        // good, and an empty list answers false.
        if (answers_.size() > 1) {
            const bool a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return answers_.empty() ? false : answers_.front();
    }
    std::vector<std::string> titles;

private:
    std::deque<bool> answers_;
};

TEST(GetCommandLineArg, ReadsTheValueOfTheFirstMatchingKey) {
    // The line is cut at each "/", the key is compared without regard to case or blanks, and the
    // value ends at the next "/" or at a second "=". So "/QUOTEID=12/X=3" and "/QUOTEID=1=2" give
    // "12" and... the first key found wins over later ones.
    struct Case {
        const char* line;
        const char* value;
    } cases[] = {
        {"/QUOTEID=123", "123"},
        {"/quoteid = 123 ", "123"},
        {"/MODE=X /QUOTEID=7", "7"},
        {"/QUOTEID=12/X=3", "12"},
        {"/QUOTEID=1=2", "12"},
        {"/QUOTEID=5 /QUOTEID=6", "5"},
        {"/MODE=X", ""},
        {"QUOTEID=9", ""},          // text before the first "/" is ignored
        {"/QUOTEID", ""},           // a key without "=" never matches
        {"", ""},
        {"junk /QuoteId=  42  /x", "42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCommandLineArg(QString::fromUtf8(c.line), QStringLiteral("QUOTEID")).toStdString(), c.value)
            << c.line;
}

class QuoteDbTest : public DbTest {};

TEST_P(QuoteDbTest, NewQuotationGetsDefaultRowAndLoadsItAfterwards) {
    FixedCommandLine cmd("/QUOTEID=501");
    ScriptedProbe probe({true});
    // Adds the quote order only. The quotation row that belongs to it does not exist yet.
    AddQuoteOrder(501, 77, QStringLiteral("Hospital wing"), QDate(2004, 5, 12));
    Quote q(probe, cmd);
    // Standalone must run first, because it reads the command line and loads key, number, project
    // and date from the quote order. The checks below need those values.
    ASSERT_FALSE(q.Standalone());
    EXPECT_EQ(q.uniquekey(), 501);
    EXPECT_EQ(q.QuoteNumber(), 77);
    EXPECT_EQ(q.ProjectDetail(), QStringLiteral("Hospital wing"));
    EXPECT_EQ(q.DateRaised(), QDate(2004, 5, 12));
    // The text follows the short date format of the locale, so the expected text is built the same
    // way and not written out.
    EXPECT_EQ(q.DateQuoteRasied(), QLocale().toString(QDate(2004, 5, 12), QLocale::ShortFormat));

    // On the first call no row is found, so the answer is false, and the call inserts a row of
    // defaults. The second object below gets true and loads that row.
    EXPECT_FALSE(q.QuoteExists());
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT Username FROM {qbkvanta.Quotation} WHERE uniquekey = 501")).toString(),
              QStringLiteral("Test"));
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT DeliveryWeek FROM {qbkvanta.Quotation} WHERE uniquekey = 501")).toString(),
              QStringLiteral("0"));
    // The new row is dated today, not with the date of the quote order.
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT Date FROM {qbkvanta.Quotation} WHERE uniquekey = 501")).toDate(),
              QDate::currentDate());
    EXPECT_EQ(q.Username(), QString());   // the object keeps its values when it creates the row

    Quote again(probe, cmd);
    ASSERT_FALSE(again.Standalone());
    EXPECT_TRUE(again.QuoteExists());
    EXPECT_EQ(again.Username(), QStringLiteral("Test"));
    EXPECT_EQ(again.DeliveryWeek(), QStringLiteral("0"));
    EXPECT_EQ(again.NumberOfItems(), 0);
    // The second call found the row and added none.
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Quotation}")).toInt(), 1);
}

TEST_P(QuoteDbTest, HeaderWritesReachTheirColumnsAndReadBack) {
    FixedCommandLine cmd("/QUOTEID=8");
    ScriptedProbe probe({true});
    AddQuoteOrder(8, 800);
    Quote q(probe, cmd);
    ASSERT_FALSE(q.Standalone());
    // The answer does not matter here. The call creates the row that the setters below write to,
    // and without it they would throw.
    q.QuoteExists();
    // Quotes, a semicolon, a comment mark, letters beyond ASCII and a line break must all come
    // back as typed, so the text has to travel as a value and not as part of a statement.
    const QString note = QStringLiteral("O'Brien; \"urgent\" -- Müller & Søn, café\nsecond line");
    q.QuoteNote(QStringLiteral("  ") + note + QStringLiteral("  "));
    q.DeliveryWeek(QStringLiteral(" 6-8 "));
    q.Discount(15);
    q.Freight(123.25);
    q.Installation(99.5);
    q.Username(QStringLiteral("D'Arcy; Ünal"));
    q.NumberOfItems(4);
    EXPECT_EQ(q.Discount(), 15);

    // A second object reads the values from the table, so a setter that changed only its own
    // object would be noticed.
    Quote r(probe, cmd);
    ASSERT_FALSE(r.Standalone());
    ASSERT_TRUE(r.QuoteExists());
    EXPECT_EQ(r.QuoteNote(), note);                      // trimmed
    EXPECT_EQ(r.DeliveryWeek(), QStringLiteral(" 6-8 ")); // as typed
    EXPECT_EQ(r.Discount(), 15);
    EXPECT_DOUBLE_EQ(r.Freight(), 123.25);
    EXPECT_DOUBLE_EQ(r.Installation(), 99.5);
    EXPECT_EQ(r.Username(), QStringLiteral("D'Arcy; Ünal"));
    EXPECT_EQ(r.NumberOfItems(), 4);
    EXPECT_EQ(r.DeliveryAddress(), QString());
    EXPECT_DOUBLE_EQ(r.Carriage(), 0);

    // A long note is kept whole.
    const QString longNote = QString(QStringLiteral("Terms, conditions and site notes. ")).repeated(300);
    // 34 characters repeated 300 times make 10,200. Only the last blank is lost to trimming.
    r.QuoteNote(longNote);
    Quote s(probe, cmd);
    ASSERT_FALSE(s.Standalone());
    ASSERT_TRUE(s.QuoteExists());
    EXPECT_EQ(s.QuoteNote(), longNote.trimmed());
}

TEST_P(QuoteDbTest, WriteWithoutQuotationRowIsAnErrorAndKeepsTheValue) {
    Quote q;   // never opened: no row for key 0
    EXPECT_THROW(q.QuoteNote(QStringLiteral("lost?")), DbError);
    // The object takes a new value only after the write has succeeded, so a failed write leaves
    // the old one.
    EXPECT_EQ(q.QuoteNote(), QString());
    EXPECT_THROW(q.Discount(5), DbError);
    EXPECT_EQ(q.Discount(), 0);
    // A failed write does not create the missing row either.
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Quotation}")).toInt(), 0);
}

TEST_P(QuoteDbTest, TotalsCountLiveItemsOnly) {
    FixedCommandLine cmd("/QUOTEID=3");
    ScriptedProbe probe({true});
    AddQuoteOrder(3, 30);
    Quote q(probe, cmd);
    ASSERT_FALSE(q.Standalone());
    q.QuoteExists();
    // A quotation without items has a total of 0, and that is not an error.
    EXPECT_DOUBLE_EQ(q.TotalItemPrice(), 0);
    EXPECT_TRUE(q.DeletedItems().empty());
    EXPECT_EQ(q.TotalQuoteItems(), 0);

    const QuoteKeys keys = q.keys();
    // Adds one item under the keys of the opened quotation and returns its number, counted from 1
    // in the order of the calls.
    auto add = [&](int qty, int price) {
        Item i;
        i.Qty(qty);
        i.ExWorksPriceUK(price);
        return i.Add(0, true, false, keys);
    };
    add(2, 1500);
    add(1, 700);
    add(1000, 2000000);   // 2e9: past 32 bits in the total
    const int32_t last = add(3, 10);
    Item().DeleteItem(QStringLiteral("2"), keys);
    Item().DeleteItem(last, keys);
    // Items 2 and 4 are deleted, which leaves 2 x 1500 + 1000 x 2000000 = 2000003000.
    EXPECT_DOUBLE_EQ(q.TotalItemPrice(), 3000.0 + 2e9);
    EXPECT_EQ(q.TotalQuoteItems(), 2);
    // The numbers of the deleted items come in ascending order.
    EXPECT_EQ(q.DeletedItems(), (std::vector<int16_t>{2, 4}));
}

TEST_P(QuoteDbTest, AServerThatIsDownIsAClearErrorAndWritesNothing) {
    // A copy of the working settings. Each branch changes just what makes opening fail.
    DbSettings down = db_->settings();
    // SQLite has no server that could be down, so the failure is made with a path that cannot be
    // created.
    if (down.driver == DbDriver::SQLite) {
        // A data folder that cannot exist: its parent is a file.
        QTemporaryDir tmp;
        QFile file(tmp.path() + QStringLiteral("/plain-file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        down.dataFolder = file.fileName() + QStringLiteral("/data");
        UseSettings(down);
        Quote q;
        // A try block and not EXPECT_THROW, because the text of the error is checked as well.
        // Reaching FAIL means that nothing was thrown.
        try {
            q.QuoteExists();
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("Opening quotation"))) << e.what();
        }
        return;
    }
    down.port = 1;   // nothing listens there
    // Sets a known password, so that the error text can be searched for it below.
    qputenv("QBKVANTA_DB_PASSWORD", "s3cret-pw");
    UseSettings(down);
    Quote q;
    try {
        q.QuoteExists();
        FAIL() << "no error";
    } catch (const DbError& e) {
        // The 0 is the key of a Quote that was never opened from a quote order.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Opening quotation 0"))) << e.what();
        EXPECT_FALSE(e.text().contains(QStringLiteral("s3cret-pw")));
    }
    qunsetenv("QBKVANTA_DB_PASSWORD");
    // The working settings must be back before the table is read, and before later tests run.
    UseSettings(db_->settings());
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Quotation}")).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, QuoteDbTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

// Server connections kept between operations.
class ServerConnections : public DbTest {
protected:
    void TearDown() override {
        SetDbTrustedIdleMs(-1);
        DbTest::TearDown();
    }
};

TEST_P(ServerConnections, OneDroppedWhileIdleIsNotUsedAgain) {
    AddQuoteOrder(6, 60);
    EXPECT_EQ(Quote().TotalQuoteItems(), 0);   // leaves its connection for the next operation
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("terminator"));
        admin.setHostName(db_->settings().server);
        admin.setPort(db_->settings().port);
        admin.setUserName(db_->settings().login);
        admin.setDatabaseName(QStringLiteral("postgres"));
        ASSERT_TRUE(admin.open());
        QSqlQuery q(admin);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'")
                               .arg(db_->settings().databaseName)));
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("terminator"));
    // As after a pause: the kept connection is asked before it is used again.
    SetDbTrustedIdleMs(0);
    FixedCommandLine cmd("/QUOTEID=6");
    ScriptedProbe probe({true});
    Quote q(probe, cmd);
    EXPECT_FALSE(q.Standalone());
    EXPECT_FALSE(q.QuoteExists());
}

// Only the server backends, since an embedded database has no server session to end.
INSTANTIATE_TEST_SUITE_P(Backends, ServerConnections, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);

// Arithmetic of the totals chain on a quotation of one item, price T.
class TotalsChain : public DbTest {
protected:
    // Opens order 1, creates its quotation row and adds one item of quantity 1, so the total
    // equals the price given.
    Quote open(int price) {
        AddQuoteOrder(1, 10);
        // Static, because the Quote built on them is returned and must not outlive them.
        static FixedCommandLine cmd("/QUOTEID=1");
        static ScriptedProbe probe({true});
        Quote q(probe, cmd);
        EXPECT_FALSE(q.Standalone());
        q.QuoteExists();
        Item i;
        i.Qty(1);
        i.ExWorksPriceUK(price);
        i.Add(0, true, false, q.keys());
        return q;
    }
};

TEST_P(TotalsChain, DiscountDutyAndTotalRoundHalvesToEven) {
    Quote q = open(105);
    EXPECT_DOUBLE_EQ(q.DiscountPrice(10), 0);   // before TotalItemPrice the kept total is 0
    EXPECT_DOUBLE_EQ(q.TotalItemPrice(), 105);
    // With a total of 105, a discount of 10 gives 94.5 and so 94, 50 gives 52.5 and so 52, and 1
    // gives 103.95 and so 104. A discount below 0 or above 100 gives 0.
    struct {
        int d;
        double price;
    } cases[] = {{10, 94}, {0, 105}, {100, 0}, {101, 0}, {-5, 0}, {50, 52}, {1, 104}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(q.DiscountPrice(c.d), c.price) << c.d;

    q.Freight(10);
    q.Installation(0);
    EXPECT_DOUBLE_EQ(q.TQV(90.5), 100);    // no duty before CustomsDuty; 100.5 goes to the even 100
    EXPECT_DOUBLE_EQ(q.TQV(91.5), 102);    // 101.5 -> 102
    // CustomsDuty returns the duty and also keeps it in the object, and TQV adds the kept value:
    // 90 + 10 + 7 = 107. The order of these calls therefore matters.
    EXPECT_NEAR(q.CustomsDuty(90), 7.0, 1e-12);
    EXPECT_DOUBLE_EQ(q.TQV(90), 107);
    q.Freight(20);                          // the kept duty stays the one of the last CustomsDuty
    // 90 + 20 + 7 = 117. Changing the freight does not work the duty out again.
    EXPECT_DOUBLE_EQ(q.TQV(90), 117);
    q.Installation(0.25);
    // 90 + 20 + 0.25 + 7 = 117.25, rounded to 117.
    EXPECT_DOUBLE_EQ(q.TQV(90), 117);
}

INSTANTIATE_TEST_SUITE_P(Backends, TotalsChain, ::testing::Values(Backend::SQLite), BackendName);

// The stand-alone decision: window at the first and second look x command line.
class StandaloneDecision : public DbTest {};

TEST_P(StandaloneDecision, FollowsTheWindowAndTheCommandLine) {
    AddQuoteOrder(42, 4200, QVariant(), QDate(2003, 1, 2));   // NULL project: empty text
    struct Case {
        bool first, second;
        const char* line;
        bool standalone;
        QuoteIdProblem problem;
        int looks;
    } cases[] = {
        {true, true, "", true, QuoteIdProblem::None, 1},
        {true, true, "/QUOTEID=42", false, QuoteIdProblem::None, 1},
        {true, true, "/MODE=1", true, QuoteIdProblem::Missing, 1},
        {false, true, "", true, QuoteIdProblem::None, 2},
        {false, true, "/QUOTEID=42", false, QuoteIdProblem::None, 2},
        {false, true, "/MODE=1", true, QuoteIdProblem::Missing, 2},
        {false, false, "", true, QuoteIdProblem::None, 2},
        {false, false, "/QUOTEID=42", true, QuoteIdProblem::None, 2},
        {false, false, "/MODE=1", true, QuoteIdProblem::None, 2},
        {true, true, "/QUOTEID=abc", true, QuoteIdProblem::Malformed, 1},
        {true, true, "/QUOTEID=42abc", false, QuoteIdProblem::None, 1},   // its leading number
        {true, true, "/QUOTEID=42.4 units", false, QuoteIdProblem::None, 1},
        {true, true, "/QUOTEID=12abc", true, QuoteIdProblem::NoSuchQuote, 1},
        {true, true, "/QUOTEID=x42", true, QuoteIdProblem::Malformed, 1},
        {true, true, "/QUOTEID=-", true, QuoteIdProblem::Malformed, 1},
        {true, true, "/QUOTEID=99999999999", true, QuoteIdProblem::OutOfRange, 1},
        {true, true, "/QUOTEID=43", true, QuoteIdProblem::NoSuchQuote, 1},
        {true, true, "/QUOTEID=0", true, QuoteIdProblem::NoSuchQuote, 1},
        {true, true, "/QUOTEID=42.4", false, QuoteIdProblem::None, 1},
        {true, true, "/QUOTEID=", true, QuoteIdProblem::Missing, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.first ? " first" : "") + (c.second ? " second" : ""));
        ScriptedProbe probe({c.first, c.second});
        FixedCommandLine cmd(c.line);
        Quote q(probe, cmd);
        FakeDialogs dialogs;
        EXPECT_EQ(DecideStandalone(q, dialogs), c.standalone);
        EXPECT_EQ(q.standaloneProblem(), c.problem);
        EXPECT_EQ(static_cast<int>(probe.titles.size()), c.looks);
        EXPECT_EQ(probe.titles.front(), "Goldmine 6.5 (Corporate Edition)");
        EXPECT_EQ(dialogs.shown.size(), c.problem == QuoteIdProblem::None ? 0u : 1u);
        if (!c.standalone) {
            EXPECT_EQ(q.uniquekey(), 42);
            EXPECT_EQ(q.QuoteNumber(), 4200);
            EXPECT_EQ(q.ProjectDetail(), QString());
        } else {
            EXPECT_EQ(q.uniquekey(), 0);
        }
    }
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Quotation}")).toInt(), 0);
}

TEST_P(StandaloneDecision, AQuoteIdBeyondADoublesRangeIsOutOfRangeAndOpensNothing) {
    AddQuoteOrder(0, 100, QStringLiteral("order 0"), QDate(2003, 1, 2));   // what such an id once opened
    for (const std::string& id : {std::string(309, '9'), std::string(400, '9') + "x", "-" + std::string(309, '9'),
                                  std::string("1e999")}) {
        SCOPED_TRACE(id.substr(0, 12));
        ScriptedProbe probe({true});
        FixedCommandLine cmd("/QUOTEID=" + id);
        Quote q(probe, cmd);
        FakeDialogs dialogs;
        EXPECT_TRUE(DecideStandalone(q, dialogs));
        EXPECT_EQ(q.standaloneProblem(), QuoteIdProblem::OutOfRange);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_NE(dialogs.lastText().find("is out of range. QBK VANTA will run stand-alone."), std::string::npos)
            << dialogs.lastText();
        EXPECT_LT(dialogs.lastText().size(), 200u);
        EXPECT_EQ(q.uniquekey(), 0);
    }
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Quotation}")).toInt(), 0);
}

TEST(StandaloneDecisionText, AQuoteIdOfThousandsOfDigitsIsCutInTheMessage) {
    for (const QString& id : {QString(5000, QChar('7')), QStringLiteral("x12") + QString(5000, QChar('x'))}) {
        ScriptedProbe probe({true});
        FixedCommandLine cmd(("/QUOTEID=" + id).toStdString());
        Quote q(probe, cmd);
        FakeDialogs dialogs;
        EXPECT_TRUE(DecideStandalone(q, dialogs));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const std::string text = dialogs.lastText();
        EXPECT_LT(text.size(), 200u) << text;
        EXPECT_NE(text.find(id.left(20).toStdString() + "..."), std::string::npos) << text;
        EXPECT_NE(text.find("QBK VANTA will run stand-alone."), std::string::npos) << text;
    }
}

TEST(StandaloneDecisionText, UnusableInstallationSettingsAreToldOnceAndNoDatabaseIsAsked) {
    const QString path = InstallSettingsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    struct Case {
        const char* file;
        const char* named;   // what the message must name
    };
    int n = 0;
    for (const Case& c : {Case{"[Database]\nDriver=Postgres\n", "Driver=Postgres"},
                          Case{"[Database]\nDrvier=ODBC\n", "Drvier"},
                          Case{"[Database]\nDriver PostgreSQL\n", "Line 2"},
                          Case{"[Database]\nOdbcDialect=Sybase\n", "OdbcDialect=Sybase"},
                          Case{"[Database]\nDatabasePort=14x33\n", "DatabasePort=14x33"},
                          Case{"[Database]\nDataFolder=/srv/qbk-a\nDriver=SQLite\nDataFolder=/srv/qbk-b\n",
                               "[Database] DataFolder=/srv/qbk-b (line 4): line 2 sets DataFolder already; each setting "
                               "may be given once."},
                          Case{"[Database]\nDriver=SQLite\n[Maker]\nCompany=Kesvar\n[Database]\nDriver=PostgreSQL\n",
                               "[Database] Driver=PostgreSQL (line 6): line 2 sets Driver already"}}) {
        SCOPED_TRACE(c.file);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.file);
            f.write("; " + QByteArray(++n, '-') + "\n");   // no two files of one size: each is read afresh
        }
        ScriptedProbe probe({true, true});
        FixedCommandLine cmd("/QUOTEID=42");
        Quote q(probe, cmd);
        FakeDialogs dialogs;
        EXPECT_TRUE(DecideStandalone(q, dialogs));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const std::string text = dialogs.lastText();
        EXPECT_NE(text.find(path.toStdString()), std::string::npos) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_NE(text.find("stand-alone"), std::string::npos) << text;
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(probe.titles.empty());   // neither the CRM nor the database was asked
    }
    QFile::remove(path);

    // A named pipe in the file's place is refused, not waited on.
    const QByteArray saved = qgetenv("QBKVANTA_INSTALL_SETTINGS");
    const QString fifo = QFileInfo(path).absolutePath() + "/pipe.ini";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    qputenv("QBKVANTA_INSTALL_SETTINGS", QFile::encodeName(fifo));
    ScriptedProbe probe({true, true});
    FixedCommandLine cmd("/QUOTEID=42");
    Quote q(probe, cmd);
    FakeDialogs dialogs;
    EXPECT_TRUE(DecideStandalone(q, dialogs));
    qputenv("QBKVANTA_INSTALL_SETTINGS", saved);
    QFile::remove(fifo);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find(fifo.toStdString() + " is a named pipe, not a settings file"), std::string::npos)
        << dialogs.lastText();
}

// Megabytes of garbage in the settings file's place: the message names the first ten problems and
// how many more there are, and its box fits on the screen with its OK button.
TEST(StandaloneDecisionText, AFileOfGarbageIsToldByTenProblemsInABoxThatFitsTheScreen) {
    const QString path = InstallSettingsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        std::mt19937 random(24);   // the same bytes every run
        QByteArray garbage(3 << 20, '\0');
        for (char& c : garbage) c = static_cast<char>(random() & 0xff);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(garbage);
    }
    const QStringList problems = UnusableInstallSettings();
    ASSERT_GT(problems.size(), kShownSettingsProblems + 1);
    ScriptedProbe probe({true, true});
    FixedCommandLine cmd("/QUOTEID=42");
    Quote q(probe, cmd);
    FakeDialogs dialogs;
    EXPECT_TRUE(DecideStandalone(q, dialogs));
    QFile::remove(path);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const QString text = QString::fromStdString(dialogs.lastText());
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < kShownSettingsProblems; ++i) EXPECT_TRUE(lines.contains(problems[i])) << i;
    EXPECT_FALSE(lines.contains(problems[kShownSettingsProblems]));
    EXPECT_TRUE(lines.contains(QStringLiteral("... and %1 more lines.").arg(problems.size() - kShownSettingsProblems)))
        << text.toStdString();
    EXPECT_EQ(std::count_if(text.begin(), text.end(),
                            [](QChar c) { return c.category() == QChar::Other_Control && c != u'\n'; }),
              0)
        << "control characters of the file are not shown";

    // The real box, as the program shows it.
    QRect box, ok;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible()) return;
        box = m->frameGeometry();
        QAbstractButton* button = m->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        m->accept();
    });
    poll.start(10);
    QtDialogs().message(text.toStdString(), kAppTitle, MsgIcon::Exclamation);
    poll.stop();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box)) << box.height() << " pixels high on a screen of " << screen.height();
    EXPECT_TRUE(screen.contains(ok));
}

TEST_P(StandaloneDecision, ANullInAQuoteOrderColumnThatMustHoldAValueIsToldAndRunsStandalone) {
    // The quote number is NULL. Unlike a NULL project, which reads as empty text, this makes the
    // order unusable, and the message names the column.
    Sql(Catalog::QBKQuoteProg, QStringLiteral("INSERT INTO {qbkquoteprog.quoteord} (uniquekey, QUOTENUM, PROJECTDET, DATEQRXED) "
                                              "VALUES (5, NULL, 'P', ?)"),
        {QDate(2004, 1, 1)});
    ScriptedProbe probe({true});
    FixedCommandLine cmd("/QUOTEID=5");
    Quote q(probe, cmd);
    FakeDialogs dialogs;
    EXPECT_TRUE(DecideStandalone(q, dialogs));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("QUOTENUM"), std::string::npos) << dialogs.lastText();
    EXPECT_EQ(q.uniquekey(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StandaloneDecision, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

TEST(ConnectionString, HasTheKeywordsInOrderAndNeverThePassword) {
    DbSettings s;
    s.driver = DbDriver::ODBC;
    s.server = QStringLiteral("sql01");
    s.login = QStringLiteral("vanta");
    // These settings hold for the whole process, so the last line of the test puts the defaults
    // back.
    SetDbSettings(s);
    qputenv("QBKVANTA_DB_PASSWORD", "pa;ss");
    // The password appears as eight stars, although the one set above has five characters, so not
    // even its length shows.
    EXPECT_EQ(ConnectionStringFor(QStringLiteral("QBKVANTA")),
              QStringLiteral("Provider=SQLOLEDB.1;Server=sql01;Persist Security Info=False;User ID=vanta;"
                             "Password=********;Initial Catalog = QBKVANTA"));
    // Both classes must build the same text.
    EXPECT_EQ(Item().ConnectionString(), Quote().ConnectionString());
    qunsetenv("QBKVANTA_DB_PASSWORD");
    // With no password set, nothing follows the equals sign, so the text does tell whether there
    // is one.
    EXPECT_TRUE(ConnectionStringFor(Catalog::coildata).endsWith(QStringLiteral("Password=;Initial Catalog = coildata")));
    SetDbSettings(DbSettings{});
}

}  // namespace
}  // namespace qbk::test
