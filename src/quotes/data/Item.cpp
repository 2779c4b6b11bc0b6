#include "quotes/data/Item.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/numtext.h"
#include "quotes/data/db_connection.h"

namespace qbk {

namespace {

using V = ItemValues;

// Joins the column names in list order, so a position in the SQL matches the index in
// ItemValueColumns(). With the prefix "i." the result starts "i.SupplyOnDB, i.SupplyOnWB"; the
// insert passes an empty prefix.
QString ValueColumnList(const QString& prefix) {
    QStringList cols;
    for (const auto& c : ItemValueColumns()) cols << prefix + QLatin1String(c.column);
    return cols.join(QStringLiteral(", "));
}

// The visit picks the branch by the type of the member the column points to. Flags are sent as 1
// or 0 and int16_t is widened to int; double and int32_t go as they are.
QVariant ParamOf(const ItemValues& v, const ItemColumn& c) {
    return std::visit(
        [&](auto m) -> QVariant {
            using T = std::remove_cvref_t<decltype(v.*m)>;
            if constexpr (std::is_same_v<T, QString>)
                return TextParam(v.*m);
            else if constexpr (std::is_same_v<T, bool>)
                return QVariant(v.*m ? 1 : 0);
            else if constexpr (std::is_same_v<T, int16_t>)
                return QVariant(static_cast<int>(v.*m));
            else
                return QVariant(v.*m);
        },
        c.member);
}

// The reading counterpart of ParamOf. A type added to the ItemColumn variant needs a branch here,
// as whatever is not named falls through to real().
void ReadInto(ItemValues& v, const ItemColumn& c, const RowReader& r, int index) {
    std::visit(
        [&](auto m) {
            using T = std::remove_cvref_t<decltype(v.*m)>;
            if constexpr (std::is_same_v<T, QString>)
                v.*m = r.trimmedText(index, c.column);
            else if constexpr (std::is_same_v<T, bool>)
                v.*m = r.flag(index, c.column);
            else if constexpr (std::is_same_v<T, int16_t>)
                v.*m = r.int16(index, c.column);
            else if constexpr (std::is_same_v<T, int32_t>)
                v.*m = r.int32(index, c.column);
            else
                v.*m = r.real(index, c.column);
        },
        c.member);
}

// Throws before returning, so a setter that calls this keeps its old value when the new one does
// not fit.
int32_t HeldWhole(double value, const char* name) {
    const auto n = WholeHalfEven<int32_t>(value);
    if (!n) throw std::out_of_range(std::string("The value of ") + name + " is out of range.");
    return *n;
}

ItemCommitHook g_commitHook;

void AtCommit(ItemCommitMoment moment, DbConnection& c) {
    if (g_commitHook) g_commitHook(moment, c);
}

// A value as the database gives it back: texts bound as TextParam binds them, read trimmed.
bool SameStored(const ItemValues& stored, const ItemValues& written) {
    for (const auto& col : ItemValueColumns()) {
        const bool same = std::visit(
            [&](auto m) -> bool {
                using T = std::remove_cvref_t<decltype(stored.*m)>;
                if constexpr (std::is_same_v<T, QString>)
                    return stored.*m == TrimBlanks(UnpairedSurrogatesReplaced(written.*m));
                else if constexpr (std::is_same_v<T, double>)
                    return stored.*m == written.*m ||
                           std::abs(stored.*m - written.*m) <= 1e-12 * std::max(std::abs(stored.*m), std::abs(written.*m));
                else
                    return stored.*m == written.*m;
            },
            col.member);
        if (!same) return false;
    }
    return true;
}

// A number too large for int32_t also becomes 0.
int32_t ItemNumberOfText(const QString& text) {
    // The item panel's number text; a text without a number names no item.
    return WholeHalfEven<int32_t>(LeadingNumber(text.toStdString())).value_or(0);
}

}  // namespace

// Entry k is result column k + 2 in load(), parameter k + 3 in the insert and parameter k in the
// update, so an entry added here reaches the three without further edits. Column and member names
// may differ in case, as with OptWB and optWB. The list is built once, on the first call.
const std::vector<ItemColumn>& ItemValueColumns() {
    static const std::vector<ItemColumn> cols = {
        {"SupplyOnDB", &V::SupplyOnDB},
        {"SupplyOnWB", &V::SupplyOnWB},
        {"SupplyOnRH", &V::SupplyOnRH},
        {"SupplyOffDB", &V::SupplyOffDB},
        {"SupplyOffWB", &V::SupplyOffWB},
        {"SupplyOffRH", &V::SupplyOffRH},
        {"ExtractOnDB", &V::ExtractOnDB},
        {"ExtractOnWB", &V::ExtractOnWB},
        {"ExtractOnRH", &V::ExtractOnRH},
        {"ExtractOffDB", &V::ExtractOffDB},
        {"ExtractOffWB", &V::ExtractOffWB},
        {"ExtractOffRH", &V::ExtractOffRH},
        {"OptWB", &V::optWB},
        {"SupplyAirVol", &V::SupplyAirVol},
        {"SupplyFaceVel", &V::SupplyFaceVel},
        {"ExtractAirVol", &V::ExtractAirVol},
        {"ExtractFaceVel", &V::ExtractFaceVel},
        {"Efficiency", &V::Efficiency},
        {"SupplyHeight", &V::SupplyHeight},
        {"SupplyWidth", &V::SupplyWidth},
        {"ExtractHeight", &V::ExtractHeight},
        {"ExtractWidth", &V::ExtractWidth},
        {"BarometricPressure", &V::BarometricPressure},
        {"FinMaterial", &V::FinMaterial},
        {"FinType", &V::Fintype},
        {"FPI", &V::FPI},
        {"TubesHigh", &V::TubesHigh},
        {"NoRows", &V::NoRows},
        {"SupplyPressDrop", &V::SupplyPressDrop},
        {"ExtractPressDrop", &V::ExtractPressDrop},
        {"Code", &V::Code},
        {"OptEfficiency", &V::OptEfficiency},
        {"OptHorizontal", &V::OptHorizontal},
        {"OptCooled", &V::OptCooled},
        {"OptSelection", &V::OptSelection},
        {"CasingMaterial", &V::CasingMaterial},
        {"DrainpanType", &V::DrainpanType},
        {"OptStainlessDP", &V::OptStainlessDP},
        {"OptEliminators", &V::OptEliminators},
        {"Country", &V::Country},
        {"ExchangeRate", &V::ExchangeRate},
        {"EnergyCost", &V::EnergyCost},
        {"AnnualRunningHours", &V::AnnualRunningHours},
        {"OptPayDesign", &V::OptPayDesign},
        {"AnnualEnergySaveUK", &V::AnnualEnergySaveUK},
        {"AnnualEnergySaveEX", &V::AnnualEnergySaveEX},
        {"PaybackPeriod", &V::PaybackPeriod},
        {"Size", &V::Size},
        {"Weight", &V::Weight},
        {"ExWorksPriceEX", &V::ExWorksPriceEX},
        {"ExWorksPriceUK", &V::ExWorksPriceUK},
        {"Qty", &V::Qty},
        {"GrossMargin", &V::GrossMargin},
        {"BinCountry", &V::BinCountry},
        {"HeatRecovered", &V::HeatRecovered},
    };
    return cols;
}

QString Item::ConnectionString() const { return ConnectionStringFor(Catalog::QBKVANTA); }

// These three setters take a double but store a whole number, so reading the property back gives
// the rounded value, not the one passed in.
void Item::SupplyWidth(double value) { values_.SupplyWidth = HeldWhole(value, "SupplyWidth"); }
void Item::ExtractHeight(double value) { values_.ExtractHeight = HeldWhole(value, "ExtractHeight"); }
void Item::ExtractWidth(double value) { values_.ExtractWidth = HeldWhole(value, "ExtractWidth"); }

// One factor is widened before multiplying: 50,000 pieces at 50,000 make 2,500,000,000, which is
// above the int32_t limit of 2,147,483,647.
double Item::TotalItemPrice() const {
    return static_cast<double>(static_cast<int64_t>(values_.Qty) * values_.ExWorksPriceUK);
}

namespace {

// The item number, the mark and the value columns of the live items of a quotation, in
// item-number order.
QString LiveItemsQuery(DbConnection& c) {
    return QStringLiteral("SELECT %1 FROM %2 i JOIN %3 q ON q.uniquekey = i.uniquekey "
                          "WHERE i.uniquekey = ? AND i.ItemDeleted <> 1 ORDER BY i.Item")
        .arg(Item::RowColumns(QStringLiteral("i.")), c.table(QStringLiteral("Item")), c.table(QStringLiteral("Quotation")));
}

}  // namespace

QString Item::RowColumns(const QString& prefix) {
    return prefix + QStringLiteral("Item, ") + prefix + QStringLiteral("Mark, ") + ValueColumnList(prefix);
}

Item Item::FromRow(const RowReader& r, int first) {
    Item item;
    item.load(r, first);
    return item;
}

void Item::load(const RowReader& r, int first) {
    ItemValues v;
    const int16_t number = r.int16(first, "Item");
    const QString mark = r.trimmedText(first + 1, "Mark");
    const auto& cols = ItemValueColumns();
    for (size_t k = 0; k < cols.size(); ++k) ReadInto(v, cols[k], r, first + static_cast<int>(k) + 2);
    values_ = std::move(v);
    itemNumber_ = number;
    mark_ = mark;
}

bool Item::SearchItem(int32_t ScrollPostion, int32_t uk) {
    // Positions count from 1; a lower one is answered without opening the database.
    if (ScrollPostion < 1) return false;
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Reading an item of the quotation"));
    QSqlQuery q = c.prepare(LiveItemsQuery(c) + c.oneRowAfterOffset());
    // The offset is the number of rows to skip, so position 3 skips 2. It is bound after the key
    // because its clause stands at the end of the statement.
    c.exec(q, {uk, ScrollPostion - 1});
    if (!q.next()) return false;
    load(RowReader{c, q});
    return true;
}

std::vector<Item> Item::LiveItems(int32_t uk) {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Reading the items of the quotation"));
    QSqlQuery q = c.prepare(LiveItemsQuery(c));
    c.exec(q, {uk});
    std::vector<Item> items;
    const RowReader r{c, q};
    while (q.next()) {
        // A new Item for each row, so nothing carries over from the row before.
        Item item;
        item.load(r);
        items.push_back(std::move(item));
    }
    return items;
}

// The four public delete and restore methods end here. The row stays in the table with its values,
// which is what makes restoring possible. Both quotation keys must match along with the item
// number, and when no row does, the text given to execOneRow explains the failure. The values held
// by this object are not touched.
void Item::setDeleted(int32_t itemNumber, bool deleted, const QuoteKeys& keys) {
    DbConnection c(Catalog::QBKVANTA, deleted ? QStringLiteral("Deleting item %1").arg(itemNumber)
                                              : QStringLiteral("Restoring item %1").arg(itemNumber));
    QSqlQuery q = c.prepare(QStringLiteral("UPDATE %1 SET ItemDeleted = ? WHERE uniquekey = ? AND QuotationNumber = ? AND Item = ?")
                                .arg(c.table(QStringLiteral("Item"))));
    c.execOneRow(q, {deleted ? 1 : 0, keys.QuoteUniqueKey, keys.CurrentQuotationNumber, itemNumber},
                 QStringLiteral("the quotation has no item %1").arg(itemNumber));
}

// The text forms convert the number first and then behave exactly like the integer forms.
void Item::DeleteItem(const QString& itemNumber, const QuoteKeys& keys) { setDeleted(ItemNumberOfText(itemNumber), true, keys); }
void Item::RestoreItem(const QString& itemNumber, const QuoteKeys& keys) { setDeleted(ItemNumberOfText(itemNumber), false, keys); }
void Item::DeleteItem(int32_t itemNumber, const QuoteKeys& keys) { setDeleted(itemNumber, true, keys); }
void Item::RestoreItem(int32_t itemNumber, const QuoteKeys& keys) { setDeleted(itemNumber, false, keys); }

int32_t Item::Add(int32_t INum, bool Add, bool edit, const QuoteKeys& keys) {
    const auto& cols = ItemValueColumns();
    if (Add) {
        DbConnection c(Catalog::QBKVANTA, QStringLiteral("Storing a new item of the quotation"));
        const QString item = c.table(QStringLiteral("Item"));
        const QString quotation = c.table(QStringLiteral("Quotation"));
        // The count of items ever added; should it have been set below the highest number in use,
        // the next number still follows that one, so no number is given twice.
        QSqlQuery count = c.prepare(
            QStringLiteral("UPDATE %1 SET NoOfItems = 1 + CASE WHEN NoOfItems < (SELECT COALESCE(MAX(Item), 0) FROM %2 "
                           "WHERE uniquekey = ?) THEN (SELECT MAX(Item) FROM %2 WHERE uniquekey = ?) ELSE NoOfItems END "
                           "WHERE uniquekey = ? AND QuotationNumber = ?")
                .arg(quotation, item));
        QSqlQuery read = c.prepare(
            QStringLiteral("SELECT NoOfItems FROM %1 WHERE uniquekey = ? AND QuotationNumber = ?").arg(quotation));
        QString marks = QStringLiteral("?, ?, ?");
        for (size_t k = 0; k < cols.size(); ++k) marks += QStringLiteral(", ?");
        QSqlQuery insert = c.prepare(QStringLiteral("INSERT INTO %1 (uniquekey, QuotationNumber, Item, %2) VALUES (%3)")
                                         .arg(item, ValueColumnList(QString()), marks));
        DbTransaction tx(c);
        // Taking the number and counting it in one transaction: the row lock of the count makes
        // two users adding at once wait for each other.
        c.execOneRow(count, {keys.QuoteUniqueKey, keys.QuoteUniqueKey, keys.QuoteUniqueKey, keys.CurrentQuotationNumber},
                     QStringLiteral("the quotation %1 is not in the database").arg(keys.CurrentQuotationNumber));
        c.exec(read, {keys.QuoteUniqueKey, keys.CurrentQuotationNumber});
        if (!read.next()) c.fail(QStringLiteral("the quotation %1 is not in the database").arg(keys.CurrentQuotationNumber));
        const int32_t number = RowReader{c, read}.int32(0, "NoOfItems");
        read.finish();
        insert.bindValue(0, keys.QuoteUniqueKey);
        insert.bindValue(1, keys.CurrentQuotationNumber);
        insert.bindValue(2, number);
        for (size_t k = 0; k < cols.size(); ++k) insert.bindValue(static_cast<int>(k) + 3, ParamOf(values_, cols[k]));
        c.exec(insert);
        commit(c, tx, number, true, keys);
        return number;
    }
    if (edit) {
        DbConnection c(Catalog::QBKVANTA, QStringLiteral("Storing item %1 of the quotation").arg(INum));
        QStringList sets;
        for (const auto& col : cols) sets << QLatin1String(col.column) + QStringLiteral(" = ?");
        QSqlQuery update = c.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE uniquekey = ? AND Item = ?")
                                         .arg(c.table(QStringLiteral("Item")), sets.join(QStringLiteral(", "))));
        int k = 0;
        for (const auto& col : cols) update.bindValue(k++, ParamOf(values_, col));
        update.bindValue(k++, keys.QuoteUniqueKey);
        update.bindValue(k++, INum);
        // In a transaction of its own, so that a failure before the commit is known to store nothing.
        DbTransaction tx(c);
        c.execOneRow(update, {}, QStringLiteral("the quotation has no item %1").arg(INum));
        commit(c, tx, INum, false, keys);
        return INum;
    }
    return 0;
}

void Item::commit(DbConnection& c, DbTransaction& tx, int32_t number, bool added, const QuoteKeys& keys) const {
    ItemWrite write{number, added, 0};
    if (c.dialect() == SqlDialect::PostgreSQL) {
        // The server's id of this transaction, by which the write is known again should the
        // commit's answer be lost. Asked before the commit: should the connection go now, no
        // commit was sent and nothing is stored.
        QSqlQuery id = c.prepare(QStringLiteral("SELECT txid_current()"));
        c.exec(id);
        if (!id.next()) c.fail(QStringLiteral("the server gave no transaction id"));
        bool ok = false;
        write.transaction = RowReader{c, id}.value(0, "txid_current").toLongLong(&ok);
        if (!ok || write.transaction <= 0) c.fail(QStringLiteral("the server gave no transaction id"));
        id.finish();
    }
    try {
        AtCommit(ItemCommitMoment::Before, c);
        tx.commit();
        if (write.transaction != 0 && c.driver() == DbDriver::ODBC) {
            // The ODBC driver answers a commit as done when it already found the connection gone:
            // the server is asked on the same connection. The program's own driver tells a failed
            // commit.
            QSqlQuery status = c.prepare(QStringLiteral("SELECT txid_status(CAST(? AS bigint))"));
            c.exec(status, {write.transaction});
            if (!status.next() || status.isNull(0) || status.value(0).toString().trimmed() != QLatin1String("committed"))
                c.fail(QStringLiteral("the server did not confirm the commit"));
        }
        AtCommit(ItemCommitMoment::After, c);
    } catch (const DbError& e) {
        // The commit may have reached the server before the connection went: the write is looked
        // for on a new connection, every kept one being dropped, before anyone is told.
        c.rollback();
        CloseIdleDbConnections();
        StoreOutcome outcome = StoreOutcome::Unknown;
        QString failure;
        try {
            outcome = Lookup(write, values_, keys);
        } catch (const DbError& lookup) {
            failure = lookup.text();
        }
        throw ItemCommitLost(e, outcome, write, failure);
    }
}

bool Item::Holds(int32_t number, bool added, const ItemValues& values, const QuoteKeys& keys) {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Looking for item %1 of the quotation").arg(number));
    // A new item is its quotation's by both keys; an edit selects its row as the edit does.
    QSqlQuery q = c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE uniquekey = ? AND Item = ?%3")
                                .arg(RowColumns(QString()), c.table(QStringLiteral("Item")),
                                     added ? QStringLiteral(" AND QuotationNumber = ?") : QString()));
    if (added)
        c.exec(q, {keys.QuoteUniqueKey, number, keys.CurrentQuotationNumber});
    else
        c.exec(q, {keys.QuoteUniqueKey, number});
    if (!q.next()) return false;
    Item stored;
    stored.load(RowReader{c, q});
    return SameStored(stored.values_, values);
}

StoreOutcome Item::Lookup(const ItemWrite& write, const ItemValues& values, const QuoteKeys& keys) {
    if (write.transaction == 0)
        return Holds(write.number, write.added, values, keys) ? StoreOutcome::Stored : StoreOutcome::NotStored;
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Looking for item %1 of the quotation").arg(write.number));
    // The write held this row until its transaction ended, on the server too when the connection
    // went at the commit: once the row can be locked here, that transaction is over.
    QSqlQuery lock = c.prepare(
        write.added ? QStringLiteral("SELECT NoOfItems FROM %1 WHERE uniquekey = ? AND QuotationNumber = ? FOR UPDATE")
                          .arg(c.table(QStringLiteral("Quotation")))
                    : QStringLiteral("SELECT Item FROM %1 WHERE uniquekey = ? AND Item = ? FOR UPDATE")
                          .arg(c.table(QStringLiteral("Item"))));
    QSqlQuery status = c.prepare(QStringLiteral("SELECT txid_status(CAST(? AS bigint))"));
    DbTransaction tx(c);
    try {
        c.exec(lock, {keys.QuoteUniqueKey, write.added ? keys.CurrentQuotationNumber : write.number});
    } catch (const DbError& e) {
        if (e.driverText() == DbLockWaitText())
            c.fail(QStringLiteral("the earlier write is still under way on the server (what it wrote stayed locked "
                                  "for more than %1 seconds)")
                       .arg(DbLockWaitSecondsText()));
        throw;
    }
    lock.finish();
    c.exec(status, {write.transaction});
    if (!status.next()) c.fail(QStringLiteral("the server did not say how the earlier write ended"));
    // NULL: the transaction is too old for the server to remember.
    const bool forgotten = status.isNull(0);
    const QString ended = forgotten ? QString() : status.value(0).toString().trimmed();
    if (ended == QLatin1String("committed")) return StoreOutcome::Stored;
    if (ended == QLatin1String("aborted")) return StoreOutcome::NotStored;
    c.fail(forgotten ? QStringLiteral("the server no longer knows how the earlier write ended")
                      : QStringLiteral("the earlier write is still under way on the server"));
}

void SetItemCommitHook(ItemCommitHook hook) { g_commitHook = std::move(hook); }

// Mark is not among the value columns, so Add() never writes it and this is the method that stores
// it. To see the new mark through Mark(), load the item again.
void Item::SaveMark(const QString& Ref, int32_t INum, const QuoteKeys& keys) {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Saving the mark of item %1").arg(INum));
    QSqlQuery q = c.prepare(QStringLiteral("UPDATE %1 SET Mark = ? WHERE uniquekey = ? AND Item = ?").arg(c.table(QStringLiteral("Item"))));
    c.execOneRow(q, {TextParam(Ref), keys.QuoteUniqueKey, INum}, QStringLiteral("the quotation has no item %1").arg(INum));
}

}  // namespace qbk
