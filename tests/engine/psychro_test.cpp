#include <gtest/gtest.h>

#include <cmath>

#include "engine/psychro.h"

namespace qbk::engine {
namespace {

TEST(Psychro, SaturationPressureOverWaterAndIce) {
    EXPECT_NEAR(SaturationPressure(0), 611.2, 0.1);      // liquid-water equation at 0
    EXPECT_NEAR(SaturationPressure(20), 2339.0, 0.5);
    EXPECT_NEAR(SaturationPressure(-10), 259.9, 0.1);    // ice equation
    // Just below 0 the ice equation takes over; the two equations nearly meet at 0.
    EXPECT_NEAR(SaturationPressure(-1e-9), 611.15, 0.05);
}

TEST(Psychro, EnhancementFactorLine) {
    EXPECT_DOUBLE_EQ(EnhancementFactor(0), 1.0039);
    EXPECT_DOUBLE_EQ(EnhancementFactor(35), 1.0039);
    EXPECT_DOUBLE_EQ(EnhancementFactor(-100), 1.0105);
    EXPECT_DOUBLE_EQ(EnhancementFactor(-50), (1.0039 + 1.0105) / 2);
}

TEST(Psychro, SimpleRelations) {
    EXPECT_DOUBLE_EQ(VapourPressureFromRH(50, 2000), 1000);
    EXPECT_DOUBLE_EQ(HumidityRatio(1000, 101.0), 0.62198 * 1000 / 100000);
    EXPECT_DOUBLE_EQ(SatHumidityRatio(1000, 101.0, 5), 0.62198 * 1.0039 * 1000 / (101000 - 1.0039 * 1000));
    for (double pws : {100.0, 2339.0, 50000.0})
        for (double p : {90.0, 101.325, 110.0}) EXPECT_DOUBLE_EQ(RelativeHumidity(1, pws, p), 100);
    // At the wet bulb equal to the dry bulb the humidity ratio is the saturation one.
    EXPECT_DOUBLE_EQ(HumidityRatioFromWetBulb(20, 20, 0.0147), 0.0147);
}

TEST(Psychro, HandbookState20C50Percent) {
    const double w = HumidityRatio(VapourPressureFromRH(50, SaturationPressure(20)), 101.325);
    EXPECT_NEAR(w, 0.00726, 0.00001);
    const WetBulbSearch wb = WetBulbIterate(101.325, 20, w);
    EXPECT_TRUE(wb.converged);
    EXPECT_NEAR(wb.wetBulb, 13.8, 0.05);
    EXPECT_DOUBLE_EQ(WetBulb(101.325, 20, w), wb.wetBulb);
}

TEST(Psychro, SaturatedAirWetBulbNearDryBulb) {
    const double ws = SatHumidityRatio(SaturationPressure(35), 101.325, 35);
    const WetBulbSearch wb = WetBulbIterate(101.325, 35, ws);
    EXPECT_TRUE(wb.converged);
    EXPECT_NEAR(wb.wetBulb, 35, 0.05);
    EXPECT_GE(wb.steps, 1);   // at least one correction is always taken
}

// Very dry air: the damped search swings away and never meets the tolerance. It reports that
// instead of passing its last estimate off as a wet bulb.
TEST(Psychro, WetBulbDoesNotConvergeForVeryDryAir) {
    struct Case { double t, rh; };
    for (Case c : {Case{0, 0.5}, Case{-10, 1}}) {
        SCOPED_TRACE(c.t);
        const double w = HumidityRatio(VapourPressureFromRH(c.rh, SaturationPressure(c.t)), 101.325);
        const WetBulbSearch wb = WetBulbIterate(101.325, c.t, w);
        EXPECT_GT(w, 0);
        EXPECT_FALSE(wb.converged);
    }
    // The air of 0 degC at 1 % heated to 20 degC swings without end: the step limit ends the
    // search, and its last estimate is what WetBulb gives.
    const double w = HumidityRatio(VapourPressureFromRH(1, SaturationPressure(0)), 101.325);
    const WetBulbSearch wb = WetBulbIterate(101.325, 20, w);
    EXPECT_FALSE(wb.converged);
    EXPECT_EQ(wb.steps, kWetBulbMaxSteps);
    EXPECT_EQ(kWetBulbMaxSteps, 10000);
    EXPECT_DOUBLE_EQ(WetBulb(101.325, 20, w), wb.wetBulb);
}

TEST(Psychro, WetBulbOfNoMoistureIsNotAResult) {
    EXPECT_FALSE(WetBulbIterate(101.325, 0, 0).converged);
    EXPECT_FALSE(WetBulbIterate(101.325, 0, -1e-5).converged);
}

}  // namespace
}  // namespace qbk::engine
