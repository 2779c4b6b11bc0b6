// What every statement binds, a row another session holds, catalog files that vanish, and the
// ODBC connection text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "db_fixture.h"
#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/data/schema.h"
#include "support/server_admin.h"

namespace qbk::test {
namespace {

// Answers true for whatever window name it is asked about, so what the Quote objects below learn
// from their probe does not depend on what is open on the test machine.
class AlwaysThere : public WindowProbe {
public:
    bool windowExists(const std::string&) override { return true; }
};

// A quotation of quote order 41 whose header has been created.
class StoredValues : public DbTest {
protected:
    // Order matters: the quote order row (key 41, number 410) has to be in the database before a
    // Quote started with /QUOTEID=41 looks for it.
    void SetUp() override {
        DbTest::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function only. Without this check the
        // lines below would run with a backend that is not there and with its settings never
        // installed.
        if (IsSkipped()) return;
        AddQuoteOrder(41, 410);
        quote_ = std::make_unique<Quote>(probe_, cmd_);
        ASSERT_FALSE(quote_->Standalone());
        // The result is not checked here. From this point on the tests count on a quotation row
        // with uniquekey 41, which reread() confirms through a second Quote.
        quote_->QuoteExists();
    }
    // Builds a second Quote, so the values compared come from the database and not from what
    // quote_ still holds in memory. It uses EXPECT and not ASSERT because ASSERT macros need a
    // function that returns void.
    Quote reread() {
        Quote r(probe_, cmd_);
        EXPECT_FALSE(r.Standalone());
        EXPECT_TRUE(r.QuoteExists());
        return r;
    }
    // Turns a refusal into its message. An empty string means fn finished without a DbError, so
    // the contains and startsWith checks made on the result fail in that case too.
    QString errorOf(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const DbError& e) {
            return e.text();
        }
        return QString();
    }

    // The probe and the command line are declared before quote_, which is constructed from both,
    // so they are destroyed after it.
    AlwaysThere probe_;
    FixedCommandLine cmd_{"/QUOTEID=41"};
    std::unique_ptr<Quote> quote_;
};

TEST_P(StoredValues, TextIsStoredAsGivenWithUnpairedSurrogatesReplaced) {
    const QChar fffd = QChar::ReplacementCharacter;
    // A high surrogate (D800 to DBFF) counts as paired only when a low one (DC00 to DFFF) follows
    // it directly. In the fourth case DE00 stands before D83D, so neither has a partner and both
    // become U+FFFD; the text keeps its four UTF-16 units. The last case holds a real pair and
    // Hebrew letters and must come back unchanged.
    struct Case {
        QString given, stored;
    } cases[] = {
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("bc"), QStringLiteral("a") + fffd + QStringLiteral("bc")},
        {QChar(0xDC00) + QStringLiteral("xyz"), fffd + QStringLiteral("xyz")},
        {QStringLiteral("end") + QChar(0xD83D), QStringLiteral("end") + fffd},
        {QStringLiteral("x") + QChar(0xDE00) + QChar(0xD83D) + QStringLiteral("y"),
         QStringLiteral("x") + fffd + fffd + QStringLiteral("y")},
        {QStringLiteral("paired \U0001F600 and \u05E9\u05DC\u05D5\u05DD stay"),
         QStringLiteral("paired \U0001F600 and \u05E9\u05DC\u05D5\u05DD stay")},
    };
    for (const auto& c : cases) {
        quote_->QuoteNote(c.given);
        // Compared as UTF-16 units, because converting to UTF-8 may itself replace an unpaired
        // surrogate and so hide that one had been stored.
        EXPECT_EQ(reread().QuoteNote().toStdU16String(), c.stored.toStdU16String()) << c.stored.toStdString();
        // Reads the column without going through Quote. A getter that repaired the text while
        // reading would satisfy the check above but not this one.
        EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT QuoteNote FROM {qbkvanta.Quotation} WHERE uniquekey = 41"))
                      .toString()
                      .toStdU16String(),
                  c.stored.toStdU16String())
            << c.stored.toStdString();
    }
}

TEST_P(StoredValues, ANulCharacterOrANumberThatIsNotFiniteIsRefusedNamingTheColumn) {
    // Known good values go in first, so that the reread at the end can tell a refused write from
    // one that blanked or half-changed the row.
    quote_->QuoteNote(QStringLiteral("kept note"));
    quote_->Freight(123.25);
    const QString nul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* column;
        const char* problem;
    } cases[] = {
        {"note with NUL", [&] { quote_->QuoteNote(nul); }, "QuoteNote", "NUL character"},
        {"user with NUL", [&] { quote_->Username(QChar(0)); }, "Username", "NUL character"},
        {"freight NaN", [&] { quote_->Freight(nan); }, "Freight", "not a finite number (NaN)"},
        {"freight infinity", [&] { quote_->Freight(inf); }, "Freight", "not a finite number (infinity)"},
        {"installation minus infinity", [&] { quote_->Installation(-inf); }, "Installation",
         "not a finite number (minus infinity)"},
    };
    // The message has to name both the column and the problem. A write that is wrongly accepted
    // gives an empty text, which contains neither, and fails here as well.
    for (const auto& c : cases) {
        const QString error = errorOf(c.write);
        EXPECT_TRUE(error.contains(QLatin1String(c.column)) && error.contains(QLatin1String(c.problem)))
            << c.what << ": " << error.toStdString();
    }
    // Note and freight still hold the values written at the start. Installation and Username were
    // given nothing but refused values, so they still read as they did in the new header: 0 and
    // "Test".
    const Quote r = reread();
    EXPECT_EQ(r.QuoteNote().toStdString(), "kept note");
    EXPECT_DOUBLE_EQ(r.Freight(), 123.25);
    EXPECT_DOUBLE_EQ(r.Installation(), 0);
    EXPECT_EQ(r.Username().toStdString(), "Test");
}

TEST_P(StoredValues, AnItemWithARefusedValueIsNotAddedAndTakesNoNumber) {
    // The unique key and the quotation number of the fixture's quotation; the new items are added
    // under both.
    const QuoteKeys keys{41, 410};
    struct Case {
        const char* what;
        std::function<void(Item&)> set;
        const char* column;
    } cases[] = {
        {"code with NUL", [](Item& i) { i.Code(QStringLiteral("HR") + QChar(0) + QStringLiteral("1")); }, "Code"},
        {"efficiency NaN", [](Item& i) { i.Efficiency(std::nan("")); }, "Efficiency"},
        {"heat recovered infinity", [](Item& i) { i.HeatRecovered(-std::numeric_limits<double>::infinity()); },
         "HeatRecovered"},
    };
    for (const auto& c : cases) {
        Item item;
        item.Qty(1);
        c.set(item);
        const QString error = errorOf([&] { item.Add(0, true, false, keys); });
        EXPECT_TRUE(error.contains(QLatin1String(c.column))) << c.what << ": " << error.toStdString();
        // A fresh Item takes the same bad value, since the first has already been through Add.
        // This call differs in the number and in both flags, so the refusal is checked for that
        // combination as well.
        Item edited;
        edited.Qty(1);
        c.set(edited);
        EXPECT_TRUE(errorOf([&] { edited.Add(1, false, true, keys); }).contains(QLatin1String(c.column))) << c.what;
    }
    // Six refused calls must leave neither an item row nor a raised NoOfItems. The valid item
    // below then gets number 1, which shows that no number was used up on the way.
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Item}")).toInt(), 0);
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT NoOfItems FROM {qbkvanta.Quotation} WHERE uniquekey = 41")).toInt(), 0);
    Item fine;
    fine.Qty(2);
    EXPECT_EQ(fine.Add(0, true, false, keys), 1);
}

// Another session holds the quotation row (SQLite: the whole file) until released, or for a
// minute at most so that a write that waits for it ends too.
class RowHolder {
public:
    // Returns once the thread has updated the row inside an open transaction, or has failed to.
    // The caller can therefore start its own write knowing that the lock is already held. The
    // settings are captured by value, so the thread does not lean on the caller's reference.
    explicit RowHolder(const DbSettings& settings) {
        thread_ = std::thread([this, settings] {
            try {
                // Opened inside the thread because a Qt SQL connection may be used only by the
                // thread that created it.
                DbConnection c(Catalog::QBKVANTA, QStringLiteral("holding the row"), settings);
                // Nothing commits this transaction, so the text "held" is gone once the holder
                // ends and the row reads as it did before.
                DbTransaction tx(c);
                QSqlQuery q = c.prepare(QStringLiteral("UPDATE %1 SET QuoteNote = ? WHERE uniquekey = 41")
                                            .arg(c.table(QStringLiteral("Quotation"))));
                c.exec(q, {QStringLiteral("held")});
                // Locked after the UPDATE has run, so holding_ cannot become true before the row
                // is really held.
                std::unique_lock lock(m_);
                holding_ = true;
                cv_.notify_all();
                // The wait gives the mutex up, which lets release() set the flag. Testing
                // released_ in the predicate also covers a release that comes before the wait
                // starts, and spurious wake-ups.
                cv_.wait_for(lock, std::chrono::seconds(60), [this] { return released_; });
            } catch (const DbError& e) {
                // Leaving the try block has already unlocked m_, so taking it again here does not
                // deadlock.
                std::lock_guard lock(m_);
                error_ = e.text();
                // Set on failure too, or the constructor would wait for ever. The caller tells the
                // two outcomes apart by error().
                holding_ = true;
                cv_.notify_all();
            }
        });
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return holding_; });
    }
    ~RowHolder() { release(); }
    // May be called more than once: the test calls it early and the destructor calls it again,
    // when joinable() is already false. Because it joins, the holder's transaction has ended by
    // the time it returns.
    void release() {
        {
            std::lock_guard lock(m_);
            released_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    const QString& error() const { return error_; }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool holding_ = false, released_ = false;
    QString error_;
    // Has to be joined before it is destroyed, since destroying a joinable std::thread ends the
    // program; ~RowHolder sees to that through release().
    std::thread thread_;
};

TEST_P(StoredValues, ARowHeldByAnotherSessionIsReportedInUseAfterTheWait) {
    quote_->QuoteNote(QStringLiteral("before"));
    // 300 ms is far below the holder's 60 seconds, so the write below gives up while the row is
    // still held.
    SetDbLockWaitMs(300);
    {
        RowHolder holder(db_->settings());
        ASSERT_TRUE(holder.error().isEmpty()) << holder.error().toStdString();
        const QString error = errorOf([&] { quote_->QuoteNote(QStringLiteral("mine")); });
        // Released before the message is checked, so the reads further down do not meet the lock.
        holder.release();
        // The user is told the quotation number 410, not the key 41 that the statement uses to
        // find the row.
        EXPECT_TRUE(error.startsWith(QStringLiteral("Saving the note of quotation 410: the record is in use by another user")))
            << error.toStdString();
    }
    // Zero does not mean "do not wait": it brings back the default, as the next line checks.
    SetDbLockWaitMs(0);
    EXPECT_EQ(DbLockWaitMs(), kDefaultDbLockWaitMs);
    EXPECT_EQ(reread().QuoteNote().toStdString(), "before");   // the holder rolled back, nothing half-written
    // A write that ran into the lock must not spoil later ones, so the same setter is used once
    // more now that the row is free.
    quote_->QuoteNote(QStringLiteral("after"));
    EXPECT_EQ(reread().QuoteNote().toStdString(), "after");
}

INSTANTIATE_TEST_SUITE_P(Backends, StoredValues, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);

// The one reader of a stored flag, for the records and the coil documents alike.
TEST(FlagValue, BooleansNumbersAndTheirTexts) {
    struct Case {
        QVariant value;
        std::optional<bool> flag;
    } cases[] = {
        {true, true},  {false, false}, {1, true}, {-1, true}, {0, false}, {qlonglong(2), true}, {0.0, false},
        {QStringLiteral("t"), true},   {QStringLiteral(" T "), true},  {QStringLiteral("true"), true},
        {QStringLiteral("f"), false},  {QStringLiteral("FALSE"), false}, {QStringLiteral("1"), true},
        {QStringLiteral("-1"), true},  {QStringLiteral("0"), false},
        {QVariant(), std::nullopt},    {QVariant(QMetaType::fromType<int>()), std::nullopt},
        {QStringLiteral(""), std::nullopt}, {QStringLiteral("yes"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FlagValue(c.value), c.flag) << c.value.toString().toStdString();
}

TEST(ParameterColumns, NamesTheColumnOfEachMark) {
    // In an INSERT a mark takes the column at its position in the list. In the third case the
    // literal 0 uses up b, and the commas inside COALESCE and inside 'x,y' do not separate values,
    // so the marks belong to a and c. In comparisons the column is found through functions, table
    // prefixes and square brackets. A question mark inside a string literal is not counted, and a
    // mark with no column, such as the one after OFFSET, is named by its position: "value 2".
    struct Case {
        const char* sql;
        QStringList names;
    } cases[] = {
        {"UPDATE main.Quotation SET QuoteNote = ? WHERE uniquekey = ? AND QuotationNumber = ?",
         {"QuoteNote", "uniquekey", "QuotationNumber"}},
        {"INSERT INTO qbkvanta.Item (uniquekey, QuotationNumber, Item, Code) VALUES (?, ?, ?, ?)",
         {"uniquekey", "QuotationNumber", "Item", "Code"}},
        {"INSERT INTO t (a, b, c) VALUES (?, 0, COALESCE(?, 'x,y'))", {"a", "c"}},
        {"INSERT INTO t (k) OUTPUT INSERTED.id VALUES (?)", {"k"}},
        {"SELECT x FROM c WHERE UPPER(RTRIM(s.AccountNo)) = UPPER(RTRIM(?)) AND i.Item <> ?", {"AccountNo", "Item"}},
        {"SELECT 'a = ?' FROM t WHERE [Mark]=? ORDER BY x LIMIT 1 OFFSET ?", {"Mark", "value 2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParameterColumns(QString::fromUtf8(c.sql)).join(u'|').toStdString(), c.names.join(u'|').toStdString()) << c.sql;
}

// The embedded catalog files: made on first use, and an error when one goes while the program runs.
TEST(SqliteDataFiles, AFileThatGoesAfterUseIsMissingNotMadeAgain) {
    struct Case {
        const char* what;
        Catalog removed;
        bool wholeFolder;
    } cases[] = {
        {"own catalog file", Catalog::QBKVANTA, false},
        {"attached catalog file", Catalog::goldmine, false},
        {"whole data folder", Catalog::QBKVANTA, true},
        // Gone with the folder, a catalog this run has not opened yet is missing too, not made.
        {"whole data folder, then a catalog not yet opened", Catalog::coildata, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        DbSettings s;
        s.dataFolder = tmp.path() + QStringLiteral("/data #1%?x");   // opened as a file URI: kept whole
        SetDbSettings(s);
        auto use = [&] {
            DbConnection conn(Catalog::QBKORRIN, QStringLiteral("Adding up"));
            QSqlQuery q = conn.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM %1) + (SELECT COUNT(*) FROM %2)")
                                           .arg(conn.table(Catalog::QBKVANTA, QStringLiteral("Item")),
                                                conn.table(Catalog::goldmine, QStringLiteral("contact1"))));
            conn.exec(q);
            return q.next() ? q.value(0).toInt() : -1;
        };
        ASSERT_EQ(use(), 0) << c.what;   // first use: made
        const QString path = SqliteCatalogPath(s.dataFolder, c.removed);
        if (c.wholeFolder)
            ASSERT_TRUE(QDir(s.dataFolder).removeRecursively());
        else
            ASSERT_TRUE(QFile::remove(path));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                use();
                ADD_FAILURE() << c.what << ": no error";
            } catch (const DbError& e) {
                // With the folder gone, whichever file the statement reaches first is named.
                const QString named = c.wholeFolder ? QDir::toNativeSeparators(s.dataFolder) + QDir::separator()
                                                    : QDir::toNativeSeparators(path) + u' ';
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("Adding up: the data file ") + named) &&
                            e.text().endsWith(QStringLiteral(".sqlite is missing")))
                    << c.what << ": " << e.what();
            }
            try {
                DbConnection own(c.removed, QStringLiteral("Opening"));
                ADD_FAILURE() << c.what << ": no error";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.text().endsWith(QStringLiteral(" is missing"))) << e.what();
            }
        }
        EXPECT_FALSE(QFile::exists(path)) << c.what;
    }
    SetDbSettings(DbSettings{});
}

// Another program holds a catalog file with an exclusive lock: after the wait the record is in
// use, as when another session holds a row; nothing is changed.
TEST(SqliteDataFiles, AFileAnotherProgramHoldsLockedIsInUse) {
    QTemporaryDir tmp;
    DbSettings s;
    s.dataFolder = tmp.filePath(QStringLiteral("data"));
    SetDbSettings(s);
    auto count = [](const DbSettings& settings) {
        DbConnection conn(Catalog::QBKORRIN, QStringLiteral("Adding up"), settings);
        QSqlQuery q = conn.prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(conn.table(Catalog::QBKVANTA, QStringLiteral("Item"))));
        conn.exec(q);
        return q.next() ? q.value(0).toInt() : -1;
    };
    ASSERT_EQ(count(s), 0);
    // The same catalog in a folder this run has not used yet: its file is first looked at under the lock.
    DbSettings fresh = s;
    fresh.dataFolder = tmp.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(QDir().mkpath(fresh.dataFolder));
    ASSERT_TRUE(QFile::copy(SqliteCatalogPath(s.dataFolder, Catalog::QBKVANTA), SqliteCatalogPath(fresh.dataFolder, Catalog::QBKVANTA)));
    SetDbLockWaitMs(200);
    for (const DbSettings& settings : {s, fresh}) {
        const QString file = SqliteCatalogPath(settings.dataFolder, Catalog::QBKVANTA);
        SCOPED_TRACE(file.toStdString());
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
            holder.setDatabaseName(file);
            ASSERT_TRUE(holder.open());
            QSqlQuery h(holder);
            ASSERT_TRUE(h.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            ASSERT_TRUE(h.exec(QStringLiteral("DELETE FROM Item")));
            try {
                count(settings);
                ADD_FAILURE() << "no error";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.text().startsWith(QStringLiteral("Adding up: the record is in use by another user")))
                    << e.what();
            }
            ASSERT_TRUE(h.exec(QStringLiteral("ROLLBACK")));
            h.finish();
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
        EXPECT_EQ(count(settings), 0);   // free again: read as it was
    }
    SetDbLockWaitMs(0);
    SetDbSettings(DbSettings{});
}

TEST(OdbcConnectionValue, QuotesValuesThatHoldSemicolonsOrBraces) {
    // A semicolon or a brace puts the value in braces; a space or an equals sign alone does not.
    // Inside them a closing brace is doubled and an opening one is not: "y}" becomes y}} within
    // the outer pair, which reads {y}}}.
    struct Case {
        const char* value;
        const char* text;
    } cases[] = {
        {"plain", "plain"},
        {"with space=and equals", "with space=and equals"},
        {"a;b", "{a;b}"},
        {"{x", "{{x}"},
        {"y}", "{y}}}"},
        {"p;w{o}r=d }", "{p;w{o}}r=d }}}"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OdbcConnectionValue(QString::fromUtf8(c.value)).toStdString(), c.text) << c.value;
}

// A login whose password holds the characters that end or quote an ODBC value. The test server
// asks members of qbk_password_login for their password (scripts/lib/pgcluster.sh).
class ServerLogin : public DbTest {
protected:
    void admin(const QString& sql, const QString& database = QStringLiteral("postgres")) {
        EXPECT_EQ(ServerAdminExec(database, sql).toStdString(), "") << sql.toStdString();
    }
};

TEST_P(ServerLogin, APasswordHoldingSemicolonsAndBracesConnects) {
    const QString role = QStringLiteral("qbk_pw_%1_%2").arg(::getpid()).arg(int(GetParam()));
    const QString password = QStringLiteral("p;w{o}r=d }x");
    admin(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    admin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE qbk_password_login").arg(role, password));
    // The first connection reads the schema's version.
    admin(QStringLiteral("GRANT USAGE ON SCHEMA qbkvanta TO %1; GRANT SELECT ON qbkvanta.SchemaVersion TO %1").arg(role),
          db_->settings().databaseName);
    DbSettings s = db_->settings();
    s.login = role;
    UseSettings(s);
    auto connect = [&](const QString& pw) -> QString {
        qputenv("QBKVANTA_DB_PASSWORD", pw.toUtf8());
        try {
            DbConnection c(Catalog::QBKVANTA, QStringLiteral("Logging in"));
            EXPECT_FALSE(c.database().databaseName().contains(pw));
            QSqlQuery q = c.prepare(QStringLiteral("SELECT CURRENT_USER"));
            c.exec(q);
            return q.next() ? q.value(0).toString() : QStringLiteral("no row");
        } catch (const DbError& e) {
            EXPECT_FALSE(e.text().contains(pw)) << e.what();
            return QStringLiteral("error: ") + e.text();
        }
    };
    const QString wrong = connect(QStringLiteral("not the password"));
    const QString right = connect(password);
    qunsetenv("QBKVANTA_DB_PASSWORD");
    UseSettings(db_->settings());
    EndServerSessions();
    admin(QStringLiteral("DROP OWNED BY %1").arg(role), db_->settings().databaseName);
    admin(QStringLiteral("DROP ROLE %1").arg(role));
    ASSERT_TRUE(wrong.startsWith(QStringLiteral("error: "))) << "the server took a wrong password: " << wrong.toStdString();
    EXPECT_EQ(right.toStdString(), role.toStdString());
}

// SQLite is left out because its files have no login.
INSTANTIATE_TEST_SUITE_P(Backends, ServerLogin, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);

}  // namespace
}  // namespace qbk::test
