/*
 * Checks the in-memory form through its text and check-mark interface, then the shared application
 * state. Each form test builds its own MemoryForm, puts it into a mode with check, fills fields
 * with set or setText, and reads the outcome back as strings. The choice of call matters: setText
 * makes a tied field follow, while set only stores the value. Expected results depend on the modes
 * checked beforehand, so the order of the calls is part of each test.
 */
#include <gtest/gtest.h>

#include "engine/controls.h"
#include "engine/memory_form.h"
#include "state/app_state.h"

namespace qbk::engine {
namespace {

TEST(MemoryForm, DesignerDefaults) {
    const MemoryForm f;
    for (auto [control, text] : {std::pair{"txtDBSupplyOn", "0"}, {"txtRHSupplyOn", "50"},
                                 {"txtDBSupplyOff", "15"}, {"txtDBExtractOn", "25"},
                                 {"txtRHExtractOn", "30"}, {"txtAirVolSupplyHorizontal", "2.5"},
                                 {"txtExtractWidth", "1000"}, {"txtPressure", "101.323"},
                                 {"cmbFinMaterial", "Aluminium"}, {"cmbFinType", "Louvre"},
                                 {"cmbFPI", ""}, {"txtWBSupplyOn", ""}})
        EXPECT_EQ(f.text(control), text) << control;
    // The two lists hold opposite halves of the same six choices in the same order, so each
    // default is tested as on and its alternative as off.
    for (auto on : {"mnuHeating", "mnuVertical", "mnuSelection", "mnuLeavingAir", "mnuDry", "optRH"})
        EXPECT_TRUE(f.checked(on)) << on;
    for (auto off : {"mnuCooling", "mnuHorizontal", "mnuRating", "mnuEfficiency", "mnuWet", "optWB"})
        EXPECT_FALSE(f.checked(off)) << off;
    // An Empty start applies no defaults, so even a choice that is normally on reads as off.
    EXPECT_FALSE(MemoryForm(MemoryForm::Start::Empty).checked("mnuVertical"));
}

TEST(MemoryForm, TiedDimensionFollowsTheSupplyOne) {
    MemoryForm f;
    f.setText("txtSupplyWidth", "1500");      // vertical: the width is tied
    f.setText("txtSupplyHeight", "1200");
    EXPECT_EQ(f.text("txtExtractWidth"), "1500");
    EXPECT_EQ(f.text("txtExtractHeight"), "1000");
    // Now the height is tied instead. The extract width keeps the 1500 from the vertical part,
    // which shows that the 900 was not passed on.
    f.check("mnuHorizontal");
    f.setText("txtSupplyHeight", "800");
    f.setText("txtSupplyWidth", "900");
    EXPECT_EQ(f.text("txtExtractHeight"), "800");
    EXPECT_EQ(f.text("txtExtractWidth"), "1500");
    f.set("txtSupplyHeight", "700");          // setting up runs no handler
    EXPECT_EQ(f.text("txtExtractHeight"), "800");
}

TEST(MemoryForm, ClearResultsBlanksTheResultsOfTheModes) {
    // Every text box gets the same marker, so "7" afterwards means kept and "" means blanked.
    // Costing and print are enabled here so that the later check can see clearResults turn them
    // off.
    auto filled = [] {
        MemoryForm f;
        for (auto c : controls::kTextBoxes) f.set(c, "7");
        f.set("cmbFPI", "10");
        f.set("cmbNoRows", "4");
        f.enableCostingAndPrint();
        return f;
    };
    // selection, leaving-air input, RH input
    MemoryForm f = filled();
    f.clearResults();
    for (auto blank : {"txtWBSupplyOn", "txtWBSupplyOff", "txtEfficiency", "txtDBExtractOff",
                       "txtCoilCode", "txtHeatRecovered", "cmbFPI", "cmbNoRows", "txtPDHPSupply",
                       "txtFaceVelSupplyHorizontal"})
        EXPECT_EQ(f.text(blank), "") << blank;
    for (auto kept : {"txtDBSupplyOff", "txtRHSupplyOff", "txtRHSupplyOn", "txtDBSupplyOn",
                      "txtSupplyWidth", "txtPressure"})
        EXPECT_EQ(f.text(kept), "7") << kept;
    EXPECT_FALSE(f.costingPrintEnabled());
    // rating after an efficiency selection, wet-bulb input
    f = filled();
    // The roles are reversed from the first case: txtEfficiency and txtWBSupplyOn now survive,
    // while txtDBSupplyOff and txtRHSupplyOn are blanked.
    f.check("mnuEfficiency");
    f.check("mnuRating");
    f.check("optWB");
    f.clearResults();
    for (auto blank : {"txtRHSupplyOn", "txtRHSupplyOff", "txtDBSupplyOff", "txtWBSupplyOff"})
        EXPECT_EQ(f.text(blank), "") << blank;
    // inputs are never blanked; in rating the chosen coil stays
    EXPECT_EQ(f.text("txtEfficiency"), "7");
    EXPECT_EQ(f.text("txtWBSupplyOn"), "7");
    EXPECT_EQ(f.text("cmbFPI"), "10");
    EXPECT_EQ(f.text("cmbNoRows"), "4");
}

TEST(MemoryForm, CopyOfTheInputs) {
    MemoryForm window;
    window.check("mnuRating");
    window.check("optWB");
    window.set("txtWBSupplyOn", "-2");
    window.set("cmbFPI", "12");
    window.set("txtCoilCode", "12TVKX12.4-26Tx1000/1000");
    // Starting empty ensures that values such as the pressure of 101.323 can only have come from
    // the copy, not from defaults.
    MemoryForm copy(MemoryForm::Start::Empty);
    copy.copyInputsFrom(window);
    EXPECT_TRUE(copy.checked("mnuRating"));
    EXPECT_FALSE(copy.checked("mnuSelection"));
    EXPECT_TRUE(copy.checked("optWB"));
    EXPECT_EQ(copy.text("txtWBSupplyOn"), "-2");
    EXPECT_EQ(copy.text("cmbFPI"), "12");
    EXPECT_EQ(copy.text("txtPressure"), "101.323");
    EXPECT_EQ(copy.text("txtCoilCode"), "");   // a result, not copied
}

TEST(AppState, OneEngineStateZeroAtStart) {
    EXPECT_EQ(&App(), &App());
    // These checks read state shared by the whole process, so they hold only while no earlier test
    // in the same run has changed it.
    EXPECT_FALSE(App().Engine.InputError);
    EXPECT_EQ(App().Engine.HR.TubesHigh, 0);
    EXPECT_EQ(App().Engine.HR.CoilCode, "");
}

}  // namespace
}  // namespace qbk::engine
