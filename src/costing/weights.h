// Unit weight (module ModWeights) and overall size (module ModSize) of the costed heat-pipe unit.
#pragma once

#include <string>

#include "costing/cost_state.h"
#include "engine/hr_state.h"

namespace qbk::costing {

// Factor on the total weight when eliminators are fitted.
inline constexpr double kEliminatorWeightFactor = 1.125;

namespace ModWeights {
// FinWeight, TubeWeight, CasingWeight, ChargeWeight and TotalWeight from the rows, tubes high,
// fins per inch and fin material of `hr` and s.TotalFinnedLength (set by the cost build-up).
void CalculateWeights(HRCostState& s, const engine::HRCalcState& hr);
}  // namespace ModWeights

// The Calculate command's weight: TotalWeight, times 1.125 (kept so) with eliminators; returns the
// txtWeight text (whole kilograms).
std::string ApplyEliminatorWeight(HRCostState& s, bool eliminators);

namespace ModSize {
// UnitWidth, UnitHeight and UnitDepth in whole millimetres; returns the txtSize text
// "width x height x depth", e.g. "2250x866x220".
std::string CalculateSize(HRCostState& s, const engine::HRCalcState& hr, bool vertical, bool eliminators);
}  // namespace ModSize

}  // namespace qbk::costing
