// One heat-pipe selection stored as an item of the open quotation (table Item of QBKVANTA): the
// values of the selection, costing, bin-location and quantity windows, with the item's number
// and mark, and the record operations on the table.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "quotes/data/db_error.h"

namespace qbk {

struct RowReader;
class DbConnection;
class DbTransaction;

// The open quotation's keys, as the quotation context holds them.
struct QuoteKeys {
    int32_t QuoteUniqueKey = 0;
    int32_t CurrentQuotationNumber = 0;
};

// The 55 stored values of one selection.
struct ItemValues {
    double SupplyOnDB = 0, SupplyOnWB = 0, SupplyOnRH = 0, SupplyOffDB = 0, SupplyOffWB = 0, SupplyOffRH = 0;
    double ExtractOnDB = 0, ExtractOnWB = 0, ExtractOnRH = 0, ExtractOffDB = 0, ExtractOffWB = 0, ExtractOffRH = 0;
    bool optWB = false;
    double SupplyAirVol = 0, SupplyFaceVel = 0, ExtractAirVol = 0, ExtractFaceVel = 0, Efficiency = 0;
    int32_t SupplyHeight = 0, SupplyWidth = 0, ExtractHeight = 0, ExtractWidth = 0;
    double BarometricPressure = 0;
    QString FinMaterial, Fintype;
    int16_t FPI = 0, TubesHigh = 0, NoRows = 0;
    double SupplyPressDrop = 0, ExtractPressDrop = 0;
    QString Code;
    bool OptEfficiency = false, OptHorizontal = false, OptCooled = false, OptSelection = false;
    QString CasingMaterial, DrainpanType;
    bool OptStainlessDP = false, OptEliminators = false;
    QString Country;
    double ExchangeRate = 0, EnergyCost = 0, AnnualRunningHours = 0;
    bool OptPayDesign = false;
    double AnnualEnergySaveUK = 0, AnnualEnergySaveEX = 0, PaybackPeriod = 0;
    QString Size;
    int32_t Weight = 0, ExWorksPriceEX = 0, ExWorksPriceUK = 0, Qty = 0, GrossMargin = 0;
    QString BinCountry;
    double HeatRecovered = 0;

    bool operator==(const ItemValues&) const = default;
};

// One value column of table Item and the value it holds.
struct ItemColumn {
    const char* column;
    std::variant<double ItemValues::*, int32_t ItemValues::*, int16_t ItemValues::*, bool ItemValues::*,
                 QString ItemValues::*>
        member;
};
// The 55 value columns in the order of the table (the order the values are written in).
const std::vector<ItemColumn>& ItemValueColumns();

// What became of an item whose commit failed, as the database shows it when asked again.
enum class StoreOutcome { Stored, NotStored, Unknown };

// What tells a write whose commit went unanswered from every other write: its item number and,
// on PostgreSQL, the server's id of its transaction, asked before the commit. The other databases
// give no such id (0): the item is then recognised by its values.
struct ItemWrite {
    int32_t number = 0;
    bool added = false;
    qint64 transaction = 0;
};

// An Add whose commit failed: the connection went as the item was committed, so the database was
// asked again (on a new connection) whether the write was stored. Unknown when it could not be
// asked or could not tell.
class ItemCommitLost : public DbError {
public:
    ItemCommitLost(const DbError& cause, StoreOutcome outcome, const ItemWrite& write, QString lookupFailure = {})
        : DbError(cause), outcome_(outcome), write_(write), lookupFailure_(std::move(lookupFailure)) {}
    StoreOutcome outcome() const { return outcome_; }
    int32_t number() const { return write_.number; }   // the item number the write took
    const ItemWrite& write() const { return write_; }
    // Unknown: why the database could not tell.
    const QString& lookupFailure() const { return lookupFailure_; }

private:
    StoreOutcome outcome_;
    ItemWrite write_;
    QString lookupFailure_;
};

// Test seam: a hook run at the commit of an item's write, just before it is sent (a hook that
// throws stands for a commit that never reached the server) and just after it came back (one that
// throws stands for the answer lost on the way). `fail` of the connection throws as a lost
// connection does. Empty: nothing happens.
enum class ItemCommitMoment { Before, After };
using ItemCommitHook = std::function<void(ItemCommitMoment, DbConnection&)>;
void SetItemCommitHook(ItemCommitHook hook);

#define QBK_ITEM_PROPERTY(Type, Name)                 \
    Type Name() const { return values_.Name; }        \
    void Name(Type value) { values_.Name = value; }
#define QBK_ITEM_TEXT_PROPERTY(Name)                   \
    const QString& Name() const { return values_.Name; } \
    void Name(const QString& value) { values_.Name = value; }

class Item {
public:
    Item() = default;

    QString ConnectionString() const;

    // Loads the live item at `ScrollPostion` (1 = first live item, in item-number order) of the
    // quotation with key `uk`. False, with every value kept, when there is no such item.
    bool SearchItem(int32_t ScrollPostion, int32_t uk);
    // Every live item of the quotation with key `uk`, in item-number order (position p is element
    // p - 1), read in one query. Throws DbError.
    static std::vector<Item> LiveItems(int32_t uk);
    // Marks the item deleted, or live again. The number is read as the item number text of the
    // item panel. Throws DbError when it names no item of the quotation.
    void DeleteItem(const QString& itemNumber, const QuoteKeys& keys);
    void RestoreItem(const QString& itemNumber, const QuoteKeys& keys);
    void DeleteItem(int32_t itemNumber, const QuoteKeys& keys);
    void RestoreItem(int32_t itemNumber, const QuoteKeys& keys);
    // With `Add` set: inserts the values as a new item of the quotation; its number is the
    // quotation's count of items ever added plus one, taken and counted in the same transaction.
    // Else with `edit` set: overwrites the values of item `INum` (keys, deleted mark and mark stay).
    // Else writes nothing. Returns the number of the item written (0 when nothing was written).
    // Throws DbError; nothing is written then. A commit that fails throws ItemCommitLost, which
    // says whether the item was stored after all.
    int32_t Add(int32_t INum, bool Add, bool edit, const QuoteKeys& keys);
    // Whether item `number` of the quotation holds `values` (a new item: the one stored under that
    // number; an edited one: its values). Throws DbError.
    static bool Holds(int32_t number, bool added, const ItemValues& values, const QuoteKeys& keys);
    // Whether the write was stored. First waits until the write's transaction has ended (the
    // rows it locked are free again), then asks the server how that transaction ended; without a
    // transaction id, whether the item holds `values`. Throws DbError when the database cannot be
    // asked or cannot tell (the write still going on after the lock wait, or forgotten).
    static StoreOutcome Lookup(const ItemWrite& write, const ItemValues& values, const QuoteKeys& keys);
    // Stores the mark of item `INum`; the object's own Mark stays. Throws DbError when no item.
    void SaveMark(const QString& Ref, int32_t INum, const QuoteKeys& keys);

    int16_t ItemNumber() const { return itemNumber_; }
    const QString& Mark() const { return mark_; }
    // Qty x ExWorksPriceUK (computed without 32-bit overflow).
    double TotalItemPrice() const;

    // The columns an item is read from (item number, mark, the value columns), each prefixed
    // with `prefix` ("i."), and the item read from such columns of a row, starting at `first`.
    static QString RowColumns(const QString& prefix);
    static Item FromRow(const RowReader& r, int first);

    const ItemValues& values() const { return values_; }
    void setValues(const ItemValues& v) { values_ = v; }

    QBK_ITEM_PROPERTY(double, SupplyOnDB)
    QBK_ITEM_PROPERTY(double, SupplyOnWB)
    QBK_ITEM_PROPERTY(double, SupplyOnRH)
    QBK_ITEM_PROPERTY(double, SupplyOffDB)
    QBK_ITEM_PROPERTY(double, SupplyOffWB)
    QBK_ITEM_PROPERTY(double, SupplyOffRH)
    QBK_ITEM_PROPERTY(double, ExtractOnDB)
    QBK_ITEM_PROPERTY(double, ExtractOnWB)
    QBK_ITEM_PROPERTY(double, ExtractOnRH)
    QBK_ITEM_PROPERTY(double, ExtractOffDB)
    QBK_ITEM_PROPERTY(double, ExtractOffWB)
    QBK_ITEM_PROPERTY(double, ExtractOffRH)
    QBK_ITEM_PROPERTY(bool, optWB)
    QBK_ITEM_PROPERTY(double, SupplyAirVol)
    QBK_ITEM_PROPERTY(double, SupplyFaceVel)
    QBK_ITEM_PROPERTY(double, ExtractAirVol)
    QBK_ITEM_PROPERTY(double, ExtractFaceVel)
    QBK_ITEM_PROPERTY(double, Efficiency)
    QBK_ITEM_PROPERTY(int32_t, SupplyHeight)
    // Held as whole millimetres: a write rounds halves to even (10.5 -> 10, 11.5 -> 12).
    // A value beyond the 32-bit range throws std::out_of_range.
    double SupplyWidth() const { return values_.SupplyWidth; }
    void SupplyWidth(double value);
    double ExtractHeight() const { return values_.ExtractHeight; }
    void ExtractHeight(double value);
    double ExtractWidth() const { return values_.ExtractWidth; }
    void ExtractWidth(double value);
    QBK_ITEM_PROPERTY(double, BarometricPressure)
    QBK_ITEM_TEXT_PROPERTY(FinMaterial)
    QBK_ITEM_TEXT_PROPERTY(Fintype)
    QBK_ITEM_PROPERTY(int16_t, FPI)
    QBK_ITEM_PROPERTY(int16_t, TubesHigh)
    QBK_ITEM_PROPERTY(int16_t, NoRows)
    QBK_ITEM_PROPERTY(double, SupplyPressDrop)
    QBK_ITEM_PROPERTY(double, ExtractPressDrop)
    QBK_ITEM_TEXT_PROPERTY(Code)
    QBK_ITEM_PROPERTY(bool, OptEfficiency)
    QBK_ITEM_PROPERTY(bool, OptHorizontal)
    QBK_ITEM_PROPERTY(bool, OptCooled)
    QBK_ITEM_PROPERTY(bool, OptSelection)
    QBK_ITEM_TEXT_PROPERTY(CasingMaterial)
    QBK_ITEM_TEXT_PROPERTY(DrainpanType)
    QBK_ITEM_PROPERTY(bool, OptStainlessDP)
    QBK_ITEM_PROPERTY(bool, OptEliminators)
    QBK_ITEM_TEXT_PROPERTY(Country)
    QBK_ITEM_PROPERTY(double, ExchangeRate)
    QBK_ITEM_PROPERTY(double, EnergyCost)
    QBK_ITEM_PROPERTY(double, AnnualRunningHours)
    QBK_ITEM_PROPERTY(bool, OptPayDesign)
    QBK_ITEM_PROPERTY(double, AnnualEnergySaveUK)
    QBK_ITEM_PROPERTY(double, AnnualEnergySaveEX)
    QBK_ITEM_PROPERTY(double, PaybackPeriod)
    QBK_ITEM_TEXT_PROPERTY(Size)
    QBK_ITEM_PROPERTY(int32_t, Weight)
    QBK_ITEM_PROPERTY(int32_t, ExWorksPriceEX)
    QBK_ITEM_PROPERTY(int32_t, ExWorksPriceUK)
    QBK_ITEM_PROPERTY(int32_t, Qty)
    QBK_ITEM_PROPERTY(int32_t, GrossMargin)
    QBK_ITEM_TEXT_PROPERTY(BinCountry)
    QBK_ITEM_PROPERTY(double, HeatRecovered)

private:
    void load(const RowReader& r, int first = 0);
    // Commits the write of item `number`; a failed commit is looked up (see ItemCommitLost).
    void commit(DbConnection& c, DbTransaction& tx, int32_t number, bool added, const QuoteKeys& keys) const;
    void setDeleted(int32_t itemNumber, bool deleted, const QuoteKeys& keys);

    ItemValues values_;
    int16_t itemNumber_ = 0;
    QString mark_;
};

#undef QBK_ITEM_PROPERTY
#undef QBK_ITEM_TEXT_PROPERTY

}  // namespace qbk
