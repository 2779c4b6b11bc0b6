// The quotation manager: the home window of quotation mode. It shows the open quotation's header,
// customers and contacts, its live items one at a time, its money fields and totals and its note,
// and writes every field that belongs to the quotation to the database as soon as it changes; a
// discount the user types is stored when the entry is finished, and only from 0 to 100.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qbk {

class Item;
class QuoteHandler;
class DbError;

// A label whose caption change runs a handler, as the manager's computed totals are chained.
// Setting the caption it already shows is no change.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setCaption(const QString& text);
signals:
    void captionChanged();
};

class QuoteManager : public QMainWindow {
    Q_OBJECT
public:
    QuoteManager();
    ~QuoteManager() override;

    // ---- menus ----
    QMenu *munFile, *munExit;
    QAction *mnuCreateQuoteDoc, *MnuClose;

    // ---- Customer Details ----
    QGroupBox* frmCustomerDetails;
    QComboBox *ComCustomers, *ComContacts;
    QLineEdit *txtCompany, *txtContact, *txtTel, *txtFax, *Text1;
    QListWidget* lstAddress;

    // ---- Quote Details ----
    QGroupBox* Frame4;
    QLabel *txtQuotationNumber, *TxtProjectRef, *txtDate;

    QTabWidget* SSTab1;

    // ---- tab "Item Details": the item panel ----
    QLabel *Label1, *lblItemNumber;
    // The label array QuoteDetails; element 5 is the item counter (the others are not used).
    std::array<QLabel*, 6> QuoteDetails{};
    QLabel *Label19, *txtCoilCode, *Label21, *lblFins, *Label17, *Label23, *Label22, *lblOverallSize;
    QLabel *Label35, *lblSheetMetal, *Label34, *lblDrainpan, *lblEliminators, *txtEliminators;
    QLabel *Label38, *txtGrossMargin, *Label7, *lblExWorkPriceItem, *Label20, *lblQty, *Label26, *lblTotalPrice;
    QLabel* Label25;
    QLineEdit* Text2;
    QScrollBar* ItemScroll;
    QPushButton *CmdAddItem, *CmdDelete, *CmdEdit, *Command1, *Command3, *CmdRestore;

    // ---- tab "Item Details": the quotation's money fields ----
    QLabel* Label2;
    CaptionLabel* lblExWorksPrice;
    QLabel* Label8;
    QLineEdit* text7;
    QLabel* Label5;
    CaptionLabel* Label6;
    QLabel *Label31, *Label3, *Label4;
    QLineEdit *Text5, *Text4, *Text6;
    QLabel *Label13, *Label14;

    // ---- tab "Quote Notes" ----
    QTextEdit* QuoteNote;
    QLabel *lblDelivery, *lblWorkingWeeks;
    QLineEdit* Text3;

    // ---- handlers ----
    void Form_Load();
    void ItemScroll_Change();
    void CmdAddItem_Click();
    void CmdDelete_Click();
    void CmdEdit_Click();
    void Command1_Click();
    void Command3_Click();
    void CmdRestore_Click();
    void MnuClose_Click();
    void mnuCreateQuoteDoc_Click();
    void QuoteNote_Change();
    void Text3_Change();
    void Text2_Change();
    // The discount box changed. What the program writes is stored at once; what the user types
    // is priced as it goes and stored when the entry is finished (FinishEntries).
    void text7_Change();
    // Leaving the discount box: false (the move refused, the focus back in the box) when the
    // discount is not from 0 to 100.
    bool text7_Validate();
    void Text4_Change();
    void Text5_Change();
    void Text6_Change();
    void Label6_Change();
    void lblExWorksPrice_Change();
    void ComCustomers_Click();
    // Another tab chosen: leaving "Item Details" leaves its discount box, so with no discount
    // from 0 to 100 there the move is cancelled, after the discount's message.
    void SSTab1_Click(int index);

    // Presses "Delete".
    void ClickDelete();

    // The user's entries in the money boxes end here (the box is left, the document is asked
    // for, the window or the program is closed): a discount typed from 0 to 100 is stored, and
    // each box shows the value stored. False, after the discount's message and with the focus
    // back in its box, while the discount box holds no discount from 0 to 100; the stored
    // discount then stays what it was before the entry.
    bool FinishEntries();

    // Reads the quotation again (live items, item count, discount, freight, installation, as one
    // state of the database) and shows it: the same position of the item panel, the money boxes
    // and totals. The items read are kept for the document (documentItems). False, after the
    // message, when it cannot be read.
    bool ShowQuotationAsStored();
    // The live items last read by ShowQuotationAsStored, from which the document is made (none
    // before the first reading).
    const std::optional<std::vector<Item>>& documentItems() const { return documentItems_; }

    // Shows `item` in the item panel (a default Item for none) and makes it the current item.
    void ShowItem(const Item& item);
    // The item panel for `count` live items at `position` (0 for none), showing `item` there: the
    // scroll bar, the position text, and the money boxes and note enabled only with items.
    void ShowItems(int count, int position, const Item& item);
    // The number shown in lblItemNumber, read as the panel's item number (0 for none).
    int16_t ShownItemNumber() const;
    // The customer panel's look-up object, made by the first company chosen.
    QuoteHandler* quoteHandler() const { return handler_.get(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    // The net ex-works price shown, none while the discount is refused.
    std::optional<double> shownNet() const;
    void showTotal();
    void showDuty();
    // A failed write: the message with the error's text; the box goes back to its last text.
    void writeFailed(const DbError& e, QLineEdit* box, const QString& previous);
    // Sets a box's text without running its change handler.
    static void setQuietly(QLineEdit* box, const QString& text);
    // Stores a discount unless it is stored already; false after a failed write.
    bool storeDiscount(int16_t discount);
    // The end of an entry in one money box (see FinishEntries).
    bool finishDiscount();
    void showStored(QLineEdit* box);

    std::unique_ptr<QuoteHandler> handler_;
    QString shownMark_;      // the mark of the item shown, as stored
    int shownPosition_ = 0;  // the scroll position of the item shown
    QString lastText2_, lastText3_, lastText4_, lastText5_, lastText7_;
    std::optional<std::vector<Item>> documentItems_;
    int discountChecks_ = 0;  // times the discount's message was shown: a later check of the same leave is not shown again
};

}  // namespace qbk
