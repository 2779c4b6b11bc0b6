// The payback, bin and summary windows as the rest of the program reaches them.
#pragma once

#include <functional>
#include <string>

#include "costing/payback/payback.h"

class QWidget;

namespace qbk::payback_ui {

// The payback at the end of the costing window's cost build-up (HRCosting::CalcPayback with the
// program's state, message boxes, number format and bin results window). `costingWindow` gets the
// hourglass while the bin payback runs (may be null). On InputRefused the refused box and the
// payback results are empty; the cost build-up's results stand.
// The bin payback uses the bins of the location that the costing window's txtSelectedBinCountry
// names, so the results always belong to the location shown.
payback::PaybackOutcome CalcPayback(payback::CostingForm& costing, engine::HRForm& mainWindow,
                                    QWidget* costingWindow);

// The bin location window as the costing window drives it: set its location list to a position
// (loads the window hidden if need be, and the location's bins), the selected location's text,
// show it modeless in front of `owner`, press its OK.
void SetBinLocation(int position);
std::string BinLocationText();
void ShowBinLocationWindow(QWidget* owner);
void PressBinLocationOK();

// Shows the selection summary modally and returns when it closes (the main window's cmdPrint and
// the costing window's Command1).
void ShowSummary(QWidget* parent = nullptr);

}  // namespace qbk::payback_ui
