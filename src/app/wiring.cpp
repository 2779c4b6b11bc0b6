#include "app/wiring.h"

#include <QApplication>
#include <string>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmPassword.h"
#include "costing/windows/links.h"
#include "costing/windows/lock.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/ui_common.h"
#include "platform/cmdline/command_line.h"
#include "platform/secretstore/secret_store.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/db_secret.h"
#include "quotes/manager/DeletedItem.h"
#include "quotes/manager/QuotationType.h"
#include "quotes/manager/QuoteManager.h"
#include "quotes/manager/Qty.h"
#include "quotes/manager/ViewItem.h"
#include "quotes/manager/edit_item.h"
#include "quotes/manager/links.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/startup.h"
#include "selection/frmAboutKesvar.h"
#include "selection/frmHR.h"
#include "selection/hooks.h"
#include "selection/hr_misc.h"
#include "state/app_state.h"

namespace qbk::app {

void WireWindows() {
    // The main window reaches the windows built on top of it.
    SelectionHooks& h = Hooks();
    h.openCostingWindow = [] { costing::HRMisc::OpenCostingWindow(); };
    h.unloadCostingWindow = [] { costing::HRMisc::UnloadCostingWindow(); };
    h.binPaybackRunning = [] { return costing::HRMisc::BinPaybackRunning(); };
    h.showSummary = [] { payback_ui::ShowSummary(&MainWindow()); };
    h.showPasswordWindow = [] { ui::ShowModeless(FormInstance<costing::frmPassword>::get()); };
    h.saveRememberedPassword = [] { costing::SaveRememberedPassword(); };

    // The costing windows reach the main window, the costing window, help and About.
    costing::CostingLinks& l = costing::Links();
    l.mainWindow = []() -> engine::HRForm* { return &MainWindow(); };
    l.mainModeText = [] { return MainWindow().statusPanelText(6).toStdString(); };
    l.disableMainCosting = [] {
        frmHR& main = MainWindow();
        if (QAction* costing = main.toolbarButton(17)) costing->setEnabled(false);
        main.cmdCosting->setEnabled(false);
        main.cmdPrint->setEnabled(false);
    };
    l.costingWindow = []() -> payback::CostingForm* { return FormInstance<costing::frmHRCosting>::get(); };
    l.showHelpContents = [] { qbk::HRMisc::ShowHelpContents(); };
    l.showAbout = [] { ShowAboutWindow(); };
    // ... and the quotation context.
    l.editingItem = [] { return Quotation().EditingItem; };
    l.itemScrollPosition = [] { return static_cast<int>(Quotation().ItemScrollPosition); };
    l.standaloneMode = [] { return Quotation().StandaloneMode; };
    // While an item is edited the costing window opens on its stored costing; Save stores the
    // item through the quantity window.
    l.loadItemCosting = [](int position) { Main::LoadItemCosting(position); };
    l.showQuantityWindow = [] { Main::ShowQuantityWindow(); };

    // The manager's item commands and the quantity box of a new item.
    Main::ManagerLinks& manager = Main::Links();
    manager.editItem = [](int position) { Main::EditItem(position); };
    manager.showViewItem = [] { Main::ShowViewItem(FormInstance<QuoteManager>::get()->ItemScroll->value()); };
    manager.showDeletedItem = [] { Main::ShowDeletedItems(); };
    manager.setQuantityText = [](const QString& text) { FormInstance<Qty>::get()->txtQty->setText(text); };
    // "Create Quote Document" opens the document-type window.
    manager.showQuotationType = [] { Main::mnuCreateQuoteDoc(); };
}

WiredProgram::WiredProgram(int argc, char** argv) {
    // Windows are hidden and shown; the program ends only through Exit.
    QApplication::setQuitOnLastWindowClosed(false);

    WireWindows();
    // A fresh start: no quotation open, the mode not decided yet.
    Quotation() = QuoteContext{};

    SetProgramArguments(argc, argv);
    // Server logins take their password from the environment, else the desktop keyring.
    dbSecrets_ = std::make_unique<KeyringDbSecretStore>(platform::AppSecretStore());
    SetAppDbSecretStore(dbSecrets_.get());

    // Started by the CRM on a quotation, the quotation manager opens it; else the splash, then the
    // main window.
    FormInstance<frmStartup>::get()->Form_Load();
}

WiredProgram::~WiredProgram() {
    CloseIdleDbConnections();
    SetAppDbSecretStore(nullptr);
}

}  // namespace qbk::app
