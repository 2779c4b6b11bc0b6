// Stored selection items: numbering, positions, edit, delete and restore, marks, every column.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "db_fixture.h"
#include "quotes/data/Item.h"
#include "proxied_server.h"

namespace qbk::test {
namespace {

// Every test starts from one quotation row that SetUp inserts with an item count of 0. The helpers
// read that row and its items back from the database, so a test compares what Item stored with
// what the tables hold, not with what an object still remembers.
class ItemDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip in the base SetUp only returns from the base, so this one must return too.
        // Otherwise the insert would run for a backend that was skipped.
        if (IsSkipped()) return;
        Sql(Catalog::QBKVANTA, QStringLiteral("INSERT INTO {qbkvanta.Quotation} (uniquekey, QuotationNumber, Date, NoOfItems, "
                                              "CustomerRef, QuoteNote, DeliveryWeek, DeliveryAddress, Carriage, Discount, "
                                              "Freight, Installation, Username) VALUES (?, ?, ?, 0, '', '', '0', '', 0, 0, 0, 0, 'Test')"),
            {keys.QuoteUniqueKey, keys.CurrentQuotationNumber, QDate(2024, 1, 2)});
    }
    // Passes add = true and edit = false. The leading 0 is the item number, which an add ignores.
    // The result is the number the quotation gave the item.
    int32_t addItem(int32_t qty, const QString& code = QString()) {
        Item i;
        i.Qty(qty);
        i.Code(code);
        return i.Add(0, true, false, keys);
    }
    int noOfItems() {
        return SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT NoOfItems FROM {qbkvanta.Quotation} WHERE uniquekey = ?"),
                        {keys.QuoteUniqueKey})
            .toInt();
    }
    // Takes a position among the live items, not an item number. A miss gives -1, which no stored
    // item has as its number.
    int16_t numberAt(int position) {
        Item i;
        return i.SearchItem(position, keys.QuoteUniqueKey) ? i.ItemNumber() : int16_t(-1);
    }

    QuoteKeys keys{9001, 123};
};

TEST_P(ItemDbTest, NewItemsAreNumberedFromTheQuotationCountAndCounted) {
    EXPECT_EQ(addItem(1), 1);
    EXPECT_EQ(addItem(2), 2);
    EXPECT_EQ(noOfItems(), 2);
    // Moves the count ahead of the items, so that the next number shows its source: 5 + 1 = 6,
    // although only items 1 and 2 exist.
    Sql(Catalog::QBKVANTA, QStringLiteral("UPDATE {qbkvanta.Quotation} SET NoOfItems = 5"));
    Item i;
    i.Qty(3);
    EXPECT_EQ(i.Add(77, true, true, keys), 6);   // Add wins over edit; INum is not used
    EXPECT_EQ(noOfItems(), 6);
    EXPECT_EQ(i.ItemNumber(), 0);                 // the object's number is not changed

    Item loaded;
    // Items 1, 2 and 6 stand at positions 1, 2 and 3, so position 3 gives number 6.
    ASSERT_TRUE(loaded.SearchItem(3, keys.QuoteUniqueKey));
    EXPECT_EQ(loaded.ItemNumber(), 6);
    EXPECT_EQ(loaded.Mark(), QString());
    EXPECT_EQ(loaded.Qty(), 3);
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT ItemDeleted FROM {qbkvanta.Item} WHERE Item = 6")).toInt(), 0);

    Item none;
    none.Qty(9);
    EXPECT_EQ(none.Add(1, false, false, keys), 0);   // neither flag: nothing written
    EXPECT_EQ(noOfItems(), 6);
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Item}")).toInt(), 3);

    // A count set below the highest number in use (a stale write) never gives a number twice.
    Sql(Catalog::QBKVANTA, QStringLiteral("UPDATE {qbkvanta.Quotation} SET NoOfItems = 1"));
    // The highest number in use is 6, so the new item gets 7 and not 1 + 1 = 2, and the count
    // follows to 7.
    EXPECT_EQ(addItem(4), 7);
    EXPECT_EQ(noOfItems(), 7);
}

TEST_P(ItemDbTest, PositionsCountLiveItemsOnly) {
    for (int k = 1; k <= 4; ++k) addItem(k);
    // Deleting sets a flag and keeps the row. Items 1, 2 and 4 stay live, so position 3 now means
    // item 4 and position 4 means nothing.
    Item().DeleteItem(QStringLiteral("3"), keys);
    EXPECT_EQ(numberAt(1), 1);
    EXPECT_EQ(numberAt(3), 4);
    EXPECT_EQ(numberAt(4), -1);   // beyond the live items: not found
    EXPECT_EQ(numberAt(0), -1);
    EXPECT_EQ(numberAt(-2), -1);
    Item().RestoreItem(QStringLiteral("3"), keys);
    EXPECT_EQ(numberAt(3), 3);
    EXPECT_EQ(numberAt(4), 4);
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT ItemDeleted FROM {qbkvanta.Item} WHERE Item = 3")).toInt(), 0);

    // A search that finds nothing leaves every value of the object.
    Item kept;
    ASSERT_TRUE(kept.SearchItem(2, keys.QuoteUniqueKey));
    const ItemValues before = kept.values();
    EXPECT_FALSE(kept.SearchItem(9, keys.QuoteUniqueKey));
    EXPECT_FALSE(kept.SearchItem(1, 4242));   // a quotation without items
    EXPECT_EQ(kept.values(), before);
    EXPECT_EQ(kept.ItemNumber(), 2);
}

TEST_P(ItemDbTest, LiveItemsAreThePositionsReadAtOnce) {
    // Quantity and code differ from item to item, so two rows in the wrong order would show in the
    // comparison below.
    for (int k = 1; k <= 5; ++k) addItem(10 * k, QStringLiteral("C%1").arg(k));
    Item().DeleteItem(2, keys);
    Item().SaveMark(QStringLiteral("Roof"), 4, keys);
    const auto items = Item::LiveItems(keys.QuoteUniqueKey);
    // Must stop the test on failure, because the loop indexes four elements.
    ASSERT_EQ(items.size(), 4u);
    for (int p = 1; p <= 4; ++p) {
        Item one;
        ASSERT_TRUE(one.SearchItem(p, keys.QuoteUniqueKey));
        const Item& all = items[static_cast<size_t>(p - 1)];
        EXPECT_EQ(all.ItemNumber(), one.ItemNumber()) << p;
        EXPECT_EQ(all.Mark(), one.Mark()) << p;
        EXPECT_EQ(all.values(), one.values()) << p;
    }
    // Without item 2 the live items are 1, 3, 4 and 5, so index 2 holds item 4, the marked one.
    EXPECT_EQ(items[2].ItemNumber(), 4);
    EXPECT_EQ(items[2].Mark(), QStringLiteral("Roof"));
    EXPECT_TRUE(Item::LiveItems(4242).empty());
}

TEST_P(ItemDbTest, DeleteRestoreAndMarkOfAnUnknownItemAreErrors) {
    addItem(1);
    EXPECT_THROW(Item().DeleteItem(QStringLiteral("7"), keys), DbError);
    EXPECT_THROW(Item().RestoreItem(QStringLiteral(""), keys), DbError);
    EXPECT_THROW(Item().SaveMark(QStringLiteral("AHU-1"), 7, keys), DbError);
    QuoteKeys other = keys;
    other.CurrentQuotationNumber = 999;   // delete selects by the quotation number too
    // Item 1 exists under this unique key. Only the quotation number differs, and that is enough
    // to match no row.
    EXPECT_THROW(Item().DeleteItem(1, other), DbError);
    Item edit;
    // An edit of a number that does not exist is refused and does not turn into an add.
    EXPECT_THROW(edit.Add(7, false, true, keys), DbError);
    EXPECT_EQ(numberAt(1), 1);
}

TEST_P(ItemDbTest, EditOverwritesTheValuesAndKeepsMarkAndDeletedFlag) {
    addItem(1, QStringLiteral("HP-OLD"));
    addItem(2);
    Item marker;
    marker.SaveMark(QStringLiteral("AHU 'North'; \"roof\""), 1, keys);
    EXPECT_EQ(marker.Mark(), QString());   // the object's own mark is not changed
    Item().DeleteItem(1, keys);

    Item e;
    e.Code(QStringLiteral("HP-NEW"));
    e.Qty(5);
    EXPECT_EQ(e.Add(1, false, true, keys), 1);
    // SearchItem sees live items only, so the item edited while deleted must be restored before it
    // can be read.
    Item().RestoreItem(1, keys);
    Item back;
    ASSERT_TRUE(back.SearchItem(1, keys.QuoteUniqueKey));
    EXPECT_EQ(back.Code(), QStringLiteral("HP-NEW"));
    EXPECT_EQ(back.Qty(), 5);
    EXPECT_EQ(back.Mark(), QStringLiteral("AHU 'North'; \"roof\""));
    EXPECT_EQ(noOfItems(), 2);
}

// Fills each column with a value made from its name or its place in the list, so a column bound to
// the wrong member shows up.
TEST_P(ItemDbTest, EveryColumnRoundTrips) {
    ItemValues v;
    int n = 0;
    for (const auto& col : ItemValueColumns()) {
        ++n;
        // The member is a variant of pointers to members, and the type of the member chooses the
        // value. Column 4, if a double, gets 4.125000004, which single precision would not hold.
        std::visit(
            [&](auto m) {
                using T = std::remove_cvref_t<decltype(v.*m)>;
                if constexpr (std::is_same_v<T, QString>)
                    v.*m = QStringLiteral("%1 O'Neil; \"q\" é ü ß ").arg(QLatin1String(col.column));
                else if constexpr (std::is_same_v<T, bool>)
                    v.*m = n % 2 == 0;
                else if constexpr (std::is_same_v<T, int16_t>)
                    v.*m = static_cast<int16_t>(100 + n);
                else if constexpr (std::is_same_v<T, int32_t>)
                    v.*m = 100000 + n;
                else
                    v.*m = n + 0.125 + 1e-9 * n;
            },
            col.member);
    }
    // Parity depends on the order of the columns. Setting these two by hand covers both flag
    // states whatever that order is.
    v.OptEfficiency = true;   // flags both ways
    v.OptCooled = false;
    Item i;
    i.setValues(v);
    i.Add(0, true, false, keys);
    Item back;
    ASSERT_TRUE(back.SearchItem(1, keys.QuoteUniqueKey));
    ItemValues expected = v;
    for (const auto& col : ItemValueColumns())
        if (auto m = std::get_if<QString ItemValues::*>(&col.member)) expected.*(*m) = (expected.*(*m)).trimmed();
    EXPECT_EQ(back.values(), expected);
    EXPECT_EQ(back.Fintype(), QStringLiteral("FinType O'Neil; \"q\" é ü ß"));
    // The columns are the table's: another letter case names the same column.
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT optWB FROM {qbkvanta.Item}")).toInt(), v.optWB ? 1 : 0);
    // The table still holds the trailing blank, so the trimming seen above happens on reading.
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT Fintype FROM {qbkvanta.Item}")).toString(),
              QStringLiteral("FinType O'Neil; \"q\" é ü ß "));
}

TEST_P(ItemDbTest, AFailedAddWritesNothing) {
    Sql(Catalog::QBKVANTA, QStringLiteral("UPDATE {qbkvanta.Quotation} SET NoOfItems = 32767"));
    EXPECT_THROW(addItem(1), DbError);   // item 32768 is beyond the item number range
    // The number and the row are written together or not at all: the count has not moved.
    EXPECT_EQ(noOfItems(), 32767);
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Item}")).toInt(), 0);
    Item orphan;
    EXPECT_THROW(orphan.Add(0, true, false, QuoteKeys{1, 1}), DbError);   // no such quotation
}

TEST_P(ItemDbTest, TwoConnectionsAddingAtOnceGetDifferentNumbers) {
    constexpr int kEach = 15;
    // Each thread writes only its own element, and the elements are read after both joins, so no
    // lock is needed.
    std::vector<int32_t> numbers[2];
    std::string errors[2];
    // An exception leaving a thread would end the whole program, so its text is kept and checked
    // after the joins.
    auto worker = [&](int w) {
        try {
            for (int k = 0; k < kEach; ++k) {
                Item i;
                i.Qty(w + 1);
                numbers[w].push_back(i.Add(0, true, false, keys));
            }
        } catch (const std::exception& e) {
            errors[w] = e.what();
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    std::set<int32_t> all(numbers[0].begin(), numbers[0].end());
    all.insert(numbers[1].begin(), numbers[1].end());
    // Thirty different numbers, the lowest 1 and the highest 30, leave neither a duplicate nor a
    // gap.
    EXPECT_EQ(all.size(), 2u * kEach);
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), 2 * kEach);
    EXPECT_EQ(noOfItems(), 2 * kEach);
}

// The connection going at the commit of an item, before the commit reached the server or after
// it did: the item is looked for on a new connection and the answer says which it was.
class ItemCommitLostTest : public ItemDbTest {
protected:
    void TearDown() override {
        SetItemCommitHook({});
        SetDbLockWaitMs(0);
        ItemDbTest::TearDown();
    }
};

TEST_P(ItemCommitLostTest, TheItemIsLookedForBeforeTheAnswer) {
    struct Case {
        ItemCommitMoment moment;
        bool edit;
        bool reachable;          // the database can be asked again afterwards
        StoreOutcome outcome;
        bool stored;             // what the database holds afterwards
    } cases[] = {
        {ItemCommitMoment::After, false, true, StoreOutcome::Stored, true},
        {ItemCommitMoment::Before, false, true, StoreOutcome::NotStored, false},
        {ItemCommitMoment::After, true, true, StoreOutcome::Stored, true},
        {ItemCommitMoment::Before, true, true, StoreOutcome::NotStored, false},
        {ItemCommitMoment::After, false, false, StoreOutcome::Unknown, true},
        {ItemCommitMoment::Before, true, false, StoreOutcome::Unknown, false},
    };
    const int32_t edited = addItem(1, QStringLiteral("HP-OLD"));
    int32_t qty = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.moment == ItemCommitMoment::After ? "after" : "before") << " the commit, "
                                        << (c.edit ? "edit" : "add") << (c.reachable ? "" : ", unreachable"));
        const int count = noOfItems();
        ItemValues v;
        v.Qty = ++qty;
        v.Code = QStringLiteral("HP-%1 ").arg(qty);   // stored trimmed: still the same item
        v.SupplyOnDB = 21.1 + qty;
        SetItemCommitHook([&](ItemCommitMoment moment, DbConnection& conn) {
            if (moment != c.moment) return;
            EndServerSessions();
            if (!c.reachable) UseSettings(UnreachableSettings());
            conn.fail(QStringLiteral("server closed the connection unexpectedly"));
        });
        Item i;
        i.setValues(v);
        const int32_t number = c.edit ? edited : count + 1;
        try {
            i.Add(edited, !c.edit, c.edit, keys);
            ADD_FAILURE() << "no error";
        } catch (const ItemCommitLost& e) {
            EXPECT_EQ(e.outcome(), c.outcome);
            EXPECT_EQ(e.number(), number);
            EXPECT_TRUE(e.text().contains(QStringLiteral("server closed the connection unexpectedly"))) << e.what();
        }
        SetItemCommitHook({});
        UseSettings(db_->settings());
        EXPECT_EQ(Item::Holds(number, !c.edit, v, keys), c.stored);
        EXPECT_EQ(noOfItems(), count + (c.stored && !c.edit ? 1 : 0));
    }
    // Afterwards items store as ever, each number once.
    const int32_t next = addItem(1);
    EXPECT_EQ(next, noOfItems());
    EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Item}")).toInt(), noOfItems());
}

// The connection cut for real, through a proxy, as the item is committed:
// - the commit reached the server but is slow there (it waits for a lock the test holds) and its
//   answer is lost: the lookup waits until the commit is done and finds the item stored;
// - the commit was never sent, and before the lookup another program stores an equal item under
//   the same number: the lookup knows that item is not ours.
class ItemCommitCutTest : public ItemCommitLostTest {};

TEST_P(ItemCommitCutTest, ThroughACutConnectionTheLookupKnowsItsOwnWrite) {
    ProxiedServer server(db_->settings());
    const int32_t edited = addItem(1, QStringLiteral("HP-OLD"));

    enum class Cut { SlowCommitAnswerLost, NeverSentAndAnEqualItemAdded };
    struct Case {
        Cut cut;
        bool edit;
        StoreOutcome outcome;
    } cases[] = {
        {Cut::SlowCommitAnswerLost, false, StoreOutcome::Stored},
        {Cut::SlowCommitAnswerLost, true, StoreOutcome::Stored},
        {Cut::NeverSentAndAnEqualItemAdded, false, StoreOutcome::NotStored},
    };
    int32_t qty = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.cut == Cut::SlowCommitAnswerLost ? "slow commit" : "never sent") << ", "
                                        << (c.edit ? "edit" : "add"));
        ItemValues v;
        v.Qty = ++qty;
        v.Code = QStringLiteral("HP-%1").arg(qty);
        const int count = noOfItems();
        const int32_t number = c.edit ? edited : count + 1;

        std::optional<SlowItemCommits> slow;
        if (c.cut == Cut::SlowCommitAnswerLost) slow.emplace(server.direct);

        bool inHook = false;
        SetItemCommitHook([&](ItemCommitMoment moment, DbConnection& conn) {
            if (moment != ItemCommitMoment::Before || inHook) return;
            inHook = true;
            if (c.cut == Cut::SlowCommitAnswerLost) {
                server.proxy.cutAfterNextRequest();
            } else {
                // The write read back in its own transaction. Its statement is let go after the
                // cut: the ODBC driver then finds the connection gone before the commit, and
                // answers the commit as done.
                QSqlQuery q = conn.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE uniquekey = ? AND Item = ?")
                                               .arg(Item::RowColumns(QString()), conn.table(QStringLiteral("Item"))));
                conn.exec(q, {keys.QuoteUniqueKey, number});
                ASSERT_TRUE(q.next());
                EXPECT_EQ(Item::FromRow(RowReader{conn, q}, 0).values(), v);
                q.finish();
                server.proxy.cutNow();
                // Another program stores the same selection; it gets the number ours had taken.
                UseSettings(server.direct);
                Item other;
                other.setValues(v);
                EXPECT_EQ(other.Add(0, true, false, keys), number);
                UseSettings(server.proxied);
            }
        });
        UseSettings(server.proxied);
        const int cutBefore = server.proxy.cutAfterRequest();
        Item i;
        i.setValues(v);
        try {
            i.Add(edited, !c.edit, c.edit, keys);
            ADD_FAILURE() << "no error";
        } catch (const ItemCommitLost& e) {
            EXPECT_EQ(e.outcome(), c.outcome) << e.what();
            EXPECT_EQ(e.number(), number);
        }
        SetItemCommitHook({});
        if (slow) {
            EXPECT_TRUE(slow->released()) << "the lookup did not wait for the commit";
            slow.reset();
            EXPECT_EQ(server.proxy.cutAfterRequest(), cutBefore + 1);
        }
        UseSettings(server.direct);
        // Stored once: by us, or by the other program alone.
        EXPECT_TRUE(Item::Holds(number, !c.edit, v, keys));
        EXPECT_EQ(noOfItems(), count + (c.edit ? 0 : 1));
        EXPECT_EQ(SqlValue(Catalog::QBKVANTA, QStringLiteral("SELECT COUNT(*) FROM {qbkvanta.Item} WHERE Qty = ?"), {qty})
                      .toInt(),
                  1);
    }
}

// A commit still under way on the server when the lookup has waited as long as it waits for a
// locked row: the lookup cannot tell, and says why; once the commit is done, it can.
TEST_P(ItemCommitCutTest, ACommitStillUnderWayAfterTheLockWaitCannotBeTold) {
    ProxiedServer server(db_->settings());
    UseSettings(server.proxied);
    SlowItemCommits slow(server.direct, SlowItemCommits::Release::WhenTold);
    SetItemCommitHook([&](ItemCommitMoment moment, DbConnection&) {
        if (moment != ItemCommitMoment::Before) return;
        SetDbLockWaitMs(300);   // the lookup's connection, opened after this
        server.proxy.cutAfterNextRequest();
    });
    ItemValues v;
    v.Qty = 5;
    Item i;
    i.setValues(v);
    std::optional<ItemWrite> write;
    try {
        i.Add(0, true, false, keys);
        ADD_FAILURE() << "no error";
    } catch (const ItemCommitLost& e) {
        EXPECT_EQ(e.outcome(), StoreOutcome::Unknown);
        EXPECT_TRUE(e.lookupFailure().contains(QStringLiteral("the earlier write is still under way on the server")))
            << e.lookupFailure().toStdString();
        write = e.write();
    }
    SetItemCommitHook({});
    slow.letGo();
    EXPECT_TRUE(slow.released());
    SetDbLockWaitMs(0);
    ASSERT_TRUE(write);
    EXPECT_NE(write->transaction, 0);
    EXPECT_EQ(Item::Lookup(*write, v, keys), StoreOutcome::Stored);
    EXPECT_EQ(noOfItems(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemDbTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);
INSTANTIATE_TEST_SUITE_P(Backends, ItemCommitLostTest, ::testing::Values(Backend::SQLite, Backend::QPSQL, Backend::QODBC),
                         BackendName);
// A connection to cut is a server's.
INSTANTIATE_TEST_SUITE_P(Backends, ItemCommitCutTest, ::testing::Values(Backend::QPSQL, Backend::QODBC), BackendName);

TEST(ItemValuesTest, HeldWholeDimensionsAndPrice) {
    Item i;
    struct {
        // Dimensions are held whole, with halves going to the even neighbour: 10.5 becomes 10 and
        // 11.5 becomes 12. The last case is the largest 32-bit value.
        double in, held;
    } cases[] = {{10.5, 10}, {11.5, 12}, {-0.5, 0}, {994.49, 994}, {2147483647.0, 2147483647.0}};
    for (auto c : cases) {
        i.SupplyWidth(c.in);
        i.ExtractHeight(c.in);
        i.ExtractWidth(c.in);
        EXPECT_EQ(i.SupplyWidth(), c.held);
        EXPECT_EQ(i.ExtractHeight(), c.held);
        EXPECT_EQ(i.ExtractWidth(), c.held);
    }
    // 3e9 does not fit 32 bits. The refused value leaves the one from the last loop pass in place.
    EXPECT_THROW(i.SupplyWidth(3e9), std::out_of_range);
    EXPECT_EQ(i.SupplyWidth(), 2147483647.0);
    i.Qty(3);
    i.ExWorksPriceUK(1500);
    EXPECT_EQ(i.TotalItemPrice(), 4500);
    i.Qty(100000);
    i.ExWorksPriceUK(100000);
    EXPECT_EQ(i.TotalItemPrice(), 1e10);   // no 32-bit overflow
    // Guards the column list that the round trip test walks: a column added or dropped changes
    // this number.
    EXPECT_EQ(ItemValueColumns().size(), 55u);
}

}  // namespace
}  // namespace qbk::test
