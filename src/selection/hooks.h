// What the main window needs of the windows built on top of it (the costing window, the password
// window, the summary) and of the program around it. qbk_selection cannot link those libraries
// (they link it), so the program's wiring (src/app/wiring.cpp) fills these in; tests fill in what
// they need. Every hook may be left empty: the main window then behaves as a build without that
// window (the Costing and Print commands do nothing, the bin payback is never running, nothing is
// saved at exit).
#pragma once

#include <functional>

namespace qbk {

struct SelectionHooks {
    // HRMisc::OpenCostingWindow: fills the costing window from the last calculation and shows it,
    // modeless. Run by cmdCosting and toolbar button 17.
    std::function<void()> openCostingWindow;
    // Unloads the costing window when it is loaded; does nothing (and creates nothing) otherwise.
    // Run by every activation of the main window.
    std::function<void()> unloadCostingWindow;
    // Whether the costing window's optBinPayback is selected. Must answer false, creating nothing,
    // while the costing window is not loaded.
    std::function<bool()> binPaybackRunning;
    // Shows the selection summary window modally and returns when it closes (cmdPrint).
    std::function<void()> showSummary;
    // Shows the password window, modeless (menu item "Additional Information").
    std::function<void()> showPasswordWindow;
    // At exit, before the program ends: writes the two remembered-password settings
    // ("RememberAddInfoPassword"/"RememberAddInfoPasswordValue", then
    // "AddInfoPassword"/"AddInfoPassword"). Should write only when this run loaded the password
    // window (or otherwise holds the remembered values), so that a run that never loaded them does
    // not erase what an earlier run stored.
    std::function<void()> saveRememberedPassword;
    // Ends the program at once (the last step of ExitProgram). Empty: QCoreApplication::exit(0).
    // Tests put a recorder here.
    std::function<void()> endProgram;
};

// The program's one set of hooks.
SelectionHooks& Hooks();

}  // namespace qbk
