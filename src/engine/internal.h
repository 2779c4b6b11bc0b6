// Helpers shared by the engine's own files.
#pragma once

#include <string>
#include <string_view>

#include "common/dialogs.h"
#include "common/numtext.h"
#include "engine/form.h"
#include "engine/hr_state.h"

namespace qbk::engine::detail {

// The calculation modes, read once per calculation. Each pair of check marks is kept one-of-two
// by the window, so one member of each pair decides.
struct Modes {
    bool vertical = true;     // mnuVertical, else horizontal
    bool cooling = false;     // mnuCooling, else supply heated
    bool selection = true;    // mnuSelection, else rating
    bool leavingAir = true;   // mnuLeavingAir, else efficiency target
    bool wetBulb = false;     // optWB, else relative humidity input
    bool horizontal() const { return !vertical; }
    bool heating() const { return !cooling; }
    bool rating() const { return !selection; }
    bool efficiency() const { return !leavingAir; }
    bool rh() const { return !wetBulb; }
};
Modes ReadModes(const HRForm& form);

// The value of a field: the number the regional numeric test approved, so that a text like
// "1,000" (comma grouping) or "2,5" (decimal comma) counts as what the check accepted; a text the
// test refuses falls back to its leading number.
double FieldValue(const HRForm& form, std::string_view control, const NumberFormat& fmt);

inline float Single(double v) { return static_cast<float>(v); }

// Refusals of a calculation whose arithmetic cannot be carried out (a non-finite or physically
// meaningless intermediate): shown under this title.
inline constexpr const char* kCalcRefusedTitle = "Calculation Not Possible";

// Humidity ratio of one air stream entering the coil, from its dry bulb and its RH or wet bulb;
// false when the state is outside what the psychrometric equations can carry (no moisture, a
// non-finite value, vapour pressure at or above the barometric pressure).
bool EnteringHumidityRatio(float db, float rh, float wb, bool wetBulbInput, float p, double& w);

}  // namespace qbk::engine::detail
