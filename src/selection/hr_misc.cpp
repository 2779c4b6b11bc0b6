/*
 * Switches the main window between its modes and resets its boxes to match. The check marks of the
 * menu items are the mode state: setters write them, and the layout, default, clearing and
 * status-bar steps read them back, so a setter has to update the marks before calling those steps.
 * Versions without a parameter fetch the main window and pass it to the version that does the
 * work. Changing the orientation or the supply mode also runs through the default conditions,
 * which overwrite what the user typed there.
 */
#include "selection/hr_misc.h"

#include <QCoreApplication>
#include <QDir>

#include "common/qt/settings.h"
#include "platform/help/help.h"
#include "selection/build_info.h"
#include "selection/frmHR.h"
#include "selection/hooks.h"
#include "selection/images.h"

namespace qbk::HRMisc {

namespace {

void Check(QAction* item, bool on) { item->setChecked(on); }

void MoveTo(QWidget* w, int left, int top) { w->move(Tw(left), Tw(top)); }

void SetArrow(QLabel* img, int image) {
    img->setPixmap(images::ImageList1(image, img->width(), img->devicePixelRatioF()));
    // The pixmap does not tell which arrow it shows, so the number is kept on the label as a
    // property.
    img->setProperty("image", image);
}

// Equal colours make the text unreadable, and TextBox then hides it under a selection as well.
void BlackOut(TextBox* b) {
    b->setForeColor(colours::kBlack);
    b->setBackColor(colours::kBlack);
}

// The wet-bulb heating default, -2.7, written as the program writes its own numbers (the
// calculation reads it back by the leading-number rule, which knows only the decimal point).
const char* const kWetBulbHeatingDefault = "-2.7";

struct SupplyMode {
    bool cooling;
    // Positions (Left, Top) in twips: the four condition frames, then the four diagram boxes.
    int supplyOn[2], supplyOff[2], extractOn[2], extractOff[2];
    int airVolSupply[2], faceVelSupply[2], airVolExtract[2], faceVelExtract[2];
    int arrowFirst, arrowSecond;   // imgCoilTop/imgCoilBottom or imgCoilLeft/imgCoilRight
};

// Supply air enters at the upper left (120, 240) and leaves at the upper right (4920, 240), so the
// top arrow is 3, right. Extract air runs back along the bottom, arrow 2, left. The cooling table
// exchanges the two rows and with them the arrows.
constexpr SupplyMode kHeatingVertical{false, {120, 240}, {4920, 240}, {4920, 3960}, {120, 3960},
                                      {600, 600}, {600, 1800}, {600, 3480}, {600, 2280}, 3, 2};
constexpr SupplyMode kCoolingVertical{true, {120, 3960}, {4920, 3960}, {4920, 240}, {120, 240},
                                      {600, 3480}, {600, 2280}, {600, 600}, {600, 1800}, 2, 3};
// Here the air runs up and down: supply goes from top 240 to top 3960 on the left, arrow 4, down,
// while extract rises on the right, arrow 1. Cooling puts supply on the right and extract on the
// left.
constexpr SupplyMode kHeatingHorizontal{false, {120, 240}, {120, 3960}, {4920, 3960}, {4920, 240},
                                        {240, 600}, {240, 1440}, {2880, 1440}, {2880, 600}, 4, 1};
constexpr SupplyMode kCoolingHorizontal{true, {4920, 240}, {4920, 3960}, {120, 3960}, {120, 240},
                                        {2880, 1440}, {2880, 600}, {240, 600}, {240, 1440}, 1, 4};

// Fills in the entering conditions for the mode and blanks the leaving ones. Moisture is given
// either as relative humidity or as wet bulb, and the box of the measure not chosen is emptied.
// With cooling and relative humidity, for example, supply enters at 46 and 30 and extract at 24
// and 60.
void DefaultConditions(frmHR& f, bool cooling) {
    const bool rh = f.optRH->isChecked();
    const bool wb = f.optWB->isChecked();
    f.txtDBSupplyOn->setText(cooling ? "46" : "0");
    if (rh) {
        f.txtRHSupplyOn->setText(cooling ? "30" : "50");
        f.txtWBSupplyOn->clear();
    }
    if (wb) {
        f.txtRHSupplyOn->clear();
        f.txtWBSupplyOn->setText(cooling ? "30" : kWetBulbHeatingDefault);
    }
    // The supply leaving dry bulb is an input only when selecting by leaving air; in the other
    // modes it is a result and starts blank.
    if (f.mnuSelection->isChecked() && f.mnuLeavingAir->isChecked())
        f.txtDBSupplyOff->setText(cooling ? "33" : "15");
    else
        f.txtDBSupplyOff->clear();
    f.txtWBSupplyOff->clear();
    f.txtRHSupplyOff->clear();
    f.txtDBExtractOn->setText(cooling ? "24" : "25");
    if (rh) {
        f.txtRHExtractOn->setText(cooling ? "60" : "30");
        f.txtWBExtractOn->clear();
    }
    if (wb) {
        f.txtRHExtractOn->clear();
        f.txtWBExtractOn->setText(cooling ? "19" : "15");
    }
    f.txtDBExtractOff->clear();
    f.txtWBExtractOff->clear();
    f.txtRHExtractOff->clear();
    // Efficiency is the counterpart of the leaving dry bulb: blank when leaving air is the target,
    // 55 when efficiency is.
    if (f.mnuLeavingAir->isChecked()) f.txtEfficiency->clear();
    if (f.mnuEfficiency->isChecked()) f.txtEfficiency->setText("55");
}

// The four condition frames serve both orientations and always move; the air volume and face
// velocity boxes and the arrows exist once per orientation, so just the set in use is moved.
void LayOut(frmHR& f, const SupplyMode& m, bool vertical) {
    MoveTo(f.FrameSupplyOn, m.supplyOn[0], m.supplyOn[1]);
    MoveTo(f.FrameSupplyOff, m.supplyOff[0], m.supplyOff[1]);
    MoveTo(f.FrameExtractOn, m.extractOn[0], m.extractOn[1]);
    MoveTo(f.FrameExtractOff, m.extractOff[0], m.extractOff[1]);
    if (vertical) {
        MoveTo(f.txtAirVolSupplyVertical, m.airVolSupply[0], m.airVolSupply[1]);
        MoveTo(f.txtFaceVelSupplyVertical, m.faceVelSupply[0], m.faceVelSupply[1]);
        MoveTo(f.txtAirVolExtractVertical, m.airVolExtract[0], m.airVolExtract[1]);
        MoveTo(f.txtFaceVelExtractVertical, m.faceVelExtract[0], m.faceVelExtract[1]);
        SetArrow(f.imgCoilTop, m.arrowFirst);
        SetArrow(f.imgCoilBottom, m.arrowSecond);
    } else {
        MoveTo(f.txtAirVolSupplyHorizontal, m.airVolSupply[0], m.airVolSupply[1]);
        MoveTo(f.txtFaceVelSupplyHorizontal, m.faceVelSupply[0], m.faceVelSupply[1]);
        MoveTo(f.txtAirVolExtractHorizontal, m.airVolExtract[0], m.airVolExtract[1]);
        MoveTo(f.txtFaceVelExtractHorizontal, m.faceVelExtract[0], m.faceVelExtract[1]);
        SetArrow(f.imgCoilLeft, m.arrowFirst);
        SetArrow(f.imgCoilRight, m.arrowSecond);
    }
}

void SupplyModeSteps(frmHR& f, bool cooling) {
    if (cooling)
        for (TextBox* b : {f.txtWBExtractOn, f.txtRHExtractOn, f.txtWBExtractOff, f.txtRHExtractOff}) BlackOut(b);
    auto checks = [&] {
        if (cooling) {
            Check(f.mnuCooling, true);
            Check(f.mnuHeating, false);
        } else {
            Check(f.mnuCooling, false);
            Check(f.mnuHeating, true);
        }
    };
    // The orientation marks choose the table, so they must be set before this runs. With neither
    // set, the supply marks and conditions stay as they are and only the steps outside the two
    // blocks take effect.
    if (f.mnuVertical->isChecked()) {
        LayOut(f, cooling ? kCoolingVertical : kHeatingVertical, true);
        checks();
        DefaultConditions(f, cooling);
    }
    if (f.mnuHorizontal->isChecked()) {
        LayOut(f, cooling ? kCoolingHorizontal : kHeatingHorizontal, false);
        checks();
        DefaultConditions(f, cooling);
    }
    // The old figure belongs to the previous conditions.
    f.txtHeatRecovered->clear();
}

void SetSupplyHeating(frmHR& f) { SupplyModeSteps(f, false); }
void SetSupplyCooling(frmHR& f) { SupplyModeSteps(f, true); }

// Runs the current supply mode again so that the frames fit a new orientation. With an orientation
// marked, the heating call unchecks Cooling, so the second test cannot undo the first.
void ReapplySupplyMode(frmHR& f) {
    if (f.mnuHeating->isChecked()) SetSupplyHeating(f);
    if (f.mnuCooling->isChecked()) SetSupplyCooling(f);
}

void ResetDimensions(frmHR& f) {
    f.txtSupplyHeight->setText("1000");
    f.txtSupplyWidth->setText("1000");
    f.txtExtractHeight->setText("1000");
    f.txtExtractWidth->setText("1000");
}

void SetLeavingAirInput(frmHR& f) {
    // Looks and texts change only in selection mode. When rating, both boxes show results, so just
    // the choice itself is recorded in the check marks.
    if (f.mnuSelection->isChecked()) {
        f.txtEfficiency->setLook(kOutputLook);
        f.txtEfficiency->clear();
        f.txtDBSupplyOff->setLook(kInputLook);
    }
    Check(f.mnuEfficiency, false);
    Check(f.mnuLeavingAir, true);
    UpdateStatusBar(f);
}

void SetEfficiencyInput(frmHR& f) {
    // The mirror of SetLeavingAirInput: efficiency becomes the input, starting at 55, and the
    // leaving dry bulb becomes a result, so its old target is removed.
    if (f.mnuSelection->isChecked()) {
        f.txtEfficiency->setText("55");
        f.txtEfficiency->setLook(kInputLook);
        f.txtDBSupplyOff->clear();
        f.txtDBSupplyOff->setLook(kOutputLook);
    }
    Check(f.mnuEfficiency, true);
    Check(f.mnuLeavingAir, false);
    UpdateStatusBar(f);
}

}  // namespace

// ---- orientation -----------------------------------------------------------------------------

void SetHorizontal() {
    frmHR& f = MainWindow();
    f.frameVertical->hide();
    f.frameHorizontal->show();
    // Both marks must be right before the next calls: UpdateStatusBar picks the panel text from
    // them and ReapplySupplyMode the layout.
    Check(f.mnuHorizontal, true);
    Check(f.mnuVertical, false);
    UpdateStatusBar(f);
    // One extract dimension has the output look in each orientation: the height here, the width in
    // SetVertical.
    f.txtExtractWidth->setLook(kInputLook);
    f.txtExtractHeight->setLook(kOutputLook);
    f.mnuHeatingCooling->menuAction()->setVisible(false);
    ResetDimensions(f);
    ReapplySupplyMode(f);
}

void SetVertical() {
    frmHR& f = MainWindow();
    f.frameVertical->show();
    f.frameHorizontal->hide();
    Check(f.mnuHorizontal, false);
    Check(f.mnuVertical, true);
    UpdateStatusBar(f);
    f.txtExtractWidth->setLook(kOutputLook);
    f.txtExtractHeight->setLook(kInputLook);
    // Unlike SetHorizontal, this keeps the duct dimensions, but the air conditions still return to
    // their defaults.
    ReapplySupplyMode(f);
}

// ---- selection input, wet or dry -------------------------------------------------------------

void SetLeavingAirInput() { SetLeavingAirInput(MainWindow()); }
void SetEfficiencyInput() { SetEfficiencyInput(MainWindow()); }

// Wet and dry touch no box; they change just the two marks and panel 4.
void SetWet() {
    frmHR& f = MainWindow();
    Check(f.mnuWet, true);
    Check(f.mnuDry, false);
    UpdateStatusBar(f);
}

void SetDry() {
    frmHR& f = MainWindow();
    Check(f.mnuDry, true);
    Check(f.mnuWet, false);
    UpdateStatusBar(f);
}

// ---- selection or rating ---------------------------------------------------------------------

void SetSelectionMode() {
    frmHR& f = MainWindow();
    // When selecting, rows and fins per inch are results, so the lists offered for rating are
    // removed.
    f.cmbFPI->clear();
    f.cmbFPI->setLook(kOutputLook);
    f.cmbNoRows->clear();
    f.cmbNoRows->setLook(kOutputLook);
    f.toolbarButton(1)->setEnabled(true);
    f.toolbarButton(2)->setEnabled(true);
    // Panel 3 shows the choice between efficiency and leaving air, which matters only when
    // selecting.
    f.statusPanel(3)->show();
    f.txtDBSupplyOff->setLook(kInputLook);
    f.txtDBSupplyOff->setText("15");
    // Coming from rating, Selection is not checked yet, so this call skips its box changes; that
    // is why the look and the 15 are set just above. When selection was already on, the call also
    // clears the efficiency and gives it the output look, and it leaves the 15 alone.
    SetLeavingAirInput(f);
    Check(f.mnuSelection, true);
    Check(f.mnuRating, false);
    f.mnuCalculationInputs->menuAction()->setVisible(true);
    // The update inside SetLeavingAirInput ran before the two marks changed, so panel 6 needs this
    // second one.
    UpdateStatusBar(f);
}

void SetRatingMode() {
    frmHR& f = MainWindow();
    f.cmbFPI->setLook(kInputLook);
    f.cmbNoRows->setLook(kInputLook);
    // Clearing before adding keeps a repeated call from doubling the entries.
    f.cmbNoRows->clear();
    f.cmbNoRows->addItems({"1", "2", "3", "4", "6", "8", "10", "12", "14", "16"});
    // Indexes count from 0: index 4 is "6" rows here, and index 3 below is "12" fins per inch.
    f.cmbNoRows->setCurrentIndex(4);
    f.cmbFPI->clear();
    f.cmbFPI->addItems({"6", "8", "10", "12"});
    f.cmbFPI->setCurrentIndex(3);
    // With the coil given, the supply leaving conditions and the efficiency are results, so they
    // lose both their input look and their old values.
    for (TextBox* b : {f.txtDBSupplyOff, f.txtWBSupplyOff, f.txtRHSupplyOff, f.txtEfficiency}) {
        b->setLook(kOutputLook);
        b->clear();
    }
    f.toolbarButton(1)->setEnabled(false);
    f.toolbarButton(2)->setEnabled(false);
    f.statusPanel(3)->hide();
    Check(f.mnuSelection, false);
    Check(f.mnuRating, true);
    f.mnuCalculationInputs->menuAction()->setVisible(false);
    UpdateStatusBar(f);
}

// ---- status bar ------------------------------------------------------------------------------

void UpdateStatusBar() { UpdateStatusBar(MainWindow()); }

void UpdateStatusBar(frmHR& f) {
    struct Row {
        QAction* item;
        int panel;
        const char* text;
        int image;
    };
    // Each row ties a check mark to a panel, a text and an ImageListHR picture. With Cooling
    // checked, for example, panel 2 gets "Supply Cooling " and picture 8.
    const Row rows[] = {
        {f.mnuHeating, 2, "Supply Heating ", 7}, {f.mnuCooling, 2, "Supply Cooling ", 8},
        {f.mnuEfficiency, 3, "Efficiency ", 1},  {f.mnuLeavingAir, 3, "Leaving Air ", 2},
        {f.mnuWet, 4, "Wet ", 4},                {f.mnuDry, 4, "Dry ", 3},
        {f.mnuVertical, 5, "Vertical ", 6},      {f.mnuHorizontal, 5, "Horizontal ", 5},
        {f.mnuSelection, 6, "Selection ", 9},    {f.mnuRating, 6, "Rating ", 10},
    };
    for (const Row& r : rows) {
        // An unchecked row writes nothing, so a panel keeps its last content if neither item of
        // its pair is checked; if both were, the later row would win.
        if (!r.item->isChecked()) continue;
        StatusPanel* p = f.statusPanel(r.panel);
        p->setText(r.text);
        p->setPicture(r.image);
    }
}

// ---- supply heated or cooled -----------------------------------------------------------------

void SetSupplyHeating() { SetSupplyHeating(MainWindow()); }
void SetSupplyCooling() { SetSupplyCooling(MainWindow()); }
void ResetDimensions() { ResetDimensions(MainWindow()); }

// ---- results ---------------------------------------------------------------------------------

void ClearResults() { ClearResults(MainWindow()); }

void ClearResults(frmHR& f) {
    // The moisture measure that was not chosen holds derived values at all four positions, the
    // entering ones included, so the whole set goes.
    if (f.optWB->isChecked())
        for (TextBox* b : {f.txtRHSupplyOn, f.txtRHSupplyOff, f.txtRHExtractOn, f.txtRHExtractOff}) b->clear();
    if (f.optRH->isChecked())
        for (TextBox* b : {f.txtWBSupplyOn, f.txtWBSupplyOff, f.txtWBExtractOn, f.txtWBExtractOff}) b->clear();
    if (f.mnuLeavingAir->isChecked()) f.txtEfficiency->clear();
    for (TextBox* b : {f.txtDBExtractOff, f.txtWBExtractOff, f.txtRHExtractOff, f.txtCoilCode, f.txtHeatRecovered})
        b->clear();
    // When rating, these lists are the user's input and must survive.
    if (f.mnuSelection->isChecked()) {
        f.cmbNoRows->clear();
        f.cmbFPI->clear();
    }
    f.txtPDHPSupply->clear();
    f.txtPDHPExtract->clear();
    // With a required efficiency the supply leaving conditions are results. When selecting by
    // leaving air the dry bulb is the user's target, which this block leaves alone.
    if (f.mnuEfficiency->isChecked())
        for (TextBox* b : {f.txtDBSupplyOff, f.txtWBSupplyOff, f.txtRHSupplyOff}) b->clear();
    // Both orientations are cleared, so switching later cannot bring up a face velocity from an
    // earlier calculation.
    for (TextBox* b : {f.txtFaceVelSupplyVertical, f.txtFaceVelExtractVertical, f.txtFaceVelSupplyHorizontal,
                       f.txtFaceVelExtractHorizontal})
        b->clear();
    // The button and cmdCosting open the same window, so they are disabled together.
    f.toolbarButton(17)->setEnabled(false);
    f.cmdCosting->setEnabled(false);
    f.cmdPrint->setEnabled(false);
}

// ---- help and exit ---------------------------------------------------------------------------

QString HelpFilePath() { return QDir(ProgramDir()).filePath(build::kHelpFileName); }

void ShowHelpContents() {
    // Called for its effect alone: it makes sure the main window is loaded, and the result is not
    // needed.
    MainWindow();
    AppHelp().showContents(HelpFilePath());
}

void ExitProgram() {
    const SelectionHooks& hooks = Hooks();
    // Saving comes first because endProgram may not return. Each hook is tested since calling an
    // empty std::function throws.
    if (hooks.saveRememberedPassword) hooks.saveRememberedPassword();
    if (hooks.endProgram)
        hooks.endProgram();
    else
        QCoreApplication::exit(0);
}

}  // namespace qbk::HRMisc
