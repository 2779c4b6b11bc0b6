#include <cmath>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace qbk::engine::test {
namespace {

// A state filled by a rating of the designer defaults (994 x 1000 mm faces, 2.5 m3/s each way).
class Coil : public EngineTest {
protected:
    void SetUp() override {
        rating("10", "4");
        calculate();
        ASSERT_FALSE(st.InputError);
        dialogs.clear();
        form.clearLog();
    }
    // Switches the form to selection with an efficiency target and runs the selection alone.
    void selectFor(float efficiency) {
        form.check("mnuSelection");
        form.check("mnuEfficiency");
        st.HR.EfficiencyFraction = efficiency;
        SelectHeatPipe(st, form, dialogs);
    }
    float eps(float fpi, float rows) const { return HeatPipeEffectiveness(st.HR, fpi, rows); }
};

TEST_F(Coil, EffectivenessAgainstHandWorkedValues) {
    struct Case { float fpi, rows; const char* fin; double expected; };
    // worked out by hand from the coil model for this state
    for (Case c : {Case{6, 1, "Louvre", 0.1204585}, Case{8, 1, "Louvre", 0.1311414},
                   Case{10, 4, "Louvre", 0.4300943}, Case{12, 3, "Louvre", 0.4044814},
                   Case{6, 4, "Ripple", 0.2694467}, Case{12, 16, "Louvre", 0.7836643}}) {
        st.HR.Fintype = c.fin;
        EXPECT_NEAR(eps(c.fpi, c.rows), c.expected, 2e-7) << c.fpi << " " << c.rows << " " << c.fin;
    }
}

TEST_F(Coil, EqualFacesGiveTheSameResistanceEitherWay) {
    st.HR.SupplyFaceVel = 2.0f;
    st.HR.ExtractFaceVel = 3.0f;
    const float a = eps(10, 4);
    std::swap(st.HR.SupplyFaceVel, st.HR.ExtractFaceVel);
    EXPECT_FLOAT_EQ(eps(10, 4), a);
    // with unequal faces the side with the larger face takes 1/h, the other r/h
    st.HR.ExtractFaceArea = st.HR.SmallerFaceArea = 0.5f;
    const float extractSmaller = eps(10, 4);
    std::swap(st.HR.SupplyFaceArea, st.HR.ExtractFaceArea);
    std::swap(st.HR.SupplyFaceVel, st.HR.ExtractFaceVel);
    EXPECT_FLOAT_EQ(eps(10, 4), extractSmaller);
}

// The pairs in the order they are tried: 1 to 4 rows one at a time, then two at a time, each
// through 6, 8, 10 and 12 fins per inch. For a requirement at and just below each pair's
// effectiveness, the selection is the first pair of this order that exceeds it.
TEST_F(Coil, SearchOrderAndStrictlyGreater) {
    std::vector<std::pair<float, float>> order;   // (rows, fpi)
    for (float rows : {1, 2, 3, 4, 6, 8, 10, 12, 14, 16})
        for (float fpi : {6, 8, 10, 12}) order.emplace_back(rows, fpi);
    form.setBinPayback(true);   // the notices beyond 8 rows are not the point here
    for (const auto& [rows, fpi] : order) {
        for (float required : {std::nextafter(eps(fpi, rows), 0.0f), eps(fpi, rows)}) {
            std::pair<float, float> expected{18, 6};
            for (const auto& pair : order)
                if (eps(pair.second, pair.first) > required) {
                    expected = pair;
                    break;
                }
            selectFor(required);
            EXPECT_EQ(std::make_pair(st.HR.NoRows, st.HR.FPI), expected)
                << "required " << required << " at " << rows << " rows " << fpi << " fpi";
        }
    }
    // the spelled-out corners
    selectFor(std::nextafter(eps(6, 1), 0.0f));
    EXPECT_EQ(std::make_pair(st.HR.NoRows, st.HR.FPI), std::make_pair(1.0f, 6.0f));
    selectFor(eps(6, 1));
    EXPECT_EQ(std::make_pair(st.HR.NoRows, st.HR.FPI), std::make_pair(1.0f, 8.0f));
    selectFor(eps(12, 4));   // 4 rows at 12 fails: 6 rows next
    EXPECT_EQ(st.HR.NoRows, 6);
}

TEST_F(Coil, MoreThanEightRowsIsANoticeOnly) {
    selectFor(eps(12, 8));
    EXPECT_FALSE(st.InputError);
    EXPECT_EQ(st.HR.NoRows, 10);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "8 Rows Exceeded");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.shown[0].text,
              "The number of rows required to satisfy the input conditions exceeds 8. Additional "
              "rows only result in marginal increases in performance. Selections of greater than 8 "
              "rows are legitimate but it is recommended that duct cross-sectional area is "
              "increased where possible or decreased air volumes are used. This dialog box is for "
              "information only. Press OK to continue.");
}

TEST_F(Coil, BeyondSixteenRowsIsRefusedAfterTheNotice) {
    selectFor(1.0f);   // an efficiency of 100 % is accepted but can never be met
    EXPECT_TRUE(st.InputError);
    EXPECT_EQ(st.HR.NoRows, 18);
    EXPECT_EQ(st.HR.FPI, 6);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].title, "8 Rows Exceeded");
    EXPECT_EQ(dialogs.shown[1].title, "Maximum Number of Rows Exceeded");
    EXPECT_EQ(dialogs.shown[1].text,
              "The supply and extract conditions are such that a heat pipe configuration with "
              "greater than 16 rows is required. Adjust inputs to select a heat pipe with less rows "
              "or contact Quillbrook for further advice.");
}

TEST_F(Coil, BinPaybackSelectionShowsNoMessages) {
    form.setBinPayback(true);
    selectFor(eps(12, 8));
    EXPECT_FALSE(st.InputError);
    EXPECT_EQ(st.HR.NoRows, 10);
    selectFor(1.0f);
    EXPECT_TRUE(st.InputError);
    EXPECT_EQ(st.HR.NoRows, 18);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Coil, SelectionLeavingTemperaturesComeFromTheRequiredEfficiency) {
    selectFor(0.5f);
    EXPECT_FLOAT_EQ(st.HR.ExtractOffDB, 12.5f);
    EXPECT_FLOAT_EQ(st.HR.SupplyOffDB, 12.5f);
    EXPECT_EQ(form.text("txtDBExtractOff"), "12.5");
}

TEST_F(Coil, RatingEfficiencyIsTheSupplySideOne) {
    // equal air volumes: the efficiency shown is the effectiveness
    EXPECT_FLOAT_EQ(st.HR.EfficiencyFraction, eps(10, 4));
    // a larger supply volume: smaller by the ratio of the capacity rates
    form.set("txtAirVolSupplyVertical", "3");
    calculate();
    ASSERT_FALSE(st.InputError);
    const double e = eps(10, 4);
    EXPECT_NEAR(st.HR.EfficiencyFraction, e * st.HR.MinCapacity / st.HR.SupplyCapacity, 1e-6);
    EXPECT_LT(st.HR.SupplyCapacity, 3.64e3f);
    EXPECT_EQ(form.text("txtEfficiency"), FormatMask(st.HR.EfficiencyFraction * 100.0f, 2));
}

}  // namespace
}  // namespace qbk::engine::test
