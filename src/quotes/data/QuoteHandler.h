// The coil-quotation handler, record side: the CRM contact look-up that the quotation manager
// uses, and the coil-quote records (coildata) with their carriage that the coil documents build on.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <vector>

namespace qbk {

// Installation setting (section [Programs]) naming the maker's coil-selection program.
inline constexpr const char* kCoilProgramSetting = "Programs/CoilSelectionProgram";

// How a message names a coil item by its ItemNo: "item 3", or "an item without a number".
QString CoilItemName(const QVariant& itemNo);

class QuoteHandler {
public:
    // ---- CRM contact look-up ----
    // Loads company `A` (address, telephone, fax) and its contact people.
    void GetNewCompany(const QString& A);
    // Takes the contact, and its telephone and fax where it has them, of the contact record
    // `ContactID` of the company GetNewCompany loaded (`Acc` is not read).
    void GetCurrentContacts(const QString& ContactID, const QString& Acc);
    // Takes the company's own telephone and fax, where given.
    void GetMainContact(const QString& AccountNo);

    const QString& GetContact() const { return Contact; }
    void GetContact(const QString& value) { Contact = value; }
    const QString& GetCompany() const { return Company; }
    const QString& GetTelephone() const { return Telephone; }
    const QString& GetFax() const { return Fax; }
    const QString& GetAddress_1() const { return Address1; }
    const QString& GetAddress_2() const { return Address2; }
    const QString& GetAddress_3() const { return Address3; }
    const QString& GetCity() const { return City; }
    const QString& GetCounty() const { return County; }
    const QString& GetPostCode() const { return PostCode; }
    // Row 0: the main contact (column 1); rows 1 on: the further contacts, column 1 the name and
    // column 2 the record id as the CRM holds them (NULL stays NULL). Column 0 is empty.
    using ContactRow = std::array<QVariant, 3>;
    const std::vector<ContactRow>& Contacts() const { return contacts_; }
    int32_t ContactCount() const { return static_cast<int32_t>(contacts_.size()); }

    // ---- Coil-quote records ----
    void CurrentRecord(int32_t CR) { CurrentRecord_ = CR; }
    // Loads the quote order and its main customer, then loads the coil quotation of the order
    // (with its items) or creates it. A quote order that is not there creates nothing: DbError.
    void CreateNewQuote();
    // Reads the live items: the last becomes the current item; count and value total.
    void GetItems();
    // Makes the live item at `Index` (0 = first) of coil quotation `Key` the current item.
    // False, members kept, when there is no item at that position.
    bool SearchItem(int32_t Index, int32_t Key);
    // Recomputes the value total (price x quantity) and works out NewCarriage.
    void CalCarriage(const QVariant& unused, const QString& CarriageType, double Amount);
    // Hands coil quotation `ID` to the coil-selection program: writes AddorEdit and the item
    // number into its row and starts the program with "/quoteid=ID". A program that is missing
    // is told to the user (the row is written). Throws DbError when the row is not there.
    void AddItem(int32_t ID, int32_t INum, const QString& AddorEdit);

    int32_t GetQuoteNumber() const { return QuoteNumber; }
    int32_t GetUniqueKey() const { return UniqueKey; }
    int32_t GetNoOfItems() const { return NoOfItems; }
    int32_t GetItemNo() const { return ItemNo; }
    const QString& GetCoilCode() const { return CoilCode; }
    double GetTotalCost() const { return TotalCost; }
    int32_t GetTotalQuoteValue() const { return TotalQuoteValue; }
    const QString& GetFinMaterial() const { return FinMaterial; }
    const QString& GetMark() const { return Mark; }
    const QString& GetProjectRef() const { return ProjectRef; }
    // The carriage as read, then takes over NewCarriage (a second call returns the new one).
    int32_t GetCarriage() {
        const int32_t old = Carriage;
        Carriage = NewCarriage;
        return old;
    }
    int32_t GetNewCarriage() const { return NewCarriage; }
    const QString& GetNotes() const { return Notes; }
    int32_t GetDelivery() const { return Delivery; }
    double SheetMetal() const { return SheetMetalCost; }
    double GetLabourCost() const { return LabourCost; }
    double GetLabourHours() const;
    const QVariant& GetDelAddress() const { return DelAddress; }
    const QString& QuoteRef() const { return QuoteRef_; }
    bool quoteExists() const { return QuoteExists; }
    const QString& specificationStatus() const { return SpecificationStatus; }
    int32_t currentRecord() const { return CurrentRecord_; }
    // How a message names coil quotation `key`: by the quote order the user asked for when it is
    // that order's loaded coil quotation ("the coil quotation of quote order 55"), else by its
    // own key ("coil quotation 8").
    QString CoilQuotationName(int32_t key) const;

    // Members the coil documents read.
    QString AccountNo;
    int32_t UniqueKey = 0;
    bool QuoteExists = false;
    QString Contact, Company, Telephone, Fax, Address1, Address2, Address3, City, County, PostCode;
    int32_t QuoteNumber = 0;
    int32_t NoOfItems = 0;
    int32_t ItemNo = 0;
    QString CoilCode;
    double TotalCost = 0;
    QString CoilType;
    int32_t ItemID = 0;
    QString ProjectRef;
    int32_t TotalQuoteValue = 0;
    int32_t Carriage = 0;
    QString TubeDiameter, FinMaterial, CasingStyle, Mark;
    QDate EnquiryDate;
    int32_t Qty = 0;
    double Cost = 0;
    int32_t GrossMargin = 0;
    double AdditionalCost = 0, SellingPrice = 0;
    QString CarriageType;
    int32_t NewCarriage = 0;
    QString Notes;
    int32_t Delivery = 0;
    double FinWeight = 0, TubeWeight = 0, SheetMetalCost = 0, LabourCost = 0, LabourHours = 0;
    QString SpecificationStatus;
    QString MainTelephone, MainFax;
    QVariant DelAddress;
    // The display text of the connection the last operation opened (never holds a password).
    QString ConnectionString;
    // The text of the last statement built; its values are bound parameters, never part of it.
    QString SqlText;

private:
    void LookupQuoteNumber(bool& orderFound);
    void LoadCustomerQuote();
    void AddCustomerQuote();

    int32_t CurrentRecord_ = 0;
    QString QuoteRef_;
    std::vector<ContactRow> contacts_;
};

}  // namespace qbk
