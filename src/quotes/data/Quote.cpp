#include "quotes/data/Quote.h"

#include <QLocale>
#include <cmath>

#include "common/numtext.h"
#include "platform/cmdline/command_line.h"
#include "platform/crmprobe/window_probe.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/quote_totals.h"

namespace qbk {

// Scans the line once, collecting a key after '/' and a value after the '=' of the wanted key. For
// "/A=1 /QuoteId=123 /B=2" and the key QUOTEID, "1" is passed over and the result is "123". Keys
// are compared without regard to case or surrounding blanks. Text before the first '/' is ignored,
// and a value cannot contain '/', since that starts the next key.
QString GetCommandLineArg(const QString& commandLine, const QString& key) {
    QString k, v;
    bool readingKey = false, readingValue = false, found = false;
    const QString wanted = TrimBlanks(key);
    for (const QChar ch : commandLine) {
        if (ch == u'/') {
            // The slash after the wanted value ends the scan, so the first occurrence of a
            // repeated key wins.
            if (found) break;
            k.clear();
            v.clear();
            readingKey = true;
            readingValue = false;
        } else if (ch == u'=') {
            if (TrimBlanks(k).compare(wanted, Qt::CaseInsensitive) == 0) {
                readingValue = true;
                found = true;
            } else {
                readingValue = false;
            }
            readingKey = false;
        } else {
            if (readingKey) k += ch;
            if (readingValue) v += ch;
        }
    }
    // A missing key and a key with a blank value both come back empty, and ParseQuoteId reports
    // both as Missing.
    return found ? TrimBlanks(v) : QString();
}

namespace {

// The quote id is the leading decimal number of the text ("12abc" is 12), made whole with halves
// to even. A text that does not begin with a number names no quotation; nor does a number beyond
// the 32-bit range, however long.
std::optional<int32_t> ParseQuoteId(const QString& text, QuoteIdProblem& problem) {
    if (text.isEmpty()) {
        problem = QuoteIdProblem::Missing;
        return std::nullopt;
    }
    const std::optional<double> number = LeadingNumberOf(text.toStdString());
    if (!number) {
        problem = QuoteIdProblem::Malformed;
        return std::nullopt;
    }
    const auto id = WholeHalfEven<int32_t>(*number);
    if (!id) {
        problem = QuoteIdProblem::OutOfRange;
        return std::nullopt;
    }
    problem = QuoteIdProblem::None;
    return id;
}

}  // namespace

// Only the addresses are kept, so the probe and the command line must outlive the quote.
Quote::Quote() : probe_(&AppWindowProbe()), commandLine_(&AppCommandLine()) {}
Quote::Quote(WindowProbe& probe, const CommandLine& commandLine) : probe_(&probe), commandLine_(&commandLine) {}

QString Quote::ConnectionString() const { return ConnectionStringFor(Catalog::QBKVANTA); }

// Returns true when the program should run without a quotation and false when a quote order was
// found. A true result with problem None means the CRM window is absent or the command line is
// blank; in the other cases standaloneMessage() has a text to show.
bool Quote::Standalone() {
    // Cleared first, so a repeated call does not report the problem of an earlier one.
    problem_ = QuoteIdProblem::None;
    quoteIdText_.clear();
    const std::string title = kCrmWindowTitle;
    // Found at the first look or at an immediate second one: both take the same road.
    if (!probe_->windowExists(title) && !probe_->windowExists(title)) return true;
    const QString commandLine = QString::fromStdString(commandLine_->text());
    if (TrimBlanks(commandLine).isEmpty()) return true;

    quoteIdText_ = GetCommandLineArg(commandLine, QStringLiteral("QUOTEID"));
    const auto id = ParseQuoteId(quoteIdText_, problem_);
    // ParseQuoteId has already put the reason into problem_.
    if (!id) return true;

    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Reading quote order %1").arg(*id));
    QSqlQuery q = c.prepare(QStringLiteral("SELECT QUOTENUM, PROJECTDET, DATEQRXED FROM %1 WHERE uniquekey = ?")
                                .arg(c.table(Catalog::QBKQuoteProg, QStringLiteral("quoteord"))));
    c.exec(q, {*id});
    if (!q.next()) {
        problem_ = QuoteIdProblem::NoSuchQuote;
        return true;
    }
    const RowReader r{c, q};
    // All three columns are read before a member changes. If one of them cannot be read, the key,
    // number, project and dates still belong to the same quote.
    const int32_t number = r.int32(0, "QUOTENUM");
    const QString project = r.isNull(1) ? QStringLiteral("") : r.text(1, "PROJECTDET");
    const QDate raised = r.dateTime(2, "DATEQRXED").date();
    uniquekey_ = *id;
    quoteNumber_ = number;
    projectDetail_ = project;
    dateRaised_ = raised;
    // The date as text in the short format of the default locale, so its look depends on the
    // user's settings.
    dateQuoteRasied_ = QLocale().toString(raised, QLocale::ShortFormat);
    return false;
}

// A long one is cut, so the message stays readable.
QString ShownQuoteId(const QString& text) {
    constexpr qsizetype kShown = 20;
    // Up to 23 characters are shown whole, because 20 plus the three dots would be no shorter. A
    // text of 24 is the first to be cut.
    if (text.size() <= kShown + 3) return text;
    qsizetype cut = kShown;
    // In UTF-16 some characters take two units; stepping back one keeps such a pair from being
    // split at the cut.
    if (text[cut - 1].isHighSurrogate()) --cut;
    return text.left(cut) + QStringLiteral("...");
}

QString Quote::standaloneMessage() const {
    // This local deliberately has the name of the member, so the messages below use the shortened
    // id.
    const QString quoteIdText_ = ShownQuoteId(this->quoteIdText_);
    switch (problem_) {
        case QuoteIdProblem::None: return QString();
        case QuoteIdProblem::Missing:
            return QStringLiteral("The command line names no quotation (QUOTEID is missing). "
                                  "QBK VANTA will run stand-alone.");
        case QuoteIdProblem::Malformed:
            return QStringLiteral("The quotation id \"%1\" on the command line is not a number. "
                                  "QBK VANTA will run stand-alone.").arg(quoteIdText_);
        case QuoteIdProblem::OutOfRange:
            return QStringLiteral("The quotation id \"%1\" on the command line is out of range. "
                                  "QBK VANTA will run stand-alone.").arg(quoteIdText_);
        case QuoteIdProblem::NoSuchQuote:
            return QStringLiteral("The quotation id %1 on the command line names no quote order. "
                                  "QBK VANTA will run stand-alone.").arg(quoteIdText_);
    }
    return QString();
}

namespace {

const char* const kQuotationColumns = "SELECT NoOfItems, QuoteNote, DeliveryWeek, DeliveryAddress, Carriage, Discount, "
                                      "Freight, Installation, Username FROM %1 WHERE QuotationNumber = ? AND uniquekey = ?";

}  // namespace

bool Quote::QuoteExists() { return LoadQuotation() || CreateQuotation(); }

bool Quote::LoadQuotation() {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Opening quotation %1").arg(quoteNumber_));
    return loadRow(c);
}

bool Quote::loadRow(DbConnection& c) {
    QSqlQuery select = c.prepare(QString::fromLatin1(kQuotationColumns).arg(c.table(QStringLiteral("Quotation"))));
    c.exec(select, {quoteNumber_, uniquekey_});
    if (!select.next()) {
        select.finish();
        return false;
    }
    const RowReader r{c, select};
    const int32_t items = r.int32(0, "NoOfItems");
    const QString note = r.trimmedText(1, "QuoteNote");
    const QString week = r.text(2, "DeliveryWeek");
    const QString address = r.trimmedText(3, "DeliveryAddress");
    const double carriage = r.real(4, "Carriage");
    const int16_t discount = r.int16(5, "Discount");
    const double freight = r.real(6, "Freight");
    const double installation = r.real(7, "Installation");
    const QString user = r.trimmedText(8, "Username");
    numberOfItems_ = items;
    quoteNote_ = note;
    deliveryWeek_ = week;
    deliveryAddress_ = address;
    carriage_ = carriage;
    discount_ = discount;
    freight_ = freight;
    installation_ = installation;
    username_ = user;
    select.finish();
    return true;
}

bool Quote::CreateQuotation() {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Opening quotation %1").arg(quoteNumber_));
    QSqlQuery insert = c.prepare(QStringLiteral("INSERT INTO %1 (uniquekey, QuotationNumber, Date, NoOfItems, CustomerRef, "
                                                "QuoteNote, DeliveryWeek, DeliveryAddress, Carriage, Discount, Freight, "
                                                "Installation, Username) VALUES (?, ?, ?, 0, ?, ?, ?, ?, 0, 0, 0, 0, ?)")
                                     .arg(c.table(QStringLiteral("Quotation"))));
    const QString empty = QStringLiteral("");
    try {
        c.exec(insert, {uniquekey_, quoteNumber_, QDate::currentDate(), empty, empty, QStringLiteral("0"), empty,
                        QStringLiteral("Test")});
    } catch (const DbError&) {
        // Another user may have created the row a moment ago.
        if (loadRow(c)) return true;
        throw;
    }
    return false;
}

// Shared by the single-field setters. A column name cannot be a bound parameter, so it is placed
// in the SQL text and must be a fixed name from the code; the value itself is bound. `what`
// appears only in the description of the operation.
void Quote::updateColumn(const char* column, const QVariant& value, const QString& what) {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Saving the %1 of quotation %2").arg(what).arg(quoteNumber_));
    QSqlQuery q = c.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE uniquekey = ? AND QuotationNumber = ?")
                                .arg(c.table(QStringLiteral("Quotation")), QLatin1String(column)));
    c.execOneRow(q, {value, uniquekey_, quoteNumber_},
                 QStringLiteral("quotation %1 is not in the database").arg(quoteNumber_));
}

// The database is written first. If that throws, the assignment is not reached and the member
// still shows what is stored; the setters below keep the same order.
void Quote::NumberOfItems(int32_t value) {
    updateColumn("NoOfItems", value, QStringLiteral("item count"));
    numberOfItems_ = value;
}
void Quote::QuoteNote(const QString& value) {
    updateColumn("QuoteNote", TextParam(value), QStringLiteral("note"));
    quoteNote_ = value;
}
void Quote::DeliveryWeek(const QString& value) {
    updateColumn("DeliveryWeek", TextParam(value), QStringLiteral("delivery weeks"));
    deliveryWeek_ = value;
}
void Quote::Discount(int16_t value) {
    updateColumn("Discount", static_cast<int>(value), QStringLiteral("discount"));
    discount_ = value;
}
void Quote::Freight(double value) {
    updateColumn("Freight", value, QStringLiteral("freight"));
    freight_ = value;
}
void Quote::Installation(double value) {
    updateColumn("Installation", value, QStringLiteral("installation"));
    installation_ = value;
}
// One statement changes the three columns together, where three separate setter calls could stop
// halfway and leave only some of them cleared.
void Quote::ClearMoneyFields() {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Saving the freight, installation and discount of quotation %1").arg(quoteNumber_));
    QSqlQuery q = c.prepare(QStringLiteral("UPDATE %1 SET Freight = ?, Installation = ?, Discount = ? "
                                           "WHERE uniquekey = ? AND QuotationNumber = ?")
                                .arg(c.table(QStringLiteral("Quotation"))));
    c.execOneRow(q, {0.0, 0.0, 0, uniquekey_, quoteNumber_},
                 QStringLiteral("quotation %1 is not in the database").arg(quoteNumber_));
    freight_ = 0;
    installation_ = 0;
    discount_ = 0;
}

void Quote::Username(const QString& value) {
    updateColumn("Username", TextParam(value), QStringLiteral("user name"));
    username_ = value;
}

double Quote::TotalItemPrice() {
    // Reset before the read, so that after a failure DiscountPrice() works from 0 and not from an
    // outdated total.
    keptTotal_ = 0;
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Adding up the items of quotation %1").arg(quoteNumber_));
    QSqlQuery q = c.prepare(QStringLiteral("SELECT Qty, ExWorksPriceUK FROM %1 WHERE uniquekey = ? AND QuotationNumber = ? "
                                           "AND ItemDeleted <> 1")
                                .arg(c.table(QStringLiteral("Item"))));
    c.exec(q, {uniquekey_, quoteNumber_});
    const RowReader r{c, q};
    // Summed from the rows in the database, not from items held in memory. Quantity is turned into
    // a double before multiplying, so a large product does not overflow 32 bits.
    double total = 0;
    while (q.next()) total += static_cast<double>(r.int32(0, "Qty")) * r.int32(1, "ExWorksPriceUK");
    keptTotal_ = total;
    return keptTotal_;
}

QuotationState Quote::ReadState() {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Reading quotation %1").arg(quoteNumber_));
    // One statement, so one state: the quotation's row with each live item, or alone without any.
    QSqlQuery q = c.prepare(QStringLiteral("SELECT q.NoOfItems, q.Discount, q.Freight, q.Installation, %1 FROM %2 q "
                                           "LEFT JOIN %3 i ON i.uniquekey = q.uniquekey AND i.ItemDeleted <> 1 "
                                           "WHERE q.uniquekey = ? AND q.QuotationNumber = ? ORDER BY i.Item")
                                .arg(Item::RowColumns(QStringLiteral("i.")), c.table(QStringLiteral("Quotation")),
                                     c.table(QStringLiteral("Item"))));
    c.exec(q, {uniquekey_, quoteNumber_});
    QuotationState state;
    const RowReader r{c, q};
    bool found = false;
    while (q.next()) {
        if (!found) {
            state.numberOfItems = r.int32(0, "NoOfItems");
            state.discount = r.int16(1, "Discount");
            state.freight = r.real(2, "Freight");
            state.installation = r.real(3, "Installation");
            found = true;
        }
        if (!r.isNull(4)) state.items.push_back(Item::FromRow(r, 4));
    }
    if (!found) c.fail(QStringLiteral("quotation %1 is not in the database").arg(quoteNumber_));
    for (const Item& item : state.items) state.exWorks += item.TotalItemPrice();
    numberOfItems_ = state.numberOfItems;
    discount_ = state.discount;
    freight_ = state.freight;
    installation_ = state.installation;
    keptTotal_ = state.exWorks;
    return state;
}

double Quote::DiscountPrice(int32_t d) { return NetPrice(keptTotal_, d); }

double Quote::CustomsDuty(double net) {
    keptDuty_ = CustomsDutyOn(freight_, net);
    return keptDuty_;
}

double Quote::TQV(double net) { return TotalPrice(keptDuty_, installation_, freight_, net); }

int32_t Quote::TotalQuoteItems() {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Counting the items of quotation %1").arg(quoteNumber_));
    QSqlQuery q = c.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE uniquekey = ? AND QuotationNumber = ? AND ItemDeleted = 0")
                                .arg(c.table(QStringLiteral("Item"))));
    c.exec(q, {uniquekey_, quoteNumber_});
    if (!q.next()) return 0;
    return RowReader{c, q}.int32(0, "COUNT");
}

// Numbers come in ascending order and can be passed to Item::RestoreItem. The list is empty when
// nothing is deleted.
std::vector<int16_t> Quote::DeletedItems() {
    DbConnection c(Catalog::QBKVANTA, QStringLiteral("Listing the deleted items of quotation %1").arg(quoteNumber_));
    QSqlQuery q = c.prepare(QStringLiteral("SELECT Item FROM %1 WHERE uniquekey = ? AND QuotationNumber = ? AND ItemDeleted = 1 "
                                           "ORDER BY Item")
                                .arg(c.table(QStringLiteral("Item"))));
    c.exec(q, {uniquekey_, quoteNumber_});
    std::vector<int16_t> out;
    const RowReader r{c, q};
    while (q.next()) out.push_back(r.int16(0, "Item"));
    return out;
}

}  // namespace qbk
