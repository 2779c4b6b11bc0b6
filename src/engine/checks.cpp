// The input checks of a calculation, in their fixed order: the first bad field is reported.

#include "engine/engine.h"
#include "engine/internal.h"

namespace qbk::engine {

using detail::Modes;
using detail::Single;

namespace {

// Dialog titles. They tell the kind of refusal, while the message text names the field.
constexpr const char* kNN = "Non-Numeric Value or Return Key Pressed";
constexpr const char* kVR = "Value Out Of Range";
// This title goes with comparisons that involve the extract on temperature; the next one goes with
// supply on against supply off.
constexpr const char* kVC = "Values Not Compatable";
constexpr const char* kIO = "Incompatable on-off temperatures";
constexpr const char* kWetBulbAboveDry = "Wet Bulb Greater Than Dry Bulb";
constexpr const char* kAirVolumeRange = "Air Volume Out of Range";

// Each check returns true when it refuses; the checks are chained with || so that the first
// refusal ends them.
class Checker {
public:
    // Keeps references only, so all four arguments must outlive the checker. It is made on the
    // stack for a single pass.
    Checker(EngineState& st, HRForm& form, Dialogs& dialogs, detail::FieldReader& reader)
        : st_(st), form_(form), dialogs_(dialogs), reader_(reader) {}

    // Never fails: text that does not parse in the regional format falls back to its leading
    // number. A range check therefore means something only after notNumeric has passed the same
    // field.
    double value(std::string_view field) { return reader_.value(field); }

    // The one place where a dialog is shown. It returns true in every case, so it can stand as the
    // last operand of an && and end the chain of checks. The outcome reaches the caller through
    // InputError, which is set here and cleared nowhere in the checks.
    bool refuse(const std::string& message, const char* title, std::string_view focus,
                bool emptyField = false, MsgIcon icon = MsgIcon::Information) {
        dialogs_.message(message, title, icon);
        if (emptyField) {
            form_.setText(focus, "");
            // The reader keeps the first parse of a field. Without this, a later value() would
            // still return the number that has just been wiped from the box.
            reader_.forget(focus);
        }
        form_.setFocus(focus);
        st_.InputError = true;
        return true;
    }

    // Has to come before the range check of the same field, because value() gives a number for bad
    // text too.
    bool notNumeric(std::string_view field, const char* message) {
        if (reader_.numeric(field)) return false;
        return refuse(message, kNN, field);
    }

    // Dry and wet bulbs: greater than -30 and less than 100.
    bool temperatureOutside(std::string_view field, const char* message) {
        const double v = value(field);
        // The && runs refuse only when the range test holds. Both limits are themselves refused:
        // -30 stops here, -29.9 goes on.
        return (v <= -30 || v >= 100) && refuse(message, kVR, field);
    }

    bool rhOutside(std::string_view field, const char* message) {
        const double v = value(field);
        // 100 passes but 0 does not: the driver needs moisture in the entering air, and
        // EnteringHumidityRatio accepts only a humidity ratio above zero.
        return (v <= 0 || v > 100) && refuse(message, kVR, field);
    }

    bool airVolumeOutside(std::string_view field, const char* message) {
        const double v = value(field);
        // Both limits pass. The final true empties the box on refusal, whereas the temperature,
        // humidity and dimension checks leave the typed text in place.
        return (v < 0.1 || v > 100) && refuse(message, kAirVolumeRange, field, true);
    }

    bool dimensionOutside(std::string_view field, const char* message) {
        const double v = value(field);
        // Both limits pass: 200 and 2500 are accepted, 199.9 is not.
        return (v < 200 || v > 2500) && refuse(message, kVR, field);
    }

    // On-off temperature consistency: silent during the weather-bin payback.
    bool inconsistent(bool bad, const char* message, const char* title, std::string_view focus) {
        if (!bad) return false;
        // The refusal still counts, as InputError is set and true ends the chain; only the dialog
        // and the move of focus are left out. Checks that call refuse directly show their message
        // whatever this flag says.
        if (form_.binPaybackRunning()) {
            st_.InputError = true;
            return true;
        }
        return refuse(message, title, focus);
    }

    // Steps 15 and 16: stores the on dry bulb, and with wet-bulb input refuses a wet bulb below
    // the lowest one that air of that dry bulb can have.
    bool wetBulbTooLow(bool wetBulbInput, std::string_view dbField, float& onDB,
                       std::string_view wbField, const char* message) {
        // Stored through the reference before the input mode is looked at, because the driver
        // compares the two stored on dry bulbs for equality before it reads the conditions itself.
        // Moving this below the return would leave old values there with relative humidity input.
        onDB = Single(value(dbField));
        if (!wetBulbInput) return false;
        const double t = onDB;
        // A quadratic fit in the dry bulb. At 20°C it gives -1.36 + 13.208 - 5.8976 = 5.9504, so a
        // wet bulb of 5.9 is refused and 6 passes. The field is shared by both sides: the extract
        // call overwrites the supply figure.
        st_.MinWetBulb = Single(-0.0034 * t * t + 0.6604 * t - 5.8976);
        // Both sides are in single precision, so a wet bulb equal to the stored minimum compares
        // as equal and passes.
        if (!(Single(value(wbField)) < st_.MinWetBulb)) return false;
        // Shown with an empty title and no icon, and the wet bulb box is emptied.
        return refuse(message, "", wbField, true, MsgIcon::None);
    }

private:
    EngineState& st_;
    HRForm& form_;
    Dialogs& dialogs_;
    // Belongs to the caller. When the driver passes its own reader, the fields parsed during the
    // checks are not parsed again in the calculation.
    detail::FieldReader& reader_;
};

// Both air-volume boxes of one orientation: numeric, then in range.
bool AirVolumesBad(Checker& c, std::string_view supply, std::string_view extract) {
    // Both boxes are tested for being numeric before either range is looked at. With a supply of
    // 500 and an extract of "abc", the extract box is therefore reported first.
    return c.notNumeric(supply, "The supply air volume must be numeric.") ||
           c.notNumeric(extract, "The extract air volume must be numeric.") ||
           c.airVolumeOutside(supply, "Supply air volume must be between 0.1 and 100 m³/s.") ||
           c.airVolumeOutside(extract, "Extract air volume must be between 0.1 and 100 m³/s.");
}

}  // namespace

void CheckInputs(EngineState& st, HRForm& form, Dialogs& dialogs, const NumberFormat& fmt) {
    // This reader lives for the one call, so its parsed values are dropped at the end. A caller
    // that goes on to use the numbers calls CheckInputsWith with a reader of its own.
    detail::FieldReader reader(form, fmt);
    detail::CheckInputsWith(st, form, dialogs, reader);
}

// Runs one long || chain from left to right and stops at the first refusal, so the order of the
// operands decides which fault the user sees. Operands guarded by a mode flag with && leave fields
// unread that the mode does not use. The result is InputError alone, which the caller must clear
// beforehand, as Driver::run does. Passing checks also leave the two on dry bulbs and MinWetBulb
// in the state, and later operands count on earlier ones having proved their fields numeric.
void detail::CheckInputsWith(EngineState& st, HRForm& form, Dialogs& dialogs,
                             detail::FieldReader& reader) {
    Checker c(st, form, dialogs, reader);
    // Read once, so the whole chain works with the same set of modes.
    const Modes m = detail::ReadModes(form);
    // Only in this mode is the supply off dry bulb an input. Otherwise the box holds a result
    // written by the driver, which must not be checked as if typed.
    const bool leavingSel = m.leavingAir && m.selection;
    // The efficiency box is likewise typed only in this mode; a leaving-air selection writes it as
    // a result. The value is a percentage here, and the driver divides it by 100, so 65 becomes
    // 0.65.
    const bool efficiencySel = m.efficiency() && m.selection;
    // Used where fields are compared with each other. Heating with a given leaving temperature
    // needs supply on < supply off < extract on: 5, 15 and 20 pass, while 5, 22 and 20 fail at the
    // second comparison. Cooling needs the reverse order, such as 32, 26 and 22. The comparisons
    // use the typed doubles, so 20 and 20.0000001 count as different here although they are equal
    // once stored in single precision; the driver tests for that afterwards.
    auto v = [&](std::string_view f) { return c.value(f); };

    // clang-format off
    const bool refused =
        // supply on dry bulb
        c.notNumeric("txtDBSupplyOn", "The supply air on dry bulb temperature must be numeric.") ||
        c.temperatureOutside("txtDBSupplyOn", "The supply air on dry bulb temperature must be greater than -30°C and less than 100°C.") ||
        // supply on humidity
        (m.wetBulb && c.notNumeric("txtWBSupplyOn", "The supply air on wet bulb temperature must be numeric.")) ||
        (m.wetBulb && c.temperatureOutside("txtWBSupplyOn", "The supply air on wet bulb temperature must be greater than -30°C and less than 100°C.")) ||
        (m.rh() && c.notNumeric("txtRHSupplyOn", "The supply air on relative humidity must be numeric.")) ||
        (m.rh() && c.rhOutside("txtRHSupplyOn", "The supply air on relative humidity must be greater than 0% and less than or equal to 100%.")) ||
        // supply off dry bulb (leaving-air selection)
        (leavingSel && c.notNumeric("txtDBSupplyOff", "The supply air off dry bulb temperature must be numeric.")) ||
        (leavingSel && c.temperatureOutside("txtDBSupplyOff", "The supply air off dry bulb temperature must be greater than -30°C and less than 100°C.")) ||
        // extract on
        c.notNumeric("txtDBExtractOn", "The extract air on dry bulb temperature must be numeric.") ||
        c.temperatureOutside("txtDBExtractOn", "The extract air on dry bulb temperature must be greater than -30°C and less than 100°C.") ||
        (m.wetBulb && c.notNumeric("txtWBExtractOn", "The extract air on wet bulb temperature must be numeric.")) ||
        (m.wetBulb && c.temperatureOutside("txtWBExtractOn", "The extract air on wet bulb temperature must be greater than -30°C and less than 100°C.")) ||
        (m.rh() && c.notNumeric("txtRHExtractOn", "The extract air on relative humidity must be numeric.")) ||
        (m.rh() && c.rhOutside("txtRHExtractOn", "The extract air on relative humidity must be greater than 0% and less than or equal to 100%.")) ||
        // lowest possible wet bulbs (the on dry bulbs are stored on the way)
        c.wetBulbTooLow(m.wetBulb, "txtDBSupplyOn", st.HR.SupplyOnDB, "txtWBSupplyOn",
                        "Supply on wet bulb temperature is too low. Please enter a higher supply wet bulb temperature.") ||
        c.wetBulbTooLow(m.wetBulb, "txtDBExtractOn", st.HR.ExtractOnDB, "txtWBExtractOn",
                        "Extract on wet bulb temperature is too low. Please enter a higher wet bulb temperature.") ||
        // wet bulb not above dry bulb
        (m.wetBulb && v("txtDBSupplyOn") < v("txtWBSupplyOn") &&
         c.refuse("Supply air on wet bulb must be less than or equal to dry bulb temperature.", kWetBulbAboveDry, "txtWBSupplyOn")) ||
        (m.wetBulb && v("txtDBExtractOn") < v("txtWBExtractOn") &&
         c.refuse("Extract air on wet bulb must be less than or equal to dry bulb temperature.", kWetBulbAboveDry, "txtWBExtractOn")) ||
        // air volumes of the current orientation
        (m.vertical && AirVolumesBad(c, "txtAirVolSupplyVertical", "txtAirVolExtractVertical")) ||
        (m.horizontal() && AirVolumesBad(c, "txtAirVolSupplyHorizontal", "txtAirVolExtractHorizontal")) ||
        // efficiency (efficiency selection)
        (efficiencySel && c.notNumeric("txtEfficiency", "The efficiency must be numeric.")) ||
        (efficiencySel && (v("txtEfficiency") <= 10 || v("txtEfficiency") > 100) &&
         c.refuse("The efficiency must be greater than 10% and less than or equal to 100%.", kVR, "txtEfficiency")) ||
        // barometric pressure
        c.notNumeric("txtPressure", "The barometric pressure must be numeric.") ||
        ((v("txtPressure") < 90 || v("txtPressure") > 110) &&
         c.refuse("The barometric pressure must be greater than or equal to 90 kPa and less than or equal to 110 kPa.", kVR, "txtPressure")) ||
        // heating
        (m.heating() && leavingSel &&
         c.inconsistent(v("txtDBSupplyOff") <= v("txtDBSupplyOn"),
                        "Supply air heating configuration. The supply on temperature must be less than the supply off temperature. The heat pipes cannot function for these temperature conditions. If you require supply air cooling select this calculation mode (blue button on toolbar with negative sign in circle).",
                        kIO, "txtDBSupplyOn")) ||
        (m.heating() && leavingSel &&
         c.inconsistent(v("txtDBSupplyOff") >= v("txtDBExtractOn"),
                        "The extract on temperature must be greater than the supply off temperature for this duct configuration.",
                        kVC, "txtDBExtractOn")) ||
        (m.heating() && (m.efficiency() || m.rating()) &&
         c.inconsistent(v("txtDBSupplyOn") >= v("txtDBExtractOn"),
                        "The extract on temperature must be greater than the supply on temperature in supply air heating mode.",
                        kVC, "txtDBExtractOn")) ||
        // cooling
        (m.cooling && leavingSel &&
         c.inconsistent(v("txtDBSupplyOff") >= v("txtDBSupplyOn"),
                        "Supply air cooling configuration. The supply on temperature must be greater than the supply off temperature. The heat pipes cannot function for these temperature conditions. If you require supply air heating select this calculation mode (red button on toolbar with positive sign in circle).",
                        kIO, "txtDBSupplyOn")) ||
        (m.cooling && leavingSel &&
         c.inconsistent(v("txtDBSupplyOff") <= v("txtDBExtractOn"),
                        "The extract on temperature must be less than the supply off temperature.",
                        kVC, "txtDBExtractOn")) ||
        (m.cooling && (m.efficiency() || m.rating()) &&
         c.inconsistent(v("txtDBSupplyOn") <= v("txtDBExtractOn"),
                        "The extract on temperature must be less than the supply on temperature in supply air cooling mode.",
                        kVC, "txtDBExtractOn")) ||
        // dimensions, whatever the orientation
        c.notNumeric("txtSupplyHeight", "The supply height must be numeric.") ||
        c.dimensionOutside("txtSupplyHeight", "The supply height must be greater than or equal to 200mm and less than or equal to 2500mm.") ||
        c.notNumeric("txtSupplyWidth", "The supply width must be numeric.") ||
        c.dimensionOutside("txtSupplyWidth", "The supply width must be greater than or equal to 200mm and less than or equal to 2500mm.") ||
        c.notNumeric("txtExtractWidth", "The extract width must be numeric.") ||
        c.dimensionOutside("txtExtractWidth", "The extract width must be greater than or equal to 200mm and less than or equal to 2500mm.") ||
        c.notNumeric("txtExtractHeight", "The extract height must be numeric.") ||
        c.dimensionOutside("txtExtractHeight", "The extract height must be greater than or equal to 200mm and less than or equal to 2500mm.") ||
        // vinyl coated fins at 6 FPI
        (form.text("cmbFPI") == "6" && form.text("cmbFinMaterial") == "Vinyl Coated Aluminium" &&
         c.refuse("Vinyl coated fins at 6 FPI are not permitted. Please select an alternative FPI value or Fin Material.", "Warning", "cmbFPI"));
    // clang-format on
    (void)refused;
}

}  // namespace qbk::engine
