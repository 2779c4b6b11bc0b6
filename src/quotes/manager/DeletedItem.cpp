#include "quotes/manager/DeletedItem.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/qt_dialogs.h"
#include "quotes/data/db_error.h"
#include "quotes/data/Item.h"
#include "quotes/data/Quote.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/startup.h"
#include "state/app_state.h"

namespace qbk {

DeletedItem::DeletedItem() {
    setObjectName("DeletedItem");
    setWindowTitle("Deleted Items");
    setModal(true);
    DeletedItems = new QListWidget(this);
    DeletedItems->setObjectName("DeletedItems");
    DeletedItems->setFixedSize(130, 190);
    CmdAddDeletedItem = new QPushButton("Add", this);
    CmdAddDeletedItem->setObjectName("CmdAddDeletedItem");
    CmdClose = new QPushButton("Close", this);
    CmdClose->setObjectName("CmdClose");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {CmdAddDeletedItem, CmdClose}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(12);
    layout->addWidget(DeletedItems);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdAddDeletedItem, &QPushButton::clicked, this, &DeletedItem::DeletedItem_CmdAddDeletedItem_Click);
    connect(CmdClose, &QPushButton::clicked, this, &DeletedItem::DeletedItem_CmdClose_Click);

    // Load: every deleted item the database holds.
    DeletedItems->clear();
    try {
        // DeletedItems() runs once, before the first entry is added, so a failed read cannot leave
        // a partly filled list.
        for (int16_t number : Main::CurrentQuote().DeletedItems()) DeletedItems->addItem(QString::number(number));
    } catch (const DbError& e) {
        AppDialogs().message(("The deleted items could not be read.\n\n" + e.text()).toStdString(), kAppTitle,
                             MsgIcon::Exclamation);
    }
}

void DeletedItem::DeletedItem_CmdAddDeletedItem_Click() {
    // With no entry picked nothing is restored; the window still goes and the manager is rebuilt.
    QListWidgetItem* entry = DeletedItems->currentItem();
    if (entry && entry->isSelected()) {
        const QuoteContext& ctx = Quotation();
        try {
            Item().RestoreItem(entry->text(), QuoteKeys{ctx.QuoteUniqueKey, ctx.CurrentQuotationNumber});
        } catch (const DbError& e) {
            AppDialogs().message(("The item could not be restored.\n\n" + e.text()).toStdString(), kAppTitle,
                                 MsgIcon::Exclamation);
            return;
        }
    }
    FormInstance<DeletedItem>::unload();
    Main::StartUp();
}

void DeletedItem::DeletedItem_CmdClose_Click() { FormInstance<DeletedItem>::unload(); }

namespace Main {

void ShowDeletedItems() {
    // An instance left loaded would still show the numbers it read when it was constructed.
    FormInstance<DeletedItem>::unload();
    RunModal(FormInstance<DeletedItem>::get());
    // Escape ends the dialog through QDialog::reject, which does not pass through the Close
    // handler, so the window is unloaded here as well.
    FormInstance<DeletedItem>::unload();
}

}  // namespace Main
}  // namespace qbk
