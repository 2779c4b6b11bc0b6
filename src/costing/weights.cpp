/*
 * Works out the weight and outer size of a unit from its rows, tubes, fins and total finned
 * length, and stores the results in the costing state. TotalFinnedLength must be set first.
 * CalculateWeights starts the total afresh and ApplyEliminatorWeight then multiplies it in place,
 * so a second call without recalculating applies the factor twice.
 */
#include "costing/weights.h"

#include <cmath>

#include "common/numtext.h"
#include "costing/cost_buildup.h"

namespace qbk::costing {

namespace {
// Sums run in double and are cut to single precision where they are stored.
inline float F(double x) { return static_cast<float>(x); }

// Rounds a dimension to a whole millimetre through its "0" mask text.
float WholeMillimetres(float value) { return F(LeadingNumber(FormatMask(value, 0))); }
}  // namespace

namespace ModWeights {

void CalculateWeights(HRCostState& s, const engine::HRCalcState& hr) {
    const double R = hr.NoRows, TH = hr.TubesHigh, L = s.TotalFinnedLength, fpi = hr.FPI;
    s.FinWeight = F((R * 0.033 * TH * 0.0381) * (fpi * L / 25.4) * 0.00015 * 2740);
    if (hr.FinMaterial == kCopper) s.FinWeight = F(s.FinWeight * 3.25);
    if (hr.FPI == 6 && hr.FinMaterial != kCopper) s.FinWeight = F(s.FinWeight * 1.66);
    s.TubeWeight = F(1.458e-5 * TH * R * (L / 1000) * 8910);
    s.CasingWeight = F((2 * (R * 0.033 + 0.1) * L / 1000 + (R * 0.033 + 0.1) * TH * 0.0381 * 3) * 0.0016 * 7200);
    s.ChargeWeight = F(TH * R * (L / 8000) / 3);
    s.TotalWeight = F(static_cast<double>(s.TubeWeight) + s.FinWeight + s.CasingWeight + s.ChargeWeight);
}

}  // namespace ModWeights

std::string ApplyEliminatorWeight(HRCostState& s, bool eliminators) {
    if (eliminators) s.TotalWeight = F(s.TotalWeight * kEliminatorWeightFactor);
    return FormatMask(s.TotalWeight, 0);
}

namespace ModSize {

std::string CalculateSize(HRCostState& s, const engine::HRCalcState& hr, bool vertical, bool eliminators) {
    const double R = hr.NoRows, TH = hr.TubesHigh, L = s.TotalFinnedLength;
    // The two rules meet at 3 rows: 3 * 35 + 80 = 185. A vertical unit of 4 rows, 20 tubes high
    // and 2000 mm long gives "2250x866x220", or a depth of 400 with eliminators.
    double depth = R < 3 ? 185 : R * 35 + 80;
    if (eliminators) depth += 180;
    if (vertical) {
        s.UnitWidth = F(L + 250);
        s.UnitHeight = F(std::floor(TH * 38.1 + 4 + 100));
    } else {
        s.UnitWidth = F(std::floor((TH + 2) * 38.1 + 4 + 100));
        s.UnitHeight = F(L + 250);
    }
    s.UnitDepth = F(depth);
    // The rounded values replace the stored ones, so the state and the returned text agree.
    s.UnitWidth = WholeMillimetres(s.UnitWidth);
    s.UnitHeight = WholeMillimetres(s.UnitHeight);
    s.UnitDepth = WholeMillimetres(s.UnitDepth);
    return PlainNumber(s.UnitWidth) + "x" + PlainNumber(s.UnitHeight) + "x" + PlainNumber(s.UnitDepth);
}

}  // namespace ModSize
}  // namespace qbk::costing
