// The document-type window: the United Kingdom or the Zovor quotation document, and for the Zovor
// document the sales contact to name, which is stored with the quotation as soon as it is chosen.
// OK hides the window (it keeps its choices while loaded) and makes the document; Close unloads it.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "quotes/documents/quotation_document.h"

namespace qbk {

class QuotationType : public QDialog {
    Q_OBJECT
public:
    QuotationType();

    QLabel* Label1;
    QGroupBox* frame1;
    QRadioButton *Option1, *Option2;
    QLabel* Label2;
    QComboBox* Combo1;
    QPushButton *Command1, *Command2;
    QFrame *Shape1, *Shape2;

    // ---- handlers ----
    void Form_Load();
    void Combo1_Click();
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command2_Click();

    // Combo1's list index, as the program sets it: the entry is selected and Combo1_Click runs.
    // An index the list does not have (an empty list) selects nothing and stores nothing.
    void setListIndex(int index);

    const std::vector<quote_document::SalesContact>& contacts() const { return contacts_; }

    // Shown in the list when the installation lists no sales contact.
    static constexpr const char* kNoContacts = "No sales contacts are set up";

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void applyVisibility();

    std::vector<quote_document::SalesContact> contacts_;
};

}  // namespace qbk

namespace qbk::Main {

// The manager's "Create Quote Document": the document-type window, loaded if need be, opened on
// the quotation's stored contact (else the first), shown modal.
void mnuCreateQuoteDoc();
// The quotation document of the open quotation, from the manager's fields and the document-type
// window's choice, with the progress window for its length.
void GenerateQuotation();
// What GenerateQuotation hands the document generator.
quote_document::QuotationInput QuotationDocumentInput();

}  // namespace qbk::Main
