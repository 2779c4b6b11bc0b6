#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/numtext_qt.h"
#include "common/qt/qt_dialogs.h"
#include "costing/windows/frmBinDataResults.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/ui_common.h"
#include "costing/windows/ui_support.h"
#include "state/app_state.h"

namespace qbk::payback_ui {

namespace {

class QtPaybackHost : public payback::PaybackHost {
public:
    explicit QtPaybackHost(QWidget* busyWidget) : busy_(busyWidget) {}
    void setBusy(bool busy) override {
        if (!busy_) return;
        if (busy)
            busy_->setCursor(Qt::WaitCursor);
        else
            busy_->unsetCursor();
    }
    // Lets the window repaint (the hourglass, the cleared results); clicks and keys wait until the
    // command is over.
    void yieldToEvents() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
    payback::BinResultsForm& binResults() override { return *FormInstance<frmBinDataResults>::get(); }
    void showBinResults() override {
        // Closed by a click let through while the payback yielded: it stays closed rather than
        // coming back empty.
        if (!FormInstance<frmBinDataResults>::isLoaded()) return;
        ui::ShowModeless(FormInstance<frmBinDataResults>::get());
    }

private:
    QWidget* busy_;
};

}  // namespace

payback::PaybackOutcome CalcPayback(payback::CostingForm& costing, engine::HRForm& mainWindow,
                                    QWidget* costingWindow) {
    payback::PaybackModule& data = payback::PaybackData();
    if (costing.checked("optBinPayback")) {
        // The location the costing window shows is the one used: the bin location window is set
        // to it too (a choice there that was never confirmed with its OK goes), so that its bins,
        // the bin charts and the payback all belong to the same location.
        const std::string location = costing.text("txtSelectedBinCountry");
        const int position = SelectBinData::LocationIndex(location);
        if (position >= 0) SetBinLocation(position);
        SelectBinData::LoadBinData(data.Bins, location);
    }
    QtPaybackHost host(costingWindow);
    payback::PaybackContext ctx{costing,    mainWindow, App().Engine,      data.Payback,
                                data.Bins,  AppDialogs(), UserNumberFormat(), host};
    return HRCosting::CalcPayback(ctx);
}

void SetBinLocation(int position) {
    frmSelectBinData* w = FormInstance<frmSelectBinData>::get();
    if (w->cmbLocation->currentIndex() == position)
        w->LoadBinData();
    else
        w->cmbLocation->setCurrentIndex(position);   // loads that location's bins
}

std::string BinLocationText() {
    return FormInstance<frmSelectBinData>::get()->cmbLocation->currentText().toStdString();
}

void ShowBinLocationWindow(QWidget* owner) {
    frmSelectBinData* w = FormInstance<frmSelectBinData>::get();
    costing::SetOwnerWindow(w, owner);
    w->show();
    w->raise();
}

void PressBinLocationOK() { FormInstance<frmSelectBinData>::get()->cmdOK->click(); }

void ShowSummary(QWidget* parent) {
    FormInstance<frmSummary>::unload();
    frmSummary* w = FormInstance<frmSummary>::get();
    if (parent) w->setParent(parent, w->windowFlags());
    RunModal(w);
    FormInstance<frmSummary>::unload();
}

}  // namespace qbk::payback_ui
