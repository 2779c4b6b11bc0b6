/*
 * Fills the hooks through which the selection side opens, unloads and queries costing, and the
 * links through which costing reaches the main window. InstallSelectionHooks also runs the payback
 * installation, so one call sets up all three groups. The callbacks find their windows when they
 * run.
 */
#include "common/qt/formregistry.h"
#include "costing/ui/frm_hr_costing.h"
#include "costing/ui/frm_password.h"
#include "costing/ui/install.h"
#include "costing/ui/links.h"
#include "costing/ui/lock.h"
#include "selection/frmaboutkesvar.h"
#include "selection/frmhr.h"
#include "selection/hooks.h"
#include "selection/hrmisc.h"

#include "costing/ui_payback/payback_ui.h"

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
        // The toolbar lookup can give null, so it is tested before use; the two buttons are
        // disabled either way.
        if (QAction* costing = main->toolbarButton(17)) costing->setEnabled(false);
        main->cmdCosting->setEnabled(false);
        main->cmdPrint->setEnabled(false);
    };
    // The leading ::qbk:: picks the HRMisc directly inside qbk, whatever HRMisc a plain name would
    // find from within qbk::costing.
    l.showHelpContents = [] { ::qbk::HRMisc::ShowHelpContents(); };
    l.showAbout = [] { ShowAboutWindow(); };

    InstallPaybackLinks();
    // The payback and summary windows read the main window too.
    payback_ui::InstallMainWindowLinks();
}

}  // namespace qbk::costing
