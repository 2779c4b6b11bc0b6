/*
 * Connects the costing window with the payback, bin and summary windows through function links.
 * The lambdas look up a window's instance when they are called, so installing the links creates no
 * window.
 */
#include "costing/windows/install.h"

#include "common/qt/form_registry.h"
#include "costing/windows/frmHRCosting.h"

#include "costing/windows/links.h"
#include "costing/windows/ui_support.h"

#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/payback_windows.h"

namespace qbk::costing {

void InstallPaybackLinks() {
    // Works on a copy of the current links, so entries that another installer has set are kept.
    payback_ui::WindowLinks links = payback_ui::Links();
    links.costingWindow = []() -> payback::CostingForm* { return FormInstance<frmHRCosting>::get(); };
    payback_ui::SetWindowLinks(std::move(links));

    CostingLinks& l = costing::Links();
    l.setBinLocation = payback_ui::SetBinLocation;
    l.binLocationText = payback_ui::BinLocationText;
    l.showBinLocationWindow = [] {
        frmSelectBinData* w = FormInstance<frmSelectBinData>::get();
        SetOwnerWindow(w, FormInstance<frmHRCosting>::isLoaded() ? FormInstance<frmHRCosting>::get() : nullptr);
        w->show();
        w->raise();
    };
    l.pressBinLocationOK = payback_ui::PressBinLocationOK;
    l.showSummary = [] { payback_ui::ShowSummary(FormInstance<frmHRCosting>::get()); };
}

}  // namespace qbk::costing
