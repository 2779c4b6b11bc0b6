// Entry points of the heat-pipe rating engine.
#pragma once

#include "common/dialogs.h"
#include "common/numtext.h"
#include "engine/form.h"
#include "engine/hr_state.h"

namespace qbk::engine {

// The calculation behind the main window's Calculate button: checks the inputs, reads them into
// st.HR, selects or rates the coil and writes every result into its field. A refusal shows its
// message through `dialogs` (none for the silent ones during the bin payback), blanks the results
// and leaves costing and printing disabled; success enables them. `fmt` is the user's regional
// number format, used by the numeric tests of the input checks.
void CalculateHR(EngineState& st, HRForm& form, Dialogs& dialogs, const NumberFormat& fmt);

// The input checks: stop at the first bad field with its message, empty the field where the check
// says so, move the focus to it and set st.InputError. Also stores SupplyOnDB, ExtractOnDB and
// MinWetBulb. Runs as part of CalculateHR; exposed for tests.
void CheckInputs(EngineState& st, HRForm& form, Dialogs& dialogs, const NumberFormat& fmt);

// Effectiveness of a coil of `fpi` fins per inch and `rows` rows for the face areas, face
// velocities, fin type and capacity rates now in `hr`.
float HeatPipeEffectiveness(const HRCalcState& hr, float fpi, float rows);

// Selection: finds the fewest rows, then fewest fins per inch, whose effectiveness exceeds the
// required efficiency; leaving temperatures from the required efficiency. Writes txtDBExtractOff.
// Sets st.InputError beyond 16 rows. Run by CalculateHR after the inputs are read.
void SelectHeatPipe(EngineState& st, HRForm& form, Dialogs& dialogs);

// Rating of the coil in st.HR.FPI / st.HR.NoRows. Writes txtDBExtractOff and txtEfficiency.
void RateHeatPipe(EngineState& st, HRForm& form);

}  // namespace qbk::engine
