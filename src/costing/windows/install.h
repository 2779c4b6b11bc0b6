// Wiring of the costing windows into the program, called once by main() at start-up.
#pragma once

namespace qbk::costing {

// Puts the costing side into the main window's hooks: opening and unloading the costing window,
// whether the bin payback runs, the password window of "Additional Information", and saving the
// remembered password at exit. Also links the payback windows to the costing window (see
// InstallPaybackLinks) and the costing window to the main window.
void InstallSelectionHooks();

// Links the payback, bin and summary windows to the costing window and its CostingDone.
void InstallPaybackLinks();

}  // namespace qbk::costing
