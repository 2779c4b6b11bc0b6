// The open quotation's header (table Quotation of QBKVANTA) with its totals, and the test that
// decides between stand-alone and quotation mode.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

#include "quotes/data/Item.h"

namespace qbk {

class WindowProbe;
class CommandLine;
class DbConnection;

// The CRM's main window, looked up by this exact title.
inline constexpr const char* kCrmWindowTitle = "Goldmine 6.5 (Corporate Edition)";

// The value of /KEY=VALUE in a command line: the first matching key (letter case and blanks
// around it ignored), the value up to the next "/", blanks removed at both ends; empty text
// when the key is not there.
QString GetCommandLineArg(const QString& commandLine, const QString& key);

// A quote id as a message shows it: a long one is cut after 20 characters, followed by "...".
QString ShownQuoteId(const QString& text);

// Why a command line names no quotation; None when it does.
enum class QuoteIdProblem { None, Missing, Malformed, OutOfRange, NoSuchQuote };

// The live items of a quotation and the stored values its totals come from, as one state of the
// database.
struct QuotationState {
    std::vector<Item> items;   // in item-number order
    double exWorks = 0;        // sum of Qty x ExWorksPriceUK of the items
    int32_t numberOfItems = 0;
    int16_t discount = 0;
    double freight = 0;
    double installation = 0;
};

class Quote {
public:
    // Without arguments the program's own window probe and command line are used.
    Quote();
    Quote(WindowProbe& probe, const CommandLine& commandLine);

    QString ConnectionString() const;

    int32_t uniquekey() const { return uniquekey_; }
    // True for stand-alone mode. Quotation mode needs the CRM's window (at the first or an
    // immediate second look) and a command line whose QUOTEID names a quote order; the quote
    // order's number, project detail and date raised are then read. A command line whose QUOTEID
    // is missing, not a number, out of range or names no quote order leaves the object as it was
    // and answers True; standaloneProblem() then says why. Throws DbError when the quote order
    // cannot be read.
    bool Standalone();
    QuoteIdProblem standaloneProblem() const { return problem_; }
    // The message the user gets for standaloneProblem(); empty when there is none.
    QString standaloneMessage() const;

    int32_t QuoteNumber() const { return quoteNumber_; }
    // Loads the quotation's row, or creates it with its defaults and answers False.
    bool QuoteExists();
    // The two halves of QuoteExists, for an opening that reads everything before it writes:
    // LoadQuotation loads the row and answers whether it is there (and writes nothing);
    // CreateQuotation creates it with its defaults and answers False, or True when another user
    // created it a moment ago (it is then loaded).
    bool LoadQuotation();
    bool CreateQuotation();
    const QString& ProjectDetail() const { return projectDetail_; }
    // The date raised as the system's short date form writes it; DateRaised() as a date.
    const QString& DateQuoteRasied() const { return dateQuoteRasied_; }
    QDate DateRaised() const { return dateRaised_; }

    // Header values; each write updates its column at once and then keeps the value. A write
    // that finds no quotation row, or fails, throws DbError and keeps the old value.
    int32_t NumberOfItems() const { return numberOfItems_; }
    void NumberOfItems(int32_t value);
    const QString& QuoteNote() const { return quoteNote_; }
    void QuoteNote(const QString& value);
    const QString& DeliveryWeek() const { return deliveryWeek_; }
    void DeliveryWeek(const QString& value);
    const QString& DeliveryAddress() const { return deliveryAddress_; }
    double Carriage() const { return carriage_; }
    int16_t Discount() const { return discount_; }
    void Discount(int16_t value);
    double Freight() const { return freight_; }
    void Freight(double value);
    double Installation() const { return installation_; }
    void Installation(double value);
    const QString& Username() const { return username_; }
    void Username(const QString& value);
    // Freight, installation and discount set to 0 in one update (a quotation without live items).
    void ClearMoneyFields();

    // Reads the live items, the item count, discount, freight and installation in one statement
    // and keeps them as this object's values, the ex-works total too; writes nothing. Throws
    // DbError (also when the quotation has no row).
    QuotationState ReadState();

    // Totals.
    double TotalItemPrice();                // sum of Qty x ExWorksPriceUK of the live items; kept
    double DiscountPrice(int32_t discount); // from the kept total, whole, halves to even
    double CustomsDuty(double net);         // (Freight + net) x 0.07; kept
    double TQV(double net);                 // kept duty + Installation + Freight + net, whole
    int32_t TotalQuoteItems();              // count of live items
    std::vector<int16_t> DeletedItems();    // numbers of the deleted items, ascending

    QuoteKeys keys() const { return {uniquekey_, quoteNumber_}; }

private:
    void updateColumn(const char* column, const QVariant& value, const QString& what);
    bool loadRow(DbConnection& c);

    WindowProbe* probe_;
    const CommandLine* commandLine_;
    QuoteIdProblem problem_ = QuoteIdProblem::None;
    QString quoteIdText_;

    int32_t uniquekey_ = 0;
    int32_t quoteNumber_ = 0;
    QString projectDetail_, dateQuoteRasied_;
    QDate dateRaised_;
    int32_t numberOfItems_ = 0;
    QString quoteNote_, deliveryWeek_, deliveryAddress_, username_;
    double carriage_ = 0;
    int16_t discount_ = 0;
    double freight_ = 0, installation_ = 0;
    double keptTotal_ = 0, keptDuty_ = 0;
};

}  // namespace qbk
