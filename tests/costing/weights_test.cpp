/*
 * Checks the weight and size arithmetic of a unit against fixed figures. Coil fills the
 * calculation state, the tests put a finned length or a total weight into HRCostState, and the
 * functions under test write their results back into that same state. ApplyEliminatorWeight works
 * on the total it finds there, so it has to follow CalculateWeights.
 */
#include <gtest/gtest.h>

#include "costing/cost_buildup.h"
#include "costing/weights.h"

namespace qbk::costing {
namespace {

engine::HRCalcState Coil(const std::string& fin, float fpi, float rows, float tubesHigh) {
    engine::HRCalcState hr;
    hr.FinMaterial = fin;
    hr.FPI = fpi;
    hr.NoRows = rows;
    hr.TubesHigh = tubesHigh;
    return hr;
}

TEST(Weights, ReferenceUnit) {
    HRCostState s;
    s.TotalFinnedLength = 2000;
    ModWeights::CalculateWeights(s, Coil("Aluminium", 10, 4, 20));
    EXPECT_NEAR(s.FinWeight, 32.5512, 1e-3);
    EXPECT_NEAR(s.TubeWeight, 20.7852, 1e-3);
    EXPECT_NEAR(s.CasingWeight, 16.8002, 1e-3);
    EXPECT_NEAR(s.ChargeWeight, 6.66667, 1e-4);
    EXPECT_NEAR(s.TotalWeight, 76.8033, 1e-3);
    // Two copies, because ApplyEliminatorWeight changes the total it is given. 76.8033 reads as
    // 77; with an eighth more, 86.40, it reads as 86.
    HRCostState plain = s, withElim = s;
    EXPECT_EQ(ApplyEliminatorWeight(plain, false), "77");
    EXPECT_EQ(ApplyEliminatorWeight(withElim, true), "86");
}

TEST(Weights, EliminatorsAddAnEighth) {
    HRCostState s;
    s.TotalWeight = 800;
    EXPECT_EQ(ApplyEliminatorWeight(s, true), "900");
    EXPECT_FLOAT_EQ(s.TotalWeight, 900.0f);   // kept so
}

TEST(Weights, FinWeightByMaterialAndSixFinsPerInch) {
    auto fins = [](const std::string& fin, float fpi) {
        HRCostState s;
        s.TotalFinnedLength = 2000;
        ModWeights::CalculateWeights(s, Coil(fin, fpi, 4, 20));
        return s.FinWeight;
    };
    const float al = fins("Aluminium", 8);
    EXPECT_FLOAT_EQ(fins("Copper", 8), static_cast<float>(al * 3.25));
    EXPECT_FLOAT_EQ(fins("Vinyl Coated Aluminium", 8), al);
    const float al6 = fins("Aluminium", 6);
    // Fin weight follows the fins per inch, so 6 instead of 8 gives three quarters. Aluminium,
    // coated or not, is then raised by 1.66, while copper keeps its factor of 3.25.
    const float plain6 = static_cast<float>(al * 6 / 8);
    EXPECT_NEAR(al6, plain6 * 1.66, 1e-3);
    EXPECT_FLOAT_EQ(fins("Vinyl Coated Aluminium", 6), al6);
    EXPECT_FLOAT_EQ(fins("Blygold Coated Aluminium", 6), al6);
    EXPECT_NEAR(fins("Copper", 6), plain6 * 3.25, 1e-3);   // no further increase
}

TEST(Size, VerticalAndHorizontalUnits) {
    HRCostState s;
    s.TotalFinnedLength = 2000;
    EXPECT_EQ(ModSize::CalculateSize(s, Coil("Aluminium", 10, 4, 20), true, false), "2250x866x220");
    EXPECT_EQ(ModSize::CalculateSize(s, Coil("Aluminium", 10, 4, 20), false, false), "942x2250x220");
    EXPECT_FLOAT_EQ(s.UnitWidth, 942);
    EXPECT_FLOAT_EQ(s.UnitHeight, 2250);
    EXPECT_FLOAT_EQ(s.UnitDepth, 220);
    EXPECT_EQ(ModSize::CalculateSize(s, Coil("Aluminium", 10, 4, 20), true, true), "2250x866x400");
}

TEST(Size, DepthByRows) {
    const struct {
        float rows, depth;
    } cases[] = {{1, 185}, {2, 185}, {3, 185}, {4, 220}, {6, 290}, {8, 360}, {10, 430}, {16, 640}};
    for (const auto& c : cases)
        for (bool elim : {false, true}) {
            HRCostState s;
            s.TotalFinnedLength = 1000;
            ModSize::CalculateSize(s, Coil("Aluminium", 10, c.rows, 10), true, elim);
            // Up to 3 rows the depth is 185, then each row adds 35: 8 rows give 185 + 5 x 35 =
            // 360, or 540 with eliminators.
            EXPECT_FLOAT_EQ(s.UnitDepth, c.depth + (elim ? 180 : 0)) << c.rows << " rows";
        }
}

TEST(Size, HalfMillimetreLengthRoundsAwayFromZero) {
    HRCostState s;
    // 250 is added to the length, so this gives 2249.5, which reads as 2250; cutting off the
    // fraction would give 2249.
    s.TotalFinnedLength = 1999.5f;
    EXPECT_EQ(ModSize::CalculateSize(s, Coil("Aluminium", 10, 4, 20), true, false), "2250x866x220");
}

}  // namespace
}  // namespace qbk::costing
