#include <cmath>

#include "engine_fixture.h"

namespace qbk::engine::test {
namespace {

using Calculate = EngineTest;

// The designer defaults are the worked example: vertical, heated, RH input, Louvre, 101.323 kPa,
// supply on 0 degC 50 %, extract on 25 degC 30 %, all dimensions 1000 mm, 2.5 m3/s each way.
TEST_F(Calculate, WorkedExampleLeavingAirSelection) {
    calculate();
    ASSERT_FALSE(st.InputError);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(t("txtSupplyWidth"), "994");
    EXPECT_EQ(t("txtExtractWidth"), "994");
    EXPECT_EQ(t("txtSupplyHeight"), "1000");
    EXPECT_EQ(t("txtFaceVelSupplyVertical"), "2.52");
    EXPECT_EQ(t("txtFaceVelExtractVertical"), "2.52");
    EXPECT_EQ(t("cmbNoRows"), "8");
    EXPECT_EQ(t("cmbFPI"), "10");
    EXPECT_EQ(t("txtEfficiency"), "60");
    EXPECT_EQ(t("txtPDHPSupply"), "255");
    EXPECT_EQ(t("txtPDHPExtract"), "255");
    EXPECT_EQ(t("txtDBSupplyOff"), "15.0");
    EXPECT_EQ(t("txtRHSupplyOff"), "18");
    EXPECT_EQ(t("txtWBSupplyOff"), "5.7");
    EXPECT_EQ(t("txtDBExtractOff"), "10.0");
    EXPECT_EQ(t("txtRHExtractOff"), "77");
    EXPECT_EQ(t("txtWBExtractOff"), "8.1");
    EXPECT_EQ(t("txtCoilCode"), "12TVKX10.8-26Tx1000/1000");
    EXPECT_EQ(t("txtHeatRecovered"), "45.0");
    EXPECT_TRUE(form.costingPrintEnabled());
    EXPECT_EQ(st.HR.TubesHigh, 26);
    EXPECT_EQ(st.HR.FinnedHeightSupply, 994);
    EXPECT_EQ(st.HR.FinnedLengthSupply, 1000);
    EXPECT_EQ(st.HR.SupplyOffW, st.HR.SupplyOnW);
    EXPECT_EQ(st.HR.ExtractOffW, st.HR.ExtractOnW);
    EXPECT_EQ(st.HR.MinCapacity, std::min(st.HR.SupplyCapacity, st.HR.ExtractCapacity));
    EXPECT_EQ(st.HR.LargerFaceArea, st.HR.SmallerFaceArea);
}

TEST_F(Calculate, WorkedExampleRating) {
    rating("10", "4");
    calculate();
    ASSERT_FALSE(st.InputError);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(t("txtEfficiency"), "43.01");
    EXPECT_EQ(t("txtPDHPSupply"), "127");
    EXPECT_EQ(t("txtPDHPExtract"), "127");
    EXPECT_EQ(t("txtDBSupplyOff"), "10.8");
    EXPECT_EQ(t("txtRHSupplyOff"), "24");
    EXPECT_EQ(t("txtWBSupplyOff"), "3.5");
    EXPECT_EQ(t("txtDBExtractOff"), "14.2");
    EXPECT_EQ(t("txtRHExtractOff"), "58");
    EXPECT_EQ(t("txtWBExtractOff"), "10.1");
    EXPECT_EQ(t("txtCoilCode"), "12TVKX10.4-26Tx1000/1000");
    EXPECT_EQ(t("txtHeatRecovered"), "32.3");
    EXPECT_EQ(t("cmbFPI"), "10");   // rating keeps the chosen coil
    EXPECT_EQ(t("cmbNoRows"), "4");
    EXPECT_TRUE(form.costingPrintEnabled());
}

}  // namespace
}  // namespace qbk::engine::test
