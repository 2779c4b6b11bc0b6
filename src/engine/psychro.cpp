#include "engine/psychro.h"

#include <cmath>

namespace qbk::engine {

double SaturationPressure(double t) {
    const double T = t + 273.15;
    double lnPws;
    if (T < 273.15) {
        // Hyland-Wexler, over ice
        constexpr double C1 = -5.6745359e+03, C2 = 6.3925247e+00, C3 = -9.6778430e-03,
                         C4 = 6.2215701e-07, C5 = 2.0747825e-09, C6 = -9.4840240e-13,
                         C7 = 4.1635019e+00;
        lnPws = C1 / T + C2 + T * (C3 + T * (C4 + T * (C5 + T * C6))) + C7 * std::log(T);
    } else {
        // Hyland-Wexler, over liquid water
        constexpr double C8 = -5.8002206e+03, C9 = 1.3914993e+00, C10 = -4.8640239e-02,
                         C11 = 4.1764768e-05, C12 = -1.4452093e-08, C13 = 6.5459673e+00;
        lnPws = C8 / T + C9 + T * (C10 + T * (C11 + T * C12)) + C13 * std::log(T);
    }
    return std::exp(lnPws);
}

double VapourPressureFromRH(double rh, double pws) { return rh / 100.0 * pws; }

double HumidityRatio(double pw, double p) { return kMolRatio * pw / (1000.0 * p - pw); }

double EnhancementFactor(double t) {
    if (t >= 0) return 1.0039;
    return 1.0039 + (1.0039 - 1.0105) / 100.0 * t;
}

double SatHumidityRatio(double pws, double p, double t) {
    const double f = EnhancementFactor(t);
    return kMolRatio * f * pws / (1000.0 * p - f * pws);
}

double HumidityRatioFromWetBulb(double t, double tw, double wsStar) {
    return ((2501.0 - 2.381 * tw) * wsStar - (t - tw)) / (2501.0 + 1.805 * t - 4.186 * tw);
}

double RelativeHumidity(double mu, double pws, double p) {
    return 100.0 * mu / (1.0 - (1.0 - mu) * pws / (1000.0 * p));
}

namespace {

constexpr double kWetBulbTolerance = 0.0001;

// One search, advanced a step at a time.
struct WetBulbLane {
    double t = 0, w = 0, tw = 0, wc = 0, k = 0, dryTerm = 0;
    int n = 0;

    void start(double tIn, double wIn) {
        t = tIn;
        w = wIn;
        tw = t;                 // start at the dry bulb
        wc = w - 0.01;          // so that at least one step is taken
        k = 0.1 / w;
        dryTerm = 2501.0 + 1.805 * t;
        n = 0;
    }
    bool running() const { return std::fabs(wc - w) > kWetBulbTolerance && n < kWetBulbMaxSteps; }
    // Ws* = 0.62198 f pws* / (P - f pws*) and
    // Wc = ((2501 - 2.381 t*) Ws* - (t - t*)) / (2501 + 1.805 t - 4.186 t*), as one fraction.
    void step(double P) {
        ++n;
        const double fp = EnhancementFactor(tw) * SaturationPressure(tw);
        const double dry = P - fp;
        wc = ((2501.0 - 2.381 * tw) * kMolRatio * fp - (t - tw) * dry) /
             (dry * (dryTerm - 4.186 * tw));
        tw -= k * (wc - w);
    }
    WetBulbSearch result() const {
        WetBulbSearch r;
        r.wetBulb = tw;
        r.steps = n;
        // A NaN ends the loop as well: only a met tolerance with finite numbers counts, and the
        // search has no meaning for W <= 0.
        r.converged = w > 0 && std::fabs(wc - w) <= kWetBulbTolerance && std::isfinite(tw) &&
                      std::isfinite(wc);
        return r;
    }
};

}  // namespace

WetBulbSearch WetBulbIterate(double p, double t, double w) {
    const double P = 1000.0 * p;
    WetBulbLane lane;
    lane.start(t, w);
    while (lane.running()) lane.step(P);
    return lane.result();
}

void WetBulbIterateMany(double p, const double* t, const double* w, WetBulbSearch* out, int n) {
    const double P = 1000.0 * p;
    WetBulbLane lanes[kWetBulbBatch];
    n = n < kWetBulbBatch ? n : kWetBulbBatch;
    for (int i = 0; i < n; ++i) lanes[i].start(t[i], w[i]);
    for (bool any = true; any;) {
        any = false;
        for (int i = 0; i < n; ++i) {
            if (!lanes[i].running()) continue;
            lanes[i].step(P);
            any = true;
        }
    }
    for (int i = 0; i < n; ++i) out[i] = lanes[i].result();
}

}  // namespace qbk::engine
