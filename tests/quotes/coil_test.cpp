// Coil-quote records, carriage and the hand-over to the coil-selection program.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "db_fixture.h"
#include "platform/launcher/launcher.h"
#include "quotes/data/QuoteHandler.h"
#include "quotes/data/quote_reference.h"
#include "support/fake_dialogs.h"

namespace qbk::test {
namespace {

// The quotation manager's caption and the coil documents' reference.
TEST(QuoteReference, FourDigitsOfTheNumberAndTheYearOfTheDateRaised) {
    struct Case {
        int32_t number;
        QDate raised;
        QString text;
        const char* reference;
    } cases[] = {
        {7, QDate(2004, 5, 12), "12/05/2004", "0007/04"},
        {12, QDate(2004, 1, 3), "2004-01-03", "0012/04"},   // a year-first format ends in the day
        {12345, QDate(2004, 3, 14), "", "2345/04"},
        {123456, QDate(1999, 12, 31), "31/12/1999", "3456/99"},
        {0, QDate(2010, 1, 1), "01/01/2010", "0000/10"},
        // Without a date, the end of its text as the quote order holds it, else nothing.
        {7, QDate(), " 12/05/2004 ", "0007/04"},
        {7, QDate(), "", "0007/"},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteReference(c.number, c.raised, c.text), c.reference) << c.reference;
}

// The DbError `run` ends in, its whole text and the driver's part of it; "no failure" for both
// when it ends without one.
struct Failure {
    QString text, driverText;
};
Failure FailureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const DbError& e) {
        return {e.text(), e.driverText()};
    }
    return {QStringLiteral("no failure"), QStringLiteral("no failure")};
}

class CoilTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this return the
        // inserts below would still run against a database that is not there.
        if (IsSkipped()) return;
        // The blanks around the company name and the NULL fax are deliberate: the getters are
        // expected to give a trimmed name and an empty string.
        Sql(Catalog::goldmine, QStringLiteral("INSERT INTO {goldmine.contact1} (ACCOUNTNO, COMPANY, CONTACT, PHONE1, FAX, ADDRESS1, "
                                              "CITY, STATE, ZIP) VALUES ('AC1', ' Coil Buyers ', 'Carl', '0100', NULL, 'Dock Rd', "
                                              "'Hull', 'Yorks', 'HU1')"));
        // The key 55 and the quote number 7 differ so that a mix-up of the two shows. The order
        // names its customer as 'ac1' while the CRM row holds 'AC1', so the look-up has to ignore
        // case.
        Sql(Catalog::QBKQuoteProg, QStringLiteral("INSERT INTO {qbkquoteprog.quoteord} (uniquekey, QUOTENUM, PROJECTDET, DATEQRXED, "
                                                  "contactref, SpecificationStatus) VALUES (55, 7, ' Tower ', ?, 'ac1', 'Firm')"),
            {QDate(2004, 3, 14)});
    }
    int32_t coilQuote(int carriage = 12) {
        Sql(Catalog::coildata, QStringLiteral("INSERT INTO {coildata.CustomerQuote} (QuoteID, QuoteNo, NumberOfItems, Date, Carriage, "
                                              "Delivery, CarriageType, Notes, DeliveryAddress) VALUES (55, 7, 0, ?, ?, 6, 'None', "
                                              "' Notes ', NULL)"),
            {QDate(2004, 3, 15), carriage});
        // The database assigns UniqueKey, so the helper reads it back as the highest key, which
        // relies on the new row having the largest one.
        return SqlValue(Catalog::coildata, QStringLiteral("SELECT MAX(UniqueKey) FROM {coildata.CustomerQuote}")).toInt();
    }
    // Adds an item and its cost breakdown under the same ItemID. TotalCost is half the unit price,
    // so a price of 300.5 gives 150.25; the code is stored with blanks around it, as " C4 " for
    // item 4.
    void coilItem(int32_t key, int id, int itemNo, double price, int qty, int deleted = 0, const QVariant& mark = QVariant(),
                  double labour = 20) {
        Sql(Catalog::coildata, QStringLiteral("INSERT INTO {coildata.Item} (ItemID, UniqueKey, QuoteID, ItemNo, ItemDeleted, CoilCode, "
                                              "CoilType, TubeDiameter, Mark, FinMaterial, CasingStyle, ExWorksPrice, AdditionalCost, "
                                              "Qty, TotalPrice, SellingPrice) VALUES (?, ?, 55, ?, ?, ?, 'Water', '3/8', ?, 'Al', 'Flanged', "
                                              "?, 1.5, ?, ?, 0)"),
            {id, key, itemNo, deleted, QStringLiteral(" C%1 ").arg(itemNo), mark, price, qty, price * qty});
        Sql(Catalog::coildata, QStringLiteral("INSERT INTO {coildata.CostBreakdown} (ItemID, TotalCost, Carriage, GrossMargin, "
                                              "WeightFins, WeightTubes, SheetMetal, Labour) VALUES (?, ?, 0, 30, 1.25, 2.5, 10, ?)"),
            {id, price / 2, labour});
    }
};

TEST_P(CoilTest, CreateNewQuoteMakesTheCoilQuotationOnceAndReadsTheCustomer) {
    QuoteHandler h;
    h.CurrentRecord(55);
    h.CreateNewQuote();
    // quoteExists tells whether the quotation was there before the call, so it stays false
    // although the row has just been inserted.
    EXPECT_FALSE(h.quoteExists());
    EXPECT_EQ(h.GetQuoteNumber(), 7);
    EXPECT_EQ(h.GetCompany(), QStringLiteral("Coil Buyers"));
    EXPECT_EQ(h.GetFax(), QString());
    EXPECT_EQ(h.GetProjectRef(), QStringLiteral("Tower"));
    // The year in the reference comes from the order's date in 2004, while the new coil quotation
    // is dated today, as checked below.
    EXPECT_EQ(h.QuoteRef(), QStringLiteral("0007/04"));
    EXPECT_EQ(h.specificationStatus(), QStringLiteral("Firm"));
    EXPECT_EQ(h.GetNoOfItems(), 0);
    EXPECT_TRUE(h.SqlText.startsWith(QStringLiteral("INSERT INTO"))) << h.SqlText.toStdString();
    EXPECT_TRUE(h.SqlText.contains(QStringLiteral("CustomerQuote")));
    const int32_t key = h.GetUniqueKey();
    EXPECT_GT(key, 0);
    EXPECT_EQ(SqlValue(Catalog::coildata, QStringLiteral("SELECT NumberOfItems FROM {coildata.CustomerQuote} WHERE UniqueKey = ?"), {key}).toInt(), 0);
    EXPECT_EQ(SqlValue(Catalog::coildata, QStringLiteral("SELECT Date FROM {coildata.CustomerQuote} WHERE UniqueKey = ?"), {key}).toDate(),
              QDate::currentDate());

    // A fresh handler carries nothing over from the first, so the same key and a count of one show
    // that the row was found in the database.
    QuoteHandler again;
    again.CurrentRecord(55);
    again.CreateNewQuote();
    EXPECT_TRUE(again.quoteExists());
    EXPECT_EQ(again.GetUniqueKey(), key);
    EXPECT_EQ(SqlValue(Catalog::coildata, QStringLiteral("SELECT COUNT(*) FROM {coildata.CustomerQuote}")).toInt(), 1);
}

TEST_P(CoilTest, AQuoteOrderThatIsNotThereCreatesNoCoilQuotation) {
    QuoteHandler h;
    h.CurrentRecord(404);
    EXPECT_THROW(h.CreateNewQuote(), DbError);
    EXPECT_EQ(SqlValue(Catalog::coildata, QStringLiteral("SELECT COUNT(*) FROM {coildata.CustomerQuote}")).toInt(), 0);
}

TEST_P(CoilTest, ItemsTotalsAndPositions) {
    const int32_t key = coilQuote(12);
    coilItem(key, 1, 1, 300.5, 2, 0, QStringLiteral("  M1  "));
    coilItem(key, 2, 2, 250, 1);
    // The deleted item sits between live ones and has a large price, so counting it would upset
    // the item count, the positions and the total alike.
    coilItem(key, 3, 3, 999, 9, 1);
    coilItem(key, 4, 4, 100.5, 1, 0, QVariant(), 20);
    QuoteHandler h;
    h.CurrentRecord(55);
    h.CreateNewQuote();
    ASSERT_TRUE(h.quoteExists());
    EXPECT_EQ(h.GetNotes(), QStringLiteral("Notes"));
    EXPECT_EQ(h.GetDelivery(), 6);
    EXPECT_TRUE(h.GetDelAddress().isNull());
    EXPECT_EQ(h.GetNoOfItems(), 3);
    EXPECT_EQ(h.GetItemNo(), 4);                 // the last live item
    EXPECT_EQ(h.GetCoilCode(), QStringLiteral("C4"));
    // Rounding happens after each addition: adding first and rounding once would give 651. Each
    // price counts once here, and the quantity of 2 on item 1 plays no part.
    EXPECT_EQ(h.GetTotalQuoteValue(), 650);      // 300.5 -> 300, +250 = 550, +100.5 = 650.5 -> 650
    // The labour is that of the current item, not a sum: three live items have 20 each. At 6.4 per
    // hour, 20 gives 3.125 hours, and the getter returns the whole 3.
    EXPECT_DOUBLE_EQ(h.GetLabourCost(), 20);
    EXPECT_DOUBLE_EQ(h.LabourHours, 3.125);
    EXPECT_EQ(h.GetLabourHours(), 3);

    // Positions count from zero over live items only, so position 2 is item number 4, because item
    // 3 is deleted.
    ASSERT_TRUE(h.SearchItem(2, key));
    EXPECT_EQ(h.GetItemNo(), 4);
    EXPECT_EQ(h.GetMark(), QString());
    ASSERT_TRUE(h.SearchItem(0, key));
    EXPECT_EQ(h.GetItemNo(), 1);
    EXPECT_EQ(h.GetMark(), QStringLiteral("M1"));
    EXPECT_EQ(h.GetFinMaterial(), QStringLiteral("Al"));
    EXPECT_DOUBLE_EQ(h.GetTotalCost(), 150.25);
    EXPECT_FALSE(h.SearchItem(3, key));          // past the live items: not found, members kept
    EXPECT_EQ(h.GetItemNo(), 1);
    // Unlike a position past the end, a quotation with no items clears the current item, so its
    // number falls back to 0.
    EXPECT_FALSE(h.SearchItem(0, key + 1000));   // a quotation without items
    EXPECT_EQ(h.GetItemNo(), 0);
}

TEST_P(CoilTest, CarriageRules) {
    const int32_t key = coilQuote(12);
    coilItem(key, 1, 1, 300, 2);
    coilItem(key, 2, 2, 250, 1);
    QuoteHandler h;
    h.CurrentRecord(55);
    h.CreateNewQuote();
    // The total is 300 x 2 + 250 = 850. Percentages drop the fraction (7 % is 59.5, giving 59),
    // while typed amounts round halves to the even number (60.5 to 60, 61.5 to 62). "None" gives 0
    // whatever the amount; other results are at least 40. Types must match exactly: "5%" without
    // the blank and "none" in lower case are handled like a manual amount.
    struct {
        const char* type;
        double amount;
        int carriage;
    } cases[] = {{"5 %", 0, 42}, {"7 %", 0, 59}, {"10 %", 0, 85}, {"None", 99, 0}, {"Manual", 25, 40},
                 {"Manual", 60.5, 60}, {"Manual", 61.5, 62}, {"5%", 120, 120}, {"none", 0, 40}};
    for (auto c : cases) {
        h.CalCarriage(QVariant(), QString::fromUtf8(c.type), c.amount);
        EXPECT_EQ(h.GetTotalQuoteValue(), 850);
        EXPECT_EQ(h.GetNewCarriage(), c.carriage) << c.type << " " << c.amount;
    }
    // Reading has a side effect: the first call hands out the stored 12 and later ones the new
    // carriage, so these two lines cannot be swapped. The 40 is left by the last case of the loop.
    EXPECT_EQ(h.GetCarriage(), 12);   // the carriage read from the coil quotation
    EXPECT_EQ(h.GetCarriage(), 40);   // then the new one

    const int32_t small = [&] {
        Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET ExWorksPrice = 350, Qty = 2 WHERE ItemID = 1"));
        Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET ItemDeleted = 1 WHERE ItemID = 2"));
        return 0;
    }();
    (void)small;
    // The handler was loaded before the updates, so a total of 350 x 2 = 700 shows that
    // CalCarriage reads the items from the database again.
    h.CalCarriage(QVariant(), QStringLiteral("5 %"), 0);
    EXPECT_EQ(h.GetTotalQuoteValue(), 700);
    EXPECT_EQ(h.GetNewCarriage(), 40);   // 35 is raised to the minimum
}

TEST_P(CoilTest, AValueAnItemCannotHoldNamesTheQuoteOrderAndTheItem) {
    const int32_t key = coilQuote();
    coilItem(key, 1, 1, 300, 2);
    coilItem(key, 2, 4, 250, 1);
    QuoteHandler h;
    h.CurrentRecord(55);
    h.CreateNewQuote();
    ASSERT_TRUE(h.quoteExists());
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET Qty = NULL WHERE ItemNo = 4"));
    const struct {
        const char* operation;
        std::function<void()> run;
        const char* text;
    } cases[] = {
        {"load", [] { QuoteHandler again; again.CurrentRecord(55); again.CreateNewQuote(); },
         "Reading the items of the coil quotation of quote order 55: item 4: column Qty holds no value"},
        {"items", [&] { h.GetItems(); }, "Reading the items of the coil quotation of quote order 55: item 4: column Qty holds no value"},
        {"search", [&] { h.SearchItem(0, key); },
         "Reading an item of the coil quotation of quote order 55: item 4: column Qty holds no value"},
        {"carriage", [&] { h.CalCarriage(QVariant(), QStringLiteral("5 %"), 0); },
         "Working out the carriage of the coil quotation of quote order 55: item 4: column Qty holds no value"},
        // A coil quotation other than the one loaded is named by its own key.
        {"another quotation", [&] { QuoteHandler other; other.SearchItem(0, key); },
         "Reading an item of coil quotation %1: item 4: column Qty holds no value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(FailureOf(c.run).text, QString::fromUtf8(c.text).replace(QStringLiteral("%1"), QString::number(key)));
    }
    Sql(Catalog::coildata, QStringLiteral("UPDATE {coildata.Item} SET Qty = 1, ItemNo = NULL WHERE ItemNo = 4"));
    EXPECT_EQ(FailureOf([&] { h.GetItems(); }).text,
              QStringLiteral("Reading the items of the coil quotation of quote order 55: an item without a number: "
                             "column ItemNo holds no value"));
}

// Items whose prices add up beyond the whole-pound total's 32-bit range: the message says what is
// too large, not which value is out of range.
TEST_P(CoilTest, ItemsAddingUpBeyondTheTotalSayWhatIsTooLarge) {
    const int32_t key = coilQuote();
    coilItem(key, 1, 1, 1500000000, 1);
    coilItem(key, 2, 2, 700000000, 1);
    QuoteHandler h;
    h.CurrentRecord(55);
    try {
        h.CreateNewQuote();
    } catch (const DbError&) {
    }
    ASSERT_TRUE(h.quoteExists());
    const char* text = "the items of quote order 55 add up to more than 2147483647";
    for (const auto& run : std::vector<std::function<void()>>{[&] { h.GetItems(); },
                                                              [&] { h.CalCarriage(QVariant(), QStringLiteral("5 %"), 0); }}) {
        const Failure f = FailureOf(run);
        EXPECT_EQ(f.driverText, QString::fromUtf8(text)) << f.text.toStdString();
    }
    // Another quotation than the one loaded is named by its key.
    QuoteHandler other;
    other.UniqueKey = key;
    EXPECT_EQ(FailureOf([&] { other.CalCarriage(QVariant(), QStringLiteral("None"), 0); }).driverText,
              QStringLiteral("the items of coil quotation %1 add up to more than 2147483647").arg(key));
}

// Stands in for the real launcher and starts nothing. Failed attempts are also added to started,
// while args keeps only the latest call's arguments.
class FakeLauncher : public ProgramLauncher {
public:
    bool start(const QString& program, const QStringList& arguments, QString* error) override {
        started.push_back(program);
        args = arguments;
        if (fail && error) *error = QStringLiteral("The program %1 was not found.").arg(program);
        return !fail;
    }
    std::vector<QString> started;
    QStringList args;
    bool fail = false;
};

TEST_P(CoilTest, AddItemWritesTheRowAndStartsTheProgram) {
    const int32_t key = coilQuote();
    {
        auto s = InstallSettings();
        s->setValue(QLatin1String(kCoilProgramSetting), QStringLiteral("/opt/coil/coilsel"));
        s->sync();
    }
    FakeLauncher launcher;
    FakeDialogs dialogs;
    SetAppLauncher(&launcher);
    SetAppDialogs(&dialogs);
    QuoteHandler h;
    h.AddItem(key, 3, QStringLiteral("Edit"));
    EXPECT_EQ(SqlValue(Catalog::coildata, QStringLiteral("SELECT AddorEdit FROM {coildata.CustomerQuote} WHERE UniqueKey = ?"), {key}).toString(),
              QStringLiteral("Edit"));
    EXPECT_EQ(SqlValue(Catalog::coildata, QStringLiteral("SELECT ItemNo FROM {coildata.CustomerQuote} WHERE UniqueKey = ?"), {key}).toInt(), 3);
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0], QStringLiteral("/opt/coil/coilsel"));
    EXPECT_EQ(launcher.args, QStringList{QStringLiteral("/quoteid=%1").arg(key)});
    EXPECT_TRUE(dialogs.shown.empty());

    launcher.fail = true;
    h.AddItem(key, 4, QStringLiteral("Add"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.lastText().find("was not found"), std::string::npos);

    EXPECT_THROW(h.AddItem(key + 1000, 1, QStringLiteral("Add")), DbError);   // no such coil quotation
    EXPECT_EQ(launcher.started.size(), 2u);

    // A path that is not a full one would be looked for in the folder the program runs in.
    launcher.fail = false;
    for (const char* relative : {"coilsel", "bin/coilsel", "./coilsel", "~/coilsel"}) {
        SCOPED_TRACE(relative);
        {
            auto s = InstallSettings();
            s->setValue(QLatin1String(kCoilProgramSetting), QString::fromUtf8(relative));
            s->sync();
        }
        dialogs.clear();
        h.AddItem(key, 5, QStringLiteral("Add"));
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.lastText(), "The coil-selection program is not set up: the installation setting "
                                      "Programs/CoilSelectionProgram is \"" + std::string(relative) +
                                          "\", which is not a full path. It must be the program's full path, such as "
                                          "/opt/coil/coilsel.");
        EXPECT_EQ(launcher.started.size(), 2u) << "nothing is started";
    }
    SetAppLauncher(nullptr);
    SetAppDialogs(nullptr);
    auto s = InstallSettings();
    s->remove(QLatin1String(kCoilProgramSetting));
}

INSTANTIATE_TEST_SUITE_P(Backends, CoilTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC), BackendName);

// The real launcher with a stub program that records its arguments (and a database password it
// should not have been given).
TEST(DetachedLauncher, StartsTheProgramDirectlyWithItsArgumentsAndNotTheDatabasePassword) {
    QTemporaryDir tmp;
    const QString record = tmp.filePath(QStringLiteral("args.txt"));
    // The stub inherits the environment and learns from this variable where to write its record.
    qputenv("QBK_LAUNCH_RECORD", record.toLocal8Bit());
    qputenv("QBKVANTA_DB_PASSWORD", "s3cret-pw");
    DetachedLauncher launcher;
    QString error;
    const QString stub = QCoreApplication::applicationDirPath() + QStringLiteral("/qbk_launch_stub");
    // The second argument has blanks and shell characters. It arrives unchanged as one argument
    // only if no shell reads it; a shell would run the touch and leave a file named x.
    ASSERT_TRUE(launcher.start(stub, {QStringLiteral("/quoteid=17"), QStringLiteral("a b; $(touch x)")}, &error))
        << error.toStdString();
    // A detached program gives no signal when it finishes, so the record is polled every 20 ms for
    // up to 10 seconds. The closing "end" line shows that the record is complete and not half
    // written.
    QDeadlineTimer deadline(10000);
    QByteArray text;
    while (!deadline.hasExpired()) {
        QFile f(record);
        if (f.open(QIODevice::ReadOnly)) text = f.readAll();
        if (text.endsWith("end\n")) break;
        QThread::msleep(20);
    }
    EXPECT_EQ(text, QByteArray("/quoteid=17\na b; $(touch x)\nend\n"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));
    EXPECT_EQ(qgetenv("QBKVANTA_DB_PASSWORD"), "s3cret-pw");   // the program itself still has it
    // Environment variables belong to the whole test process, so both are cleared for the tests
    // that follow.
    qunsetenv("QBKVANTA_DB_PASSWORD");
    qunsetenv("QBK_LAUNCH_RECORD");

    EXPECT_FALSE(launcher.start(tmp.filePath(QStringLiteral("missing")), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("was not found"))) << error.toStdString();
    EXPECT_FALSE(launcher.start(tmp.path(), {}, &error));   // a folder is no program
}

}  // namespace
}  // namespace qbk::test
