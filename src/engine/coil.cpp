// The coil model: heat-pipe effectiveness, selection and rating.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/internal.h"
#include "engine/psychro.h"

namespace qbk::engine {

using detail::Modes;
using detail::Single;

namespace {

// Humidity ratios of the air entering the coil and the capacity rates: the first step of both the
// selection and the rating. The driver has made sure the entering states are within the
// psychrometric equations.
void AirEntering(HRCalcState& hr, const Modes& m) {
    // SupplyOnW is a double field and can be filled directly. ExtractOnW is a float, so the
    // extract side goes through a local double and is rounded afterwards.
    detail::EnteringHumidityRatio(hr.SupplyOnDB, hr.SupplyOnRH, hr.SupplyOnWB, m.wetBulb,
                                  hr.BarometricPressure, hr.SupplyOnW);
    // Only dry bulb is exchanged in these steps, so each stream is given its entering humidity
    // ratio as its leaving one.
    hr.SupplyOffW = hr.SupplyOnW;
    double extractW = 0;
    detail::EnteringHumidityRatio(hr.ExtractOnDB, hr.ExtractOnRH, hr.ExtractOnWB, m.wetBulb,
                                  hr.BarometricPressure, extractW);
    hr.ExtractOnW = Single(extractW);
    hr.ExtractOffW = hr.ExtractOnW;
    hr.SupplyCapacity = Single(double(hr.SpecificHeat) * hr.SupplyMassFlow);
    hr.ExtractCapacity = Single(double(hr.ExtractMassFlow) * hr.SpecificHeat);
    // The stream with the smaller capacity rate limits the heat that can pass, so effectiveness is
    // defined against it.
    hr.MinCapacity = std::min(hr.SupplyCapacity, hr.ExtractCapacity);
}

// Leaving dry bulbs for the efficiency in hr.EfficiencyFraction.
void ExtractOff(HRCalcState& hr) {
    // Efficiency times MinCapacity times the entering difference is the heat moved; dividing by
    // this stream's own capacity gives its temperature change. With supply at 0, extract at 25,
    // equal capacities and 0.6, the extract leaves at 25 - 15 = 10. A supply warmer than the
    // extract makes the difference negative, so the same line then warms the extract.
    hr.ExtractOffDB = Single(hr.ExtractOnDB - double(hr.EfficiencyFraction) * hr.MinCapacity *
                                                  (double(hr.ExtractOnDB) - hr.SupplyOnDB) /
                                                  hr.ExtractCapacity);
}
void SupplyOff(HRCalcState& hr) {
    hr.SupplyOffDB = Single(hr.SupplyOnDB + double(hr.EfficiencyFraction) * hr.MinCapacity *
                                                (double(hr.ExtractOnDB) - hr.SupplyOnDB) /
                                                hr.SupplyCapacity);
    hr.SupplyOffW = hr.SupplyOnW;
}

}  // namespace

namespace detail {

// Copies what it needs from hr, so SelectSearch can change FPI and NoRows while one model stays
// valid. Face areas, velocities, fin type and MinCapacity must be set beforehand.
EffectivenessModel::EffectivenessModel(const HRCalcState& hr)
    : larger_(hr.LargerFaceArea), minCapacity_(hr.MinCapacity) {
    const double r = larger_ / hr.SmallerFaceArea;
    // The match is exact: any text other than "Louvre" takes the lower coefficient.
    const double c = hr.Fintype == "Louvre" ? 68.0 : 39.0;
    const double hs = c * std::pow(double(hr.SupplyFaceVel), 0.53);
    const double he = c * std::pow(double(hr.ExtractFaceVel), 0.53);
    // the side with the larger face contributes 1/h, the other r/h
    const double film = hr.ExtractFaceArea < hr.SupplyFaceArea ? 1 / hs + r / he : 1 / he + r / hs;
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? 0.0048 : 0.0077;   // wall and fouling: 6 fins per inch, other
        // The wall term counts once for the larger face and r times for the smaller. With equal
        // faces r is 1, so at 6 fins per inch it adds 0.0096 to the film resistance.
        u_[i] = 0.8 / (film + x + x * r);
    }
}

float EffectivenessModel::operator()(float fpi, float rows) const {
    const double area = 2.4 * larger_ * fpi * rows;
    // The exact float comparison holds because the search steps through whole numbers, which a
    // float stores exactly.
    const double ntu = u_[fpi == 6 ? 0 : 1] * area / minCapacity_;
    // Rises with area but levels off below 1: ntu 1.5 gives 0.6, and doubling it to 3 gives only
    // 0.75.
    return Single(ntu / (ntu + 1));
}

void SelectLeavingTemperatures(EngineState& st, HRForm& form, const Modes& m) {
    HRCalcState& hr = st.HR;
    AirEntering(hr, m);
    if (m.leavingAir) {
        // Turns the wanted supply temperature into a required effectiveness. From 0 to 15 against
        // extract at 25 with equal capacities this is 15 / 25 = 0.6; if the extract capacity is
        // half the supply's, it becomes 1.2, which no coil reaches. In efficiency mode the field
        // must already hold the target.
        hr.EfficiencyFraction =
            Single((double(hr.SupplyOffDB) - hr.SupplyOnDB) * hr.SupplyCapacity /
                   ((double(hr.ExtractOnDB) - hr.SupplyOnDB) * hr.MinCapacity));
    }
    ExtractOff(hr);
    form.setText("txtDBExtractOff", FormatMask(hr.ExtractOffDB, 1));
    // In leaving-air mode SupplyOffDB is the input and must not be overwritten.
    if (m.efficiency()) SupplyOff(hr);
}

void SelectSearch(HRCalcState& hr) {
    const EffectivenessModel eps(hr);
    // Fewest rows first, then fewest fins: 1 to 4 rows one at a time, then two at a time.
    hr.NoRows = 1;
    hr.FPI = 6;
    for (;;) {
        // The coil must exceed the target; equalling it is not enough. The row test ends the
        // search when nothing does, leaving NoRows at 18 for SelectRowMessages to detect.
        if (eps(hr.FPI, hr.NoRows) > hr.EfficiencyFraction || hr.NoRows > 16) break;
        hr.FPI += 2;
        // Fins run 6, 8, 10, 12, then return to 6 with more rows. Rows run 1, 2, 3, 4, 6, 8 and so
        // on to 16, so at most 40 coils are tried before 18 stops the loop.
        if (hr.FPI == 14) {
            hr.FPI = 6;
            hr.NoRows += hr.NoRows < 4 ? 1 : 2;
        }
    }
}

void SelectRowMessages(EngineState& st, HRForm& form, Dialogs& dialogs) {
    const HRCalcState& hr = st.HR;
    if (hr.NoRows > 8 && !form.binPaybackRunning()) {
        dialogs.message(
            "The number of rows required to satisfy the input conditions exceeds 8. Additional rows "
            "only result in marginal increases in performance. Selections of greater than 8 rows are "
            "legitimate but it is recommended that duct cross-sectional area is increased where "
            "possible or decreased air volumes are used. This dialog box is for information only. "
            "Press OK to continue.",
            "8 Rows Exceeded", MsgIcon::Information);
    }
    if (hr.NoRows > 16) {
        if (!form.binPaybackRunning()) {
            dialogs.message(
                "The supply and extract conditions are such that a heat pipe configuration with "
                "greater than 16 rows is required. Adjust inputs to select a heat pipe with less rows "
                "or contact Quillbrook for further advice.",
                "Maximum Number of Rows Exceeded", MsgIcon::Information);
        }
        // Set even during the bin payback, where the messages are held back, so the caller still
        // learns of the refusal.
        st.InputError = true;
    }
}

}  // namespace detail

float HeatPipeEffectiveness(const HRCalcState& hr, float fpi, float rows) {
    return detail::EffectivenessModel(hr)(fpi, rows);
}

void SelectHeatPipe(EngineState& st, HRForm& form, Dialogs& dialogs) {
    // Must come before the search, which compares each coil with the EfficiencyFraction settled
    // here.
    detail::SelectLeavingTemperatures(st, form, detail::ReadModes(form));
    detail::SelectSearch(st.HR);
    detail::SelectRowMessages(st, form, dialogs);
}

void RateHeatPipe(EngineState& st, HRForm& form) {
    HRCalcState& hr = st.HR;
    const Modes m = detail::ReadModes(form);
    AirEntering(hr, m);

    // Holds the effectiveness against MinCapacity only until both leaving temperatures are worked
    // out.
    hr.EfficiencyFraction = HeatPipeEffectiveness(hr, hr.FPI, hr.NoRows);
    ExtractOff(hr);
    form.setText("txtDBExtractOff", FormatMask(hr.ExtractOffDB, 1));
    SupplyOff(hr);
    // Replaced by the supply side's temperature efficiency, so ExtractOff and SupplyOff must not
    // run after this. With effectiveness 0.6 and MinCapacity half of SupplyCapacity, the supply
    // covers 0.3 of the entering difference and 30 percent is shown.
    hr.EfficiencyFraction = Single(std::fabs(double(hr.SupplyOnDB) - hr.SupplyOffDB) /
                                   std::fabs(double(hr.ExtractOnDB) - hr.SupplyOnDB));
    form.setText("txtEfficiency", FormatMask(Single(double(hr.EfficiencyFraction) * 100), 2));
}

}  // namespace qbk::engine
