// The value axes of the bin charts: shared grid lines and zero, whole steps, every value shown.
#include <gtest/gtest.h>

#include "costing/windows/bin_chart.h"

namespace qbk {
namespace {

struct ScaleCase {
    std::vector<std::pair<double, double>> spans;
};

class SharedScalesTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(SharedScalesTest, CoverTheDataOnCommonGridLines) {
    const auto& spans = GetParam().spans;
    const std::vector<AxisScale> scales = SharedScales(spans);
    ASSERT_EQ(scales.size(), spans.size());
    for (size_t a = 0; a < scales.size(); ++a) {
        const AxisScale& s = scales[a];
        SCOPED_TRACE(a);
        EXPECT_LE(s.min, spans[a].first);
        EXPECT_GE(s.max, spans[a].second);
        EXPECT_GT(s.step, 0);
        EXPECT_GE(s.intervals, 4);
        EXPECT_LE(s.intervals, 8);
        EXPECT_DOUBLE_EQ(s.max - s.min, s.step * s.intervals);
        // Zero on the same grid line of every axis.
        EXPECT_DOUBLE_EQ(-s.min / s.step, -scales[0].min / scales[0].step);
        EXPECT_EQ(s.intervals, scales[0].intervals);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spans, SharedScalesTest,
    ::testing::Values(ScaleCase{{{-10.8, 97}, {0, 2020}}},     // bin data: temperatures below zero
                      ScaleCase{{{0, 74484}, {0, 8938}}},      // savings
                      ScaleCase{{{0, 0}, {0, 0}}},             // nothing to show
                      ScaleCase{{{-45, 3}, {0, 8760}}},        // mostly below zero
                      ScaleCase{{{0, 0.4}}}));                 // one axis, small values

TEST(SharedScales, StepsAreOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen) {
    const std::vector<AxisScale> s = SharedScales({{-10.8, 97}, {0, 2020}});
    EXPECT_DOUBLE_EQ(s[0].min, -20);
    EXPECT_DOUBLE_EQ(s[0].max, 100);
    EXPECT_DOUBLE_EQ(s[1].min, -500);
    EXPECT_DOUBLE_EQ(s[1].max, 2500);
}

TEST(AxisDecimals, EveryGridLineReadsExactly) {
    EXPECT_EQ(AxisDecimals(2000), 0);
    EXPECT_EQ(AxisDecimals(1), 0);
    EXPECT_EQ(AxisDecimals(2.5), 1);
    EXPECT_EQ(AxisDecimals(0.5), 1);
    EXPECT_EQ(AxisDecimals(0.25), 2);
    EXPECT_EQ(AxisDecimals(0.02), 2);
}

}  // namespace
}  // namespace qbk
