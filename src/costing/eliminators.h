// The eliminators' air pressure drop, added to the heat-pipe pressure drop of the cooled stream
// as the main window shows it (module HRMisc).
#pragma once

#include <string>

#include "common/dialogs.h"
#include "common/numtext.h"
#include "engine/form.h"

namespace qbk::costing {

// 20 Pa at 2 m3/s, growing with the square of the air volume.
inline constexpr double kEliminatorDropAt2 = 20.0;   // Pa
inline constexpr double kEliminatorRefVolume = 2.0;  // m3/s
double EliminatorAllowance(double airVolume);

// Module state: what was added, to which box, and the box's text before it.
struct EliminatorState {
    float ElimBasePressureDrop = 0;   // Pa, the stream's drop before the allowance
    float ElimPressureDrop = 0;       // Pa, with the allowance
    bool ElimPressureDropAdded = false;
    std::string box;        // txtPDHPExtract (supply heated) or txtPDHPSupply (supply cooled)
    std::string baseText;   // the box's text before the allowance
};

namespace HRMisc {

// With `eliminators` ticked: adds the allowance to the cooled stream's pressure-drop box once per
// opening of the costing window and says so. A later call keeps it shown, silently, also when a
// recalculation has rewritten the box meanwhile. Unticked: takes an added allowance out again.
void AddEliminatorPressureDrop(EliminatorState& e, bool eliminators, engine::HRForm& main, Dialogs& dialogs,
                               const NumberFormat& fmt);

// Puts the box back to its text before the allowance, if it still shows the allowance.
void RemoveEliminatorPressureDrop(EliminatorState& e, engine::HRForm& main);

// The costing window has closed: the next opening starts afresh.
inline void ResetEliminatorPressureDrop(EliminatorState& e) { e = EliminatorState{}; }

}  // namespace HRMisc
}  // namespace qbk::costing
