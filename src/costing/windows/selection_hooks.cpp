/*
 * Connects the selection windows and the costing windows by filling two shared tables of
 * callbacks, Hooks() and Links(), so that neither side has to call the other directly. The window
 * callbacks look their form up when they are called, not when they are installed, so filling the
 * tables needs no form yet. The payback code then installs its own links as the last step.
 */
#include "common/qt/form_registry.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmPassword.h"
#include "costing/windows/install.h"
#include "costing/windows/links.h"
#include "costing/windows/lock.h"
#include "selection/frmAboutKesvar.h"
#include "selection/frmHR.h"
#include "selection/hooks.h"
#include "selection/hr_misc.h"

#include "costing/windows/payback_windows.h"

namespace qbk::costing {

void InstallSelectionHooks() {
    SelectionHooks& h = Hooks();
    h.openCostingWindow = [] { HRMisc::OpenCostingWindow(); };
    h.unloadCostingWindow = [] { HRMisc::UnloadCostingWindow(); };
    h.binPaybackRunning = [] { return HRMisc::BinPaybackRunning(); };
    h.showPasswordWindow = [] {
        frmPassword* p = FormInstance<frmPassword>::get();
        p->show();
        p->raise();
        p->activateWindow();
    };
    h.saveRememberedPassword = [] { SaveRememberedPassword(); };

    CostingLinks& l = Links();
    l.mainWindow = []() -> engine::HRForm* { return FormInstance<frmHR>::get(); };
    l.disableMainCosting = [] {
        frmHR* main = FormInstance<frmHR>::get();
        // The toolbar may have no button 17; the two buttons on the form are disabled either way.
        if (QAction* costing = main->toolbarButton(17)) costing->setEnabled(false);
        main->cmdCosting->setEnabled(false);
        main->cmdPrint->setEnabled(false);
    };
    l.showHelpContents = [] { ::qbk::HRMisc::ShowHelpContents(); };
    l.showAbout = [] { ShowAboutWindow(); };

    InstallPaybackLinks();
    // The payback and summary windows read the main window too.
    payback_ui::InstallMainWindowLinks();
}

}  // namespace qbk::costing
