// The quantity window: the end of adding or editing an item. The costing window's Save shows it
// modally; its OK stores the selection record as a new item or over the edited one, closes the
// selection windows and brings the quotation manager back.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "quotes/data/Item.h"

namespace qbk {

class Qty : public QDialog {
    Q_OBJECT
public:
    Qty();

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* txtQty;
    QPushButton* Command1;

    // OK. Refuses a quantity that is empty, not a number or below 1, and a value that its column
    // cannot hold, with a message and focus on the field; asks before storing an item whose
    // costing is not complete. A database failure is shown and the windows stay as they were,
    // so that the user can try again.
    void Qty_Command1_Click();

private:
    struct Stored {
        int32_t number = 0;
        QString told;   // what the user is told once the manager is back; empty: nothing
    };
    // Stores the item as the add or edit in hand asks. A commit that lost the connection is told
    // as the database then shows it: stored (the answer, with what to tell), not stored, or not
    // to be told yet (remembered, so that the next OK looks first). Nothing when nothing was stored.
    std::optional<Stored> StoreItem(const ItemValues& values, const QuoteKeys& keys);
};

namespace Main {

// The costing window's Save: the quantity window, modal over the costing window.
void ShowQuantityWindow();

}  // namespace Main
}  // namespace qbk
