// Start-up in quotation or stand-alone mode, and the procedures of module Main that the
// quotation manager and the item windows share.
#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <cstdint>

namespace qbk {

class Customer;
class Quote;

// The object the process starts with: never shown; its load step runs StartUp.
class frmStartup : public QWidget {
    Q_OBJECT
public:
    frmStartup();
    void Form_Load();
};

}  // namespace qbk

namespace qbk::Main {

// The open quotation (the quotation context's CurrentQuote), created empty on first use.
Quote& CurrentQuote();

// Decides the mode (at the first run only) and, in quotation mode, reads the quotation and fills
// and shows the quotation manager; in stand-alone mode shows the splash. Later runs refresh the
// manager. A database failure is shown to the user and leaves the manager as it was.
void StartUp();
// Empties the manager's item panel and money fields (a quotation that had no row yet).
void ResetItemPanel();
// Fills the manager's customer and contact lists from the quote order's `customers` and selects
// the first company.
void LoadCustomers(const Customer& customers);
// Asks "Are You Sure You Want To Quit ?"; Yes ends the program at once.
void ConfirmQuit();
// Presses the manager's "Delete".
void ClickDelete();

}  // namespace qbk::Main
