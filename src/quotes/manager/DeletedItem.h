// The deleted-items window: the numbers of the quotation's deleted items, and Add, which restores
// the one picked and rebuilds the manager. Modal over the manager.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace qbk {

class DeletedItem : public QDialog {
    Q_OBJECT
public:
    // The load step: the list from the database (every deleted item, ascending). A database
    // failure is shown and leaves the list empty.
    DeletedItem();

    QListWidget* DeletedItems;
    QPushButton *CmdAddDeletedItem, *CmdClose;

    // Add: restores the selected item, closes the window and rebuilds the manager; with no entry
    // selected it restores nothing and still closes the window and rebuilds the manager. A
    // database failure is shown and the window stays.
    void DeletedItem_CmdAddDeletedItem_Click();
    // Close: the window goes; the next opening reads the list afresh.
    void DeletedItem_CmdClose_Click();
};

namespace Main {

// The manager's Deleted: a fresh window, shown modally.
void ShowDeletedItems();

}  // namespace Main
}  // namespace qbk
