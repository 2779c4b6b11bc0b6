// Moist-air properties (ASHRAE Fundamentals form, Hyland-Wexler saturation pressure). Pure
// functions in double precision: temperatures in degC, vapour pressures in Pa, barometric
// pressure p in kPa, humidity ratio W in kg/kg, relative humidity in %.
#pragma once

namespace qbk::engine {

// Molecular-weight ratio of water vapour to dry air as the program takes it.
inline constexpr double kMolRatio = 0.62198;

// Saturation vapour pressure over ice below 0 degC, over liquid water at and above.
double SaturationPressure(double t);
// pw = RH/100 x pws.
double VapourPressureFromRH(double rh, double pws);
// W = 0.62198 pw / (1000 p - pw).
double HumidityRatio(double pw, double p);
// 1.0039 at and above 0 degC, rising linearly to 1.0105 at -100 degC.
double EnhancementFactor(double t);
// Ws = 0.62198 f pws / (1000 p - f pws), f = EnhancementFactor(t).
double SatHumidityRatio(double pws, double p, double t);
// W from dry bulb t, wet bulb tw and the saturation humidity ratio at the wet bulb.
double HumidityRatioFromWetBulb(double t, double tw, double wsStar);
// RH = 100 mu / (1 - (1 - mu) pws / (1000 p)).
double RelativeHumidity(double mu, double pws, double p);

// The damped fixed-point search for the wet bulb, with how it ended.
struct WetBulbSearch {
    double wetBulb = 0;   // the estimate one correction after the one that met the tolerance
    int steps = 0;
    bool converged = false;   // the tolerance on W was met within the step limit
};
inline constexpr int kWetBulbMaxSteps = 10000;
WetBulbSearch WetBulbIterate(double p, double t, double w);
// Up to four independent searches at one pressure, run side by side so that their steps overlap
// in the processor; each gives exactly what WetBulbIterate gives for it.
inline constexpr int kWetBulbBatch = 4;
void WetBulbIterateMany(double p, const double* t, const double* w, WetBulbSearch* out, int n);
// The thermodynamic wet bulb; when the search does not converge, its last estimate. W > 0.
inline double WetBulb(double p, double t, double w) { return WetBulbIterate(p, t, w).wetBulb; }

}  // namespace qbk::engine
