// The costing side's one-instance state: HRCostState, the eliminator allowance of the open costing
// window, and the costing lock.
#pragma once

#include "costing/cost_state.h"
#include "costing/eliminators.h"

namespace qbk::costing {

struct CostingState {
    HRCostState Cost;
    EliminatorState Elim;
    // Costing may run without asking for the password: set by an accepted password and by the
    // quotation side, cleared by a rejected one and by a stand-alone start.
    bool CostingUnlocked = false;
};

// The program's single CostingState, alive for the whole run.
CostingState& Costing();

}  // namespace qbk::costing
