// The application's one-instance records, owned by one object and reached through App().
#pragma once

#include "engine/hr_state.h"

namespace qbk {

struct AppState {
    // HRCalcState with InputError (and the input checks' MinWetBulb).
    engine::EngineState Engine;
};

// The program's single AppState, alive for the whole run; every record zero at start.
AppState& App();

}  // namespace qbk
