// The calculation driver behind the main window's Calculate button.
#include <cmath>

#include "engine/engine.h"
#include "engine/internal.h"
#include "engine/psychro.h"

namespace qbk::engine {

using detail::FieldValue;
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

double FieldValue(const HRForm& form, std::string_view control, const NumberFormat& fmt) {
    const std::string text = form.text(control);
    if (auto v = ParseRegional(text, fmt)) return *v;
    return LeadingNumber(text);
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

// Whole tube pitches plus the 4 mm allowance, truncated to a whole millimetre.
double RoundedFinnedHeight(double h) {
    return std::trunc(std::trunc(h / kTubePitch) * kTubePitch + 4);
}

double PressureDrop(const std::string& finType, double fpi, double rows, double v) {
    if (finType == "Louvre") return 8.89 * std::pow(fpi / 12, 1.3) * std::pow(v, 1.64) * rows;
    return std::pow(v, 1.64) * (fpi / 12 * 3.32) * rows;
}

// One air state's relative humidity and wet bulb from its dry bulb and humidity ratio.
struct AirState {
    double rh = 0;
    double wb = 0;
    bool ok = false;
};
AirState StateFromW(double p, double db, double w) {
    AirState s;
    const double pws = SaturationPressure(db);
    const double ws = SatHumidityRatio(pws, p, db);
    if (!(std::isfinite(ws) && ws > 0 && std::isfinite(w) && w > 0)) return s;
    s.rh = RelativeHumidity(w / ws, pws, p);
    const WetBulbSearch search = WetBulbIterate(p, db, w);
    s.wb = search.wetBulb;
    s.ok = std::isfinite(s.rh) && search.converged;
    return s;
}
// The on state's other humidity: wet bulb from RH input, RH from wet-bulb input.
AirState OnState(double p, double db, double rh, double wb, bool wetBulbInput, double& w) {
    AirState s;
    if (!wetBulbInput) {
        const double pws = SaturationPressure(db);
        w = HumidityRatio(VapourPressureFromRH(rh, pws), p);
        if (!(std::isfinite(w) && w > 0)) return s;
        const WetBulbSearch search = WetBulbIterate(p, db, w);
        s.rh = rh;
        s.wb = search.wetBulb;
        s.ok = search.converged;
        return s;
    }
    const double pwsStar = SaturationPressure(wb);
    const double pws = SaturationPressure(db);
    const double wsStar = SatHumidityRatio(pwsStar, p, db);
    w = HumidityRatioFromWetBulb(db, wb, wsStar);
    const double ws = SatHumidityRatio(pws, p, db);
    s.wb = wb;
    s.rh = RelativeHumidity(w / ws, pws, p);
    s.ok = std::isfinite(w) && w > 0 && std::isfinite(ws) && ws > 0 && std::isfinite(s.rh);
    return s;
}

class Driver {
public:
    Driver(EngineState& st, HRForm& form, Dialogs& dialogs, const NumberFormat& fmt)
        : st_(st), hr_(st.HR), form_(form), dialogs_(dialogs), fmt_(fmt) {}
    void run();

private:
    double value(std::string_view field) const { return FieldValue(form_, field, fmt_); }
    void refuse(const std::string& message, std::string_view focus = {});
    void refuseAir(bool supply);
    // Writes a value with its mask; a value that is not finite refuses the calculation instead.
    bool put(std::string_view field, float v, int decimals);
    bool put(std::string_view field, double v, int decimals);

    EngineState& st_;
    HRCalcState& hr_;
    HRForm& form_;
    Dialogs& dialogs_;
    const NumberFormat& fmt_;
    Modes m_;
};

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
    // 1. constants
    hr_.SpecificHeat = 1000;
    st_.InputError = false;
    hr_.AirDensity = 1.21f;

    // 2. input checks
    CheckInputs(st_, form_, dialogs_, fmt_);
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

    // 3. conditions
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
    // before anything is shown.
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

    // 4-5. finned lengths and heights; heights to whole tube pitches, written back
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

    // 6. face areas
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

    // 7-8. air volumes and mass flows
    hr_.SupplyAirVol =
        Single(value(m_.vertical ? "txtAirVolSupplyVertical" : "txtAirVolSupplyHorizontal"));
    hr_.ExtractAirVol =
        Single(value(m_.vertical ? "txtAirVolExtractVertical" : "txtAirVolExtractHorizontal"));
    hr_.SupplyMassFlow = Single(double(hr_.SupplyAirVol) * hr_.AirDensity);
    hr_.ExtractMassFlow = Single(double(hr_.ExtractAirVol) * hr_.AirDensity);

    // 9-11. coil in rating, fins, tubes high
    if (m_.rating()) {
        hr_.FPI = Single(LeadingNumber(form_.text("cmbFPI")));
        hr_.NoRows = Single(LeadingNumber(form_.text("cmbNoRows")));
    }
    hr_.FinMaterial = form_.text("cmbFinMaterial");
    hr_.Fintype = form_.text("cmbFinType");
    hr_.TubesHigh = Single(std::trunc(double(hr_.FinnedHeightSupply) / kTubePitch));

    // 12. face velocities
    hr_.SupplyFaceVel = Single(double(hr_.SupplyAirVol) / hr_.SupplyFaceArea);
    hr_.ExtractFaceVel = Single(double(hr_.ExtractAirVol) / hr_.ExtractFaceArea);
    if (!put(m_.vertical ? "txtFaceVelSupplyVertical" : "txtFaceVelSupplyHorizontal",
             hr_.SupplyFaceVel, 2) ||
        !put(m_.vertical ? "txtFaceVelExtractVertical" : "txtFaceVelExtractHorizontal",
             hr_.ExtractFaceVel, 2))
        return;

    // 13-14. selection or rating
    if (m_.selection) {
        SelectHeatPipe(st_, form_, dialogs_);
        if (st_.InputError) {
            form_.clearResults();
            return;
        }
        form_.setSingleEntry("cmbNoRows", PlainNumber(hr_.NoRows));
        form_.setSingleEntry("cmbFPI", PlainNumber(hr_.FPI));
        if (!put("txtEfficiency", Single(double(hr_.EfficiencyFraction) * 100), 0)) return;
    } else {
        RateHeatPipe(st_, form_);
    }

    // 15. pressure drops
    const std::string finType = form_.text("cmbFinType");
    hr_.SupplyPressDrop = Single(PressureDrop(finType, hr_.FPI, hr_.NoRows, hr_.SupplyFaceVel));
    if (!put("txtPDHPSupply", hr_.SupplyPressDrop, 0)) return;
    hr_.ExtractPressDrop = Single(PressureDrop(finType, hr_.FPI, hr_.NoRows, hr_.ExtractFaceVel));
    if (!put("txtPDHPExtract", hr_.ExtractPressDrop, 0)) return;

    const double p = hr_.BarometricPressure;

    // 16. supply air on
    {
        double w = 0;
        const AirState s = OnState(p, hr_.SupplyOnDB, hr_.SupplyOnRH, hr_.SupplyOnWB, m_.wetBulb, w);
        if (!s.ok) return refuseAir(true);
        hr_.SupplyOnW = w;
        if (m_.wetBulb) {
            hr_.SupplyOnRH = Single(s.rh);
            form_.setText("txtRHSupplyOn", FormatMask(hr_.SupplyOnRH, 0));
        } else {
            hr_.SupplyOnWB = Single(s.wb);
            form_.setText("txtWBSupplyOn", FormatMask(hr_.SupplyOnWB, 1));
        }
    }
    // 17. supply air off
    {
        const AirState s = StateFromW(p, hr_.SupplyOffDB, hr_.SupplyOffW);
        if (!s.ok || !std::isfinite(hr_.SupplyOffDB)) return refuseAir(true);
        hr_.SupplyOffRH = Single(s.rh);
        hr_.SupplyOffWB = Single(s.wb);
        form_.setText("txtDBSupplyOff", FormatMask(hr_.SupplyOffDB, 1));
        form_.setText("txtRHSupplyOff", FormatMask(hr_.SupplyOffRH, 0));
        form_.setText("txtWBSupplyOff", FormatMask(hr_.SupplyOffWB, 1));
    }
    // 18. extract air on
    {
        double w = 0;
        const AirState s =
            OnState(p, hr_.ExtractOnDB, hr_.ExtractOnRH, hr_.ExtractOnWB, m_.wetBulb, w);
        if (!s.ok || !(Single(w) > 0)) return refuseAir(false);
        hr_.ExtractOnW = Single(w);
        if (m_.wetBulb) {
            hr_.ExtractOnRH = Single(s.rh);
            form_.setText("txtRHExtractOn", FormatMask(hr_.ExtractOnRH, 0));
        } else {
            hr_.ExtractOnWB = Single(s.wb);
            form_.setText("txtWBExtractOn", FormatMask(hr_.ExtractOnWB, 1));
        }
    }
    // 19. extract air off
    {
        const AirState s = StateFromW(p, hr_.ExtractOffDB, hr_.ExtractOffW);
        if (!s.ok || !std::isfinite(hr_.ExtractOffDB)) return refuseAir(false);
        hr_.ExtractOffRH = Single(s.rh);
        hr_.ExtractOffWB = Single(s.wb);
        form_.setText("txtRHExtractOff", FormatMask(hr_.ExtractOffRH, 0));
        form_.setText("txtWBExtractOff", FormatMask(hr_.ExtractOffWB, 1));
    }

    // 20. coil code
    hr_.CoilCode = "12TVKX" + PlainNumber(hr_.FPI) + "." + PlainNumber(hr_.NoRows) + "-" +
                   PlainNumber(hr_.TubesHigh) + "Tx" + PlainNumber(hr_.FinnedLengthSupply) + "/" +
                   PlainNumber(hr_.FinnedLengthExtract);
    form_.setText("txtCoilCode", hr_.CoilCode);

    // 21. heat recovered, kW (factor 1.2, not the air density)
    const double rise = m_.cooling ? double(hr_.SupplyOnDB) - hr_.SupplyOffDB
                                   : double(hr_.SupplyOffDB) - hr_.SupplyOnDB;
    if (!put("txtHeatRecovered", rise * hr_.SupplyAirVol * 1.2, 1)) return;

    // 22. wet coil, on the humidities as shown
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
