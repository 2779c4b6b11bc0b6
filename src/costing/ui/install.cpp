/*
 * Connects the costing window with the payback windows by filling two tables of callbacks, so that
 * each side reaches the other through its links. The callbacks look up their windows when they
 * run, not at installation.
 */
#include "costing/ui/install.h"

#include "common/qt/formregistry.h"
#include "costing/ui/frm_hr_costing.h"

#include "costing/ui/links.h"
#include "costing/ui/ui_support.h"

#include "costing/ui_payback/frmSelectBinData.h"
#include "costing/ui_payback/payback_ui.h"

namespace qbk::costing {

void InstallPaybackLinks() {
    // Works on a copy and hands it back, so links set earlier by others are kept.
    payback_ui::WindowLinks links = payback_ui::Links();
    links.costingWindow = []() -> payback::CostingForm* { return FormInstance<frmHRCosting>::get(); };
    payback_ui::SetWindowLinks(std::move(links));

    CostingLinks& l = costing::Links();
    l.setBinLocation = payback_ui::SetBinLocation;
    l.binLocationText = payback_ui::BinLocationText;
    l.showBinLocationWindow = [] {
        frmSelectBinData* w = FormInstance<frmSelectBinData>::get();
        // Without a loaded costing window the bin window gets no owner.
        SetOwnerWindow(w, FormInstance<frmHRCosting>::isLoaded() ? FormInstance<frmHRCosting>::get() : nullptr);
        w->show();
        w->raise();
    };
    l.pressBinLocationOK = payback_ui::PressBinLocationOK;
    l.showSummary = [] { payback_ui::ShowSummary(FormInstance<frmHRCosting>::get()); };
}

}  // namespace qbk::costing
