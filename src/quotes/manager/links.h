// The quotation manager's ways into the item and document windows: editing a stored item, the
// item view and deleted-items windows, the quantity box of a new item and the document-type
// window. The windows that provide them fill these in once at start-up (see src/app/wiring.cpp);
// an empty link does nothing, after the manager's own refusals have run.
#pragma once

#include <QString>
#include <functional>

namespace qbk::Main {

struct ManagerLinks {
    // EditItem(position): loads the live item at that position (1 = first) into the selection
    // windows for editing and hides the manager.
    std::function<void(int)> editItem;
    // The item view window ViewItem, shown modal.
    std::function<void()> showViewItem;
    // The deleted-items window DeletedItem, loaded and shown modal.
    std::function<void()> showDeletedItem;
    // The quantity window's txtQty (Add sets it to "1").
    std::function<void(const QString&)> setQuantityText;
    // The document-type window QuotationType (menu "Create Quote Document").
    std::function<void()> showQuotationType;
};

// The program's one set of manager links.
ManagerLinks& Links();

}  // namespace qbk::Main
