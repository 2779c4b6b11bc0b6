/*
 * Builds the program's main window in code and passes its events on to the calculation engine, the
 * HRMisc mode procedures and the hooks. Controls are placed in twips and entered by object name in
 * controls_, and mode menu items in modeItems_, so that text, setText and checked can work on
 * fields by name. An application-wide event filter follows which of the program's windows was last
 * active. When the user comes back to this one from another form, Costing and Print are disabled
 * until enableCostingAndPrint is called again.
 */
#include "selection/frmHR.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <exception>

#include "common/qt/numtext_qt.h"
#include "common/qt/qt_dialogs.h"
#include "engine/engine.h"
#include "platform/printing/window_printer.h"
#include "selection/build_info.h"
#include "selection/frmAboutKesvar.h"
#include "selection/hooks.h"
#include "selection/hr_misc.h"
#include "selection/images.h"
#include "state/app_state.h"

namespace qbk {

namespace {

// Client area of the window, in twips; the central part takes what the toolbar and the status bar
// leave of it, and never less than its controls need.
constexpr int kClientWidth = 11280;
// Less the central minimum of 6465, this leaves 750 twips for the toolbar and status bar together.
// If they need more, the central part keeps its minimum and the window grows instead.
constexpr int kClientHeight = 7215;
constexpr int kCentralMinHeight = 6465;

// Rows of the condition frames and of the right-hand frames.
constexpr int kBoxHeight = 300;
// The rows are 390 twips apart, so boxes 300 high leave a gap of 90 between them.
constexpr int kCondRows[3] = {330, 720, 1110};
// Row i starts at 330 + i * 360: row 0 at 330, row 4 at 1770. Boxes 300 high leave a gap of 60.
constexpr int kRightRow0 = 330, kRightRowStep = 360;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
}

// Labels made here are not entered in controls_, so control() does not find them. Where one is
// needed again, the returned pointer is kept or the label is looked up with findChild.
QLabel* MakeLabel(const char* name, const QString& caption, QWidget* parent, int left, int top, int width,
                  int height = kBoxHeight, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setAlignment(align);
    Place(l, left, top, width, height);
    return l;
}

QGroupBox* MakeFrame(const char* name, const QString& caption, QWidget* parent, int left, int top, int width,
                     int height) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    Place(g, left, top, width, height);
    return g;
}

// Windows whose activation is not a return to one of the program's forms.
bool IsForeignWindow(const QWidget* w) {
    // Menus, drop-down lists and tool tips are windows of their own to Qt, but the user has not
    // left the form by opening one.
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip) return true;
    // A window of another class can be left out of the tracking by setting this property to true.
    if (w->property("qbkForeignWindow").toBool()) return true;
    // If these dialogs were counted, closing a message box over the main window would look like a
    // return from another form, and frmHR_Form_Activate would disable Costing and Print.
    return qobject_cast<const QMessageBox*>(w) || qobject_cast<const QFileDialog*>(w) ||
           qobject_cast<const QPrintDialog*>(w) || qobject_cast<const QPageSetupDialog*>(w) ||
           qobject_cast<const QInputDialog*>(w) || qobject_cast<const QColorDialog*>(w) ||
           qobject_cast<const QFontDialog*>(w) || qobject_cast<const QErrorMessage*>(w) ||
           w->objectName() == "HelpWindow";
}

const char* kDuctTip =
    "Duct Colour: Red indicates air is heated as it passes over heat pipe: Blue indicates air is cooled as it "
    "passes over heat pipe";

}  // namespace

// ---- construction: the window as designed ----------------------------------------------------

frmHR::frmHR() {
    setObjectName("frmHR");
    setWindowTitle(QString("%1 Version %2.%3").arg(build::kTitle).arg(build::kVersionMajor).arg(build::kVersionMinor));
    setWindowIcon(images::AppIcon());
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);

    auto* central = new QWidget(this);
    central->setObjectName("frmHRClient");
    // A provisional size, enough for the controls to be placed on; the final height is set once
    // the toolbar and status bar exist and can be measured.
    central->setFixedSize(Tw(kClientWidth), Tw(kCentralMinHeight));
    setCentralWidget(central);
    setStyleSheet(
        "QGroupBox{font-weight:bold;border:1px solid rgb(160,168,178);border-radius:4px;margin-top:8px;}"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:8px;padding:0px 3px;}"
        "QGroupBox#Frame1::title,QGroupBox#Frame2::title,QGroupBox#Frame4::title{color:rgb(0,0,255);}"
        "QGroupBox#frameVertical,QGroupBox#frameHorizontal{margin-top:0px;border-color:rgb(190,196,204);}");

    buildAirConditions(central);
    buildDimensions(central);
    buildParameters(central);
    buildCommands(central);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    // Runs after the build steps because it names controls from several of them, the command
    // buttons included.
    setTabOrder();

    frmHR_Form_Load();

    // The status bar is held at the height it has before it is first laid out (its panels have a
    // fixed height), so that the window keeps its client area when the panels change; the central
    // part takes what the toolbar and the status bar leave of that area.
    ensurePolished();
    StatusBarHR->setFixedHeight(StatusBarHR->sizeHint().height());
    // The bars are measured in pixels, so the twip constants are converted before the subtraction.
    // Bars worth 600 twips leave 6615 for the central part; bars worth 900 would leave 6315, so
    // the minimum of 6465 applies.
    const int bands = ToolbarHR->sizeHint().height() + StatusBarHR->height();
    central->setFixedSize(Tw(kClientWidth), std::max(Tw(kCentralMinHeight), Tw(kClientHeight) - bands));
    // With this constraint the layout holds the window at its size hint, so the user cannot resize
    // it and the fixed positions stay valid.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Installed on the application rather than on this window, since activations of the program's
    // other windows have to be seen too.
    qApp->installEventFilter(this);
}

frmHR::~frmHR() {
    // The application object may already be gone when the window is destroyed; qApp is then null.
    if (qApp) qApp->removeEventFilter(this);
}

// The object name is the key, so it must be set before this call. A second control with the same
// name would take the place of the first in the map.
void frmHR::registerControl(QWidget* w) { controls_[w->objectName().toStdString()] = w; }

TextBox* frmHR::makeBox(const char* name, QWidget* parent, int left, int top, int width) {
    auto* b = new TextBox(name, parent);
    Place(b, left, top, width, kBoxHeight);
    registerControl(b);
    return b;
}

void frmHR::buildAirConditions(QWidget* central) {
    Frame1 = MakeFrame("Frame1", "Air Conditions", central, 120, 60, 7320, 5760);

    // Designer layout: supply heated, vertical.
    auto conditionFrame = [&](const char* name, const char* caption, int left, int top, const char* db,
                              const char* wb, const char* rh, TextBox** dbBox, TextBox** wbBox, TextBox** rhBox) {
        QGroupBox* g = MakeFrame(name, caption, Frame1, left, top, 2280, 1560);
        const QString base = QString(db).mid(5);   // "SupplyOn" from "txtDBSupplyOn"
        MakeLabel(qPrintable("lblDB" + base), "Dry Bulb (°C)", g, 120, kCondRows[0], 1140);
        MakeLabel(qPrintable("lblWB" + base), "Wet Bulb (°C)", g, 120, kCondRows[1], 1140);
        MakeLabel(qPrintable("lblRH" + base), "RH (%)", g, 120, kCondRows[2], 1140);
        *dbBox = makeBox(db, g, 1260, kCondRows[0], 900);
        *wbBox = makeBox(wb, g, 1260, kCondRows[1], 900);
        *rhBox = makeBox(rh, g, 1260, kCondRows[2], 900);
        // The frames are registered like the boxes, so they too can be fetched by name.
        registerControl(g);
        return g;
    };
    // Supply air reads from left to right along the top and extract air from right to left along
    // the bottom, so each stream has its "On" frame at the end where the other has its "Off"
    // frame.
    FrameSupplyOn = conditionFrame("FrameSupplyOn", "Supply On", 120, 240, "txtDBSupplyOn", "txtWBSupplyOn",
                                   "txtRHSupplyOn", &txtDBSupplyOn, &txtWBSupplyOn, &txtRHSupplyOn);
    FrameSupplyOff = conditionFrame("FrameSupplyOff", "Supply Off", 4920, 240, "txtDBSupplyOff", "txtWBSupplyOff",
                                    "txtRHSupplyOff", &txtDBSupplyOff, &txtWBSupplyOff, &txtRHSupplyOff);
    FrameExtractOff = conditionFrame("FrameExtractOff", "Extract Off", 120, 3960, "txtDBExtractOff",
                                     "txtWBExtractOff", "txtRHExtractOff", &txtDBExtractOff, &txtWBExtractOff,
                                     &txtRHExtractOff);
    FrameExtractOn = conditionFrame("FrameExtractOn", "Extract On", 4920, 3960, "txtDBExtractOn", "txtWBExtractOn",
                                    "txtRHExtractOn", &txtDBExtractOn, &txtWBExtractOn, &txtRHExtractOn);

    // Vertical duct diagram: the two ducts one above the other.
    frameVertical = new DuctDiagram("frameVertical", DuctDiagram::Orientation::Vertical, Frame1);
    Place(frameVertical, 2520, 720, 2280, 4320);
    frameVertical->setToolTip(kDuctTip);
    registerControl(frameVertical);
    const auto centred = Qt::AlignCenter;
    MakeLabel("lblAirVolTop", "Air Volume (m³/s)", frameVertical, 330, 330, 1620, 270, centred);
    MakeLabel("lblFaceVelTop", "Face Velocity (m/s)", frameVertical, 330, 1530, 1620, 270, centred);
    MakeLabel("lblFaceVelBottom", "Face Velocity (m/s)", frameVertical, 330, 2580, 1620, 270, centred);
    MakeLabel("lblAirVolBottom", "Air Volume (m³/s)", frameVertical, 330, 3780, 1620, 270, centred);
    txtAirVolSupplyVertical = makeBox("txtAirVolSupplyVertical", frameVertical, 600, 600, 1080);
    txtFaceVelSupplyVertical = makeBox("txtFaceVelSupplyVertical", frameVertical, 600, 1800, 1080);
    txtFaceVelExtractVertical = makeBox("txtFaceVelExtractVertical", frameVertical, 600, 2280, 1080);
    txtAirVolExtractVertical = makeBox("txtAirVolExtractVertical", frameVertical, 600, 3480, 1080);
    // A square picture label of 480 twips. The pixmap is requested for the screen's pixel ratio so
    // that it stays sharp on scaled displays.
    auto arrow = [&](const char* name, QWidget* parent, int left, int top, int image) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        Place(l, left, top, 480, 480);
        l->setPixmap(images::ImageList1(image, Tw(480), devicePixelRatioF()));
        // The number is kept with the label because the pixmap alone does not tell which picture
        // is showing.
        l->setProperty("image", image);
        registerControl(l);
        return l;
    };
    imgCoilTop = arrow("imgCoilTop", frameVertical, 1740, 1110, 3);
    imgCoilBottom = arrow("imgCoilBottom", frameVertical, 1740, 2790, 2);

    // Horizontal duct diagram: the two ducts side by side.
    frameHorizontal = new DuctDiagram("frameHorizontal", DuctDiagram::Orientation::Horizontal, Frame1);
    // This diagram covers the same part of Frame1 as the vertical one: 1560 to 5760 across,
    // against 2520 to 4800. The two must therefore never be visible together.
    Place(frameHorizontal, 1560, 1860, 4200, 2040);
    frameHorizontal->setToolTip(kDuctTip);
    registerControl(frameHorizontal);
    MakeLabel("lblAirVolLeft", "Air Volume (m³/s)", frameHorizontal, 30, 330, 1500, 270, centred);
    MakeLabel("lblFaceVelLeft", "Face Velocity (m/s)", frameHorizontal, 30, 1170, 1500, 270, centred);
    // The extract stream runs up the right-hand duct: its air volume is at the bottom.
    MakeLabel("lblFaceVelRight", "Face Velocity (m/s)", frameHorizontal, 2670, 330, 1500, 270, centred);
    MakeLabel("lblAirVolRight", "Air Volume (m³/s)", frameHorizontal, 2670, 1170, 1500, 270, centred);
    txtAirVolSupplyHorizontal = makeBox("txtAirVolSupplyHorizontal", frameHorizontal, 240, 600, 1080);
    txtFaceVelSupplyHorizontal = makeBox("txtFaceVelSupplyHorizontal", frameHorizontal, 240, 1440, 1080);
    txtAirVolExtractHorizontal = makeBox("txtAirVolExtractHorizontal", frameHorizontal, 2880, 1440, 1080);
    txtFaceVelExtractHorizontal = makeBox("txtFaceVelExtractHorizontal", frameHorizontal, 2880, 600, 1080);
    imgCoilLeft = arrow("imgCoilLeft", frameHorizontal, 1510, 1180, 4);
    imgCoilRight = arrow("imgCoilRight", frameHorizontal, 2210, 1180, 1);
    // Starts hidden to agree with buildMenus, which checks Vertical as the starting orientation.
    frameHorizontal->hide();

    // Efficiency and heat recovered on the left of the diagram, the humidity input on its right.
    MakeLabel("lblEfficiency", "Heat Pipe Efficiency", Frame1, 120, 1900, 1380, 360, Qt::AlignCenter);
    // The boxes to the left of the diagrams end at 1380 and their labels at 1500, clear of the
    // horizontal diagram, which begins at 1560. Frame3 on the other side begins at 5880, past its
    // end at 5760.
    txtEfficiency = makeBox("txtEfficiency", Frame1, 240, 2280, 1140);
    MakeLabel("lblHeatRecovered", "Heat Recovered (kW)", Frame1, 120, 2760, 1380, 360, Qt::AlignCenter);
    txtHeatRecovered = makeBox("txtHeatRecovered", Frame1, 240, 3140, 1140);
    for (const char* name : {"lblEfficiency", "lblHeatRecovered"})
        Frame1->findChild<QLabel*>(name)->setWordWrap(true);

    Frame3 = MakeFrame("Frame3", "Input Values", Frame1, 5880, 2280, 1200, 1200);
    registerControl(Frame3);
    optRH = new QRadioButton("RH", Frame3);
    optRH->setObjectName("optRH");
    Place(optRH, 300, 360, 780, 300);
    optWB = new QRadioButton("WB", Frame3);
    optWB->setObjectName("optWB");
    Place(optWB, 300, 780, 780, 300);
    // Checked before the signals are connected, so frmHR_optRH_Click does not run here. It would
    // clear the results of a form whose remaining frames, menus and status bar are not built yet.
    optRH->setChecked(true);
    registerControl(optRH);
    registerControl(optWB);
    // Switching from one option to the other makes both buttons emit toggled, one with false and
    // one with true. Testing the argument lets only the newly chosen option act.
    connect(optRH, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frmHR_optRH_Click();
    });
    connect(optWB, &QRadioButton::toggled, this, [this](bool on) {
        if (on) frmHR_optWB_Click();
    });
    registerControl(Frame1);

    // Designer texts and looks.
    txtDBSupplyOn->setText("0");
    // The starting values describe a heating case: supply air enters at 0 °C and 50 % RH and is to
    // leave at 15 °C, with extract air at 25 °C and 30 % RH.
    txtRHSupplyOn->setText("50");
    txtDBSupplyOff->setText("15");
    txtDBExtractOn->setText("25");
    txtRHExtractOn->setText("30");
    // Each orientation has its own pair of air volume boxes, so the starting value goes into both
    // pairs.
    for (TextBox* b : {txtAirVolSupplyVertical, txtAirVolExtractVertical, txtAirVolSupplyHorizontal,
                       txtAirVolExtractHorizontal})
        b->setText("2.5");
    for (TextBox* b : {txtWBSupplyOn, txtWBSupplyOff, txtRHSupplyOff, txtDBExtractOff, txtEfficiency})
        b->setLook(kOutputLook);
    for (TextBox* b : {txtFaceVelSupplyVertical, txtFaceVelExtractVertical, txtFaceVelSupplyHorizontal,
                       txtFaceVelExtractHorizontal})
        b->setLook(kDarkGreyLook);
    txtWBExtractOn->setLook({colours::kBlack, colours::kBlack, true});
    txtRHExtractOn->setLook({colours::kBlack, colours::kBlack, false});
    txtWBExtractOff->setLook({colours::kBlack, colours::kBlack, true});
    txtRHExtractOff->setLook({colours::kBlack, colours::kBlack, true});
    txtHeatRecovered->setLook(kOutputLook);

    // Keys and entry: Enter becomes character 7 in the numeric boxes; entering selects all.
    for (TextBox* b : {txtDBSupplyOn, txtWBSupplyOn, txtRHSupplyOn, txtDBSupplyOff, txtWBSupplyOff, txtRHSupplyOff,
                       txtDBExtractOn, txtWBExtractOn, txtRHExtractOn, txtAirVolSupplyVertical,
                       txtAirVolExtractVertical, txtAirVolSupplyHorizontal, txtAirVolExtractHorizontal}) {
        b->setEnterAsBell(true);
        // setFocus asks for this same setting, so a box that is given the focus by name has its
        // text selected as well.
        b->setSelectAllOnEntry(true);
    }
    for (TextBox* b : {txtDBExtractOff, txtWBExtractOff, txtRHExtractOff}) b->setEnterAsBell(true);
    txtEfficiency->setSelectAllOnEntry(true);
}

void frmHR::buildDimensions(QWidget* central) {
    Frame2 = MakeFrame("Frame2", "Dimensions", central, 7560, 60, 3600, 2190);
    registerControl(Frame2);
    const char* captions[] = {"Supply Height (mm)", "Supply Width (mm)", "Extract Height (mm)", "Extract Width (mm)",
                              "Barometric Pressure (kPa)"};
    const char* labels[] = {"lblSupplyHeight", "lblSupplyWidth", "lblExtractHeight", "lblExtractWidth",
                            "lblPressure"};
    const char* boxes[] = {"txtSupplyHeight", "txtSupplyWidth", "txtExtractHeight", "txtExtractWidth",
                           "txtPressure"};
    // Entry i of captions, labels, boxes and members describes the same row. A new row needs an
    // entry in each of them, and both the loop bound and the size of made must grow with it.
    TextBox** members[] = {&txtSupplyHeight, &txtSupplyWidth, &txtExtractHeight, &txtExtractWidth, &txtPressure};
    QLabel* made[5];
    for (int i = 0; i < 5; ++i) {
        const int top = kRightRow0 + i * kRightRowStep;
        made[i] = MakeLabel(labels[i], captions[i], Frame2, 120, top, 2100);
        *members[i] = makeBox(boxes[i], Frame2, 2280, top, 1200);
        (*members[i])->setEnterAsBell(true);
        (*members[i])->setSelectAllOnEntry(true);
    }
    // The texts are set before the change signals are connected below. The handlers look at the
    // orientation menu items, which buildMenus creates only later, so a change signal at this
    // point would reach pointers that are not set.
    for (TextBox* b : {txtSupplyHeight, txtSupplyWidth, txtExtractHeight, txtExtractWidth}) b->setText("1000");
    txtPressure->setText("101.323");
    // The window starts in vertical orientation, where this box is a copy of the supply width and
    // not an entry of its own.
    txtExtractWidth->setLook(kDarkGreyLook);

    const QString widthTip = "Extract width must be the same as supply width in vertical duct configuration";
    const QString heightTip = "Extract height must be the same as supply height in horizontal duct configuration";
    txtExtractWidth->setToolTip(widthTip);
    // Index 3 is the "Extract Width" label and index 2 the "Extract Height" label, so each tip
    // shows on the caption as well as on its box.
    made[3]->setToolTip(widthTip);
    txtExtractHeight->setToolTip(heightTip);
    made[2]->setToolTip(heightTip);

    connect(txtSupplyHeight, &QLineEdit::textChanged, this, [this] { frmHR_txtSupplyHeight_Change(); });
    connect(txtSupplyWidth, &QLineEdit::textChanged, this, [this] { frmHR_txtSupplyWidth_Change(); });
}

void frmHR::buildParameters(QWidget* central) {
    Frame4 = MakeFrame("Frame4", "Heat Pipe Parameters", central, 7560, 2340, 3600, 2910);
    registerControl(Frame4);
    auto row = [](int i) { return kRightRow0 + i * kRightRowStep; };
    auto list = [&](const char* name, int left, int top, int width) {
        auto* l = new ListBox(name, Frame4);
        // A list is 30 twips taller than a text box and starts 15 higher, which keeps both centred
        // on the row. In row 0 a box spans 330 to 630 and a list 315 to 645, both centred on 480.
        Place(l, left, top - 15, width, kBoxHeight + 30);
        registerControl(l);
        return l;
    };
    MakeLabel("lblFinMaterial", "Fin Material", Frame4, 120, row(0), 1080);
    cmbFinMaterial = list("cmbFinMaterial", 1200, row(0), 2280);
    MakeLabel("lblFinType", "Fin Type", Frame4, 120, row(1), 1080);
    cmbFinType = list("cmbFinType", 1200, row(1), 2280);
    MakeLabel("lblFPI", "FPI", Frame4, 120, row(2), 2100);
    cmbFPI = list("cmbFPI", 2280, row(2), 1200);
    MakeLabel("lblNoRows", "Number Rows", Frame4, 120, row(3), 2100);
    cmbNoRows = list("cmbNoRows", 2280, row(3), 1200);
    MakeLabel("lblCoilCode", "Code", Frame4, 120, row(4), 600);
    txtCoilCode = makeBox("txtCoilCode", Frame4, 720, row(4), 2760);
    MakeLabel("lblPDHPSupply", "Supply Pressure Drop (Pa)", Frame4, 120, row(5), 2100);
    txtPDHPSupply = makeBox("txtPDHPSupply", Frame4, 2280, row(5), 1200);
    MakeLabel("lblPDHPExtract", "Extract Pressure Drop (Pa)", Frame4, 120, row(6), 2100);
    txtPDHPExtract = makeBox("txtPDHPExtract", Frame4, 2280, row(6), 1200);
    for (TextBox* b : {txtCoilCode, txtPDHPSupply, txtPDHPExtract}) b->setLook(kOutputLook);
    // Neither this list nor cmbNoRows receives entries in frmHR_Form_Load; setText and
    // setSingleEntry put a value into them by replacing the whole list.
    cmbFPI->setLook(kDarkGreyLook);
    cmbNoRows->setLook(kDarkGreyLook);
}

void frmHR::buildCommands(QWidget* central) {
    // The buttons are 1080 wide and start 1260 apart, at 7560, 8820 and 10080. The last one ends
    // at 11160, level with the right edge of the frames above.
    auto button = [&](const char* name, const char* caption, const char* tip, const QIcon& icon, int left) {
        auto* b = new QToolButton(central);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(tip);
        b->setIcon(icon);
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A QToolButton takes the focus only by Tab unless told otherwise. With this policy a
        // click also moves the focus to the button and so out of the box being edited.
        b->setFocusPolicy(Qt::StrongFocus);
        Place(b, left, 5370, 1080, 1080);
        registerControl(b);
        return b;
    };
    cmdCalculate = button("cmdCalculate", "Calculate", "Calculate", images::ImageListHRIcon(11), 7560);
    cmdCosting = button("cmdCosting", "Costing", "Costing", images::ImageListHRIcon(12), 8820);
    cmdPrint = button("cmdPrint", "Print", "Print Summary", images::PrintIcon(), 10080);
    // Costing and Print have nothing to work on before a calculation; enableCostingAndPrint
    // releases them.
    cmdCosting->setEnabled(false);
    cmdPrint->setEnabled(false);
    connect(cmdCalculate, &QToolButton::clicked, this, [this] { frmHR_cmdCalculate_Click(); });
    connect(cmdCosting, &QToolButton::clicked, this, [this] { frmHR_cmdCosting_Click(); });
    connect(cmdPrint, &QToolButton::clicked, this, [this] { frmHR_cmdPrint_Click(); });

    imgLogo = new QLabel(central);
    imgLogo->setObjectName("imgLogo");
    Place(imgLogo, 120, 5910, 1680, 540);
    imgLogo->setPixmap(images::Logo(QSize(Tw(1680), Tw(540)), devicePixelRatioF()));
    imgLogo->setToolTip(build::kMakerName);
    LabelQBK = new QLabel("Heat Pipe Heat Recovery Program", central);
    LabelQBK->setObjectName("LabelQBK");
    Place(LabelQBK, 1980, 5910, 5460, 540);
    QFont tf = LabelQBK->font();
    tf.setPointSizeF(15);
    tf.setBold(true);
    LabelQBK->setFont(tf);
    LabelQBK->setStyleSheet("color:rgb(11,60,125);");
    LabelQBK->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    registerControl(imgLogo);
    registerControl(LabelQBK);
}

QAction* frmHR::modeItem(QMenu* menu, const char* name, const char* caption, void (frmHR::*handler)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(true);
    // Qt toggles a checkable item before it reports the click; the check marks belong to the
    // mode procedures, so the toggle is undone first.
    connect(a, &QAction::triggered, this, [this, a, handler](bool nowChecked) {
        // Clicking an unchecked Horizontal makes Qt check it and report true; this line unchecks
        // it again, and the handler then sets the marks for the whole group. setChecked does not
        // emit triggered, so the slot does not call itself. An item without a handler simply keeps
        // its mark.
        a->setChecked(!nowChecked);
        if (handler) (this->*handler)();
    });
    // checked() looks mode items up in this map by name; an item that is not entered here reads as
    // unchecked.
    modeItems_[name] = a;
    return a;
}

void frmHR::buildMenus() {
    QMenuBar* bar = menuBar();
    auto submenu = [&](QWidget* parent, const char* name, const char* caption) {
        // The parent is either the menu bar or a menu made by this same lambda, which is what
        // makes the cast to QMenu valid.
        QMenu* m = parent == bar ? bar->addMenu(caption) : static_cast<QMenu*>(parent)->addMenu(caption);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        return m;
    };
    auto item = [&](QMenu* menu, const char* name, const char* caption, void (frmHR::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (handler) connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    auto separator = [&](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(name);
        return a;
    };

    mnuFile = submenu(bar, "mnuFile", "&File");
    mnuPrint = item(mnuFile, "mnuPrint", "&Print Window", &frmHR::frmHR_mnuPrint_Click);
    mnuPrintSummary = item(mnuFile, "mnuPrintSummary", "Print Summary", nullptr);
    mnuPrintSummary->setEnabled(false);
    mnuSep2 = separator(mnuFile, "mnuSep2");
    mnuExit = item(mnuFile, "mnuExit", "E&xit", &frmHR::frmHR_mnuExit_Click);

    mnuMode = submenu(bar, "mnuMode", "&Mode");
    mnuCalculationInputs = submenu(mnuMode, "mnuCalculationInputs", "&Calculation Inputs");
    mnuEfficiency = modeItem(mnuCalculationInputs, "mnuEfficiency", "&Efficiency", &frmHR::frmHR_mnuEfficiency_Click);
    mnuLeavingAir = modeItem(mnuCalculationInputs, "mnuLeavingAir", "&Leaving Air", &frmHR::frmHR_mnuLeavingAir_Click);
    // Setting a mark in code does not emit triggered, so no mode procedure runs here. That matters
    // because the toolbar and the status bar do not exist yet.
    mnuLeavingAir->setChecked(true);
    mnuDryWet = submenu(mnuMode, "mnuDryWet", "&Dry/Wet");
    mnuDry = modeItem(mnuDryWet, "mnuDry", "&Dry", nullptr);
    mnuDry->setChecked(true);
    mnuWet = modeItem(mnuDryWet, "mnuWet", "&Wet", nullptr);
    mnuWet->setEnabled(false);
    mnuOrientation = submenu(mnuMode, "mnuOrientation", "&Orientation");
    mnuHorizontal = modeItem(mnuOrientation, "mnuHorizontal", "&Horizontal", &frmHR::frmHR_mnuHorizontal_Click);
    mnuVertical = modeItem(mnuOrientation, "mnuVertical", "&Vertical", &frmHR::frmHR_mnuVertical_Click);
    mnuVertical->setChecked(true);
    mnuSelectionRating = submenu(mnuMode, "mnuSelectionRating", "&Selection/Rating");
    mnuSelection = modeItem(mnuSelectionRating, "mnuSelection", "&Selection", &frmHR::frmHR_mnuSelection_Click);
    mnuSelection->setChecked(true);
    mnuRating = modeItem(mnuSelectionRating, "mnuRating", "&Rating", &frmHR::frmHR_mnuRating_Click);
    mnuHeatingCooling = submenu(mnuMode, "mnuHeatingCooling", "&Heating / Cooling Supply Air");
    mnuHeating = modeItem(mnuHeatingCooling, "mnuHeating", "&Heating", &frmHR::frmHR_mnuHeating_Click);
    mnuHeating->setChecked(true);
    mnuCooling = modeItem(mnuHeatingCooling, "mnuCooling", "&Cooling", &frmHR::frmHR_mnuCooling_Click);

    mnuHelp = submenu(bar, "mnuHelp", "&Help");
    mnuContents = item(mnuHelp, "mnuContents", "QBK VANTA Help", &frmHR::frmHR_mnuContents_Click);
    mnuSep1 = separator(mnuHelp, "mnuSep1");
    mnuAbout = item(mnuHelp, "mnuAbout", "&About", &frmHR::frmHR_mnuAbout_Click);
    mnuSep3 = separator(mnuHelp, "mnuSep3");
    mnuAdditionalInfomation = item(mnuHelp, "mnuAdditionalInfomation", "Additional Information",
                                   &frmHR::frmHR_mnuAdditionalInfomation_Click);
}

void frmHR::buildToolbar() {
    ToolbarHR = addToolBar("ToolbarHR");
    ToolbarHR->setObjectName("ToolbarHR");
    ToolbarHR->setMovable(false);
    ToolbarHR->setFloatable(false);
    ToolbarHR->setIconSize(QSize(24, 24));
    // Together with the hidden toggle action this keeps the user from switching the toolbar off
    // through the main window's context menu.
    ToolbarHR->setContextMenuPolicy(Qt::PreventContextMenu);
    ToolbarHR->toggleViewAction()->setVisible(false);
    struct Button {
        int image;   // 0: separator
        const char* tip;
    };
    // The position in this table is the button's number, and separators count as well: Calculate
    // is number 16, not 11. ToolbarHR_ButtonClick tests these numbers, so inserting or removing an
    // entry means renumbering there and in the lines below that use toolButtons_.
    static const Button buttons[20] = {
        {1, "Efficiency"}, {2, "Leaving Air"}, {0, nullptr}, {3, "Dry"}, {4, "Wet (Currently Not Available)"},
        {0, nullptr}, {5, "Horizontal"}, {6, "Vertical"}, {0, nullptr}, {7, "Supply Air Heated"},
        {8, "Supply Air Cooled"}, {0, nullptr}, {9, "Selection"}, {10, "Rating"}, {0, nullptr},
        {11, "Calculate"}, {12, "Costing (Calculation Required First)"}, {0, nullptr}, {13, "Exit Program"},
        {14, "Help"}};
    for (int i = 1; i <= 20; ++i) {
        const Button& b = buttons[i - 1];
        QAction* a = b.image ? ToolbarHR->addAction(images::ImageListHRIcon(b.image), b.tip) : ToolbarHR->addSeparator();
        a->setObjectName(QString("ToolbarHR_Button%1").arg(i));
        if (b.image) {
            a->setToolTip(b.tip);
            // Separators are not connected, so their numbers never reach the handler.
            connect(a, &QAction::triggered, this, [this, i] { ToolbarHR_ButtonClick(i); });
        }
        // Stored under the number counted from 1, while the table is read with i - 1.
        toolButtons_[i] = a;
    }
    // Wet calculation is not available: neither Dry nor Wet can be pressed.
    toolButtons_[4]->setEnabled(false);
    toolButtons_[5]->setEnabled(false);
    // Button 17 is Costing, disabled at the start like cmdCosting; enableCostingAndPrint enables
    // the two together.
    toolButtons_[17]->setEnabled(false);
}

void frmHR::buildStatusBar() {
    StatusBarHR = statusBar();
    StatusBarHR->setObjectName("StatusBarHR");
    StatusBarHR->setSizeGripEnabled(false);
    auto* strip = new QWidget(StatusBarHR);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    // Entry 0 is a filler so that the panel numbers 1 to 8 can be used directly as indexes here,
    // in tips and in panels_.
    const int widths[9] = {0, 104, 136, 112, 70, 112, 104, 70, 92};
    const char* tips[9] = {nullptr, nullptr, "Supply Heating / Cooling", "Efficiency / Leaving Air", "Dry / Wet",
                           "Horizontal / Vertical", "Selection / Rating", "Time", "Date"};
    for (int i = 1; i <= 8; ++i) {
        panels_[i] = new StatusPanel(QString("StatusBarHR_Panel%1").arg(i), widths[i], strip);
        if (tips[i]) panels_[i]->setToolTip(tips[i]);
        layout->addWidget(panels_[i]);
    }
    // The stretch takes the spare width at the right end, so the panels keep to the left.
    layout->addStretch(1);
    panels_[1]->setText("Program Modes");
    StatusBarHR->addWidget(strip, 1);

    // The timer belongs to the window and ends with it.
    auto* clock = new QTimer(this);
    clock->setObjectName("StatusBarHR_Clock");
    connect(clock, &QTimer::timeout, this, [this] { updateClockPanels(QDateTime::currentDateTime()); });
    clock->start(1000);
    // Fills the time and date at once; the first tick comes only after a second.
    updateClockPanels(QDateTime::currentDateTime());
}

void frmHR::setTabOrder() {
    // The air volume and face velocity boxes of both orientations are in the chain. Qt passes over
    // hidden widgets when tabbing, so the order need not change with the orientation.
    const QWidget* order[] = {
        txtDBSupplyOn, txtWBSupplyOn, txtRHSupplyOn, txtDBSupplyOff, txtWBSupplyOff, txtRHSupplyOff,
        txtDBExtractOn, txtWBExtractOn, txtRHExtractOn, txtEfficiency, txtAirVolSupplyVertical,
        txtAirVolExtractVertical, txtAirVolSupplyHorizontal, txtAirVolExtractHorizontal, txtSupplyHeight,
        txtSupplyWidth, txtExtractHeight, txtExtractWidth, txtPressure, cmbFinMaterial, cmbFinType, cmbFPI,
        cmbNoRows, optRH, optWB, txtDBExtractOff, txtWBExtractOff, txtRHExtractOff, txtFaceVelSupplyVertical,
        txtFaceVelExtractVertical, txtFaceVelSupplyHorizontal, txtFaceVelExtractHorizontal, txtCoilCode,
        txtPDHPSupply, txtPDHPExtract, txtHeatRecovered, cmdCalculate, cmdCosting, cmdPrint};
    // Qt sets the order pair by pair, and each call continues from the control the previous one
    // ended with. The class name is needed because this class has a setTabOrder of its own that
    // hides the static one.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

// Called from the constructor after the lists, menus and panels are made. The lists are emptied
// before they are filled, so a second call would not double the entries.
void frmHR::frmHR_Form_Load() {
    cmbFinMaterial->clear();
    cmbFinMaterial->addItems({"Aluminium", "Copper", "Vinyl Coated Aluminium", "Blygold Coated Aluminium"});
    cmbFinMaterial->setCurrentIndex(0);
    cmbFinType->clear();
    cmbFinType->addItems({"Louvre", "Ripple"});
    cmbFinType->setCurrentIndex(0);
    HRMisc::UpdateStatusBar(*this);
}

// ---- fields by name --------------------------------------------------------------------------

QWidget* frmHR::control(std::string_view name) const {
    // An unknown name gives null; the methods below that take a name rely on this and then do
    // nothing or return an empty result.
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

// Null is returned for an unknown name and also for a control of another kind, so text and setText
// can try the box first and then the list.
TextBox* frmHR::textBox(std::string_view name) const { return qobject_cast<TextBox*>(control(name)); }
ListBox* frmHR::listBox(std::string_view name) const { return qobject_cast<ListBox*>(control(name)); }

// An empty result can mean an empty box, a list with nothing selected, or a name that is neither a
// box nor a list; a caller cannot tell these apart.
std::string frmHR::text(std::string_view name) const {
    if (TextBox* b = textBox(name)) return b->text().toStdString();
    if (ListBox* l = listBox(name)) return l->currentIndex() < 0 ? std::string() : l->currentText().toStdString();
    return {};
}

void frmHR::setText(std::string_view name, const std::string& value) {
    const QString v = QString::fromStdString(value);
    if (TextBox* b = textBox(name)) {
        b->setText(v);
        return;
    }
    // A list selects the entry equal to the value. If there is none, cmbFPI and cmbNoRows take the
    // value as their only entry, while the other lists lose their selection. For cmbFinMaterial
    // "Copper" selects index 1, whereas an unlisted name gives index -1, after which text()
    // returns an empty string.
    if (ListBox* l = listBox(name)) {
        const int i = l->findText(v, Qt::MatchExactly);
        if (i >= 0)
            l->setCurrentIndex(i);
        else if ((l == cmbFPI || l == cmbNoRows) && !v.isEmpty())
            setSingleEntry(name, value);
        else
            l->setCurrentIndex(-1);
    }
}

// The entries the list had before are lost; whoever wants the full choice back has to fill the
// list again.
void frmHR::setSingleEntry(std::string_view name, const std::string& entry) {
    if (ListBox* l = listBox(name)) {
        l->clear();
        l->addItem(QString::fromStdString(entry));
        l->setCurrentIndex(0);
    }
}

// The two option buttons are not in modeItems_ and are therefore tested first. An unknown name
// counts as unchecked.
bool frmHR::checked(std::string_view name) const {
    if (name == "optRH") return optRH->isChecked();
    if (name == "optWB") return optWB->isChecked();
    auto it = modeItems_.find(name);
    return it != modeItems_.end() && it->second->isChecked();
}

void frmHR::setFocus(std::string_view name) {
    QWidget* w = control(name);
    if (!w) return;
    w->setFocus(Qt::OtherFocusReason);
    // A box that already has the focus gets no new focus event, so its text is selected here
    // explicitly.
    if (auto* b = qobject_cast<TextBox*>(w); b && b->selectsAllOnEntry()) b->selectAll();
}

// The counterpart of frmHR_Form_Activate, which disables the same three controls.
void frmHR::enableCostingAndPrint() {
    toolButtons_[17]->setEnabled(true);
    cmdCosting->setEnabled(true);
    cmdPrint->setEnabled(true);
}

void frmHR::clearResults() { HRMisc::ClearResults(*this); }

bool frmHR::binPaybackRunning() {
    const auto& hook = Hooks().binPaybackRunning;
    // With no hook installed, no bin payback run is reported.
    return hook ? hook() : false;
}

void frmHR::selectOption(std::string_view name) {
    QRadioButton* o = name == "optRH" ? optRH : name == "optWB" ? optWB : nullptr;
    if (!o) return;
    // setChecked on an option that is already checked emits no signal. The handler is then called
    // directly, so that the fields are set up and the results cleared whether or not the choice
    // changes.
    if (o->isChecked()) {
        o == optRH ? frmHR_optRH_Click() : frmHR_optWB_Click();
        return;
    }
    o->setChecked(true);   // runs the click handler through toggled
}

// An index outside 1 to 20 gives null instead of reading past the array.
QAction* frmHR::toolbarButton(int index) const { return index >= 1 && index <= 20 ? toolButtons_[index] : nullptr; }
StatusPanel* frmHR::statusPanel(int panel) const { return panel >= 1 && panel <= 8 ? panels_[panel] : nullptr; }
QString frmHR::statusPanelText(int panel) const {
    StatusPanel* p = statusPanel(panel);
    return p ? p->text() : QString();
}

// Panel 7 shows the time and panel 8 the date, both in the short format of the user's locale.
void frmHR::updateClockPanels(const QDateTime& now) {
    const QLocale locale;
    panels_[7]->setText(locale.toString(now.time(), QLocale::ShortFormat));
    panels_[8]->setText(locale.toString(now.date(), QLocale::ShortFormat));
}

// Reads the command button only; toolbar button 17 is switched together with it wherever this
// class changes either.
bool frmHR::costingEnabled() const { return cmdCosting->isEnabled(); }
bool frmHR::printEnabled() const { return cmdPrint->isEnabled(); }

// ---- handlers --------------------------------------------------------------------------------

void frmHR::frmHR_cmdCalculate_Click() {
    // The engine reads its inputs from this form and writes to it. If an exception ends the
    // calculation part way, InputError is set and the results are cleared before the message
    // appears, so no partial result is left on show behind it.
    try {
        engine::CalculateHR(App().Engine, *this, AppDialogs(), UserNumberFormat());
    } catch (const std::exception&) {
        // Nothing may escape into the event loop: the calculation is refused as a whole.
        App().Engine.InputError = true;
        HRMisc::ClearResults(*this);
        AppDialogs().message("The calculation could not be completed.", "", MsgIcon::Exclamation);
    }
}

void frmHR::frmHR_cmdCosting_Click() {
    // Without an installed hook the button does nothing. The same holds for the summary and the
    // password window.
    if (const auto& hook = Hooks().openCostingWindow) hook();
}

void frmHR::frmHR_cmdPrint_Click() {
    if (const auto& hook = Hooks().showSummary) hook();
}

// Runs when the window is first shown and again on each return from another of the program's
// forms, as noteWindowActivated decides. The costing window is unloaded and Costing and Print are
// disabled, so they have to be enabled afresh before they can be used again.
void frmHR::frmHR_Form_Activate() {
    toolButtons_[17]->setEnabled(false);
    cmdCosting->setEnabled(false);
    cmdPrint->setEnabled(false);
    if (const auto& hook = Hooks().unloadCostingWindow) hook();
}

// Only a close requested by the user leads to ExitProgram. closeEvent does not use the result, as
// it has already refused the event.
bool frmHR::frmHR_Form_QueryUnload(bool byUser) {
    if (byUser) HRMisc::ExitProgram();
    return true;
}

void frmHR::frmHR_mnuPrint_Click() {
    if (!AppWindowPrinter().printWindow(*this)) AppDialogs().message("The form can't be printed.", "", MsgIcon::None);
}

void frmHR::frmHR_mnuExit_Click() { HRMisc::ExitProgram(); }
void frmHR::frmHR_mnuEfficiency_Click() { HRMisc::SetEfficiencyInput(); }
void frmHR::frmHR_mnuLeavingAir_Click() { HRMisc::SetLeavingAirInput(); }
void frmHR::frmHR_mnuHorizontal_Click() { HRMisc::SetHorizontal(); }
void frmHR::frmHR_mnuVertical_Click() { HRMisc::SetVertical(); }
void frmHR::frmHR_mnuSelection_Click() { HRMisc::SetSelectionMode(); }
void frmHR::frmHR_mnuRating_Click() { HRMisc::SetRatingMode(); }
void frmHR::frmHR_mnuHeating_Click() {
    HRMisc::SetSupplyHeating();
    HRMisc::UpdateStatusBar();
}
void frmHR::frmHR_mnuCooling_Click() {
    HRMisc::SetSupplyCooling();
    HRMisc::UpdateStatusBar();
}
void frmHR::frmHR_mnuContents_Click() { HRMisc::ShowHelpContents(); }
void frmHR::frmHR_mnuAbout_Click() { ShowAboutWindow(); }
void frmHR::frmHR_mnuAdditionalInfomation_Click() {
    if (const auto& hook = Hooks().showPasswordWindow) hook();
}

void frmHR::ToolbarHR_ButtonClick(int index) {
    using namespace HRMisc;
    // Each button number is compared on its own, as the toolbar's handler does.
    if (index == 1) { SetEfficiencyInput(); ClearResults(); }
    // Like most mode buttons, this one clears the results, since they were worked out for the
    // previous mode. Buttons 10 and 11 refresh the status bar instead.
    if (index == 2) { SetLeavingAirInput(); ClearResults(); }
    if (index == 4) { SetDry(); ClearResults(); }
    if (index == 5) { SetWet(); ClearResults(); }
    if (index == 7) { SetHorizontal(); ClearResults(); }
    if (index == 8) { SetVertical(); ClearResults(); }
    if (index == 10) { SetSupplyHeating(); UpdateStatusBar(); }
    if (index == 11) { SetSupplyCooling(); UpdateStatusBar(); }
    if (index == 13) { SetSelectionMode(); ClearResults(); }
    if (index == 14) { SetRatingMode(); ClearResults(); }
    // Calculate and Costing go through the handlers of the command buttons, so both ways in behave
    // alike.
    if (index == 16) frmHR_cmdCalculate_Click();
    if (index == 17) frmHR_cmdCosting_Click();
    if (index == 19) ExitProgram();
    if (index == 20) ShowHelpContents();
}

// Relative humidity becomes the entry and wet bulb an output on both "On" frames. The wet bulb
// boxes are emptied, so a value typed earlier cannot pass for a result. The handler is reached
// from the option's toggled signal and directly from selectOption.
void frmHR::frmHR_optRH_Click() {
    txtWBSupplyOn->setLook(kOutputLook);
    txtWBSupplyOn->clear();
    txtRHSupplyOn->setLook(kInputLook);
    txtWBExtractOn->setLook(kOutputLook);
    txtWBExtractOn->clear();
    txtRHExtractOn->setLook(kInputLook);
    HRMisc::ClearResults(*this);
    for (TextBox* b : {txtWBExtractOn, txtRHExtractOn, txtWBExtractOff, txtRHExtractOff}) {
        b->setForeColor(colours::kBlack);
        b->setBackColor(colours::kBlack);
    }
}

// The mirror image of frmHR_optRH_Click: wet bulb becomes the entry, and the relative humidity
// boxes turn into outputs and are emptied.
void frmHR::frmHR_optWB_Click() {
    txtWBSupplyOn->setLook(kInputLook);
    txtRHSupplyOn->setLook(kOutputLook);
    txtRHSupplyOn->clear();
    txtWBExtractOn->setLook(kInputLook);
    txtRHExtractOn->setLook(kOutputLook);
    txtRHExtractOn->clear();
    HRMisc::ClearResults(*this);
    for (TextBox* b : {txtWBExtractOn, txtRHExtractOn, txtWBExtractOff, txtRHExtractOff}) {
        b->setForeColor(colours::kBlack);
        b->setBackColor(colours::kBlack);
    }
}

// In horizontal orientation both ducts share one height, so the extract box follows each change: a
// supply height of 1200 is at once an extract height of 1200. In vertical orientation the two
// heights are independent.
void frmHR::frmHR_txtSupplyHeight_Change() {
    if (mnuHorizontal->isChecked()) txtExtractHeight->setText(txtSupplyHeight->text());
}

// The same rule for vertical orientation, where the shared dimension is the width. textChanged
// also reports texts set by the program, so the copy follows those too.
void frmHR::frmHR_txtSupplyWidth_Change() {
    if (mnuVertical->isChecked()) txtExtractWidth->setText(txtSupplyWidth->text());
}

// ---- window events ---------------------------------------------------------------------------

void frmHR::closeEvent(QCloseEvent* e) {
    // The event is always refused, so the window never closes through Qt by itself; ending the
    // program is left to ExitProgram. spontaneous() is true when the window system sent the event,
    // as from the title bar, and false for close() called in code, which therefore has no effect.
    e->ignore();
    frmHR_Form_QueryUnload(e->spontaneous());
}

void frmHR::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Centred the first time only; later the window reappears where the user left it.
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen()) {
            // The frame geometry includes the title bar, so the whole window is centred and not
            // just its client area.
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // Showing the window makes it the program's active window.
    if (!e->spontaneous()) noteWindowActivated(this);
}

void frmHR::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    // Forgetting the window here makes its next showing count as a fresh activation, which
    // disables Costing and Print again.
    if (!e->spontaneous() && lastActive_ == this) lastActive_ = nullptr;
}

bool frmHR::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Qt passes WindowActivate on to the child widgets of a window as well; only the top-level
        // widget is of interest.
        if (w->isWindow()) noteWindowActivated(w);
    }
    // The event is only observed: the base class's answer is returned, so it still reaches its
    // receiver.
    return QMainWindow::eventFilter(watched, event);
}

// Going from this window to the costing window and back runs frmHR_Form_Activate, because
// lastActive_ has changed in between. Going to a message box and back does not: the box is
// ignored, lastActive_ still names this window, and the return is no change.
void frmHR::noteWindowActivated(QWidget* window) {
    if (!window || IsForeignWindow(window)) return;
    if (window == this) {
        if (lastActive_ != this) {
            lastActive_ = this;
            frmHR_Form_Activate();
        }
        return;
    }
    // Another form only has to be noted; it is the difference from this window that makes the next
    // activation here count as a return.
    lastActive_ = window;
}

}  // namespace qbk
