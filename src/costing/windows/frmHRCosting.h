// The costing window: turns the last heat-pipe calculation into a priced unit, with its weight,
// overall size and payback. One default instance (FormInstance<frmHRCosting>); its fields are the
// costing share of the selection record, read and written by control name.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <string>
#include <string_view>

#include "costing/payback/payback.h"
#include "engine/hr_state.h"

namespace qbk::costing {

class frmHRCosting : public QMainWindow, public payback::CostingForm {
    Q_OBJECT
public:
    frmHRCosting();   // the load step

    // payback::CostingForm. text(): a box's text, a list's selected entry ("" for none), a
    // label's caption. setText(): a box's text (its change handler runs) or, for a list, selects
    // the entry with that text (its click handler runs). checked(): check boxes and options.
    std::string text(std::string_view control) const override;
    void setText(std::string_view control, const std::string& text) override;
    void setFocus(std::string_view control) override;
    bool checked(std::string_view control) const override;

    // Code ticks a check box or selects an option: its click handler runs, as a user's click.
    void setChecked(std::string_view control, bool on);
    // A list's position (-1 none); setting it runs the list's click handler.
    int listIndex(std::string_view control) const;
    void setListIndex(std::string_view control, int index);
    // A control by name (nullptr for none).
    QWidget* control(std::string_view name) const;

    // The coil that OpenCostingWindow took from the last successful calculation.
    void setCoil(const engine::HRCalcState& hr) { coil_ = hr; }

    void SaveDefaults();
    void ClearCostingResults();

    // While Calculate runs (the bin payback lets waiting clicks through), an unload only hides the
    // window and takes effect when the command is over. True when the unload was put off so.
    bool putOffUnload();

    // Handlers (window_control_event).
    void cmdcost_Click();
    void Command1_Click();
    void Save_Click();
    void cmdclosecost_Click();
    void cmdBinData_Click();
    void mnuPrint_Click();
    void MnuClose_Click();
    void mnuGotoHelp_Click();
    void mnuAddInfo_Click();
    void mnuAbout_Click();
    void cmbCasingMaterial_Click();
    void cmbDrainpanType_Click();
    void cmbCountry_Click();
    void chkDPCaseMat_Click();
    void chkEliminators_Click();
    void optBinPayback_Click();
    void optPaybackDesign_Click();

    // Main Coil Features
    QLineEdit *txtCoilCode, *txtFinMaterial, *txtNoRows, *txtFPI, *txtTubesHigh, *txtFinnedHeightSupply,
        *txtFinnedLengthSupply, *txtFinnedHeightExtract, *txtFinnedLengthExtract;
    // Options
    QComboBox *cmbCasingMaterial, *cmbDrainpanType;
    QCheckBox *chkDPCaseMat, *chkEliminators;
    QLineEdit *txtGrossMargin, *txtOEMMargin;
    // Payback Calculation
    QComboBox* cmbCountry;
    QLabel *lblExchangeRate, *lblenergycost, *lblannual, *lblAnnualEnergyCostSaving;
    QLineEdit *txtExchangeRate, *txtEnergyCost, *txtAnnualRunHours, *txtSelectedBinCountry;
    QRadioButton *optPaybackDesign, *optBinPayback;
    QPushButton* cmdBinData;
    QLineEdit *txtAnnualEnergySaving, *txtAnnualEnergyCostSaving, *txtPayBackCost;
    // Prices, size and weight
    QLineEdit* txtExWorksPriceSterling;
    QFrame* frmExWorksPriceForeign;
    QLabel* lblExWorksPriceForeign;
    QLineEdit *txtExWorksPriceForeign, *txtSize, *txtWeight;
    // Commands
    QPushButton *cmdcost, *Command1, *Save, *cmdclosecost;
    QAction *mnuPrint, *MnuClose, *mnuGotoHelp, *mnuAddInfo, *mnuAbout;

protected:
    void closeEvent(QCloseEvent* e) override;   // Form_QueryUnload

private:
    void applyBinLocation(int position);
    std::optional<engine::HRCalcState> coil_;
    bool calculating_ = false;
    bool unloadPutOff_ = false;
    int inputChanges_ = 0;   // runs of ClearCostingResults
};

namespace HRMisc {

// Fills the costing window from the last successful calculation and shows it, modeless.
void OpenCostingWindow();
// The costing window's ClearCostingResults, when it is loaded.
void ClearCostingResults();
// Unloads the costing window (without saving its defaults) when it is loaded; the next opening
// starts a fresh costing.
void UnloadCostingWindow();
// Whether the costing window's optBinPayback is selected; false, creating nothing, while the
// window is not loaded.
bool BinPaybackRunning();

}  // namespace HRMisc
}  // namespace qbk::costing
