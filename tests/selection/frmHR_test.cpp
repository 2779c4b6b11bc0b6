// The main window: its designed state, the worked calculation, the box behaviours and commands.
#include <QMenuBar>
#include <functional>
#include <QTest>

#include "engine/controls.h"
#include "selection/hr_misc.h"
#include "selection_fixture.h"

namespace qbk::test {
namespace {

// Drives the main window through its controls and the HRMisc mode functions, then compares texts,
// looks, enabled states and recorded dialogs with fixed values. A typical case sets a mode or a
// text, clicks Calculate, reads the fields and may call ClearResults to see what remains. Steps
// within a case build on each other, because a calculation writes its results and rounded
// dimensions back into the same boxes. The untouched window is itself a valid input set, and
// several cases calculate from it directly.
const BoxLook kBlackedLocked{colours::kBlack, colours::kBlack, true};
// Black on black hides the value from the user while code can still read it. The two looks differ
// only in the last flag, which decides whether the box takes typing.
const BoxLook kBlackedOpen{colours::kBlack, colours::kBlack, false};

using FrmHR = SelectionTest;

// One row per text box; the name serves both to look the box up and as its expected object name.
struct DesignedBox {
    const char* name;
    const char* text;
    BoxLook look;
};

TEST_F(FrmHR, DesignedStateMatchesTheFieldTable) {
    // The extract width is dark grey while the height is an input, because the window starts
    // vertical, where the extract width copies the supply width. The extract humidity box is
    // blacked out yet open, since RH is the chosen humidity entry.
    const DesignedBox boxes[] = {
        {"txtDBSupplyOn", "0", kInputLook},          {"txtWBSupplyOn", "", kOutputLook},
        {"txtRHSupplyOn", "50", kInputLook},         {"txtDBSupplyOff", "15", kInputLook},
        {"txtWBSupplyOff", "", kOutputLook},         {"txtRHSupplyOff", "", kOutputLook},
        {"txtDBExtractOn", "25", kInputLook},        {"txtWBExtractOn", "", kBlackedLocked},
        {"txtRHExtractOn", "30", kBlackedOpen},      {"txtDBExtractOff", "", kOutputLook},
        {"txtWBExtractOff", "", kBlackedLocked},     {"txtRHExtractOff", "", kBlackedLocked},
        {"txtEfficiency", "", kOutputLook},          {"txtAirVolSupplyVertical", "2.5", kInputLook},
        {"txtAirVolExtractVertical", "2.5", kInputLook}, {"txtAirVolSupplyHorizontal", "2.5", kInputLook},
        {"txtAirVolExtractHorizontal", "2.5", kInputLook}, {"txtFaceVelSupplyVertical", "", kDarkGreyLook},
        {"txtFaceVelExtractVertical", "", kDarkGreyLook}, {"txtFaceVelSupplyHorizontal", "", kDarkGreyLook},
        {"txtFaceVelExtractHorizontal", "", kDarkGreyLook}, {"txtSupplyHeight", "1000", kInputLook},
        {"txtSupplyWidth", "1000", kInputLook},      {"txtExtractHeight", "1000", kInputLook},
        {"txtExtractWidth", "1000", kDarkGreyLook},  {"txtPressure", "101.323", kInputLook},
        {"txtPDHPSupply", "", kOutputLook},          {"txtPDHPExtract", "", kOutputLook},
        {"txtCoilCode", "", kOutputLook},            {"txtHeatRecovered", "", kOutputLook},
    };
    for (const DesignedBox& b : boxes) {
        SCOPED_TRACE(b.name);
        TextBox* box = win().textBox(b.name);
        // Stops the case here, as the pointer is used in the checks that follow.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName().toStdString(), b.name);
        EXPECT_EQ(box->text().toStdString(), b.text);
        EXPECT_EQ(box->look(), b.look);
        // The look carries the lock, so the widget's read-only state must agree with it: a grey
        // box that still took typing would fail here.
        EXPECT_EQ(box->isReadOnly(), b.look.locked);
        // Masking leaves out the vertical alignment bits, which this check does not care about.
        EXPECT_EQ(box->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        EXPECT_TRUE(box->font().bold());
    }
    // Both lists start empty because a selection works out rows and fins itself; rating mode is
    // what fills them for the user to choose from.
    for (const char* list : {"cmbFPI", "cmbNoRows"}) {
        EXPECT_EQ(win().listBox(list)->count(), 0) << list;
        EXPECT_EQ(win().listBox(list)->look(), kDarkGreyLook) << list;
    }
    const QStringList materials{"Aluminium", "Copper", "Vinyl Coated Aluminium", "Blygold Coated Aluminium"};
    ASSERT_EQ(win().cmbFinMaterial->count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(win().cmbFinMaterial->itemText(i), materials[i]);
    EXPECT_EQ(T("cmbFinMaterial"), "Aluminium");
    ASSERT_EQ(win().cmbFinType->count(), 2);
    EXPECT_EQ(win().cmbFinType->itemText(1), "Ripple");
    EXPECT_EQ(T("cmbFinType"), "Louvre");

    // Modes: heated, vertical, selection, leaving air, dry, RH.
    for (const char* on : {"mnuHeating", "mnuVertical", "mnuSelection", "mnuLeavingAir", "mnuDry", "optRH"})
        EXPECT_TRUE(win().checked(on)) << on;
    for (const char* off : {"mnuCooling", "mnuHorizontal", "mnuRating", "mnuEfficiency", "mnuWet", "optWB"})
        EXPECT_FALSE(win().checked(off)) << off;
    // Wet is off in the menu as well as on the toolbar, and the summary waits for a calculation.
    EXPECT_FALSE(win().mnuWet->isEnabled());
    EXPECT_FALSE(win().mnuPrintSummary->isEnabled());
    EXPECT_TRUE(win().mnuCalculationInputs->menuAction()->isVisible());
    EXPECT_TRUE(win().mnuHeatingCooling->menuAction()->isVisible());
    // isHidden reads the frame's own flag. isVisible would be false for both frames as long as the
    // window has not been shown.
    EXPECT_FALSE(win().frameVertical->isHidden());
    EXPECT_TRUE(win().frameHorizontal->isHidden());

    EXPECT_EQ(win().windowTitle(), "QBK VANTA Version 2.5");
    EXPECT_EQ(win().Frame1->title(), "Air Conditions");
    EXPECT_EQ(win().Frame2->title(), "Dimensions");
    EXPECT_EQ(win().Frame4->title(), "Heat Pipe Parameters");
    EXPECT_EQ(win().Frame3->title(), "Input Values");
    EXPECT_EQ(win().LabelQBK->text(), "Heat Pipe Heat Recovery Program");
    EXPECT_TRUE(win().cmdCalculate->isEnabled());
    EXPECT_FALSE(win().cmdCosting->isEnabled());
    EXPECT_FALSE(win().cmdPrint->isEnabled());
    EXPECT_EQ(win().cmdPrint->toolTip(), "Print Summary");

    // The load step brought the status bar up to date.
    const char* panels[] = {nullptr, "Program Modes", "Supply Heating ", "Leaving Air ", "Dry ", "Vertical ",
                            "Selection "};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(win().statusPanelText(i).toStdString(), panels[i]) << i;
    // The first two slots are fillers: the loop starts at panel 2, the first one checked for a
    // picture.
    const int pictures[] = {0, 0, 7, 2, 3, 6, 9};
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(win().statusPanel(i)->picture(), pictures[i]) << i;
}

// 11280 x 7215 twips below the menu bar, from the first showing on: the status bar's first layout
// and its panel changes do not resize the window.
TEST_F(FrmHR, ClientAreaIsTheDesignedSizeFromTheFirstShowing) {
    win().show();
    // Layout work is posted to the event loop, so sizes are settled only after the events have
    // run. The same holds for the second measurement below.
    QCoreApplication::processEvents();
    auto expectDesignedSize = [] {
        EXPECT_EQ(win().width(), Tw(11280));
        EXPECT_EQ(win().height() - win().menuBar()->height(), Tw(7215));
    };
    expectDesignedSize();
    win().cmdCalculate->click();
    // Going to rating removes a panel after the calculation has already changed the contents, so
    // both kinds of change come before the second measurement.
    HRMisc::SetRatingMode();   // hides status-bar panel 3
    QCoreApplication::processEvents();
    expectDesignedSize();
}

// Every caption and tool tip of the window's frames, labels and commands, as the user reads them.
TEST_F(FrmHR, CaptionsAndToolTips) {
    struct Caption {
        const char* control;
        const char* text;
    };
    const Caption captions[] = {
        {"FrameSupplyOn", "Supply On"},        {"FrameSupplyOff", "Supply Off"},
        {"FrameExtractOn", "Extract On"},      {"FrameExtractOff", "Extract Off"},
        {"lblDBSupplyOn", "Dry Bulb (°C)"},    {"lblWBExtractOff", "Wet Bulb (°C)"},
        {"lblRHExtractOn", "RH (%)"},          {"lblAirVolTop", "Air Volume (m³/s)"},
        {"lblFaceVelBottom", "Face Velocity (m/s)"}, {"lblAirVolRight", "Air Volume (m³/s)"},
        {"lblFaceVelLeft", "Face Velocity (m/s)"},   {"lblEfficiency", "Heat Pipe Efficiency"},
        {"lblHeatRecovered", "Heat Recovered (kW)"}, {"lblSupplyHeight", "Supply Height (mm)"},
        {"lblSupplyWidth", "Supply Width (mm)"},     {"lblExtractHeight", "Extract Height (mm)"},
        {"lblExtractWidth", "Extract Width (mm)"},   {"lblPressure", "Barometric Pressure (kPa)"},
        {"lblFinMaterial", "Fin Material"},    {"lblFinType", "Fin Type"},
        {"lblFPI", "FPI"},                     {"lblNoRows", "Number Rows"},
        {"lblCoilCode", "Code"},               {"lblPDHPSupply", "Supply Pressure Drop (Pa)"},
        {"lblPDHPExtract", "Extract Pressure Drop (Pa)"}, {"optRH", "RH"},
        {"optWB", "WB"},                       {"cmdCalculate", "Calculate"},
        {"cmdCosting", "Costing"},             {"cmdPrint", "Print"},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.control);
        QWidget* w = win().findChild<QWidget*>(c.control);
        ASSERT_NE(w, nullptr);
        QString text;
        // The three widget types are unrelated, so at most one cast succeeds. A control of another
        // type leaves the text empty and fails the comparison.
        if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        EXPECT_EQ(text.toStdString(), c.text);
    }
    const std::string duct =
        "Duct Colour: Red indicates air is heated as it passes over heat pipe: Blue indicates air is cooled as it "
        "passes over heat pipe";
    EXPECT_EQ(win().frameVertical->toolTip().toStdString(), duct);
    EXPECT_EQ(win().frameHorizontal->toolTip().toStdString(), duct);
    // Orientation decides which extract dimension is tied: vertical ducts share the width,
    // horizontal ducts the height.
    const std::string width = "Extract width must be the same as supply width in vertical duct configuration";
    const std::string height = "Extract height must be the same as supply height in horizontal duct configuration";
    // The tip is expected on the box and on its label, so the user meets it on either.
    for (const char* w : {"txtExtractWidth", "lblExtractWidth"})
        EXPECT_EQ(win().findChild<QWidget*>(w)->toolTip().toStdString(), width) << w;
    for (const char* h : {"txtExtractHeight", "lblExtractHeight"})
        EXPECT_EQ(win().findChild<QWidget*>(h)->toolTip().toStdString(), height) << h;
    EXPECT_EQ(win().cmdCalculate->toolTip(), "Calculate");
    EXPECT_EQ(win().cmdCosting->toolTip(), "Costing");
}

// The menu bar in display order: name, caption (with its access key), first state.
TEST_F(FrmHR, MenusInDisplayOrder) {
    std::vector<std::string> shown;
    // A std::function, because the lambda calls itself and needs a name it can capture. It
    // collects into the vector outside, so nested calls append to one list.
    std::function<void(const QList<QAction*>&, const std::string&)> walk = [&](const QList<QAction*>& actions,
                                                                              const std::string& indent) {
        for (QAction* a : actions) {
            std::string line = indent + a->objectName().toStdString();
            // A separator has no caption, so its line is just indent and name, as in "- mnuSep2".
            if (!a->isSeparator()) line += " \"" + a->text().toStdString() + "\"";
            if (a->isChecked()) line += " checked";
            // The suffixes come in a fixed order, checked before disabled. The Wet entry two
            // levels down becomes: - - mnuWet "&Wet" disabled.
            if (!a->isEnabled()) line += " disabled";
            shown.push_back(line);
            // A menu's own line comes before its children, and each level adds one "- ", so the
            // list reads like the opened menu.
            if (a->menu()) walk(a->menu()->actions(), indent + "- ");
        }
    };
    walk(win().menuBar()->actions(), "");
    const std::vector<std::string> designed = {
        "mnuFile \"&File\"",
        "- mnuPrint \"&Print Window\"",
        "- mnuPrintSummary \"Print Summary\" disabled",
        "- mnuSep2",
        "- mnuExit \"E&xit\"",
        "mnuMode \"&Mode\"",
        "- mnuCalculationInputs \"&Calculation Inputs\"",
        "- - mnuEfficiency \"&Efficiency\"",
        "- - mnuLeavingAir \"&Leaving Air\" checked",
        "- mnuDryWet \"&Dry/Wet\"",
        "- - mnuDry \"&Dry\" checked",
        "- - mnuWet \"&Wet\" disabled",
        "- mnuOrientation \"&Orientation\"",
        "- - mnuHorizontal \"&Horizontal\"",
        "- - mnuVertical \"&Vertical\" checked",
        "- mnuSelectionRating \"&Selection/Rating\"",
        "- - mnuSelection \"&Selection\" checked",
        "- - mnuRating \"&Rating\"",
        "- mnuHeatingCooling \"&Heating / Cooling Supply Air\"",
        "- - mnuHeating \"&Heating\" checked",
        "- - mnuCooling \"&Cooling\"",
        "mnuHelp \"&Help\"",
        "- mnuContents \"QBK VANTA Help\"",
        "- mnuSep1",
        "- mnuAbout \"&About\"",
        "- mnuSep3",
        "- mnuAdditionalInfomation \"Additional Information\"",
    };
    // Comparing the whole list catches a moved, added or lost entry as well as a wrong caption or
    // state.
    EXPECT_EQ(shown, designed);
}

TEST_F(FrmHR, ToolbarHasTwentyButtonsWithTheirTips) {
    // A null entry from 1 upwards marks a separator; slot 0 is a filler for counting from 1. That
    // makes 14 buttons and 6 separators. A button moved here also moves the number passed to
    // ToolbarHR_ButtonClick.
    const char* tips[21] = {nullptr, "Efficiency", "Leaving Air", nullptr, "Dry", "Wet (Currently Not Available)",
                            nullptr, "Horizontal", "Vertical", nullptr, "Supply Air Heated", "Supply Air Cooled",
                            nullptr, "Selection", "Rating", nullptr, "Calculate",
                            "Costing (Calculation Required First)", nullptr, "Exit Program", "Help"};
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        QAction* b = win().toolbarButton(i);
        // Guards the calls below against a number that has no action.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->isSeparator(), tips[i] == nullptr);
        if (tips[i]) {
            EXPECT_EQ(b->toolTip().toStdString(), tips[i]);
        }
    }
    EXPECT_EQ(win().ToolbarHR->actions().size(), 20);
    // Buttons 4 and 5 are Dry and Wet, 17 is Costing. The first two are disabled in the starting
    // state; Costing opens after a calculation.
    EXPECT_FALSE(win().toolbarButton(4)->isEnabled());
    EXPECT_FALSE(win().toolbarButton(5)->isEnabled());
    EXPECT_FALSE(win().toolbarButton(17)->isEnabled());
}

// A control name and the text it should show, used for boxes and lists alike.
struct Expected {
    const char* field;
    const char* text;
};

// Uses non-fatal checks, so one run reports all fields that differ, each with its name.
void ExpectFields(std::initializer_list<Expected> fields) {
    for (const Expected& e : fields) EXPECT_EQ(MainWindow().text(e.field), e.text) << e.field;
}

TEST_F(FrmHR, CalculateOnTheUntouchedWindowGivesTheWorkedSelection) {
    win().cmdCalculate->click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    // The numbers hang together: supply air warms from 0 to 15 against extract air at 25, so 15 /
    // 25 gives 60 percent, and the extract side cools by the same 15 to 10.0. The width was
    // rounded from 1000 to 994, so 2.5 / (0.994 x 1.0) gives a face velocity of 2.52.
    ExpectFields({{"txtSupplyWidth", "994"}, {"txtExtractWidth", "994"}, {"txtSupplyHeight", "1000"},
                  {"txtExtractHeight", "1000"}, {"txtFaceVelSupplyVertical", "2.52"},
                  {"txtFaceVelExtractVertical", "2.52"}, {"cmbNoRows", "8"}, {"cmbFPI", "10"},
                  {"txtEfficiency", "60"}, {"txtPDHPSupply", "255"}, {"txtPDHPExtract", "255"},
                  {"txtDBSupplyOff", "15.0"}, {"txtRHSupplyOff", "18"}, {"txtWBSupplyOff", "5.7"},
                  {"txtDBExtractOff", "10.0"}, {"txtRHExtractOff", "77"}, {"txtWBExtractOff", "8.1"},
                  {"txtCoilCode", "12TVKX10.8-26Tx1000/1000"}, {"txtHeatRecovered", "45.0"}});
    // A selection leaves just the chosen row count in the list, unlike rating, which offers ten.
    EXPECT_EQ(win().cmbNoRows->count(), 1);
    EXPECT_TRUE(win().costingEnabled());
    EXPECT_TRUE(win().printEnabled());
    EXPECT_TRUE(win().toolbarButton(17)->isEnabled());
}

TEST_F(FrmHR, RatingOfFourRowsAtTenFinsGivesTheWorkedRating) {
    // The mode comes first because it fills the two lists; the row and fin texts written next are
    // then picked from their entries.
    HRMisc::SetRatingMode();
    win().setText("cmbNoRows", "4");
    win().setText("cmbFPI", "10");
    // Button 16 is Calculate on the toolbar, so this case also covers that way into the
    // calculation.
    win().ToolbarHR_ButtonClick(16);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    // With 43.01 percent of the 25 degree difference the supply air leaves at 10.75, shown as
    // 10.8, and the extract air at 14.2. The coil code reads 10.4 for 10 fins and 4 rows, where
    // the selection above gave 10.8 for 8 rows.
    ExpectFields({{"txtEfficiency", "43.01"}, {"txtPDHPSupply", "127"}, {"txtPDHPExtract", "127"},
                  {"txtDBSupplyOff", "10.8"}, {"txtRHSupplyOff", "24"}, {"txtWBSupplyOff", "3.5"},
                  {"txtDBExtractOff", "14.2"}, {"txtRHExtractOff", "58"}, {"txtWBExtractOff", "10.1"},
                  {"txtCoilCode", "12TVKX10.4-26Tx1000/1000"}, {"txtHeatRecovered", "32.3"}});
    EXPECT_EQ(win().cmbNoRows->count(), 10);
    EXPECT_TRUE(win().costingEnabled());
}

TEST_F(FrmHR, EnterInANumericBoxIsRefusedAsNonNumeric) {
    win().txtDBSupplyOn->setFocus();
    QTest::keyClick(win().txtDBSupplyOn, Qt::Key_Return);
    // Enter is turned into character 7 and lands in the text, so the value stops being a number
    // and the calculation refuses it.
    EXPECT_EQ(win().txtDBSupplyOn->text(), QString("0") + QChar(7));
    win().cmdCalculate->click();
    // Exactly one message: the calculation stops at the first bad box and does not go on to the
    // others.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The supply air on dry bulb temperature must be numeric.");
    EXPECT_EQ(dialogs.shown[0].title, "Non-Numeric Value or Return Key Pressed");
    EXPECT_FALSE(win().costingEnabled());
    EXPECT_FALSE(win().printEnabled());
    // The refused box has its whole text selected, so the next key replaces the bad value,
    // invisible character included.
    EXPECT_EQ(win().txtDBSupplyOn->selectedText(), win().txtDBSupplyOn->text());

    // The efficiency box leaves Enter alone; a locked box takes nothing.
    HRMisc::SetEfficiencyInput();
    QTest::keyClick(win().txtEfficiency, Qt::Key_Return);
    // 55 is what the box holds after the switch to efficiency input, and Enter adds nothing to it.
    EXPECT_EQ(win().txtEfficiency->text(), "55");
    // Qt reports the keypad key as Key_Enter and the main one as Key_Return. This box is locked,
    // so nothing is added; the pressure box below shows that the keypad key does add the character
    // to an open one.
    QTest::keyClick(win().txtWBSupplyOn, Qt::Key_Enter);
    EXPECT_EQ(win().txtWBSupplyOn->text(), "");
    QTest::keyClick(win().txtPressure, Qt::Key_Enter);
    EXPECT_TRUE(win().txtPressure->text().endsWith(QChar(7)));
}

// Which boxes turn Enter into character 7 and which select their text on entry, each box opened
// for typing so that only its own handler decides.
TEST_F(FrmHR, EnterAndSelectAllAreHandledByTheListedBoxesOnly) {
    struct Handling {
        const char* box;
        bool enterAsBell, selectAll;
    };
    // The three extract leaving-air boxes take the character but do not select on entry, and the
    // efficiency box does the opposite. Face velocities, pressure drops, coil code and heat
    // recovered do neither, even when opened for typing.
    const Handling boxes[] = {
        {"txtDBSupplyOn", true, true},           {"txtWBSupplyOn", true, true},
        {"txtRHSupplyOn", true, true},           {"txtDBSupplyOff", true, true},
        {"txtWBSupplyOff", true, true},          {"txtRHSupplyOff", true, true},
        {"txtDBExtractOn", true, true},          {"txtWBExtractOn", true, true},
        {"txtRHExtractOn", true, true},          {"txtDBExtractOff", true, false},
        {"txtWBExtractOff", true, false},        {"txtRHExtractOff", true, false},
        {"txtEfficiency", false, true},          {"txtAirVolSupplyVertical", true, true},
        {"txtAirVolExtractVertical", true, true}, {"txtAirVolSupplyHorizontal", true, true},
        {"txtAirVolExtractHorizontal", true, true}, {"txtSupplyHeight", true, true},
        {"txtSupplyWidth", true, true},          {"txtExtractHeight", true, true},
        {"txtExtractWidth", true, true},         {"txtPressure", true, true},
        {"txtFaceVelSupplyVertical", false, false}, {"txtFaceVelExtractVertical", false, false},
        {"txtFaceVelSupplyHorizontal", false, false}, {"txtFaceVelExtractHorizontal", false, false},
        {"txtPDHPSupply", false, false},         {"txtPDHPExtract", false, false},
        {"txtCoilCode", false, false},           {"txtHeatRecovered", false, false},
    };
    for (const Handling& h : boxes) {
        SCOPED_TRACE(h.box);
        TextBox* b = win().textBox(h.box);
        b->setLook(kInputLook);
        // A fixed text keeps the result independent of what the box held in the starting state.
        b->setText("12");
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(b->text().endsWith(QChar(7)), h.enterAsBell);
        // Asks the box for its setting instead of moving the focus; the next case covers real
        // entry.
        EXPECT_EQ(b->selectsAllOnEntry(), h.selectAll);
    }
}

TEST_F(FrmHR, EnteringABoxSelectsItsWholeText) {
    win().show();
    // Focus events reach a box only in the active window, so it is shown and activated first.
    win().activateWindow();
    win().txtPressure->setFocus(Qt::TabFocusReason);
    // Gives the box that is being left a plain cursor, so the selection checked next belongs to
    // the newly entered box.
    win().txtPressure->setCursorPosition(2);
    win().txtSupplyHeight->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(win().txtSupplyHeight->selectedText(), "1000");
    // Focus set by name from code must select at once: no events are run between this call and the
    // check.
    win().setFocus("txtAirVolSupplyVertical");
    EXPECT_EQ(win().txtAirVolSupplyVertical->selectedText(), "2.5");

    // The window coming back to the front is no entry: a value half typed is not selected, so the
    // next key does not replace it.
    win().txtPressure->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // Moving the cursor drops the selection made on entry, which leaves the box as it is in the
    // middle of typing "101.323".
    win().txtPressure->setCursorPosition(3);
    // The reason given is the one Qt uses when the window itself loses or gains the front. Sending
    // both events straight to the box avoids the need for a second window.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(win().txtPressure, &away);
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(win().txtPressure, &back);
    QCoreApplication::processEvents();
    EXPECT_FALSE(win().txtPressure->hasSelectedText());
    EXPECT_EQ(win().txtPressure->cursorPosition(), 3);
}

TEST_F(FrmHR, SupplyDimensionFollowsIntoTheTiedExtractDimension) {
    // Vertical: the width is tied, the height is not.
    QTest::keyClicks(win().txtSupplyWidth, "5", Qt::NoModifier);
    // Compares the boxes with each other instead of with a number, so it holds wherever the typed
    // key lands in the text.
    EXPECT_EQ(win().txtExtractWidth->text(), win().txtSupplyWidth->text());
    // A text set from code counts as a change as well. The extract height stays at 1000 because it
    // is free in vertical mode.
    win().txtSupplyHeight->setText("1500");
    EXPECT_EQ(win().txtExtractHeight->text(), "1000");

    HRMisc::SetHorizontal();
    // Starts from an empty box, so the four keys spell 1500 exactly.
    win().txtSupplyHeight->clear();
    for (const char* key : {"1", "5", "0", "0"}) {
        QTest::keyClicks(win().txtSupplyHeight, key);
        // Checked after each key: the copy follows 1, 15, 150 and 1500 and does not wait for the
        // box to be left.
        EXPECT_EQ(win().txtExtractHeight->text(), win().txtSupplyHeight->text());
    }
    EXPECT_EQ(win().txtExtractHeight->text(), "1500");
    win().txtSupplyWidth->setText("700");
    // Horizontal swaps the roles: the width is now the free one, so 700 on the supply side leaves
    // the extract side alone.
    EXPECT_EQ(win().txtExtractWidth->text(), "1000");
}

TEST_F(FrmHR, CalculationWriteBackOfARoundedDimensionRunsTheCopy) {
    win().txtExtractWidth->setLook(kInputLook);
    // The supply width must be written first. Its copy puts 200 into the extract box and 381 then
    // replaces it; the other way round both widths would be 200.
    win().setText("txtSupplyWidth", "200");
    win().setText("txtExtractWidth", "381");
    // The calculation rounds 200 down to 194 and 381 up to 385 and writes both back, supply before
    // extract. Writing them in the opposite order would leave 194 in both boxes.
    win().cmdCalculate->click();
    // The supply write copied 194 into the extract box; the extract write then restored 385.
    EXPECT_EQ(T("txtSupplyWidth"), "194");
    EXPECT_EQ(T("txtExtractWidth"), "385");
}

TEST_F(FrmHR, HumidityOptionsSwapTheEnteredBoxes) {
    // Fills the wet bulb as a result, -2.7 for 0 degrees at 50 percent, so the switch below has a
    // text to keep.
    win().cmdCalculate->click();
    ASSERT_EQ(T("txtWBSupplyOn"), "-2.7");
    win().optWB->click();
    EXPECT_EQ(win().txtWBSupplyOn->look(), kInputLook);
    EXPECT_EQ(T("txtWBSupplyOn"), "-2.7");   // the switch keeps the newly entered box's text
    // The box that stops being the entry is emptied and takes the output look, so no old humidity
    // stays beside the new one.
    EXPECT_EQ(T("txtRHSupplyOn"), "");
    EXPECT_EQ(win().txtRHSupplyOn->look(), kOutputLook);
    // The option works on both air streams: the extract boxes swap their locks together with the
    // supply boxes.
    EXPECT_FALSE(win().txtWBExtractOn->locked());
    EXPECT_TRUE(win().txtRHExtractOn->locked());
    EXPECT_FALSE(win().costingEnabled());   // ClearResults ran
    EXPECT_EQ(T("txtCoilCode"), "");

    win().optRH->click();
    EXPECT_EQ(T("txtWBSupplyOn"), "");
    EXPECT_EQ(T("txtRHSupplyOn"), "");   // emptied by the WB switch, stays empty
    EXPECT_EQ(win().txtRHSupplyOn->look(), kInputLook);
    EXPECT_FALSE(win().txtRHExtractOn->locked());
    EXPECT_TRUE(win().txtWBExtractOn->locked());
    // On the extract side the switch changes only the lock. All four humidity boxes stay black on
    // black in either setting, so their values stay out of sight.
    for (const char* b : {"txtWBExtractOn", "txtRHExtractOn", "txtWBExtractOff", "txtRHExtractOff"}) {
        const BoxLook look = win().textBox(b)->look();
        EXPECT_EQ(look.back, colours::kBlack) << b;
        EXPECT_EQ(look.fore, colours::kBlack) << b;
    }

    // Selecting an option from code runs its handler even when it is already selected.
    win().txtRHSupplyOn->setText("40");
    win().txtRHExtractOn->setText("30");
    win().cmdCalculate->click();
    // The streamed dialog text gives the reason if the calculation was refused.
    ASSERT_TRUE(win().costingEnabled()) << dialogs.lastText();
    win().selectOption("optRH");
    // Costing going off again is the sign that the handler ran and cleared the results.
    EXPECT_FALSE(win().costingEnabled());
    EXPECT_EQ(T("txtWBSupplyOn"), "");
}

// ClearResults in each selection-input mode: which boxes it blanks and which it leaves.
TEST_F(FrmHR, ClearResultsBlanksOnlyTheResultsOfTheCurrentModes) {
    win().cmdCalculate->click();   // leaving-air selection
    HRMisc::ClearResults();
    // Dry bulb and humidity of the leaving supply air are inputs in this mode and stay, in the
    // form the calculation wrote: 15 has become 15.0. The efficiency is a result here and goes.
    // The rounded width 994 also stays, as dimensions are inputs.
    ExpectFields({{"txtEfficiency", ""}, {"txtDBSupplyOff", "15.0"}, {"txtRHSupplyOff", "18"},
                  {"txtWBSupplyOff", ""}, {"txtWBSupplyOn", ""}, {"txtDBExtractOff", ""}, {"txtCoilCode", ""},
                  {"txtHeatRecovered", ""}, {"txtPDHPSupply", ""}, {"txtFaceVelSupplyVertical", ""},
                  {"txtSupplyWidth", "994"}, {"txtRHSupplyOn", "50"}});
    // In selection mode rows and fins are results too, so their lists are emptied, not just
    // deselected.
    EXPECT_EQ(win().cmbFPI->count(), 0);
    EXPECT_EQ(win().cmbNoRows->count(), 0);
    EXPECT_FALSE(win().costingEnabled());
    EXPECT_FALSE(win().printEnabled());
    EXPECT_FALSE(win().toolbarButton(17)->isEnabled());

    HRMisc::SetEfficiencyInput();
    // A fresh calculation is needed, because the first ClearResults left nothing whose removal
    // could be seen.
    win().cmdCalculate->click();
    ASSERT_TRUE(win().costingEnabled()) << dialogs.lastText();
    HRMisc::ClearResults();
    // The mirror image of the leaving-air case: the efficiency is now the input and stays, while
    // the leaving supply air is the result and goes.
    ExpectFields({{"txtEfficiency", "55"}, {"txtDBSupplyOff", ""}, {"txtRHSupplyOff", ""}, {"txtWBSupplyOff", ""}});

    // Rating after an efficiency selection: the efficiency stays, the leaving air goes.
    HRMisc::SetRatingMode();
    win().cmdCalculate->click();
    ASSERT_TRUE(win().costingEnabled()) << dialogs.lastText();
    // Read from the box instead of written as a number, since the rating has just worked it out;
    // the point is that clearing does not touch it.
    const std::string efficiency = T("txtEfficiency");
    HRMisc::ClearResults();
    EXPECT_EQ(T("txtEfficiency"), efficiency);
    EXPECT_EQ(T("txtDBSupplyOff"), "");
    // In rating mode rows and fins are the user's choice, so 6 and 12 stay where a selection would
    // have lost them.
    EXPECT_EQ(T("cmbNoRows"), "6");
    EXPECT_EQ(T("cmbFPI"), "12");
}

TEST_F(FrmHR, ClearResultsCreatesTheWindowHiddenWhenItIsMissing) {
    // Nothing has asked for the window yet. A call to win() before this line would create it and
    // defeat the case.
    ASSERT_FALSE(FormInstance<frmHR>::isLoaded());
    HRMisc::ClearResults();
    ASSERT_TRUE(FormInstance<frmHR>::isLoaded());
    EXPECT_FALSE(win().isVisible());
    // The list already has its choice, which shows that the load step ran even though the window
    // was not shown.
    EXPECT_EQ(T("cmbFinMaterial"), "Aluminium");   // loaded
}

TEST_F(FrmHR, FieldsAreReachedByName) {
    // Walks the engine's own lists of names, so a box renamed on the window alone would show up
    // here.
    for (std::string_view name : engine::controls::kTextBoxes) EXPECT_NE(win().textBox(name), nullptr) << name;
    for (std::string_view name : engine::controls::kLists) EXPECT_NE(win().listBox(name), nullptr) << name;
    for (const char* name : {"optRH", "optWB", "Frame1", "Frame2", "Frame3", "Frame4", "FrameSupplyOn",
                             "FrameSupplyOff", "FrameExtractOn", "FrameExtractOff", "frameVertical",
                             "frameHorizontal", "imgCoilTop", "imgCoilBottom", "imgCoilLeft", "imgCoilRight",
                             "cmdCalculate", "cmdCosting", "cmdPrint", "LabelQBK"}) {
        QWidget* w = win().control(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), name);
    }
    // An unknown name gives a null pointer from control and an empty text when read, not an error,
    // so a misspelt name passes silently in callers that only read text.
    EXPECT_EQ(win().control("txtNoSuchBox"), nullptr);
    EXPECT_EQ(T("txtNoSuchBox"), "");

    // Lists are written through the text they show.
    win().setText("cmbFinMaterial", "Copper");
    EXPECT_EQ(T("cmbFinMaterial"), "Copper");
    win().setText("cmbFinMaterial", "Gold");   // not in the list: nothing stands in for it
    EXPECT_EQ(T("cmbFinMaterial"), "");
    // The unknown text was not added to the list; it still has its four materials.
    EXPECT_EQ(win().cmbFinMaterial->count(), 4);
    win().setText("cmbFPI", "10");   // selection mode: the list holds the one value
    EXPECT_EQ(T("cmbFPI"), "10");
    EXPECT_EQ(win().cmbFPI->count(), 1);
}

TEST_F(FrmHR, LockedListCannotBeChanged) {
    // Rating fills the fin list and starts it at 12, which gives the arrow key an entry to move
    // away from.
    HRMisc::SetRatingMode();
    win().cmbFPI->setLook(kOutputLook);
    QTest::keyClick(win().cmbFPI, Qt::Key_Up);
    // The output look locks a list just as it locks a box: the key arrives and the choice stays at
    // 12.
    EXPECT_EQ(T("cmbFPI"), "12");
    win().cmbFPI->setLook(kInputLook);
    QTest::keyClick(win().cmbFPI, Qt::Key_Up);
    // The same key works once the list is open, and 10 is the entry just above 12. This shows that
    // the lock, not a lost key press, held the value before.
    EXPECT_EQ(T("cmbFPI"), "10");
}

}  // namespace
}  // namespace qbk::test
