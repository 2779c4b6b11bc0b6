// The mode procedures: check marks, box looks, default design conditions and frame layouts, and
// how the menus and the toolbar run them.
#include <QTest>

#include "selection/hr_misc.h"
#include "selection_fixture.h"

// Positions in failure reports as "(x, y)".
static void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }

namespace qbk::test {
namespace {

using Modes = SelectionTest;

// Expected positions are written in twips and pass through Tw before they are compared with a
// widget's pos(), so the tables below can keep round layout numbers.
QPoint Twips(int left, int top) { return {Tw(left), Tw(top)}; }

// ---- default design conditions: heating/cooling x RH/WB x selection/rating ------------------

struct DefaultsCase {
    // The three choices are applied to the window in the test body; their combinations give the
    // eight rows of the table.
    bool cooling, wetBulb, rating;
    // Texts expected afterwards. An empty string is an expectation too: the box must then be
    // empty, as rhOn is in the wet-bulb rows.
    const char *dbOn, *rhOn, *wbOn, *dbOff, *dbExtract, *rhExtract, *wbExtract;
};

// Readable in failure reports instead of a dump of the case's bytes.
std::string CaseName(const DefaultsCase& c) {
    return std::string(c.cooling ? "Cooling" : "Heating") + (c.wetBulb ? "WB" : "RH") +
           (c.rating ? "Rating" : "Selection");
}
void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << CaseName(c); }

// The fixture's SetUp and TearDown run for each row, so no row inherits the notation, mode or
// entries of the one before.
class DefaultConditions : public SelectionTest, public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(DefaultConditions, AreWrittenInTheChosenNotation) {
    const DefaultsCase& c = GetParam();
    // Notation and mode have to be chosen before the heating or cooling procedure runs, because
    // that procedure writes the defaults for whatever is in force when it is called. With cooling,
    // RH and rating it leaves txtDBSupplyOff empty; with cooling, RH and selection it writes 33
    // there.
    if (c.wetBulb) win().selectOption("optWB");
    if (c.rating) HRMisc::SetRatingMode();
    // The user's entries are replaced.
    for (const char* b : {"txtDBSupplyOn", "txtDBExtractOn", "txtWBSupplyOff", "txtRHSupplyOff", "txtDBExtractOff",
                          "txtHeatRecovered"})
        win().setText(b, "99");
    c.cooling ? HRMisc::SetSupplyCooling() : HRMisc::SetSupplyHeating();
    EXPECT_EQ(T("txtDBSupplyOn"), c.dbOn);
    EXPECT_EQ(T("txtRHSupplyOn"), c.rhOn);
    EXPECT_EQ(T("txtWBSupplyOn"), c.wbOn);
    EXPECT_EQ(T("txtDBSupplyOff"), c.dbOff);
    EXPECT_EQ(T("txtDBExtractOn"), c.dbExtract);
    EXPECT_EQ(T("txtRHExtractOn"), c.rhExtract);
    EXPECT_EQ(T("txtWBExtractOn"), c.wbExtract);
    // Four of these boxes were filled with 99 above, so finding them empty shows that the
    // procedure cleared them. The wet-bulb and humidity boxes of the leaving extract air and the
    // efficiency were not filled and only have to be empty.
    for (const char* b : {"txtWBSupplyOff", "txtRHSupplyOff", "txtDBExtractOff", "txtWBExtractOff",
                          "txtRHExtractOff", "txtHeatRecovered", "txtEfficiency"})
        EXPECT_EQ(T(b), "") << b;
    // A new window starts in heating, so only the cooling rows show the check moving from one item
    // to the other.
    EXPECT_EQ(win().checked("mnuCooling"), c.cooling);
    EXPECT_EQ(win().checked("mnuHeating"), !c.cooling);
    // Neither procedure refreshes the status bar.
    EXPECT_EQ(win().statusPanelText(2), "Supply Heating ");
}

// Rating differs from selection only in the fourth text, the leaving supply dry bulb, which
// becomes empty. The notation moves the humidity default to the other box: heating has 50 and 30
// as RH, or -2.7 and 15 as WB, with the same dry bulbs 0 and 25. The name generator must return a
// unique name of letters and digits for each row, such as CoolingWBRating.
INSTANTIATE_TEST_SUITE_P(
    HeatingCoolingByNotationAndMode, DefaultConditions,
    ::testing::Values(DefaultsCase{false, false, false, "0", "50", "", "15", "25", "30", ""},
                      DefaultsCase{false, true, false, "0", "", "-2.7", "15", "25", "", "15"},
                      DefaultsCase{false, false, true, "0", "50", "", "", "25", "30", ""},
                      DefaultsCase{false, true, true, "0", "", "-2.7", "", "25", "", "15"},
                      DefaultsCase{true, false, false, "46", "30", "", "33", "24", "60", ""},
                      DefaultsCase{true, true, false, "46", "", "30", "33", "24", "", "19"},
                      DefaultsCase{true, false, true, "46", "30", "", "", "24", "60", ""},
                      DefaultsCase{true, true, true, "46", "", "30", "", "24", "", "19"}),
    [](const auto& info) { return CaseName(info.param); });

// The wet-bulb heating default is written as the program writes its numbers, so a decimal-comma
// locale calculates from -2.7 as well, not from the -2 that "-2,7" would read as.
TEST_F(Modes, WetBulbHeatingDefaultReadsTheSameInEveryLocale) {
    win().setText("txtPressure", "101");   // a text that reads the same in both locales
    win().selectOption("optWB");
    HRMisc::SetSupplyHeating();
    win().cmdCalculate->click();
    // A dialog here means the calculation complained, and the text read next would be no basis for
    // the comparison. ASSERT stops the test and reports the message.
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    const std::string rhInPointLocale = T("txtRHSupplyOn");

    // A default-constructed QLocale takes on the current default, so this keeps the setting to go
    // back to.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    HRMisc::SetSupplyHeating();
    EXPECT_EQ(T("txtWBSupplyOn"), "-2.7");
    win().cmdCalculate->click();
    // The locale goes back before the next ASSERT, because a failing ASSERT leaves the test at
    // once and the German default would then stay in force for the tests that follow in the same
    // process.
    QLocale::setDefault(before);
    ASSERT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_EQ(T("txtRHSupplyOn"), rhInPointLocale);
}

// An efficiency typed by the user does not survive a change of supply mode: 70 becomes 55 when the
// cooling defaults are loaded.
TEST_F(Modes, EfficiencyDefaultIsFiftyFiveAlsoInRating) {
    HRMisc::SetEfficiencyInput();
    win().txtEfficiency->setText("70");
    HRMisc::SetSupplyCooling();
    EXPECT_EQ(T("txtEfficiency"), "55");
    EXPECT_EQ(T("txtDBSupplyOff"), "");   // efficiency input: no leaving-air default
    HRMisc::SetRatingMode();
    // SetRatingMode empties the efficiency box but leaves mnuEfficiency checked, so the 55 found
    // next was written by this call and not left over from cooling.
    HRMisc::SetSupplyHeating();
    EXPECT_EQ(T("txtEfficiency"), "55");
}

// ---- frame layout: heating/cooling x vertical/horizontal ------------------------------------

struct LayoutCase {
    bool cooling, horizontal;
    // Top left corners of the four frames, in the converted units that Twips returns.
    QPoint supplyOn, supplyOff, extractOn, extractOff;
    // The vertical and horizontal layouts have separate boxes, so a row names the controls to look
    // up, and the points below give their places in the same order.
    const char *airVolSupply, *faceVelSupply, *airVolExtract, *faceVelExtract;
    QPoint airVolSupplyAt, faceVelSupplyAt, airVolExtractAt, faceVelExtractAt;
    // Names of the two arrow controls and, below, the number each must hold in its dynamic
    // property "image".
    const char *arrowFirst, *arrowSecond;
    int imageFirst, imageSecond;
};

std::string CaseName(const LayoutCase& c) {
    return std::string(c.cooling ? "Cooling" : "Heating") + (c.horizontal ? "Horizontal" : "Vertical");
}
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << CaseName(c); }

class FrameLayout : public SelectionTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FrameLayout, FollowsSupplyModeAndOrientation) {
    const LayoutCase& c = GetParam();
    // Vertical needs no call because a new window starts that way. Here the orientation is set
    // before the supply mode; HorizontalKeepsTheCoolingMode covers the opposite order.
    if (c.horizontal) HRMisc::SetHorizontal();
    c.cooling ? HRMisc::SetSupplyCooling() : HRMisc::SetSupplyHeating();
    EXPECT_EQ(win().FrameSupplyOn->pos(), c.supplyOn);
    EXPECT_EQ(win().FrameSupplyOff->pos(), c.supplyOff);
    EXPECT_EQ(win().FrameExtractOn->pos(), c.extractOn);
    EXPECT_EQ(win().FrameExtractOff->pos(), c.extractOff);
    EXPECT_EQ(win().control(c.airVolSupply)->pos(), c.airVolSupplyAt);
    EXPECT_EQ(win().control(c.faceVelSupply)->pos(), c.faceVelSupplyAt);
    EXPECT_EQ(win().control(c.airVolExtract)->pos(), c.airVolExtractAt);
    EXPECT_EQ(win().control(c.faceVelExtract)->pos(), c.faceVelExtractAt);
    // A missing property reads as 0 through toInt, and the table expects 1 to 4, so a control
    // without an image number fails here as well.
    EXPECT_EQ(win().control(c.arrowFirst)->property("image").toInt(), c.imageFirst);
    EXPECT_EQ(win().control(c.arrowSecond)->property("image").toInt(), c.imageSecond);
    // isHidden tells whether the frame itself was hidden. isVisible would also be false for a
    // frame that is merely inside a window not on screen.
    EXPECT_EQ(win().frameHorizontal->isHidden(), !c.horizontal);
    EXPECT_EQ(win().frameVertical->isHidden(), c.horizontal);
}

// In the vertical layout, cooling swaps the tops of the frames and keeps their lefts:
// FrameSupplyOn goes from (120, 240) to (120, 3960). In the horizontal layout it swaps the lefts
// and keeps the tops: (120, 240) becomes (4920, 240). The supply and extract volume and velocity
// boxes trade places, and the image numbers change over, 3 and 2 to 2 and 3, or 4 and 1 to 1 and
// 4.
INSTANTIATE_TEST_SUITE_P(
    HeatingCoolingByOrientation, FrameLayout,
    ::testing::Values(
        LayoutCase{false, false, Twips(120, 240), Twips(4920, 240), Twips(4920, 3960), Twips(120, 3960),
                   "txtAirVolSupplyVertical", "txtFaceVelSupplyVertical", "txtAirVolExtractVertical",
                   "txtFaceVelExtractVertical", Twips(600, 600), Twips(600, 1800), Twips(600, 3480),
                   Twips(600, 2280), "imgCoilTop", "imgCoilBottom", 3, 2},
        LayoutCase{true, false, Twips(120, 3960), Twips(4920, 3960), Twips(4920, 240), Twips(120, 240),
                   "txtAirVolSupplyVertical", "txtFaceVelSupplyVertical", "txtAirVolExtractVertical",
                   "txtFaceVelExtractVertical", Twips(600, 3480), Twips(600, 2280), Twips(600, 600),
                   Twips(600, 1800), "imgCoilTop", "imgCoilBottom", 2, 3},
        LayoutCase{false, true, Twips(120, 240), Twips(120, 3960), Twips(4920, 3960), Twips(4920, 240),
                   "txtAirVolSupplyHorizontal", "txtFaceVelSupplyHorizontal", "txtAirVolExtractHorizontal",
                   "txtFaceVelExtractHorizontal", Twips(240, 600), Twips(240, 1440), Twips(2880, 1440),
                   Twips(2880, 600), "imgCoilLeft", "imgCoilRight", 4, 1},
        LayoutCase{true, true, Twips(4920, 240), Twips(4920, 3960), Twips(120, 3960), Twips(120, 240),
                   "txtAirVolSupplyHorizontal", "txtFaceVelSupplyHorizontal", "txtAirVolExtractHorizontal",
                   "txtFaceVelExtractHorizontal", Twips(2880, 1440), Twips(2880, 600), Twips(240, 600),
                   Twips(240, 1440), "imgCoilLeft", "imgCoilRight", 1, 4}),
    [](const auto& info) { return CaseName(info.param); });

TEST_F(Modes, CoolingBlacksOutTheExtractHumidityBoxes) {
    // The box starts with the look of an input, so the black found below must come from the
    // cooling procedure.
    win().txtRHExtractOn->setLook(kInputLook);
    HRMisc::SetSupplyCooling();
    // Back and fore colour are both checked because only the two together hide the text: in RH
    // notation txtRHExtractOn still holds the cooling default 60.
    for (const char* b : {"txtWBExtractOn", "txtRHExtractOn", "txtWBExtractOff", "txtRHExtractOff"}) {
        EXPECT_EQ(win().textBox(b)->look().back, colours::kBlack) << b;
        EXPECT_EQ(win().textBox(b)->look().fore, colours::kBlack) << b;
    }
    EXPECT_FALSE(win().txtRHExtractOn->locked());   // the entered one stays unlocked
}

// ---- orientation --------------------------------------------------------------------------

TEST_F(Modes, HorizontalResetsDimensionsAndHidesHeatingCoolingForGood) {
    // These values differ from the 1000 that the procedure writes, so the reset can be seen. The
    // volume and the pressure set next are the counter-check: they must come through unchanged.
    win().txtSupplyWidth->setText("800");
    win().txtSupplyHeight->setText("700");
    win().txtAirVolSupplyVertical->setText("3.5");
    win().txtPressure->setText("99");
    HRMisc::SetHorizontal();
    for (const char* d : {"txtSupplyHeight", "txtSupplyWidth", "txtExtractHeight", "txtExtractWidth"})
        EXPECT_EQ(T(d), "1000") << d;
    // The extract dimension that is entered depends on the orientation: width when horizontal,
    // height when vertical. The other one takes the output look, and SetVertical below turns the
    // pair round.
    EXPECT_EQ(win().txtExtractWidth->look(), kInputLook);
    EXPECT_EQ(win().txtExtractHeight->look(), kOutputLook);
    // The menu's action is asked, not the menu, because a QMenu is a popup that is invisible until
    // it is opened.
    EXPECT_FALSE(win().mnuHeatingCooling->menuAction()->isVisible());
    EXPECT_TRUE(win().checked("mnuHorizontal"));
    EXPECT_FALSE(win().checked("mnuVertical"));
    EXPECT_EQ(win().statusPanelText(5), "Horizontal ");
    EXPECT_EQ(win().statusPanel(5)->picture(), 5);
    EXPECT_EQ(T("txtAirVolSupplyVertical"), "3.5");
    EXPECT_EQ(T("txtPressure"), "99");

    // Choosing it again runs the whole procedure again.
    win().txtSupplyWidth->setText("600");
    // The 5 shows that an orientation change also reloads the design defaults: it comes back as 0,
    // the heating value.
    win().txtDBSupplyOn->setText("5");
    HRMisc::SetHorizontal();
    EXPECT_EQ(T("txtSupplyWidth"), "1000");
    EXPECT_EQ(T("txtDBSupplyOn"), "0");

    // Back to vertical: dimensions kept, the menu stays hidden, the defaults reloaded.
    win().txtSupplyHeight->setText("1200");
    win().txtDBSupplyOn->setText("5");
    HRMisc::SetVertical();
    EXPECT_EQ(T("txtSupplyHeight"), "1200");
    EXPECT_EQ(T("txtDBSupplyOn"), "0");
    EXPECT_FALSE(win().mnuHeatingCooling->menuAction()->isVisible());
    EXPECT_EQ(win().txtExtractWidth->look(), kOutputLook);
    EXPECT_EQ(win().txtExtractHeight->look(), kInputLook);
    EXPECT_EQ(win().statusPanelText(5), "Vertical ");
}

// The orientation procedure reloads the defaults and the layout for the supply mode in force: 46
// instead of heating's 0, and a left of 4920 where heating would give 120.
TEST_F(Modes, HorizontalKeepsTheCoolingMode) {
    HRMisc::SetSupplyCooling();
    HRMisc::SetHorizontal();
    EXPECT_TRUE(win().checked("mnuCooling"));
    EXPECT_EQ(T("txtDBSupplyOn"), "46");
    EXPECT_EQ(win().FrameSupplyOn->pos(), Twips(4920, 240));
}

// ---- selection and rating -------------------------------------------------------------------

TEST_F(Modes, RatingFillsTheListsAndHidesTheSelectionInputs) {
    // The list starts with the single entry 3, so the ten entries and the 6 found below must come
    // from the rating procedure.
    win().setSingleEntry("cmbNoRows", "3");
    // Efficiency becomes the input first, so its box holds 55 in the input look, and rating has
    // something to empty and turn into an output.
    HRMisc::SetEfficiencyInput();
    HRMisc::SetRatingMode();
    EXPECT_EQ(win().cmbNoRows->count(), 10);
    EXPECT_EQ(T("cmbNoRows"), "6");
    EXPECT_EQ(win().cmbFPI->count(), 4);
    EXPECT_EQ(T("cmbFPI"), "12");
    EXPECT_EQ(win().cmbFPI->look(), kInputLook);
    EXPECT_EQ(win().cmbNoRows->look(), kInputLook);
    for (const char* b : {"txtDBSupplyOff", "txtWBSupplyOff", "txtRHSupplyOff", "txtEfficiency"}) {
        EXPECT_EQ(T(b), "") << b;
        EXPECT_EQ(win().textBox(b)->look(), kOutputLook) << b;
    }
    EXPECT_FALSE(win().toolbarButton(1)->isEnabled());
    EXPECT_FALSE(win().toolbarButton(2)->isEnabled());
    // Panel 3, the calculation inputs menu and the first toolbar button go out of use together.
    // SelectionAlwaysEndsInTheLeavingAirInput checks that they come back.
    EXPECT_TRUE(win().statusPanel(3)->isHidden());
    EXPECT_FALSE(win().mnuCalculationInputs->menuAction()->isVisible());
    EXPECT_TRUE(win().checked("mnuEfficiency"));   // left as it was
    EXPECT_EQ(win().statusPanelText(6), "Rating ");
    EXPECT_EQ(win().statusPanel(6)->picture(), 10);

    // Whatever was chosen, rating starts again at 6 rows and 12 fins per inch.
    win().setText("cmbNoRows", "14");
    win().setText("cmbFPI", "8");
    HRMisc::SetRatingMode();
    EXPECT_EQ(T("cmbNoRows"), "6");
    EXPECT_EQ(T("cmbFPI"), "12");

    // The selection input procedures in rating change only the checks and the hidden panel.
    HRMisc::SetLeavingAirInput();
    EXPECT_TRUE(win().checked("mnuLeavingAir"));
    EXPECT_EQ(win().txtDBSupplyOff->look(), kOutputLook);
    EXPECT_EQ(win().statusPanelText(3), "Leaving Air ");
    HRMisc::SetEfficiencyInput();
    // In selection the same call would write 55 and give the box the input look; in rating the box
    // stays an empty output.
    EXPECT_EQ(T("txtEfficiency"), "");
    EXPECT_EQ(win().txtEfficiency->look(), kOutputLook);
}

TEST_F(Modes, SelectionAlwaysEndsInTheLeavingAirInput) {
    // The first pass comes from rating, the second from selection itself. Both passes share one
    // window, so cooling and efficiency are set again each time: the previous pass ended in the
    // leaving-air input.
    for (bool fromRating : {true, false}) {
        SCOPED_TRACE(fromRating);
        HRMisc::SetSupplyCooling();
        HRMisc::SetEfficiencyInput();
        if (fromRating) HRMisc::SetRatingMode();
        HRMisc::SetSelectionMode();
        EXPECT_TRUE(win().checked("mnuLeavingAir"));
        EXPECT_TRUE(win().checked("mnuSelection"));
        EXPECT_EQ(T("txtDBSupplyOff"), "15");   // not the cooling default 33
        EXPECT_EQ(win().txtDBSupplyOff->look(), kInputLook);
        EXPECT_EQ(T("txtEfficiency"), "");
        EXPECT_EQ(win().txtEfficiency->look(), kOutputLook);
        EXPECT_EQ(win().cmbFPI->count(), 0);
        EXPECT_EQ(win().cmbFPI->look(), kOutputLook);
        EXPECT_TRUE(win().toolbarButton(1)->isEnabled());
        EXPECT_FALSE(win().statusPanel(3)->isHidden());
        EXPECT_TRUE(win().mnuCalculationInputs->menuAction()->isVisible());
        EXPECT_EQ(win().statusPanelText(3), "Leaving Air ");
        EXPECT_EQ(win().statusPanelText(6), "Selection ");
    }
}

// Leaving air and efficiency exclude each other: choosing one fills its box and makes it an input,
// and empties the other and makes it an output.
TEST_F(Modes, EfficiencyInputMakesEfficiencyTheInput) {
    HRMisc::SetEfficiencyInput();
    EXPECT_EQ(T("txtEfficiency"), "55");
    EXPECT_EQ(win().txtEfficiency->look(), kInputLook);
    EXPECT_EQ(T("txtDBSupplyOff"), "");
    EXPECT_EQ(win().txtDBSupplyOff->look(), kOutputLook);
    EXPECT_EQ(win().statusPanelText(3), "Efficiency ");
    EXPECT_EQ(win().statusPanel(3)->picture(), 1);
    HRMisc::SetLeavingAirInput();
    EXPECT_EQ(T("txtEfficiency"), "");
    EXPECT_EQ(win().txtDBSupplyOff->look(), kInputLook);
}

// Dry is checked at the start, so the test goes to wet first and then back, which makes both calls
// change something.
TEST_F(Modes, WetAndDryOnlyMoveTheirChecksAndPanel) {
    HRMisc::SetWet();
    EXPECT_TRUE(win().checked("mnuWet"));
    EXPECT_FALSE(win().checked("mnuDry"));
    EXPECT_EQ(win().statusPanelText(4), "Wet ");
    EXPECT_EQ(win().statusPanel(4)->picture(), 4);
    HRMisc::SetDry();
    EXPECT_EQ(win().statusPanelText(4), "Dry ");
    EXPECT_EQ(win().statusPanel(4)->picture(), 3);
}

TEST_F(Modes, PanelWithNeitherCheckKeepsWhatItShows) {
    // The mode procedures leave one of the two items checked, so this state has to be made by
    // hand. UpdateStatusBar writes the panel from whichever check it finds and here finds none.
    win().mnuSelection->setChecked(false);
    win().mnuRating->setChecked(false);
    win().statusPanel(6)->setText("kept ");
    HRMisc::UpdateStatusBar();
    EXPECT_EQ(win().statusPanelText(6), "kept ");
    EXPECT_EQ(win().statusPanelText(1), "Program Modes");
}

// ---- menus versus toolbar -------------------------------------------------------------------

TEST_F(Modes, MenuRatingKeepsResultsButToolbarRatingClearsThem) {
    win().cmdCalculate->click();
    // The results must exist before the mode changes; otherwise the later checks would say nothing
    // about keeping or clearing them.
    ASSERT_TRUE(win().costingEnabled());
    win().mnuRating->trigger();
    EXPECT_TRUE(win().checked("mnuRating"));
    EXPECT_TRUE(win().costingEnabled());
    EXPECT_TRUE(win().printEnabled());
    EXPECT_EQ(T("txtCoilCode"), "12TVKX10.8-26Tx1000/1000");
    EXPECT_EQ(T("txtDBSupplyOff"), "");   // emptied by the rating procedure itself

    // This calculation already runs in rating, so the button press below does not change the mode,
    // and the clearing is the work of the button handler.
    win().cmdCalculate->click();
    ASSERT_TRUE(win().costingEnabled());
    win().ToolbarHR_ButtonClick(14);
    EXPECT_FALSE(win().costingEnabled());
    EXPECT_FALSE(win().toolbarButton(17)->isEnabled());
    EXPECT_EQ(T("txtCoilCode"), "");
    EXPECT_EQ(T("txtPDHPSupply"), "");
}

TEST_F(Modes, ToolbarModeButtonsClearResults) {
    for (int button : {1, 2, 4, 5, 7, 8, 13, 14}) {
        SCOPED_TRACE(button);
        // An earlier button may have left rating or the efficiency input behind. SetSelectionMode
        // ends in the leaving-air input with 15, so each pass calculates from the same starting
        // mode.
        HRMisc::SetSelectionMode();
        win().cmdCalculate->click();
        ASSERT_TRUE(win().costingEnabled()) << dialogs.lastText();
        win().ToolbarHR_ButtonClick(button);
        EXPECT_FALSE(win().costingEnabled());
        EXPECT_EQ(T("txtCoilCode"), "");
        // The orientation is put back, so the next pass does not start from a horizontal layout.
        HRMisc::SetVertical();
    }
    // Heating and cooling refresh the status bar but clear only the heat recovered.
    HRMisc::SetSelectionMode();
    win().cmdCalculate->click();
    win().ToolbarHR_ButtonClick(11);
    EXPECT_EQ(win().statusPanelText(2), "Supply Cooling ");
    EXPECT_EQ(win().statusPanel(2)->picture(), 8);
    EXPECT_TRUE(win().costingEnabled());
    // The heat recovered is emptied by the cooling procedure that loads the defaults; the coil
    // code outside that procedure stays.
    EXPECT_EQ(T("txtHeatRecovered"), "");
    EXPECT_EQ(T("txtCoilCode"), "12TVKX10.8-26Tx1000/1000");
    win().ToolbarHR_ButtonClick(10);
    EXPECT_EQ(win().statusPanelText(2), "Supply Heating ");
    // Separators and unknown numbers do nothing.
    for (int none : {3, 6, 9, 12, 15, 18, 0, 21}) win().ToolbarHR_ButtonClick(none);
    // Costing was still enabled before these calls and a mode button would have disabled it, so
    // this shows that none of the numbers was taken for one.
    EXPECT_TRUE(win().costingEnabled());
}

// Called directly, SetSupplyCooling moves the check but leaves the panel at "Supply Heating ". The
// menu handler adds the refresh, so the text changes with the click.
TEST_F(Modes, MenuCoolingUpdatesTheStatusBarAtOnce) {
    win().mnuCooling->trigger();
    EXPECT_TRUE(win().checked("mnuCooling"));
    EXPECT_FALSE(win().checked("mnuHeating"));
    EXPECT_EQ(win().statusPanelText(2), "Supply Cooling ");
    EXPECT_EQ(T("txtDBSupplyOn"), "46");
}

TEST_F(Modes, ClickOnACheckedMenuItemKeepsItsCheck) {
    // Qt flips the check of a checkable action before it emits triggered, so a second click would
    // uncheck the item unless the program sets the check again. These five are the choices of a
    // new window, and running one must leave the others checked.
    for (QAction* item : {win().mnuVertical, win().mnuSelection, win().mnuLeavingAir, win().mnuHeating,
                          win().mnuDry}) {
        SCOPED_TRACE(item->objectName().toStdString());
        ASSERT_TRUE(item->isChecked());
        item->trigger();
        EXPECT_TRUE(item->isChecked());
    }
    // Dry has no action; an unchecked item is checked only by its procedure.
    win().mnuEfficiency->trigger();
    EXPECT_TRUE(win().mnuEfficiency->isChecked());
    // The check has moved, not been added: its partner in the pair is unchecked by the same
    // procedure.
    EXPECT_FALSE(win().mnuLeavingAir->isChecked());
    EXPECT_EQ(T("txtEfficiency"), "55");
}

}  // namespace
}  // namespace qbk::test
