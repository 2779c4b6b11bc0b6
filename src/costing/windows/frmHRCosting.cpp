#include "costing/windows/frmHRCosting.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "common/numtext.h"
#include "common/qt/form_registry.h"
#include "common/qt/numtext_qt.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/cost_buildup.h"
#include "costing/costing_state.h"
#include "costing/countries.h"
#include "costing/eliminators.h"
#include "costing/windows/frmAddInfo.h"
#include "costing/windows/frmPassword.h"
#include "costing/windows/links.h"
#include "costing/windows/lock.h"
#include "costing/windows/ui_support.h"
#include "costing/weights.h"
#include "state/app_state.h"

#include "costing/windows/payback_windows.h"

namespace qbk::costing {

namespace {

// SaveDefaults writes under this section and OpenCostingWindow reads from it, so both must use the
// same name.
constexpr const char* kPaybackSection = "PaybackCalc";

// Widths of the right-hand column's labels and boxes, so that its rows line up.
constexpr int kRightLabelWidth = 190;
constexpr int kRightBoxWidth = 170;

// Passes the length along, because a string_view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Gives null both when the link is not set and when it returns no window, so each caller has to
// test the result.
engine::HRForm* MainWindow() { return Links().mainWindow ? Links().mainWindow() : nullptr; }

// Without a main window every item counts as not checked, so the rating and vertical rules that
// ask here do not apply.
bool MainChecked(const char* item) {
    engine::HRForm* main = MainWindow();
    return main && main->checked(item);
}

std::string MainText(const char* control) {
    engine::HRForm* main = MainWindow();
    return main ? main->text(control) : std::string();
}

// True only for the three real drainpans. The "none" entry and the empty text of a list that is
// not filled yet are both false.
bool IsDrainpan(const QString& t) {
    return t == Q(kDrainpanStandard) || t == Q(kDrainpanSloping) || t == Q(kDrainpanPerforated);
}

// The object name matters beyond styling: text, setText and setFocus find the box by it.
QLineEdit* Box(const char* name, QWidget* parent, bool readOnly = false) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setReadOnly(readOnly);
    b->setAlignment(Qt::AlignCenter);
    return b;
}

// Only labels whose caption or visibility changes later are given a name. The text is read as
// UTF-8 because some captions contain the pound sign.
QLabel* Label(const char* text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    if (name) l->setObjectName(name);
    return l;
}

// Not editable, so the current text is one of the entries or, with nothing selected, empty.
QComboBox* List(const char* name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    return c;
}

}  // namespace

frmHRCosting::frmHRCosting() {
    setObjectName("frmHRCosting");
    setWindowTitle(" VANTA Costing");
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);
    setStyleSheet(
        "QGroupBox{font-weight:bold;border:1px solid rgb(160,168,178);border-radius:4px;margin-top:8px;}"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:8px;padding:0px 3px;}"
        "QGroupBox#frameCoilFeatures::title,QGroupBox#frameOptions::title,QGroupBox#framePayback::title"
        "{color:rgb(0,0,255);}"
        "QLineEdit{font-weight:bold;border:1px solid rgb(122,134,148);border-radius:2px;padding:1px 2px;}"
        "QLineEdit[readOnly=\"true\"]{background-color:rgb(0,0,0);color:rgb(255,255,255);}");
    auto* central = new QWidget(this);

    // Main Coil Features
    auto* coil = new QGroupBox("Main Coil Features", central);
    coil->setObjectName("frameCoilFeatures");
    auto* coilGrid = new QGridLayout(coil);
    // The table holds the addresses of the member pointers, so the loop can create each box and
    // store it in the class.
    const struct {
        QLineEdit** box;
        const char *name, *label;
    } coilBoxes[] = {
        {&txtCoilCode, "txtCoilCode", "Code"},
        {&txtFinMaterial, "txtFinMaterial", "Fin Material"},
        {&txtNoRows, "txtNoRows", "No.Rows"},
        {&txtFPI, "txtFPI", "FPI "},
        {&txtTubesHigh, "txtTubesHigh", "Tubes High"},
        {&txtFinnedHeightSupply, "txtFinnedHeightSupply", "Finned Height - Supply (mm)"},
        {&txtFinnedLengthSupply, "txtFinnedLengthSupply", "Finned Length - Supply (mm)"},
        {&txtFinnedHeightExtract, "txtFinnedHeightExtract", "Finned Height - Extract (mm)"},
        {&txtFinnedLengthExtract, "txtFinnedLengthExtract", "Finned Length - Extract (mm)"},
    };
    int row = 0;
    for (const auto& b : coilBoxes) {
        *b.box = Box(b.name, coil, true);
        coilGrid->addWidget(Label(b.label, coil), row, 0);
        coilGrid->addWidget(*b.box, row, 1);
        ++row;
    }
    coilGrid->setColumnMinimumWidth(1, 230);

    // Options
    auto* options = new QGroupBox("Options", central);
    options->setObjectName("frameOptions");
    auto* optGrid = new QGridLayout(options);
    cmbCasingMaterial = List("cmbCasingMaterial", options);
    cmbDrainpanType = List("cmbDrainpanType", options);
    chkDPCaseMat = new QCheckBox("Stainless Steel Drainpan", options);
    chkDPCaseMat->setObjectName("chkDPCaseMat");
    // Stays disabled until cmbDrainpanType_Click sees a real drainpan.
    chkDPCaseMat->setEnabled(false);
    chkEliminators = new QCheckBox("Eliminators ", options);
    chkEliminators->setObjectName("chkEliminators");
    txtGrossMargin = Box("txtGrossMargin", options);
    // The starting values are written before any signal is connected, so they do not run
    // ClearCostingResults, which needs controls that are created further down.
    txtGrossMargin->setText("65");
    txtOEMMargin = Box("txtOEMMargin", options);
    txtOEMMargin->setText("0");
    optGrid->addWidget(Label("Casing Material", options), 0, 0);
    optGrid->addWidget(cmbCasingMaterial, 0, 1);
    optGrid->addWidget(Label("Drainpan", options), 1, 0);
    optGrid->addWidget(cmbDrainpanType, 1, 1);
    optGrid->addWidget(chkDPCaseMat, 2, 0, 1, 2);
    optGrid->addWidget(chkEliminators, 3, 0, 1, 2);
    optGrid->addWidget(Label("Gross Margin (%)", options), 4, 0);
    optGrid->addWidget(txtGrossMargin, 4, 1);
    optGrid->addWidget(Label("OEM Margin (%)", options), 5, 0);
    optGrid->addWidget(txtOEMMargin, 5, 1);
    optGrid->setRowStretch(6, 1);
    // The boxes of the right-hand column stand in one column, frame or not.
    optGrid->setColumnMinimumWidth(0, kRightLabelWidth - 10);
    for (QWidget* b : std::initializer_list<QWidget*>{cmbCasingMaterial, cmbDrainpanType, txtGrossMargin,
                                                       txtOEMMargin})
        b->setFixedWidth(kRightBoxWidth);

    // Payback Calculation
    auto* payback = new QGroupBox("Payback Calculation", central);
    payback->setObjectName("framePayback");
    auto* payGrid = new QGridLayout(payback);
    cmbCountry = List("cmbCountry", payback);
    lblExchangeRate = Label("Exchange Rate (#/\u00a3)", payback, "lblExchangeRate");
    txtExchangeRate = Box("txtExchangeRate", payback);
    lblenergycost = Label("Energy Cost (\u00a3/kWh)", payback, "lblenergycost");
    txtEnergyCost = Box("txtEnergyCost", payback);
    lblannual = Label("Annual Running Hours", payback, "lblannual");
    txtAnnualRunHours = Box("txtAnnualRunHours", payback);
    txtAnnualRunHours->setText("3000");
    const QString optionTip = "Payback using bin data only available when in rating mode";
    optPaybackDesign = new QRadioButton("Payback for Design Conditions", payback);
    optPaybackDesign->setObjectName("optPaybackDesign");
    optPaybackDesign->setToolTip(optionTip);
    // Also set before the connections, so optPaybackDesign_Click does not run. The bin controls
    // are therefore hidden by hand below to match this option.
    optPaybackDesign->setChecked(true);
    optBinPayback = new QRadioButton("Payback using Bin Data (Rating Mode Only)", payback);
    optBinPayback->setObjectName("optBinPayback");
    optBinPayback->setToolTip(optionTip);
    optBinPayback->setEnabled(false);
    txtSelectedBinCountry = Box("txtSelectedBinCountry", payback, true);
    txtSelectedBinCountry->hide();
    cmdBinData = new QPushButton("Select Bin Data ---->>", payback);
    cmdBinData->setObjectName("cmdBinData");
    cmdBinData->setToolTip("Select Bin Data");
    cmdBinData->hide();
    txtAnnualEnergySaving = Box("txtAnnualEnergySaving", payback);
    lblAnnualEnergyCostSaving = Label("Annual Energy Saving (\u00a3)", payback, "lblAnnualEnergyCostSaving");
    txtAnnualEnergyCostSaving = Box("txtAnnualEnergyCostSaving", payback);
    txtPayBackCost = Box("txtPayBackCost", payback);
    payGrid->addWidget(Label("Country", payback), 0, 0);
    payGrid->addWidget(cmbCountry, 0, 1);
    payGrid->addWidget(lblExchangeRate, 1, 0);
    payGrid->addWidget(txtExchangeRate, 1, 1);
    payGrid->addWidget(lblenergycost, 2, 0);
    payGrid->addWidget(txtEnergyCost, 2, 1);
    payGrid->addWidget(lblannual, 3, 0);
    payGrid->addWidget(txtAnnualRunHours, 3, 1);
    payGrid->addWidget(optPaybackDesign, 4, 0, 1, 2);
    payGrid->addWidget(optBinPayback, 5, 0, 1, 2);
    payGrid->addWidget(txtSelectedBinCountry, 6, 0);
    payGrid->addWidget(cmdBinData, 6, 1);
    payGrid->addWidget(Label("Annual Energy Saving (kWh)", payback), 7, 0);
    payGrid->addWidget(txtAnnualEnergySaving, 7, 1);
    payGrid->addWidget(lblAnnualEnergyCostSaving, 8, 0);
    payGrid->addWidget(txtAnnualEnergyCostSaving, 8, 1);
    payGrid->addWidget(Label("Payback Period (months)", payback), 9, 0);
    payGrid->addWidget(txtPayBackCost, 9, 1);
    // The two left-hand frames keep their labels and boxes in the same two columns in every
    // payback mode: the location box fills the label column but never widens it.
    txtSelectedBinCountry->setMinimumWidth(0);
    txtSelectedBinCountry->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Takes the widest caption of both frames for both label columns: with widest captions of 150
    // and 190 pixels, each column gets 190 and the boxes line up. It is measured once, on the
    // captions as built.
    int labelWidth = 0;
    for (QGroupBox* frame : {coil, payback})
        for (QLabel* l : frame->findChildren<QLabel*>()) labelWidth = std::max(labelWidth, l->sizeHint().width());
    for (QGridLayout* grid : {coilGrid, payGrid}) {
        grid->setColumnMinimumWidth(0, labelWidth);
        grid->setColumnMinimumWidth(1, 230);
        grid->setColumnStretch(1, 1);
    }

    // Prices
    auto* prices = new QWidget(central);
    auto* priceGrid = new QGridLayout(prices);
    // This widget has no group box around it, and the side margins of 10 make up for the labels
    // inside the framed groups being 10 narrower.
    priceGrid->setContentsMargins(10, 4, 10, 4);
    txtExWorksPriceSterling = Box("txtExWorksPriceSterling", prices, true);
    priceGrid->addWidget(Label("Ex-Works Price (\u00a3)", prices), 0, 0);
    priceGrid->addWidget(txtExWorksPriceSterling, 0, 1);
    // A frame around label and box lets cmbCountry_Click hide or show the whole foreign price in
    // one call.
    frmExWorksPriceForeign = new QFrame(prices);
    frmExWorksPriceForeign->setObjectName("frmExWorksPriceForeign");
    auto* foreign = new QGridLayout(frmExWorksPriceForeign);
    foreign->setContentsMargins(0, 0, 0, 0);
    lblExWorksPriceForeign = Label("Ex-Works Price", frmExWorksPriceForeign, "lblExWorksPriceForeign");
    txtExWorksPriceForeign = Box("txtExWorksPriceForeign", frmExWorksPriceForeign, true);
    foreign->addWidget(lblExWorksPriceForeign, 0, 0);
    foreign->addWidget(txtExWorksPriceForeign, 0, 1);
    priceGrid->addWidget(frmExWorksPriceForeign, 1, 0, 1, 2);
    // findChildren also searches inside the nested frame, so the foreign price's label gets the
    // same width.
    for (QLabel* l : prices->findChildren<QLabel*>()) l->setMinimumWidth(kRightLabelWidth);
    for (QLineEdit* b : {txtExWorksPriceSterling, txtExWorksPriceForeign}) b->setFixedWidth(kRightBoxWidth);

    // Size/Weight
    auto* sizeWeight = new QGroupBox("Size/Weight", central);
    sizeWeight->setObjectName("frameSizeWeight");
    auto* sizeGrid = new QGridLayout(sizeWeight);
    txtSize = Box("txtSize", sizeWeight);
    txtWeight = Box("txtWeight", sizeWeight);
    sizeGrid->addWidget(Label("Height x Width x Depth (mm)", sizeWeight), 0, 0);
    sizeGrid->addWidget(txtSize, 0, 1);
    sizeGrid->addWidget(Label("Approximate Weight (kg)", sizeWeight), 1, 0);
    sizeGrid->addWidget(txtWeight, 1, 1);
    for (QLabel* l : sizeWeight->findChildren<QLabel*>()) l->setMinimumWidth(kRightLabelWidth - 10);
    for (QLineEdit* b : {txtSize, txtWeight}) b->setFixedWidth(kRightBoxWidth);

    // Commands
    cmdcost = new QPushButton("Calculate", central);
    cmdcost->setObjectName("cmdcost");
    cmdcost->setToolTip("Calculate");
    Command1 = new QPushButton("Print", central);
    Command1->setObjectName("Command1");
    Command1->setToolTip("Print Summary");
    // Printing waits for a finished costing; cmdcost_Click enables it and ClearCostingResults
    // disables it again.
    Command1->setEnabled(false);
    Save = new QPushButton("Save", central);
    Save->setObjectName("Save");
    cmdclosecost = new QPushButton("Close", central);
    cmdclosecost->setObjectName("cmdclosecost");
    cmdclosecost->setToolTip("Close the Costing Window");

    auto* right = new QVBoxLayout;
    right->addWidget(options);
    right->addWidget(prices);
    right->addWidget(sizeWeight);
    right->addStretch(1);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(coil);
    left->addWidget(payback);
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdcost, Command1, Save, cmdclosecost}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    mnuPrint = file->addAction("&Print Window");
    mnuPrint->setObjectName("mnuPrint");
    file->addSeparator();
    MnuClose = file->addAction("&Close");
    MnuClose->setObjectName("MnuClose");
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    mnuGotoHelp = help->addAction("QBK VANTA Help");
    mnuGotoHelp->setObjectName("mnuGotoHelp");
    help->addSeparator();
    mnuAddInfo = help->addAction("Additional Information");
    mnuAddInfo->setObjectName("mnuAddInfo");
    // Follows the same rule as the Print button: the breakdown is offered only for a finished
    // costing.
    mnuAddInfo->setEnabled(false);
    help->addSeparator();
    mnuAbout = help->addAction("&About");
    mnuAbout->setObjectName("mnuAbout");

    // Box behaviours.
    for (QLineEdit* b : {txtAnnualRunHours, txtEnergyCost, txtExchangeRate, txtOEMMargin}) ReplaceEnterByBell(b);
    for (QLineEdit* b : {txtAnnualRunHours, txtEnergyCost, txtExchangeRate}) SelectAllOnEntry(b);

    // Handlers. Lists answer the user's choice (code runs the handler itself, see setListIndex);
    // check boxes and options answer every change.
    connect(cmdcost, &QPushButton::clicked, this, &frmHRCosting::cmdcost_Click);
    connect(Command1, &QPushButton::clicked, this, &frmHRCosting::Command1_Click);
    connect(Save, &QPushButton::clicked, this, &frmHRCosting::Save_Click);
    connect(cmdclosecost, &QPushButton::clicked, this, &frmHRCosting::cmdclosecost_Click);
    connect(cmdBinData, &QPushButton::clicked, this, &frmHRCosting::cmdBinData_Click);
    connect(mnuPrint, &QAction::triggered, this, &frmHRCosting::mnuPrint_Click);
    connect(MnuClose, &QAction::triggered, this, &frmHRCosting::MnuClose_Click);
    connect(mnuGotoHelp, &QAction::triggered, this, &frmHRCosting::mnuGotoHelp_Click);
    connect(mnuAddInfo, &QAction::triggered, this, &frmHRCosting::mnuAddInfo_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmHRCosting::mnuAbout_Click);
    connect(cmbCasingMaterial, &QComboBox::activated, this, &frmHRCosting::cmbCasingMaterial_Click);
    connect(cmbDrainpanType, &QComboBox::activated, this, &frmHRCosting::cmbDrainpanType_Click);
    connect(cmbCountry, &QComboBox::activated, this, &frmHRCosting::cmbCountry_Click);
    connect(chkDPCaseMat, &QCheckBox::toggled, this, &frmHRCosting::chkDPCaseMat_Click);
    connect(chkEliminators, &QCheckBox::toggled, this, &frmHRCosting::chkEliminators_Click);
    // One choice toggles both options, one on and the other off. Testing the new state runs only
    // the handler of the option that was chosen.
    connect(optBinPayback, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optBinPayback_Click();
    });
    connect(optPaybackDesign, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optPaybackDesign_Click();
    });
    // A write from code clears the results, except while Calculate runs: then only the user's own
    // typing counts (the payback empties a refused box itself).
    for (QLineEdit* b : {txtAnnualRunHours, txtEnergyCost, txtExchangeRate, txtGrossMargin}) {
        // textChanged comes for writes from code as well as for typing, and textEdited for typing
        // only. With the opposite tests on calculating_, a typed key clears the results once,
        // whether or not a costing is running.
        connect(b, &QLineEdit::textChanged, this, [this] {
            if (!calculating_) ClearCostingResults();
        });
        connect(b, &QLineEdit::textEdited, this, [this] {
            if (calculating_) ClearCostingResults();
        });
    }
    // The OEM margin has no change handler: every key typed there clears the results.
    connect(txtOEMMargin, &QLineEdit::textEdited, this, &frmHRCosting::ClearCostingResults);

    // Load: the bin payback is offered in rating mode, as the main window stands now.
    optBinPayback->setEnabled(MainChecked("mnuRating"));
    // A fresh costing: nothing added, nothing costed.
    HRMisc::ResetEliminatorPressureDrop(Costing().Elim);
    // Other code can ask this flag whether the figures in cs.Cost belong to a completed costing,
    // so a new window starts with it off.
    Costing().Cost.CostingDone = false;
}

// ---- by name -------------------------------------------------------------------------------

QWidget* frmHRCosting::control(std::string_view name) const { return findChild<QWidget*>(Q(name)); }

// Reads boxes, lists and labels. A check box, an option or an unknown name gives an empty text;
// checked is the method for buttons.
std::string frmHRCosting::text(std::string_view control) const {
    // The parameter hides the method of the same name, so this-> is needed to call it.
    QWidget* w = this->control(control);
    if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
    return {};
}

// For a list the text selects the entry that matches it exactly, through setListIndex so that the
// list's rules run. A text that is not in the list, or a name that is neither box nor list,
// changes nothing.
void frmHRCosting::setText(std::string_view control, const std::string& text) {
    QWidget* w = this->control(control);
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        box->setText(QString::fromStdString(text));
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        const int i = list->findText(QString::fromStdString(text), Qt::MatchExactly);
        if (i >= 0) setListIndex(control, i);
    }
}

void frmHRCosting::setFocus(std::string_view control) {
    if (QWidget* w = this->control(control)) {
        w->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next key typed replaces the entry that was refused.
        if (auto* box = qobject_cast<QLineEdit*>(w)) box->selectAll();
    }
}

// QAbstractButton covers check boxes, options and push buttons alike. An unknown name counts as
// not checked.
bool frmHRCosting::checked(std::string_view control) const {
    QWidget* w = this->control(control);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked();
    return false;
}

void frmHRCosting::setChecked(std::string_view control, bool on) {
    auto* b = qobject_cast<QAbstractButton*>(this->control(control));
    if (!b) return;
    // Qt sends no toggled signal when the state stays the same, so the options' handlers have to
    // be called directly in that case.
    if (b->isChecked() == on) {
        // Selecting an option that is already selected still runs its handler.
        if (on && b == optBinPayback) optBinPayback_Click();
        if (on && b == optPaybackDesign) optPaybackDesign_Click();
        return;
    }
    // The change sends toggled, which runs the handler. Qt ignores switching off the selected one
    // of two exclusive options; select the other one instead.
    b->setChecked(on);
}

// Returns -1 for a list with nothing selected as well as for a name that is not a list.
int frmHRCosting::listIndex(std::string_view control) const {
    auto* list = qobject_cast<QComboBox*>(this->control(control));
    return list ? list->currentIndex() : -1;
}

void frmHRCosting::setListIndex(std::string_view control, int index) {
    auto* list = qobject_cast<QComboBox*>(this->control(control));
    // An index outside the list is ignored: with the four drainpan entries only 0 to 3 are taken.
    if (!list || index < 0 || index >= list->count()) return;
    list->setCurrentIndex(index);
    // setCurrentIndex does not send activated, the signal the handlers are connected to, so the
    // matching handler is run here. It runs even when the index was already the current one.
    if (list == cmbCasingMaterial) cmbCasingMaterial_Click();
    if (list == cmbDrainpanType) cmbDrainpanType_Click();
    if (list == cmbCountry) cmbCountry_Click();
}

// ---- results -------------------------------------------------------------------------------

void frmHRCosting::ClearCostingResults() {
    // Counts every clearing, so that cmdcost_Click can tell by comparing two readings whether an
    // input changed while the payback ran.
    ++inputChanges_;
    // No handler of this window is connected to the result boxes, so emptying them does not lead
    // back here.
    txtExWorksPriceForeign->clear();
    txtExWorksPriceSterling->clear();
    txtAnnualEnergyCostSaving->clear();
    txtAnnualEnergySaving->clear();
    txtPayBackCost->clear();
    Command1->setEnabled(false);
    mnuAddInfo->setEnabled(false);
    txtWeight->clear();
    txtSize->clear();
}

// ---- Calculate -----------------------------------------------------------------------------

bool frmHRCosting::putOffUnload() {
    // False tells the caller to go ahead and unload. True means a costing is still using this
    // window: it is hidden for now and cmdcost_Click unloads it at its end.
    if (!calculating_) return false;
    unloadPutOff_ = true;
    hide();
    return true;
}

void frmHRCosting::cmdcost_Click() {
    // A Calculate pressed while one runs is not started again.
    if (calculating_) return;
    // Set before the first dialog, because a dialog handles events and could let another press or
    // a close through.
    calculating_ = true;
    // A destructor does the closing work, so it runs on every return below, early or late.
    struct Finish {
        frmHRCosting* w;
        ~Finish() {
            // Must be cleared before the unload, because UnloadCostingWindow asks putOffUnload,
            // which would otherwise put the unload off again.
            w->calculating_ = false;
            if (w->unloadPutOff_) HRMisc::UnloadCostingWindow();
        }
    } finish{this};

    CostingState& cs = Costing();
    engine::EngineState& eng = App().Engine;
    Dialogs& dialogs = AppDialogs();

    // The lock.
    if (!cs.CostingUnlocked) {
        frmPassword* password = FormInstance<frmPassword>::get();
        password->hide();   // open without blocking from a menu: it comes back modal
        SetOwnerWindow(password, this);
        RunModal(password);
        // Tested again because the password window can be closed without unlocking. The costing
        // then stops before anything is calculated.
        if (!cs.CostingUnlocked) {
            eng.InputError = true;
            return;
        }
    }

    // The casing and drainpan of this costing.
    cs.Cost.CasingMaterial = cmbCasingMaterial->currentText().toStdString();
    cs.Cost.DrainpanType = cmbDrainpanType->currentText().toStdString();

    // The margins.
    const NumberFormat fmt = UserNumberFormat();
    // An empty result means both margins are accepted. Otherwise it carries the message and the
    // name of the box at fault, which gets the focus with its text selected.
    if (auto refusal = CheckMargins(txtGrossMargin->text().toStdString(), txtOEMMargin->text().toStdString(), fmt)) {
        dialogs.message(refusal->text, refusal->title, MsgIcon::Information);
        setFocus(refusal->field);
        eng.InputError = true;
        return;
    }

    // The cost build-up, on the coil of the calculation this window was opened from.
    const engine::HRCalcState coil = coil_ ? *coil_ : eng.HR;
    engine::HRForm* main = MainWindow();
    CostWindowInputs in;
    // The choices are read once here. The later steps use in.Eliminators and in.Vertical again, so
    // pressure drop, weight and size follow the same choices as the price.
    in.Eliminators = chkEliminators->isChecked();
    in.DPCaseMat = chkDPCaseMat->isChecked();
    // With no main window to ask, the unit counts as vertical.
    in.Vertical = main ? main->checked("mnuVertical") : true;
    in.GrossMargin = txtGrossMargin->text().toStdString();
    in.OEMMargin = txtOEMMargin->text().toStdString();
    in.ExchangeRate = txtExchangeRate->text().toStdString();
    in.fmt = fmt;
    const CostFields fields = HRCosting::CalculateCost(cs.Cost, coil, in, dialogs);
    frmAddInfo* info = FormInstance<frmAddInfo>::get();
    // The keys are frmAddInfo's control names. The breakdown window is filled here but not shown.
    for (const auto& [box, value] : fields.breakdown) info->setText(box, value);
    txtExWorksPriceSterling->setText(QString::fromStdString(fields.ExWorksPriceSterling));
    txtExWorksPriceForeign->setText(QString::fromStdString(fields.ExWorksPriceForeign));

    // The payback reports a refused entry itself (message, box emptied, focus); the prices, the
    // eliminator allowance, the weight and the size follow whatever it reported.
    const int inputChanges = inputChanges_;
    // Without a main window the payback and the pressure drop are left out, while weight and size
    // are still worked out.
    if (main) payback_ui::CalcPayback(*this, *main, this);
    // Closed while the payback ran: the costing is abandoned.
    if (unloadPutOff_) return;
    // The user changed an input meanwhile: these results are not the new inputs' ones.
    if (inputChanges_ != inputChanges) {
        // Takes the prices already written above off the window again, together with whatever the
        // payback wrote.
        cs.Cost.CostingDone = false;
        ClearCostingResults();
        return;
    }
    // Set only after both checks, so a costing that was closed or overtaken by new input is never
    // marked as done.
    cs.Cost.CostingDone = true;

    // The eliminators' pressure drop in the main window.
    if (main) HRMisc::AddEliminatorPressureDrop(cs.Elim, in.Eliminators, *main, dialogs, fmt);

    // Weight.
    ModWeights::CalculateWeights(cs.Cost, coil);
    txtWeight->setText(QString::fromStdString(ApplyEliminatorWeight(cs.Cost, in.Eliminators)));

    // Size.
    txtSize->setText(QString::fromStdString(ModSize::CalculateSize(cs.Cost, coil, in.Vertical, in.Eliminators)));

    // 11.
    Command1->setEnabled(true);
    mnuAddInfo->setEnabled(true);
}

// ---- rules ---------------------------------------------------------------------------------

void frmHRCosting::cmbCasingMaterial_Click() {
    // Both conditions are needed: without a drainpan the stainless casing leaves the check box to
    // the other branch.
    if (IsDrainpan(cmbDrainpanType->currentText()) && cmbCasingMaterial->currentText() == Q(kStainless)) {
        // A stainless casing always has a stainless drainpan.
        chkDPCaseMat->setChecked(true);
        // Hidden, so the user cannot untick what the casing demands.
        chkDPCaseMat->hide();
    } else {
        // Every other combination unticks the box, even if the user had ticked it. Changing the
        // casing to galvanised, for example, brings it back visible and unticked.
        chkDPCaseMat->setChecked(false);
        chkDPCaseMat->show();
    }
    ClearCostingResults();
}

void frmHRCosting::cmbDrainpanType_Click() {
    const QString pan = cmbDrainpanType->currentText();
    if (MainChecked("mnuVertical") && IsDrainpan(pan)) {
        // Ticked before the message opens, so the window already shows the choice the message
        // speaks of. The message comes at every choice of a drainpan on a vertical unit, even if
        // the eliminators were ticked before.
        chkEliminators->setChecked(true);
        AppDialogs().message(
            "Eliminators have been selected for a vertical Heat Pipe with drainpan.  If deselected, then moisture "
            "carryover will result.",
            "Moisture Carryover Likely", MsgIcon::Information);
    }
    // Only a real drainpan can be made of stainless steel, so the "none" entry disables the box.
    chkDPCaseMat->setEnabled(IsDrainpan(pan));
    if (pan == Q(kDrainpanNone)) {
        // Shown again as well as unticked, because cmbCasingMaterial_Click may have hidden it
        // while a stainless casing went with a drainpan.
        chkDPCaseMat->setChecked(false);
        chkDPCaseMat->show();
    }
    ClearCostingResults();
}

void frmHRCosting::cmbCountry_Click() {
    // A text that is not a known country, such as that of an empty list, gives a negative position
    // and leaves everything as it is.
    const int pos = CountryPosition(cmbCountry->currentText().toStdString());
    if (pos < 0) return;
    const Country& c = kCountries[pos];
    lblenergycost->setText(QString::fromStdString(EnergyCostCaption(c)));
    lblAnnualEnergyCostSaving->setText(QString::fromStdString(AnnualSavingCaption(c)));
    // Overwrites whatever energy cost was typed. Code that wants to keep its own value has to
    // write it after choosing the country, as OpenCostingWindow does.
    txtEnergyCost->setText(Q(c.defaultEnergyCost));
    if (!c.showForeign) {
        lblExchangeRate->hide();
        txtExchangeRate->hide();
        // cmdcost_Click reads this box whether it is visible or not, so it must hold a rate for a
        // country without a foreign price too.
        txtExchangeRate->setText("1");
        frmExWorksPriceForeign->hide();
    } else {
        lblExchangeRate->show();
        txtExchangeRate->show();
        txtExchangeRate->setText(Q(c.defaultRate));
        frmExWorksPriceForeign->show();
        lblExWorksPriceForeign->setText(QString::fromStdString(ExWorksPriceCaption(c)));
    }
    // Each country brings its own bin location, so a location picked earlier is replaced when the
    // country changes.
    applyBinLocation(c.binLocation);
    txtAnnualEnergySaving->clear();
    txtAnnualEnergyCostSaving->clear();
    txtPayBackCost->clear();
    txtExWorksPriceSterling->clear();
    txtExWorksPriceForeign->clear();
    ClearCostingResults();
}

void frmHRCosting::applyBinLocation(int position) {
    // Set before the text is read back, so the box names the new location and not the former one.
    payback_ui::SetBinLocation(position);
    txtSelectedBinCountry->setText(QString::fromStdString(payback_ui::BinLocationText()));
}

void frmHRCosting::chkDPCaseMat_Click() { ClearCostingResults(); }

void frmHRCosting::chkEliminators_Click() {
    // An allowance added to the main window's pressure drop goes when the eliminators go.
    if (!chkEliminators->isChecked())
        if (engine::HRForm* main = MainWindow()) HRMisc::RemoveEliminatorPressureDrop(Costing().Elim, *main);
    // Runs for ticking and unticking alike, since the price, weight and size all depend on the
    // eliminators.
    ClearCostingResults();
}

void frmHRCosting::optBinPayback_Click() {
    // The bin-location window's OK, pressed at once: it would only flash up, so it stays hidden.
    payback_ui::PressBinLocationOK();
    // Swaps the running hours for the location controls: the bins bring hours of their own.
    cmdBinData->show();
    txtSelectedBinCountry->show();
    lblannual->hide();
    txtAnnualRunHours->hide();
    const int pos = CountryPosition(cmbCountry->currentText().toStdString());
    // With no known country selected, the United Kingdom's location is used, so a location is set
    // in every case.
    applyBinLocation(pos < 0 ? kCountries[kUnitedKingdom].binLocation : kCountries[pos].binLocation);
    ClearCostingResults();
}

// Undoes only what is visible: the bin location itself stays set, and the running hours keep the
// text they had while hidden.
void frmHRCosting::optPaybackDesign_Click() {
    cmdBinData->hide();
    txtSelectedBinCountry->hide();
    lblannual->show();
    txtAnnualRunHours->show();
    ClearCostingResults();
}

// ---- commands ------------------------------------------------------------------------------

void frmHRCosting::Command1_Click() {
    payback_ui::ShowSummary(this);
}

void frmHRCosting::Save_Click() {
    // The links are optional; when this one is not set the button does nothing.
    if (Links().showQuantityWindow) Links().showQuantityWindow();
}

void frmHRCosting::cmdBinData_Click() {
    // The results are cleared afterwards in every case, whether or not another location was chosen
    // there.
    payback_ui::ShowBinLocationWindow(this);
    ClearCostingResults();
}

void frmHRCosting::mnuPrint_Click() {
    PrintWindowOrSay(this);
}

void frmHRCosting::mnuGotoHelp_Click() {
    if (Links().showHelpContents) Links().showHelpContents();
}

void frmHRCosting::mnuAddInfo_Click() {
    // Brings up the password window without waiting for it, whereas cmdcost_Click runs it modally.
    // The breakdown itself is not opened from here.
    frmPassword* p = FormInstance<frmPassword>::get();
    SetOwnerWindow(p, this);
    p->show();
    p->raise();
    p->activateWindow();
}

void frmHRCosting::mnuAbout_Click() {
    if (Links().showAbout) Links().showAbout();
}

// The button, the menu and the title bar all pass through SaveDefaults, so the defaults are stored
// whichever way the window is closed.
void frmHRCosting::cmdclosecost_Click() { SaveDefaults(); }
void frmHRCosting::MnuClose_Click() { SaveDefaults(); }

void frmHRCosting::closeEvent(QCloseEvent* e) {
    e->accept();
    SaveDefaults();
}

void frmHRCosting::SaveDefaults() {
    // Stores the position in the list, not the name. Reordering kCountries would make a saved
    // choice point to another country.
    SaveSetting(kPaybackSection, "Country", QString::number(cmbCountry->currentIndex()));
    SaveSetting(kPaybackSection, "EnergyCost", txtEnergyCost->text());
    SaveSetting(kPaybackSection, "ExchangeRate", txtExchangeRate->text());
    if (Links().disableMainCosting) Links().disableMainCosting();
    // Comes last, because the boxes above can be read only while the window exists. During a
    // costing the window is only hidden here and unloaded later.
    HRMisc::UnloadCostingWindow();
}

// ---- module procedures ---------------------------------------------------------------------

namespace HRMisc {

// Fills the window in an order that matters: coil, lists, country defaults, saved defaults and
// then the item's costing, each able to overwrite what came before.
void OpenCostingWindow() {
    frmHRCosting* w = FormInstance<frmHRCosting>::get();
    const engine::HRCalcState& hr = App().Engine.HR;
    // The coil of the calculation that succeeded: costing reads these, not lists changed since.
    w->setCoil(hr);

    w->txtNoRows->setText(QString::fromStdString(PlainNumber(hr.NoRows)));
    w->txtFPI->setText(QString::fromStdString(PlainNumber(hr.FPI)));
    w->txtTubesHigh->setText(QString::fromStdString(PlainNumber(hr.TubesHigh)));
    w->txtFinnedHeightSupply->setText(QString::fromStdString(PlainNumber(hr.FinnedHeightSupply)));
    w->txtFinnedLengthSupply->setText(QString::fromStdString(PlainNumber(hr.FinnedLengthSupply)));
    w->txtFinnedHeightExtract->setText(QString::fromStdString(PlainNumber(hr.FinnedHeightExtract)));
    w->txtFinnedLengthExtract->setText(QString::fromStdString(PlainNumber(hr.FinnedLengthExtract)));
    // Taken from the main window's box, while the other coil features come from the calculation's
    // own state.
    w->txtCoilCode->setText(QString::fromStdString(MainText("txtCoilCode")));

    // The window may be open already. Without the clearing, a second opening would add the entries
    // again behind the first ones.
    w->cmbCasingMaterial->clear();
    w->cmbCasingMaterial->addItems({Q(kGalvanised), Q(kStainless)});
    // Adding entries to an empty list already selects the first one, but only setListIndex also
    // runs the rules that belong to the choice.
    w->setListIndex("cmbCasingMaterial", 0);
    w->cmbDrainpanType->clear();
    w->cmbDrainpanType->addItems({Q(kDrainpanNone), Q(kDrainpanStandard), Q(kDrainpanSloping), Q(kDrainpanPerforated)});
    // Entry 0 is the "none" drainpan, so its handler leaves the stainless drainpan box unticked,
    // visible and disabled.
    w->setListIndex("cmbDrainpanType", 0);
    w->txtFinMaterial->setText(QString::fromStdString(hr.FinMaterial));

    w->show();
    w->raise();
    w->activateWindow();

    w->cmbCountry->clear();
    for (const Country& c : kCountries) w->cmbCountry->addItem(Q(c.entry));
    // The fallback when no usable country is saved; a valid saved position replaces it below.
    w->setListIndex("cmbCountry", kUnitedKingdom);

    // The payback defaults the user left.
    bool ok = false;
    // An empty or unreadable setting leaves ok false. A number outside the list is refused as
    // well, so the energy cost and rate saved with it are not used either.
    const int saved = GetSetting(kPaybackSection, "Country").trimmed().toInt(&ok);
    if (ok && saved >= 0 && saved < kCountryCount) {
        // The country goes first, because its handler writes the default energy cost and exchange
        // rate. The saved values are then put over them; in the other order they would be lost.
        w->setListIndex("cmbCountry", saved);
        w->txtEnergyCost->setText(GetSetting(kPaybackSection, "EnergyCost"));
        w->txtExchangeRate->setText(GetSetting(kPaybackSection, "ExchangeRate"));
    }

    const CostingLinks& l = Links();
    // Follows the saved defaults, so what it loads is not overwritten by them. All the links it
    // needs are tested first, and a missing scroll position counts as 0.
    if (l.editingItem && l.editingItem() && l.loadItemCosting)
        l.loadItemCosting(l.itemScrollPosition ? l.itemScrollPosition() : 0);

    // Without the link the program counts as standalone, and Save stays hidden.
    const bool standalone = l.standaloneMode ? l.standaloneMode() : true;
    w->Save->setVisible(!standalone);
}

void ClearCostingResults() {
    // Asks for the window only when it is loaded; otherwise there are no results to clear.
    if (FormInstance<frmHRCosting>::isLoaded()) FormInstance<frmHRCosting>::get()->ClearCostingResults();
}

void UnloadCostingWindow() {
    if (!FormInstance<frmHRCosting>::isLoaded()) return;
    // The shared costing state is reset even if the window itself has to wait, so a running
    // costing that is closed does not count as done.
    ResetEliminatorPressureDrop(Costing().Elim);
    Costing().Cost.CostingDone = false;
    // While a costing runs, the window must outlive cmdcost_Click. Its closing step calls this
    // procedure a second time, and then the unload goes through.
    if (FormInstance<frmHRCosting>::get()->putOffUnload()) return;
    FormInstance<frmHRCosting>::unload();
}

bool BinPaybackRunning() {
    // False when the window is not loaded; the test comes first so that the option is read only
    // from an existing window.
    return FormInstance<frmHRCosting>::isLoaded() && FormInstance<frmHRCosting>::get()->optBinPayback->isChecked();
}

}  // namespace HRMisc
}  // namespace qbk::costing
