/*
 * Follows the pressure allowance for eliminators as it is added to, kept in and removed from the
 * main window's pressure drop box. The fixture holds the EliminatorState across calls, because the
 * outcome of a call depends on what earlier calls did. The expected figures fit an allowance of 5
 * x volume squared in Pa, so an air volume of 2 adds 20 and a volume of 3 adds 45.
 */
#include <gtest/gtest.h>

#include "costing/eliminators.h"
#include "map_form.h"
#include "support/fake_dialogs.h"

namespace qbk::costing {
namespace {

struct Eliminators : ::testing::Test {
    test::MapForm main;
    qbk::test::FakeDialogs dialogs;
    EliminatorState e;
    NumberFormat fmt;

    // Replaces the whole set of check marks, so no mode from an earlier call stays ticked beside
    // the new one.
    void Mode(bool heating, bool vertical) {
        main.checks = {heating ? "mnuHeating" : "mnuCooling", vertical ? "mnuVertical" : "mnuHorizontal"};
    }
    void Add(bool ticked = true) { HRMisc::AddEliminatorPressureDrop(e, ticked, main, dialogs, fmt); }
};

// The other volumes and the supply drop are there to be ignored: heating with vertical flow must
// use the vertical extract volume, 2, and leave the supply box at 90.
TEST_F(Eliminators, HeatingVerticalAddsToTheExtractStream) {
    Mode(true, true);
    main.texts = {{"txtPDHPExtract", "100"}, {"txtPDHPSupply", "90"}, {"txtAirVolExtractVertical", "2"},
                  {"txtAirVolSupplyVertical", "5"}, {"txtAirVolExtractHorizontal", "7"}};
    Add();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "The extract air pressure drop has been increased from 100 Pa to 120 Pa to include eliminators.");
    EXPECT_EQ(dialogs.shown[0].title, "Eliminator Pressure Drop Added");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
    EXPECT_EQ(main.text("txtPDHPSupply"), "90");
}

TEST_F(Eliminators, CoolingAddsToTheSupplyStream) {
    const struct {
        bool vertical;
        const char *volume, *drop, *message, *box;
    } cases[] = {
        {false, "3", "80", "The supply air pressure drop has been increased from 80 Pa to 125 Pa to include eliminators.",
         "125"},
        {true, "2.1", "100",
         "The supply air pressure drop has been increased from 100 Pa to 122.05 Pa to include eliminators.", "122"},
    };
    for (const auto& c : cases) {
        // Without a new state the second case would count as already added, and no message would
        // be announced.
        e = {};
        dialogs.clear();
        Mode(false, c.vertical);
        main.texts = {{"txtPDHPSupply", c.drop}, {"txtPDHPExtract", "60"},
                      {c.vertical ? "txtAirVolSupplyVertical" : "txtAirVolSupplyHorizontal", c.volume}};
        Add();
        // The message keeps the decimals while the box takes a whole number: 2.1 squared x 5 is
        // 22.05, so the text says 122.05 and the box holds 122.
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(main.text("txtPDHPSupply"), c.box);
        EXPECT_EQ(main.text("txtPDHPExtract"), "60");
    }
}

// Repeated calls must not pile the allowance up: an untouched box stays at 120.
TEST_F(Eliminators, AddedOncePerOpeningAndNeverLost) {
    Mode(true, true);
    main.texts = {{"txtPDHPExtract", "100"}, {"txtAirVolExtractVertical", "2"}};
    Add();
    Add();
    Add();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
    // A recalculation rewrites the box with the engine's drop: the next Calculate puts the
    // allowance back on, without a second message.
    main.texts["txtPDHPExtract"] = "100";
    Add();
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
}

TEST_F(Eliminators, UntickingTakesTheAllowanceOut) {
    Mode(true, true);
    main.texts = {{"txtPDHPExtract", "100"}, {"txtAirVolExtractVertical", "2"}};
    Add();
    Add(false);
    EXPECT_EQ(main.text("txtPDHPExtract"), "100");
    // The state must forget the allowance as well as the box. The second untick would otherwise
    // take off another 20 Pa.
    EXPECT_FALSE(e.ElimPressureDropAdded);
    Add(false);
    EXPECT_EQ(main.text("txtPDHPExtract"), "100");
    Add();   // ticked again: added and announced again
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
}

TEST_F(Eliminators, NotTickedChangesNothing) {
    Mode(true, true);
    main.texts = {{"txtPDHPExtract", "100"}, {"txtAirVolExtractVertical", "2"}};
    Add(false);
    EXPECT_TRUE(dialogs.shown.empty());
    // Counts writes instead of comparing the text, so writing the same value back would fail too.
    EXPECT_EQ(main.writes, 0);
}

TEST_F(Eliminators, ANewOpeningAddsAgain) {
    Mode(true, true);
    main.texts = {{"txtPDHPExtract", "100"}, {"txtAirVolExtractVertical", "2"}};
    Add();
    // After the reset the next call counts as the first one, so it announces the allowance again.
    HRMisc::ResetEliminatorPressureDrop(e);
    main.texts["txtPDHPExtract"] = "100";   // the main window calculated again
    Add();
    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(main.text("txtPDHPExtract"), "120");
}

}  // namespace
}  // namespace qbk::costing
