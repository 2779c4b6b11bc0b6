// The calculation driver behind the main window's Calculate button.
#include <cmath>

#include "engine/engine.h"
#include "engine/internal.h"
#include "engine/psychro.h"

namespace qbk::engine {

using detail::Modes;
using detail::Single;

namespace detail {

Modes ReadModes(const HRForm& form) {
    Modes m;
    m.vertical = form.checked("mnuVertical");
    m.cooling = form.checked("mnuCooling");
    m.selection = form.checked("mnuSelection");
    m.leavingAir = form.checked("mnuLeavingAir");
    m.wetBulb = form.checked("optWB");
    return m;
}

FieldReader::Entry& FieldReader::entry(std::string_view control) {
    for (Entry& e : entries_)
        if (e.name == control) return e;
    const std::string text = form_.text(control);
    Entry& e = entries_.emplace_back();
    e.name = std::string(control);
    e.regional = ParseRegional(text, fmt_);
    if (!e.regional) e.leading = LeadingNumber(text);
    return e;
}

double FieldReader::value(std::string_view control) {
    const Entry& e = entry(control);
    return e.regional ? *e.regional : e.leading;
}

void FieldReader::forget(std::string_view control) {
    std::erase_if(entries_, [&](const Entry& e) { return e.name == control; });
}

bool EnteringHumidityRatio(float db, float rh, float wb, bool wetBulbInput, float p, double& w) {
    const double P = 1000.0 * double(p);
    const double pwsDB = SaturationPressure(db);
    // Air at or above its boiling point at this pressure has no state in these equations.
    if (!(EnhancementFactor(db) * pwsDB < P)) return false;
    if (wetBulbInput) {
        const double pwsWB = SaturationPressure(wb);
        if (!(EnhancementFactor(db) * pwsWB < P)) return false;
        w = HumidityRatioFromWetBulb(db, wb, SatHumidityRatio(pwsWB, p, db));
    } else {
        w = HumidityRatio(VapourPressureFromRH(rh, pwsDB), p);
    }
    return std::isfinite(w) && w > 0;
}

}  // namespace detail

namespace {

constexpr double kTubePitch = 38.1;   // mm

// Whole tube pitches plus the 4 mm allowance, truncated to a whole millimetre. A height typed as
// a whole number of pitches holds them all, although its quotient by 38.1 in binary can fall
// just short of the whole number (342.9 / 38.1).
double RoundedFinnedHeight(double h) {
    const double pitches = h / kTubePitch;
    const double nearest = std::nearbyint(pitches);
    const double whole = std::fabs(pitches - nearest) < 1e-9 ? nearest : std::trunc(pitches);
    return std::trunc(whole * kTubePitch + 4);
}

double PressureDrop(const std::string& finType, double fpi, double rows, double v) {
    if (finType == "Louvre") return 8.89 * std::pow(fpi / 12, 1.3) * std::pow(v, 1.64) * rows;
    return std::pow(v, 1.64) * (fpi / 12 * 3.32) * rows;
}

// Relative humidity and wet bulb of one air state.
struct AirState {
    double rh = 0;
    double wb = 0;
    bool ok = false;
};

// The four air states of a calculation (the driver's steps 16 to 19): the other humidity
// of each air on, the relative humidity and wet bulb of each air off. The wet-bulb searches run
// side by side. An air state the equations cannot carry comes back not ok.
struct FourStates {
    AirState supplyOn, supplyOff, extractOn, extractOff;
};
FourStates WorkOutAirStates(const HRCalcState& hr, bool wetBulbInput) {
    const double p = hr.BarometricPressure;
    FourStates s;
    double searchT[kWetBulbBatch], searchW[kWetBulbBatch];
    AirState* searchFor[kWetBulbBatch];
    int searches = 0;
    auto search = [&](AirState& a, double t, double w) {
        searchT[searches] = t;
        searchW[searches] = w;
        searchFor[searches++] = &a;
    };
    auto on = [&](AirState& a, double db, double rh, double wb, double w) {
        if (!wetBulbInput) {
            a.rh = rh;
            a.ok = true;
            search(a, db, w);   // the wet bulb
            return;
        }
        const double pws = SaturationPressure(db);
        const double ws = SatHumidityRatio(pws, p, db);
        a.wb = wb;
        a.rh = RelativeHumidity(w / ws, pws, p);
        a.ok = std::isfinite(ws) && ws > 0 && std::isfinite(a.rh);
    };
    auto off = [&](AirState& a, double db, double w) {
        const double pws = SaturationPressure(db);
        const double ws = SatHumidityRatio(pws, p, db);
        a.rh = RelativeHumidity(w / ws, pws, p);
        a.ok = std::isfinite(db) && std::isfinite(ws) && ws > 0 && std::isfinite(a.rh);
        search(a, db, w);
    };
    on(s.supplyOn, hr.SupplyOnDB, hr.SupplyOnRH, hr.SupplyOnWB, hr.SupplyOnW);
    off(s.supplyOff, hr.SupplyOffDB, hr.SupplyOffW);
    on(s.extractOn, hr.ExtractOnDB, hr.ExtractOnRH, hr.ExtractOnWB, hr.ExtractOnW);
    off(s.extractOff, hr.ExtractOffDB, hr.ExtractOffW);
    WetBulbSearch found[kWetBulbBatch];
    WetBulbIterateMany(p, searchT, searchW, found, searches);
    for (int i = 0; i < searches; ++i) {
        searchFor[i]->wb = found[i].wetBulb;
        searchFor[i]->ok = searchFor[i]->ok && found[i].converged;
    }
    return s;
}

class Driver {
public:
    Driver(EngineState& st, HRForm& form, Dialogs& dialogs, const NumberFormat& fmt)
        : st_(st), hr_(st.HR), form_(form), dialogs_(dialogs), reader_(form, fmt) {}
    void run();

private:
    double value(std::string_view field) { return reader_.value(field); }
    void refuse(const std::string& message, std::string_view focus = {});
    void refuseAir(bool supply);
    // Works out the four air states; false, with the refusal shown, when one cannot be.
    bool airStates();
    // Writes a value with its mask; a value that is not finite refuses the calculation instead.
    bool put(std::string_view field, float v, int decimals);
    bool put(std::string_view field, double v, int decimals);

    EngineState& st_;
    HRCalcState& hr_;
    HRForm& form_;
    Dialogs& dialogs_;
    detail::FieldReader reader_;
    Modes m_;
    FourStates air_;
};

bool Driver::airStates() {
    air_ = WorkOutAirStates(hr_, m_.wetBulb);
    if (!air_.supplyOn.ok || !air_.supplyOff.ok) {
        refuseAir(true);
        return false;
    }
    if (!air_.extractOn.ok || !air_.extractOff.ok) {
        refuseAir(false);
        return false;
    }
    return true;
}

void Driver::refuse(const std::string& message, std::string_view focus) {
    dialogs_.message(message, detail::kCalcRefusedTitle, MsgIcon::Information);
    if (!focus.empty()) form_.setFocus(focus);
    st_.InputError = true;
    form_.clearResults();
}

void Driver::refuseAir(bool supply) {
    const std::string side = supply ? "supply" : "extract";
    refuse("The " + side + " air conditions are outside the range of the psychrometric "
           "calculation: the air is too dry, or too near its boiling point at this barometric "
           "pressure. Please check the " + side + " air on temperatures and humidity and the "
           "barometric pressure.",
           supply ? (m_.wetBulb ? "txtWBSupplyOn" : "txtRHSupplyOn") : "txtDBExtractOn");
}

bool Driver::put(std::string_view field, float v, int decimals) {
    if (!std::isfinite(v)) {
        refuse("The calculation gives no valid result for these input conditions. Please check "
               "the input values.");
        return false;
    }
    form_.setText(field, FormatMask(v, decimals));
    return true;
}

bool Driver::put(std::string_view field, double v, int decimals) {
    if (!std::isfinite(v)) return put(field, static_cast<float>(v), decimals);
    form_.setText(field, FormatMask(v, decimals));
    return true;
}

void Driver::run() {
    // constants
    hr_.SpecificHeat = 1000;
    st_.InputError = false;
    hr_.AirDensity = 1.21f;

    // input checks
    detail::CheckInputsWith(st_, form_, dialogs_, reader_);
    if (st_.InputError) {
        form_.clearResults();
        return;
    }
    m_ = detail::ReadModes(form_);

    // The checks compare the on dry bulbs as typed; stored in single precision they may still be
    // equal, and every efficiency divides by their difference.
    if (hr_.SupplyOnDB == hr_.ExtractOnDB) {
        refuse("The supply on and extract on dry bulb temperatures are too close together for a "
               "heat pipe calculation. Please enter temperatures further apart.",
               "txtDBExtractOn");
        return;
    }

    // conditions
    hr_.BarometricPressure = Single(value("txtPressure"));
    hr_.SupplyOnDB = Single(value("txtDBSupplyOn"));
    if (m_.wetBulb)
        hr_.SupplyOnWB = Single(value("txtWBSupplyOn"));
    else
        hr_.SupplyOnRH = Single(value("txtRHSupplyOn"));
    if (m_.leavingAir && m_.selection) hr_.SupplyOffDB = Single(value("txtDBSupplyOff"));
    hr_.ExtractOnDB = Single(value("txtDBExtractOn"));
    if (m_.wetBulb)
        hr_.ExtractOnWB = Single(value("txtWBExtractOn"));
    else
        hr_.ExtractOnRH = Single(value("txtRHExtractOn"));
    if (m_.efficiency() && m_.selection)
        hr_.EfficiencyFraction = Single(value("txtEfficiency") / 100);

    // Entering states the psychrometric equations cannot carry (no moisture, boiling) are refused
    // before anything is shown; the wet bulbs follow once the leaving temperatures are known.
    {
        double w = 0;
        if (!detail::EnteringHumidityRatio(hr_.SupplyOnDB, hr_.SupplyOnRH, hr_.SupplyOnWB,
                                           m_.wetBulb, hr_.BarometricPressure, w))
            return refuseAir(true);
        if (!detail::EnteringHumidityRatio(hr_.ExtractOnDB, hr_.ExtractOnRH, hr_.ExtractOnWB,
                                           m_.wetBulb, hr_.BarometricPressure, w) ||
            !(Single(w) > 0))
            return refuseAir(false);
    }

    // finned lengths and heights; heights to whole tube pitches, written back
    const char* lengthSupply = m_.vertical ? "txtSupplyHeight" : "txtSupplyWidth";
    const char* heightSupply = m_.vertical ? "txtSupplyWidth" : "txtSupplyHeight";
    const char* lengthExtract = m_.vertical ? "txtExtractHeight" : "txtExtractWidth";
    const char* heightExtract = m_.vertical ? "txtExtractWidth" : "txtExtractHeight";
    hr_.FinnedLengthSupply = Single(value(lengthSupply));
    const double hSupply = value(heightSupply);
    hr_.FinnedLengthExtract = Single(value(lengthExtract));
    const double hExtract = value(heightExtract);
    hr_.FinnedHeightSupply = Single(RoundedFinnedHeight(hSupply));
    hr_.FinnedHeightExtract = Single(RoundedFinnedHeight(hExtract));
    // supply first: the window copies a changed supply dimension into the extract box
    form_.setText(heightSupply, FormatMask(hr_.FinnedHeightSupply, 0));
    form_.setText(heightExtract, FormatMask(hr_.FinnedHeightExtract, 0));

    // face areas
    hr_.SupplyFaceArea =
        Single(double(hr_.FinnedHeightSupply) / 1000 * (double(hr_.FinnedLengthSupply) / 1000));
    hr_.ExtractFaceArea =
        Single(double(hr_.FinnedHeightExtract) / 1000 * (double(hr_.FinnedLengthExtract) / 1000));
    if (hr_.SupplyFaceArea >= hr_.ExtractFaceArea) {
        hr_.LargerFaceArea = hr_.SupplyFaceArea;
        hr_.SmallerFaceArea = hr_.ExtractFaceArea;
    } else {
        hr_.LargerFaceArea = hr_.ExtractFaceArea;
        hr_.SmallerFaceArea = hr_.SupplyFaceArea;
    }

    // air volumes and mass flows
    hr_.SupplyAirVol =
        Single(value(m_.vertical ? "txtAirVolSupplyVertical" : "txtAirVolSupplyHorizontal"));
    hr_.ExtractAirVol =
        Single(value(m_.vertical ? "txtAirVolExtractVertical" : "txtAirVolExtractHorizontal"));
    hr_.SupplyMassFlow = Single(double(hr_.SupplyAirVol) * hr_.AirDensity);
    hr_.ExtractMassFlow = Single(double(hr_.ExtractAirVol) * hr_.AirDensity);

    // coil in rating, fins, tubes high
    if (m_.rating()) {
        hr_.FPI = Single(LeadingNumber(form_.text("cmbFPI")));
        hr_.NoRows = Single(LeadingNumber(form_.text("cmbNoRows")));
    }
    hr_.FinMaterial = form_.text("cmbFinMaterial");
    hr_.Fintype = form_.text("cmbFinType");
    hr_.TubesHigh = Single(std::trunc(double(hr_.FinnedHeightSupply) / kTubePitch));

    // face velocities
    hr_.SupplyFaceVel = Single(double(hr_.SupplyAirVol) / hr_.SupplyFaceArea);
    hr_.ExtractFaceVel = Single(double(hr_.ExtractAirVol) / hr_.ExtractFaceArea);
    if (!put(m_.vertical ? "txtFaceVelSupplyVertical" : "txtFaceVelSupplyHorizontal",
             hr_.SupplyFaceVel, 2) ||
        !put(m_.vertical ? "txtFaceVelExtractVertical" : "txtFaceVelExtractHorizontal",
             hr_.ExtractFaceVel, 2))
        return;

    // selection or rating. A coil found within 16 rows has its air states worked out
    // before the row notice, so that one the equations cannot carry is refused first; beyond 16
    // rows the selection's own refusal stands, whatever the leaving air would have been.
    if (m_.selection) {
        detail::SelectLeavingTemperatures(st_, form_, m_);
        detail::SelectSearch(hr_);
        if (hr_.NoRows <= 16 && !airStates()) return;
        detail::SelectRowMessages(st_, form_, dialogs_);
        if (st_.InputError) {
            form_.clearResults();
            return;
        }
        form_.setSingleEntry("cmbNoRows", PlainNumber(hr_.NoRows));
        form_.setSingleEntry("cmbFPI", PlainNumber(hr_.FPI));
        if (!put("txtEfficiency", Single(double(hr_.EfficiencyFraction) * 100), 0)) return;
    } else {
        RateHeatPipe(st_, form_);
        if (!airStates()) return;
    }

    // pressure drops
    const std::string finType = form_.text("cmbFinType");
    hr_.SupplyPressDrop = Single(PressureDrop(finType, hr_.FPI, hr_.NoRows, hr_.SupplyFaceVel));
    if (!put("txtPDHPSupply", hr_.SupplyPressDrop, 0)) return;
    hr_.ExtractPressDrop = Single(PressureDrop(finType, hr_.FPI, hr_.NoRows, hr_.ExtractFaceVel));
    if (!put("txtPDHPExtract", hr_.ExtractPressDrop, 0)) return;

    // supply air on
    if (m_.wetBulb) {
        hr_.SupplyOnRH = Single(air_.supplyOn.rh);
        form_.setText("txtRHSupplyOn", FormatMask(hr_.SupplyOnRH, 0));
    } else {
        hr_.SupplyOnWB = Single(air_.supplyOn.wb);
        form_.setText("txtWBSupplyOn", FormatMask(hr_.SupplyOnWB, 1));
    }
    // supply air off
    hr_.SupplyOffRH = Single(air_.supplyOff.rh);
    hr_.SupplyOffWB = Single(air_.supplyOff.wb);
    form_.setText("txtDBSupplyOff", FormatMask(hr_.SupplyOffDB, 1));
    form_.setText("txtRHSupplyOff", FormatMask(hr_.SupplyOffRH, 0));
    form_.setText("txtWBSupplyOff", FormatMask(hr_.SupplyOffWB, 1));
    // extract air on
    if (m_.wetBulb) {
        hr_.ExtractOnRH = Single(air_.extractOn.rh);
        form_.setText("txtRHExtractOn", FormatMask(hr_.ExtractOnRH, 0));
    } else {
        hr_.ExtractOnWB = Single(air_.extractOn.wb);
        form_.setText("txtWBExtractOn", FormatMask(hr_.ExtractOnWB, 1));
    }
    // extract air off
    hr_.ExtractOffRH = Single(air_.extractOff.rh);
    hr_.ExtractOffWB = Single(air_.extractOff.wb);
    form_.setText("txtRHExtractOff", FormatMask(hr_.ExtractOffRH, 0));
    form_.setText("txtWBExtractOff", FormatMask(hr_.ExtractOffWB, 1));

    // coil code
    hr_.CoilCode = "12TVKX" + PlainNumber(hr_.FPI) + "." + PlainNumber(hr_.NoRows) + "-" +
                   PlainNumber(hr_.TubesHigh) + "Tx" + PlainNumber(hr_.FinnedLengthSupply) + "/" +
                   PlainNumber(hr_.FinnedLengthExtract);
    form_.setText("txtCoilCode", hr_.CoilCode);

    // heat recovered, kW (factor 1.2, not the air density)
    const double rise = m_.cooling ? double(hr_.SupplyOnDB) - hr_.SupplyOffDB
                                   : double(hr_.SupplyOffDB) - hr_.SupplyOnDB;
    if (!put("txtHeatRecovered", rise * hr_.SupplyAirVol * 1.2, 1)) return;

    // wet coil, on the humidities as shown
    const char* wetSide = nullptr;
    if (LeadingNumber(form_.text("txtRHExtractOff")) > 95)
        wetSide = "The extract off RH is greater than 95%. Wet calculations are not possible using "
                  "the current version of the program.";
    else if (LeadingNumber(form_.text("txtRHSupplyOff")) > 95)
        wetSide = "The supply off RH is greater than 95%. Wet calculations are not possible using "
                  "the current version of the program.";
    if (wetSide) {
        if (form_.binPaybackRunning()) {
            st_.InputError = true;
            return;
        }
        dialogs_.message(wetSide, "Wet Heat Pipe Detected", MsgIcon::Information);
        form_.clearResults();
        return;
    }
    form_.enableCostingAndPrint();
}

}  // namespace

void CalculateHR(EngineState& st, HRForm& form, Dialogs& dialogs, const NumberFormat& fmt) {
    Driver(st, form, dialogs, fmt).run();
}

}  // namespace qbk::engine
