// The main window: the selection fields (inputs and results), the menus, the toolbar ToolbarHR
// and the status bar StatusBarHR. One instance, FormInstance<frmHR>::get(), created (and loaded)
// hidden on first use and never unloaded while the program runs.
//
// Other windows reach its fields by control name (text(), setText(), checked(), control()) or
// through the public members, which carry the control names as member and objectName.
#pragma once

#include <QAction>
#include <QDateTime>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "common/qt/form_registry.h"
#include "engine/form.h"
#include "selection/widgets.h"

namespace qbk {

class frmHR : public QMainWindow, public engine::HRForm {
    Q_OBJECT
public:
    frmHR();
    ~frmHR() override;

    // ---- fields by control name (HRForm) ----
    std::string text(std::string_view control) const override;
    // Writes a text box as code does (its change handler runs). For a list: selects the entry
    // with that text; cmbFPI and cmbNoRows, which hold only the selected value in selection
    // mode, take a text that is not in the list as their single entry; otherwise a text that is
    // not in the list selects nothing, so that no other entry stands in for it.
    void setText(std::string_view control, const std::string& text) override;
    void setSingleEntry(std::string_view control, const std::string& entry) override;
    bool checked(std::string_view control) const override;
    void setFocus(std::string_view control) override;
    using QMainWindow::setFocus;
    void enableCostingAndPrint() override;
    void clearResults() override;
    bool binPaybackRunning() override;

    // The control of that name (text box, list, option, frame, picture, button), or nullptr.
    QWidget* control(std::string_view name) const;
    TextBox* textBox(std::string_view name) const;
    ListBox* listBox(std::string_view name) const;
    // Selects optRH or optWB as code does: the option's click handler runs, also when the
    // option was already selected.
    void selectOption(std::string_view name);

    // Toolbar button 1 to 20 (separators included), and status-bar panel 1 to 8.
    QAction* toolbarButton(int index) const;
    StatusPanel* statusPanel(int panel) const;
    QString statusPanelText(int panel) const;
    // The time and date panels, from the given moment (the status bar ticks with the clock).
    void updateClockPanels(const QDateTime& now);
    bool costingEnabled() const;   // cmdCosting (toolbar button 17 follows it)
    bool printEnabled() const;     // cmdPrint

    // ---- handlers ----
    void frmHR_cmdCalculate_Click();
    void frmHR_cmdCosting_Click();
    void frmHR_cmdPrint_Click();
    void frmHR_Form_Activate();
    // An unload request: always refused (returns true: cancel). A close by the user's close
    // control ends the program.
    bool frmHR_Form_QueryUnload(bool byUser);
    void frmHR_mnuPrint_Click();
    void frmHR_mnuExit_Click();
    void frmHR_mnuEfficiency_Click();
    void frmHR_mnuLeavingAir_Click();
    void frmHR_mnuHorizontal_Click();
    void frmHR_mnuVertical_Click();
    void frmHR_mnuSelection_Click();
    void frmHR_mnuRating_Click();
    void frmHR_mnuHeating_Click();
    void frmHR_mnuCooling_Click();
    void frmHR_mnuContents_Click();
    void frmHR_mnuAbout_Click();
    void frmHR_mnuAdditionalInfomation_Click();
    void ToolbarHR_ButtonClick(int index);
    void frmHR_optRH_Click();
    void frmHR_optWB_Click();
    void frmHR_txtSupplyHeight_Change();
    void frmHR_txtSupplyWidth_Change();

    // Activation among the program's own windows: called for every window that becomes active
    // (the window system's activations arrive here through an application event filter).
    // Message boxes, menus, tool tips, the help window and standard dialogs do not count; the
    // main window runs frmHR_Form_Activate when it becomes active coming from another of the
    // program's windows, or shown afresh.
    void noteWindowActivated(QWidget* window);

    // ---- controls ----
    // Air conditions
    QGroupBox *Frame1, *FrameSupplyOn, *FrameSupplyOff, *FrameExtractOn, *FrameExtractOff, *Frame3;
    TextBox *txtDBSupplyOn, *txtWBSupplyOn, *txtRHSupplyOn;
    TextBox *txtDBSupplyOff, *txtWBSupplyOff, *txtRHSupplyOff;
    TextBox *txtDBExtractOn, *txtWBExtractOn, *txtRHExtractOn;
    TextBox *txtDBExtractOff, *txtWBExtractOff, *txtRHExtractOff;
    TextBox *txtEfficiency, *txtHeatRecovered;
    DuctDiagram *frameVertical, *frameHorizontal;
    TextBox *txtAirVolSupplyVertical, *txtAirVolExtractVertical;
    TextBox *txtFaceVelSupplyVertical, *txtFaceVelExtractVertical;
    TextBox *txtAirVolSupplyHorizontal, *txtAirVolExtractHorizontal;
    TextBox *txtFaceVelSupplyHorizontal, *txtFaceVelExtractHorizontal;
    QLabel *imgCoilTop, *imgCoilBottom, *imgCoilLeft, *imgCoilRight;
    QRadioButton *optRH, *optWB;
    // Dimensions
    QGroupBox* Frame2;
    TextBox *txtSupplyHeight, *txtSupplyWidth, *txtExtractHeight, *txtExtractWidth, *txtPressure;
    // Heat pipe parameters
    QGroupBox* Frame4;
    ListBox *cmbFinMaterial, *cmbFinType, *cmbFPI, *cmbNoRows;
    TextBox *txtCoilCode, *txtPDHPSupply, *txtPDHPExtract;
    // Commands, title, logo
    QToolButton *cmdCalculate, *cmdCosting, *cmdPrint;
    QLabel *LabelQBK, *imgLogo;
    // Menus
    QMenu *mnuFile, *mnuMode, *mnuCalculationInputs, *mnuDryWet, *mnuOrientation, *mnuSelectionRating,
        *mnuHeatingCooling, *mnuHelp;
    QAction *mnuPrint, *mnuPrintSummary, *mnuSep2, *mnuExit;
    QAction *mnuEfficiency, *mnuLeavingAir, *mnuDry, *mnuWet, *mnuHorizontal, *mnuVertical, *mnuSelection,
        *mnuRating, *mnuHeating, *mnuCooling;
    QAction *mnuContents, *mnuSep1, *mnuAbout, *mnuSep3, *mnuAdditionalInfomation;
    QToolBar* ToolbarHR;
    QStatusBar* StatusBarHR;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAirConditions(QWidget* central);
    void buildDimensions(QWidget* central);
    void buildParameters(QWidget* central);
    void buildCommands(QWidget* central);
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void setTabOrder();
    void frmHR_Form_Load();
    void registerControl(QWidget* w);
    TextBox* makeBox(const char* name, QWidget* parent, int left, int top, int width);
    QAction* modeItem(QMenu* menu, const char* name, const char* caption, void (frmHR::*handler)());

    std::map<std::string, QWidget*, std::less<>> controls_;
    std::map<std::string, QAction*, std::less<>> modeItems_;
    std::array<QAction*, 21> toolButtons_{};
    std::array<StatusPanel*, 9> panels_{};
    QPointer<QWidget> lastActive_;
    bool centred_ = false;
};

// The main window refuses to be unloaded: an unload from code has no effect (callers that want it
// out of sight hide it as well).
template <>
inline void FormInstance<frmHR>::unload() {}

// The main window's single instance, created and loaded (hidden) when it does not exist yet.
inline frmHR& MainWindow() { return *FormInstance<frmHR>::get(); }

}  // namespace qbk
