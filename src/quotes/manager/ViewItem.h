// The item view window: every stored value of the item in the manager's panel, read-only, on two
// tabs of caption and value labels (A1 to A30, B1 to B30). Modal over the manager.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <array>

#include "quotes/data/Item.h"

namespace qbk {

class ViewItem : public QDialog {
    Q_OBJECT
public:
    ViewItem();

    QTabWidget* SSTab1;
    // Index 1 to 30 (0 unused), as the pairs are numbered.
    std::array<QLabel*, 31> A{}, B{};
    QPushButton* Command3;

    // Fills the title and the value labels from an item.
    void fill(int16_t itemNumber, const QString& mark, const ItemValues& v);

    void ViewItem_Command3_Click();
};

namespace Main {

// The texts of the 30 value labels for an item, pair 1 first.
std::array<QString, 30> ItemDetailTexts(const ItemValues& v);

// Loads the live item at `position` into the view window (title and values). The user is told
// when it cannot be read; false then.
bool ShowItemDetails(int32_t position);

// The manager's View: ItemScrollPosition = the panel's scroll value, then the window filled and
// shown modally. Nothing is shown when the item cannot be read.
void ShowViewItem(int32_t scrollValue);

}  // namespace Main
}  // namespace qbk
