// Helpers shared by the engine's own files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Reads the main window's numeric fields once per calculation. The value of a field is the
// number the regional numeric test approved, so that a text like "1,000" (comma grouping) or
// "2,5" (decimal comma) counts as what the check accepted; a text the test refuses falls back to
// its leading number.
class FieldReader {
public:
    FieldReader(const HRForm& form, const NumberFormat& fmt) : form_(form), fmt_(fmt) {}
    bool numeric(std::string_view control) { return entry(control).regional.has_value(); }
    double value(std::string_view control);
    // Forgets what was read of a field the checks have just rewritten.
    void forget(std::string_view control);

private:
    struct Entry {
        std::string name;
        std::optional<double> regional;
        double leading = 0;
    };
    Entry& entry(std::string_view control);
    const HRForm& form_;
    const NumberFormat& fmt_;
    std::vector<Entry> entries_;
};

// CheckInputs reading through the driver's reader.
void CheckInputsWith(EngineState& st, HRForm& form, Dialogs& dialogs, FieldReader& reader);

inline float Single(double v) { return static_cast<float>(v); }

// Refusals of a calculation whose arithmetic cannot be carried out (a non-finite or physically
// meaningless intermediate): shown under this title.
inline constexpr const char* kCalcRefusedTitle = "Calculation Not Possible";

// Humidity ratio of one air stream entering the coil, from its dry bulb and its RH or wet bulb;
// false when the state is outside what the psychrometric equations can carry (no moisture, a
// non-finite value, vapour pressure at or above the barometric pressure).
bool EnteringHumidityRatio(float db, float rh, float wb, bool wetBulbInput, float p, double& w);

// The coil model for the face areas, velocities, fin type and capacity rates of one state:
// the film resistances are worked out once, the effectiveness of each coil then costs a few
// multiplications.
class EffectivenessModel {
public:
    explicit EffectivenessModel(const HRCalcState& hr);
    float operator()(float fpi, float rows) const;

private:
    double larger_, minCapacity_;
    double u_[2];   // overall coefficient at 6 fins per inch and at any other
};

// The selection in its three parts: the air entering, the required efficiency and the leaving
// temperatures (writes txtDBExtractOff); the search for the coil (FPI, NoRows), which shows
// nothing; then the two row messages, with InputError set beyond 16 rows.
void SelectLeavingTemperatures(EngineState& st, HRForm& form, const Modes& m);
void SelectSearch(HRCalcState& hr);
void SelectRowMessages(EngineState& st, HRForm& form, Dialogs& dialogs);

}  // namespace qbk::engine::detail
