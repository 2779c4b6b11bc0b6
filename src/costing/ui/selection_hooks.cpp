#include "common/qt/formregistry.h"
#include "costing/ui/frm_hr_costing.h"
#include "costing/ui/frm_password.h"
#include "costing/ui/install.h"
#include "costing/ui/lock.h"
#include "selection/hooks.h"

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
    InstallPaybackLinks();
}

}  // namespace qbk::costing
