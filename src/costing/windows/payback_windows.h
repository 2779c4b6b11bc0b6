// The payback, bin and summary windows as the rest of the program reaches them.
#pragma once

#include <functional>
#include <string>

#include "costing/payback/payback.h"

class QWidget;

namespace qbk::payback_ui {

// How these windows reach the main window and the costing window, which live in libraries that
// link this one. Filled in once at start-up by the program's wiring (and by tests). An empty link
// reads as a window holding nothing.
struct WindowLinks {
    // The main window frmHR by control name (texts, lists, mode check marks).
    std::function<engine::HRForm*()> mainWindow;
    // The text of the main window's status bar mode panel ("Selection " or "Rating ").
    std::function<std::string()> mainModeText;
    // The costing window frmHRCosting, loaded hidden when it is not loaded. Besides the fields
    // listed in payback.h the summary reads its texts txtTubesHigh, txtFinnedHeightSupply,
    // txtFinnedLengthSupply, txtFinnedHeightExtract, txtFinnedLengthExtract, cmbCasingMaterial,
    // cmbDrainpanType, txtSize, txtWeight, txtExWorksPriceSterling and the check boxes
    // chkDPCaseMat and chkEliminators through checked().
    std::function<payback::CostingForm*()> costingWindow;
};
void SetWindowLinks(WindowLinks links);
const WindowLinks& Links();

// The payback at the end of the costing window's cost build-up (HRCosting::CalcPayback with the
// program's state, message boxes, number format and bin results window). `costingWindow` gets the
// hourglass while the bin payback runs (may be null). On InputRefused the costing is not complete:
// leave CostingDone false and the Print and Additional Information commands disabled.
// The bin payback uses the bins of the location that the costing window's txtSelectedBinCountry
// names, so the results always belong to the location shown.
payback::PaybackOutcome CalcPayback(payback::CostingForm& costing, engine::HRForm& mainWindow,
                                    QWidget* costingWindow);

// The bin location window as the costing window drives it (for the costing window's links):
// set its location list to a position (loads the window hidden if need be, and the location's
// bins), the selected location's text, show it modeless, press its OK.
void SetBinLocation(int position);
std::string BinLocationText();
void ShowBinLocationWindow();
void PressBinLocationOK();

// Links these windows to the main window frmHR and gives the main window's Print its summary
// (SelectionHooks::showSummary). Available when the program is built with the main window.
void InstallMainWindowLinks();

// Shows the selection summary modally and returns when it closes (the main window's cmdPrint and
// the costing window's Command1).
void ShowSummary(QWidget* parent = nullptr);

}  // namespace qbk::payback_ui
