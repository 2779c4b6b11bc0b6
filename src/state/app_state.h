// The application's one-instance records, owned by one object and reached through App().
#pragma once

#include "engine/hr_state.h"
#include "state/quote_context.h"

namespace qbk {

struct AppState {
    // HRCalcState with InputError (and the input checks' MinWetBulb).
    engine::EngineState Engine;
    // The open quotation and the quotation manager's place in it.
    QuoteContext Quotation;
};

// The program's single AppState, alive for the whole run; every record zero at start.
AppState& App();

}  // namespace qbk
