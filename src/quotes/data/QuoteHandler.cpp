#include "quotes/data/QuoteHandler.h"

#include <QDir>
#include <cmath>

#include "common/dialogs.h"
#include "common/numtext.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "platform/launcher/launcher.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/quote_reference.h"

namespace qbk {

QString CoilItemName(const QVariant& itemNo) {
    if (itemNo.isNull()) return QStringLiteral("an item without a number");
    return QStringLiteral("item %1").arg(TrimBlanks(itemNo.toString()));
}

QString QuoteHandler::CoilQuotationName(int32_t key) const {
    if (QuoteExists && key == UniqueKey) return QStringLiteral("the coil quotation of quote order %1").arg(CurrentRecord_);
    return QStringLiteral("coil quotation %1").arg(key);
}

namespace {

// Reads one item's row with `read`; a value that cannot be read names the item (its ItemNo in
// column `itemNoIndex`) before what is wrong with it.
template <class Read>
void ReadItemRow(const QSqlQuery& q, int itemNoIndex, Read&& read) {
    try {
        read();
    } catch (const DbError& e) {
        throw DbError(e.operation(), CoilItemName(q.value(itemNoIndex)) + QStringLiteral(": ") + e.driverText());
    }
}

// Whose items a total adds up: the loaded quote order's, or a coil quotation's by its key.
QString ItemsOwner(const QuoteHandler& h) {
    return h.quoteExists() ? QStringLiteral("quote order %1").arg(h.currentRecord())
                           : QStringLiteral("coil quotation %1").arg(h.UniqueKey);
}

// Whole pounds of a running total, halves to even; beyond the 32-bit range is an error that says
// what is too large.
int32_t WholeTotal(const DbConnection& c, double value, const QuoteHandler& h) {
    const auto n = WholeHalfEven<int32_t>(value);
    if (!n)
        c.fail(value > 0 ? QStringLiteral("the items of %1 add up to more than 2147483647").arg(ItemsOwner(h))
                         : QStringLiteral("the items of %1 add up to less than -2147483648").arg(ItemsOwner(h)));
    return *n;
}

QString CoilText(const RowReader& r, int index) { return r.crmText(index); }

// The company's contact and address from the CRM columns CONTACT, PHONE1, FAX, ADDRESS1, ADDRESS2,
// ADDRESS3, CITY, ZIP, COMPANY, STATE, in this order from column `first`.
void ReadCompany(QuoteHandler& h, const RowReader& r, int first) {
    // The ten columns are read by position, so each SELECT that feeds this must list them in
    // exactly this order. GetNewCompany starts at 0; CreateNewQuote starts at 1 because ACCOUNTNO
    // stands before them. Telephone and Fax are overwritten even when the CRM has none.
    h.Contact = r.crmText(first);
    h.Telephone = r.crmText(first + 1);
    h.Fax = r.crmText(first + 2);
    h.Address1 = r.crmText(first + 3);
    h.Address2 = r.crmText(first + 4);
    h.Address3 = r.crmText(first + 5);
    h.City = r.crmText(first + 6);
    h.PostCode = r.crmText(first + 7);
    h.Company = r.crmText(first + 8);
    h.County = r.crmText(first + 9);
}

// Prepares a statement and keeps its text (never a value: those are bound) in `sqlText`.
QSqlQuery Prepare(DbConnection& c, QString& sqlText, const QString& sql) {
    // Each call replaces the text, so after a method that prepares two statements the second one
    // is what remains, whichever of them is running.
    sqlText = sql;
    return c.prepare(sql);
}

}  // namespace

// ---- CRM contact look-up ----

void QuoteHandler::GetNewCompany(const QString& A) {
    // Set before anything is read: both statements below bind it, and GetCurrentContacts later
    // uses it to stay within this company.
    AccountNo = A;
    DbConnection c(Catalog::QBKORRIN, QStringLiteral("Reading the CRM company %1").arg(A));
    ConnectionString = ConnectionStringFor(Catalog::QBKORRIN);
    const QString contact1 = c.table(Catalog::goldmine, QStringLiteral("contact1"));
    const QString contsupp = c.table(Catalog::goldmine, QStringLiteral("contsupp"));
    QSqlQuery company = Prepare(c, SqlText, QStringLiteral("SELECT CONTACT, PHONE1, FAX, ADDRESS1, ADDRESS2, ADDRESS3, CITY, ZIP, COMPANY, "
                                                 "STATE FROM %1 WHERE %2")
                                      .arg(contact1, c.crmTextEquals(QStringLiteral("ACCOUNTNO"))));
    // The further contacts of the company: contact records of an account that is in the CRM.
    QSqlQuery people = Prepare(c, SqlText, QStringLiteral("SELECT s.Contact, s.Recid FROM %1 c JOIN %2 s ON %3 WHERE %4 AND %5 "
                                                "ORDER BY s.Recid")
                                     .arg(contact1, contsupp,
                                          c.crmColumnsEqual(QStringLiteral("c.ACCOUNTNO"), QStringLiteral("s.AccountNo")),
                                          c.crmTextEquals(QStringLiteral("s.AccountNo")),
                                          c.crmTextEquals(QStringLiteral("s.rectype"))));
    c.exec(company, {TextParam(AccountNo)});
    if (company.next()) {
        const RowReader r{c, company};
        ReadCompany(*this, r, 0);
    }
    // Releases the first result before the second statement runs on the same connection, since
    // some database drivers allow just one open result at a time.
    company.finish();

    // Cleared before the second read, so that a failure there cannot leave the previous company's
    // people in the list.
    contacts_.clear();
    c.exec(people, {TextParam(AccountNo), QStringLiteral("C")});
    std::vector<ContactRow> further;
    while (people.next()) further.push_back({QVariant(), people.value(0), people.value(1)});
    // The main contact gets a row only when there are further contacts to list with it.
    // ContactCount is therefore 0 or at least 2, and 0 does not mean that the company has no main
    // contact.
    if (further.empty()) return;
    // This changes the Contact member itself, so GetContact returns the placeholder text as well
    // as row 0.
    if (Contact.isEmpty()) Contact = QStringLiteral("No Primary Contact");
    contacts_.push_back({QVariant(), Contact, QStringLiteral("")});
    contacts_.insert(contacts_.end(), further.begin(), further.end());
}

// The record is found by name: ContactID is compared with the Contact column, not with Recid. When
// two people of the account share a name, the one with the lowest Recid is taken. Without a match
// nothing changes.
void QuoteHandler::GetCurrentContacts(const QString& ContactID, const QString& /*Acc*/) {
    DbConnection c(Catalog::QBKORRIN, QStringLiteral("Reading the CRM contact %1").arg(ContactID));
    ConnectionString = ConnectionStringFor(Catalog::QBKORRIN);
    QSqlQuery q = Prepare(c, SqlText, QStringLiteral("SELECT Contact, PHONE, FAX FROM %1 WHERE %2 AND %3 ORDER BY Recid")
                                .arg(c.table(Catalog::goldmine, QStringLiteral("contsupp")),
                                     c.crmTextEquals(QStringLiteral("Contact")), c.crmTextEquals(QStringLiteral("AccountNo"))));
    c.exec(q, {TextParam(ContactID), TextParam(AccountNo)});
    if (!q.next()) return;
    const RowReader r{c, q};
    Contact = r.crmText(0);
    const QString phone = r.crmText(1), fax = r.crmText(2);
    // A contact without a number of their own keeps the one already held, normally the company's
    // from GetNewCompany.
    if (!phone.isEmpty()) Telephone = phone;
    if (!fax.isEmpty()) Fax = fax;
}

// Can put the company's numbers back after GetCurrentContacts has replaced them. It searches by
// its own argument and leaves AccountNo alone, and a copy goes to MainTelephone and MainFax, which
// a later choice of contact does not touch.
void QuoteHandler::GetMainContact(const QString& account) {
    DbConnection c(Catalog::QBKORRIN, QStringLiteral("Reading the CRM company %1").arg(account));
    ConnectionString = ConnectionStringFor(Catalog::QBKORRIN);
    QSqlQuery q = Prepare(c, SqlText, QStringLiteral("SELECT PHONE1, FAX FROM %1 WHERE %2")
                                .arg(c.table(Catalog::goldmine, QStringLiteral("contact1")),
                                     c.crmTextEquals(QStringLiteral("ACCOUNTNO"))));
    c.exec(q, {TextParam(account)});
    if (!q.next()) return;
    const RowReader r{c, q};
    const QString phone = r.crmText(0), fax = r.crmText(1);
    if (!phone.isEmpty()) Telephone = MainTelephone = phone;
    if (!fax.isEmpty()) Fax = MainFax = fax;
}

// ---- Coil-quote records ----

void QuoteHandler::LookupQuoteNumber(bool& orderFound) {
    DbConnection c(Catalog::coildata, QStringLiteral("Reading quote order %1").arg(CurrentRecord_));
    ConnectionString = ConnectionStringFor(Catalog::coildata);
    QSqlQuery q = Prepare(c, SqlText, QStringLiteral("SELECT QUOTENUM FROM %1 WHERE uniquekey = ?")
                                .arg(c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord"))));
    c.exec(q, {CurrentRecord_});
    orderFound = q.next();
    // An order without a quote number counts as found and gives 0. When there is no order,
    // QuoteNumber keeps its earlier value, so callers must look at orderFound.
    if (orderFound) QuoteNumber = q.isNull(0) ? 0 : RowReader{c, q}.int32(0, "QUOTENUM");
}

void QuoteHandler::CreateNewQuote() {
    bool orderFound = false;
    LookupQuoteNumber(orderFound);
    {
        DbConnection c(Catalog::QBKORRIN, QStringLiteral("Reading the customer of quote order %1").arg(CurrentRecord_));
        ConnectionString = ConnectionStringFor(Catalog::QBKORRIN);
        QSqlQuery q = Prepare(c, SqlText, 
            QStringLiteral("SELECT c.ACCOUNTNO, c.CONTACT, c.PHONE1, c.FAX, c.ADDRESS1, c.ADDRESS2, c.ADDRESS3, c.CITY, c.ZIP, "
                           "c.COMPANY, c.STATE, o.projectdet, o.DATEQRXED, o.QUOTENUM, o.SpecificationStatus "
                           "FROM %1 c JOIN %2 o ON %3 WHERE o.quotenum = ? AND o.uniquekey = ?")
                .arg(c.table(Catalog::goldmine, QStringLiteral("contact1")),
                     c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord")),
                     c.crmColumnsEqual(QStringLiteral("c.ACCOUNTNO"), QStringLiteral("o.contactref"))));
        c.exec(q, {QuoteNumber, CurrentRecord_});
        if (q.next()) {
            const RowReader r{c, q};
            const QDate enquiry = r.dateTime(12, "DATEQRXED").date();
            ReadCompany(*this, r, 1);
            ProjectRef = r.crmText(11);
            EnquiryDate = enquiry;
            QuoteRef_ = QuoteReference(QuoteNumber, EnquiryDate);
            SpecificationStatus = r.crmText(14);
        }
    }
    QuoteExists = false;
    LoadCustomerQuote();
    if (!QuoteExists) {
        if (!orderFound)
            throw DbError(QStringLiteral("Opening the coil quotation of quote order %1").arg(CurrentRecord_),
                          QStringLiteral("there is no such quote order"));
        AddCustomerQuote();
        NoOfItems = 0;
    } else {
        GetItems();
    }
}

void QuoteHandler::LoadCustomerQuote() {
    DbConnection c(Catalog::coildata, QStringLiteral("Reading the coil quotation of quote order %1").arg(CurrentRecord_));
    ConnectionString = ConnectionStringFor(Catalog::coildata);
    QSqlQuery q = Prepare(c, SqlText, QStringLiteral("SELECT UniqueKey, Carriage, CarriageType, Notes, Delivery, DeliveryAddress FROM %1 "
                                           "WHERE QuoteID = ? AND QuoteNo = ? ORDER BY UniqueKey")
                                .arg(c.table(QStringLiteral("CustomerQuote"))));
    // If several rows match, the ordering makes the one with the lowest UniqueKey the quotation.
    c.exec(q, {CurrentRecord_, QuoteNumber});
    if (!q.next()) {
        QuoteExists = false;
        return;
    }
    const RowReader r{c, q};
    // Everything is read into locals first, so that a value that cannot be converted does not
    // leave the members half replaced.
    const int32_t key = r.isNull(0) ? 0 : r.int32(0, "UniqueKey");
    const int16_t carriage = r.int16(1, "Carriage");
    const QString type = r.text(2, "CarriageType");
    const QString notes = r.trimmedText(3, "Notes");
    const int16_t delivery = r.int16(4, "Delivery");
    QuoteExists = true;
    UniqueKey = key;
    Carriage = carriage;
    CarriageType = type;
    Notes = notes;
    Delivery = delivery;
    // Kept as the raw variant, so that NULL stays distinguishable from an empty address.
    DelAddress = q.value(5);
}

void QuoteHandler::AddCustomerQuote() {
    DbConnection c(Catalog::coildata, QStringLiteral("Creating the coil quotation of quote order %1").arg(CurrentRecord_));
    ConnectionString = ConnectionStringFor(Catalog::coildata);
    QSqlQuery q = Prepare(c, SqlText, c.insertReturning(c.table(QStringLiteral("CustomerQuote")),
                                              QStringLiteral("QuoteID, QuoteNo, NumberOfItems, Date"), QStringLiteral("?, ?, 0, ?"),
                                              QStringLiteral("UniqueKey")));
    c.exec(q, {CurrentRecord_, QuoteNumber, QDate::currentDate()});
    // Without the key the items of the new quotation could not be addressed, so a missing one is
    // treated as a failed creation.
    if (!q.next()) c.fail(QStringLiteral("the database gave the new coil quotation no key"));
    UniqueKey = RowReader{c, q}.int32(0, "UniqueKey");
}

namespace {

// The columns of a live coil item with its cost breakdown, in the order they are read.
const char* const kItemColumns =
    "i.ItemID, i.CoilType, i.TubeDiameter, i.ItemNo, i.CoilCode, i.ExWorksPrice, i.Mark, i.Qty, i.TotalPrice, "
    "i.AdditionalCost, i.SellingPrice, b.TotalCost, b.Carriage, b.GrossMargin, b.WeightFins, b.WeightTubes, "
    "b.SheetMetal, b.Labour, i.FinMaterial, i.CasingStyle";

// Holds one item apart from the handler, so that all rows are read and totalled before a member
// changes.
struct CoilRow {
    int32_t ItemID, ItemNo, Qty, GrossMargin;
    QString CoilType, TubeDiameter, CoilCode, Mark, FinMaterial, CasingStyle;
    double ExWorksPrice, TotalPrice, AdditionalCost, TotalCost, WeightFins, WeightTubes, SheetMetal, Labour;
};

std::vector<CoilRow> ReadLiveItems(DbConnection& c, QString& sqlText, int32_t key) {
    QSqlQuery q = Prepare(c, sqlText, QStringLiteral("SELECT %1 FROM %2 i JOIN %3 b ON b.ItemID = i.ItemID "
                                           "WHERE i.UniqueKey = ? AND i.ItemDeleted <> 1 ORDER BY i.ItemNo")
                                .arg(QLatin1String(kItemColumns), c.table(QStringLiteral("Item")),
                                     c.table(QStringLiteral("CostBreakdown"))));
    c.exec(q, {key});
    std::vector<CoilRow> rows;
    const RowReader r{c, q};
    while (q.next()) ReadItemRow(q, 3, [&] {
        CoilRow row;
        row.ItemID = r.int16(0, "ItemID");
        row.CoilType = CoilText(r, 1);
        row.TubeDiameter = CoilText(r, 2);
        row.ItemNo = r.int16(3, "ItemNo");
        row.CoilCode = CoilText(r, 4);
        row.ExWorksPrice = r.real(5, "ExWorksPrice");
        row.Mark = CoilText(r, 6);
        row.Qty = r.int16(7, "Qty");
        row.TotalPrice = r.real(8, "TotalPrice");
        row.AdditionalCost = r.real(9, "AdditionalCost");
        row.TotalCost = r.real(11, "TotalCost");
        row.GrossMargin = r.int32(13, "GrossMargin");
        row.WeightFins = r.real(14, "WeightFins");
        row.WeightTubes = r.real(15, "WeightTubes");
        row.SheetMetal = r.real(16, "SheetMetal");
        row.Labour = r.real(17, "Labour");
        row.FinMaterial = CoilText(r, 18);
        row.CasingStyle = CoilText(r, 19);
        rows.push_back(std::move(row));
    });
    return rows;
}

}  // namespace

void QuoteHandler::GetItems() {
    DbConnection c(Catalog::coildata, QStringLiteral("Reading the items of %1").arg(CoilQuotationName(UniqueKey)));
    ConnectionString = ConnectionStringFor(Catalog::coildata);
    const std::vector<CoilRow> rows = ReadLiveItems(c, SqlText, UniqueKey);
    if (rows.empty()) {
        NoOfItems = 0;
        TotalQuoteValue = 0;
        return;
    }
    int32_t total = 0;
    for (const CoilRow& row : rows) total = WholeTotal(c, total + row.ExWorksPrice, *this);
    const CoilRow& last = rows.back();
    ItemNo = last.ItemNo;
    CoilCode = last.CoilCode;
    TotalCost = last.TotalCost;
    CoilType = last.CoilType;
    ItemID = last.ItemID;
    TubeDiameter = last.TubeDiameter;
    Qty = last.Qty;
    Mark = last.Mark;
    Cost = last.TotalPrice;
    GrossMargin = last.GrossMargin;
    AdditionalCost = last.AdditionalCost;
    SellingPrice = last.ExWorksPrice;
    FinWeight = last.WeightFins;
    TubeWeight = last.WeightTubes;
    SheetMetalCost = last.SheetMetal;
    LabourCost = last.Labour;
    LabourHours = last.Labour / 6.4;
    TotalQuoteValue = total;
    NoOfItems = static_cast<int32_t>(rows.size());
}

bool QuoteHandler::SearchItem(int32_t Index, int32_t Key) {
    DbConnection c(Catalog::coildata, QStringLiteral("Reading an item of %1").arg(CoilQuotationName(Key)));
    ConnectionString = ConnectionStringFor(Catalog::coildata);
    const std::vector<CoilRow> rows = ReadLiveItems(c, SqlText, Key);
    if (rows.empty()) {
        ItemNo = 0;
        CoilCode = QStringLiteral("");
        TotalCost = 0;
        return false;
    }
    const size_t at = Index > 0 ? static_cast<size_t>(Index) : 0;
    if (at >= rows.size()) return false;
    const CoilRow& row = rows[at];
    ItemNo = row.ItemNo;
    CoilCode = row.CoilCode;
    TotalCost = row.TotalCost;
    CoilType = row.CoilType;
    ItemID = row.ItemID;
    TubeDiameter = row.TubeDiameter;
    FinMaterial = row.FinMaterial;
    CasingStyle = row.CasingStyle;
    Qty = row.Qty;
    Mark = row.Mark;
    Cost = row.TotalPrice;
    GrossMargin = row.GrossMargin;
    AdditionalCost = row.AdditionalCost;
    SellingPrice = row.ExWorksPrice;
    FinWeight = row.WeightFins;
    TubeWeight = row.WeightTubes;
    SheetMetalCost = row.SheetMetal;
    LabourCost = row.Labour;
    LabourHours = row.Labour / 6.4;
    return true;
}

void QuoteHandler::CalCarriage(const QVariant& /*unused*/, const QString& type, double Amount) {
    DbConnection c(Catalog::coildata, QStringLiteral("Working out the carriage of %1").arg(CoilQuotationName(UniqueKey)));
    ConnectionString = ConnectionStringFor(Catalog::coildata);
    QSqlQuery q = Prepare(c, SqlText, QStringLiteral("SELECT i.ItemNo, i.ExWorksPrice, i.Qty FROM %1 i JOIN %2 b ON b.ItemID = i.ItemID "
                                           "WHERE i.UniqueKey = ? AND i.ItemDeleted <> 1 ORDER BY i.ItemNo")
                                .arg(c.table(QStringLiteral("Item")), c.table(QStringLiteral("CostBreakdown"))));
    c.exec(q, {UniqueKey});
    const RowReader r{c, q};
    bool first = true;
    int32_t total = 0;
    while (q.next()) {
        double price = 0;
        int16_t qty = 0;
        ReadItemRow(q, 0, [&] {
            price = r.real(1, "ExWorksPrice");
            qty = r.int16(2, "Qty");
            if (first) {
                ItemNo = r.int16(0, "ItemNo");
                SellingPrice = price;
                first = false;
            }
        });
        // The sum is no one item's fault: said of the items together.
        total = WholeTotal(c, total + price * qty, *this);
    }
    if (first) {
        NoOfItems = 0;
        TotalQuoteValue = 0;
        return;
    }
    TotalQuoteValue = total;
    double carriage;
    if (type == QLatin1String("None"))
        carriage = 0;
    else if (type == QLatin1String("5 %"))
        carriage = std::trunc(total * 0.05);
    else if (type == QLatin1String("7 %"))
        carriage = std::trunc(total * 0.07);
    else if (type == QLatin1String("10 %"))
        carriage = std::trunc(total * 0.1);
    else
        carriage = std::nearbyint(Amount);
    if (type != QLatin1String("None") && carriage < 40) carriage = 40;
    const auto whole = WholeHalfEven<int32_t>(carriage);
    if (!whole) c.fail(QStringLiteral("the carriage amount is out of range"));
    NewCarriage = *whole;
}

void QuoteHandler::AddItem(int32_t ID, int32_t INum, const QString& AddorEdit) {
    {
        DbConnection c(Catalog::coildata, QStringLiteral("Handing coil quotation %1 to the coil-selection program").arg(ID));
        ConnectionString = ConnectionStringFor(Catalog::coildata);
        QSqlQuery q = Prepare(c, SqlText, QStringLiteral("UPDATE %1 SET AddorEdit = ?, ItemNo = ? WHERE UniqueKey = ?")
                                    .arg(c.table(QStringLiteral("CustomerQuote"))));
        c.execOneRow(q, {TextParam(AddorEdit), INum, ID}, QStringLiteral("there is no coil quotation %1").arg(ID));
    }
    auto settings = InstallSettings();
    const QString program = settings->value(QLatin1String(kCoilProgramSetting)).toString().trimmed();
    QString error;
    if (program.isEmpty())
        error = QStringLiteral("The coil-selection program is not set up: the installation setting %1 names no program.")
                    .arg(QLatin1String(kCoilProgramSetting));
    else if (QDir::isRelativePath(program))
        // A relative path would name a program of whatever folder the program was started from.
        error = QStringLiteral("The coil-selection program is not set up: the installation setting %1 is \"%2\", which "
                               "is not a full path. It must be the program's full path, such as /opt/coil/coilsel.")
                    .arg(QLatin1String(kCoilProgramSetting), Shortened(program, 80));
    else if (!AppLauncher().start(program, {QStringLiteral("/quoteid=") + QString::number(ID)}, &error) && error.isEmpty())
        error = QStringLiteral("The coil-selection program could not be started.");
    if (!error.isEmpty()) AppDialogs().message(error.toStdString(), kAppTitle, MsgIcon::Exclamation);
}

// Cuts off the fraction that the member keeps: a labour cost of 70 is stored as 10.9375 hours and
// returned as 10.
double QuoteHandler::GetLabourHours() const { return std::trunc(LabourHours); }

}  // namespace qbk
