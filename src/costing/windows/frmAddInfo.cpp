/*
 * Builds a window of read-only cost boxes and count labels that other code fills by control name,
 * and prints or closes it. The object names given in the constructor are the keys: text and
 * setText look controls up among the window's children, so a writer needs no pointer to them. The
 * Close button only hides the window and keeps its texts, while the menu's Close and the title bar
 * unload the instance held by FormInstance.
 */
#include "costing/windows/frmAddInfo.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/windows/ui_support.h"

namespace qbk::costing {

namespace {

// Read-only stops typing but not setText, so code can still fill the box. The name must match the
// one writers use, because the lookup goes by object name.
QLineEdit* ResultBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(90);
    return box;
}

QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

frmAddInfo::frmAddInfo() {
    setObjectName("frmAddInfo");
    setWindowTitle(" Additional Information");
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);
    setStyleSheet(
        "QGroupBox{font-weight:bold;border:1px solid rgb(160,168,178);border-radius:4px;margin-top:8px;}"
        "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:8px;padding:0px 3px;"
        "color:rgb(0,0,255);}"
        "QLineEdit{font-weight:bold;background-color:rgb(0,0,0);color:rgb(255,255,255);"
        "border:1px solid rgb(122,134,148);border-radius:2px;padding:1px 2px;}");

    auto* central = new QWidget(this);
    auto* frame = new QGroupBox("Costings", central);
    auto* grid = new QGridLayout(frame);

    // Left column: the material heads and the labour.
    struct Row {
        // The address of the member pointer, so that the loop can create the box and store it in
        // the class in one step.
        QLineEdit** box;
        const char* name;
        const char* label;
    };
    const Row left[] = {
        {&txtFinCost, "txtFinCost", "FinCost"},
        {&txtTubeCost, "txtTubeCost", "Tube Cost"},
        {&txtBendCost, "txtBendCost", "Bend Cost"},
        {&txtBrazeCost, "txtBrazeCost", "Braze Cost"},
        {&txtFixingCost, "txtFixingCost", "Fixing Cost"},
        {&txtRefrigerantCost, "txtRefrigerantCost", "Refrigerant Cost"},
        {&txtTailCost, "txtTailCost", "Tail Cost"},
        {&txtBlygoldCost, "txtBlygoldCost", "Blygold Cost"},
        {&txtElimCost, "txtElimCost", "Eliminator Cost"},
    };
    // Row 0 is left to the "Number off" heading of the right column. The nine heads take rows 1 to
    // 9, the rule row 10 and the labour row 11.
    int row = 1;
    for (const Row& r : left) {
        *r.box = ResultBox(r.name, frame);
        grid->addWidget(new QLabel(r.label, frame), row, 0);
        grid->addWidget(*r.box, row, 1);
        ++row;
    }
    grid->addWidget(Rule(frame), row++, 0, 1, 2);
    txtLabourCost = ResultBox("txtLabourCost", frame);
    grid->addWidget(new QLabel("Labour Cost (on above)", frame), row, 0);
    grid->addWidget(txtLabourCost, row, 1);

    // Right column: the plates with their numbers off.
    auto* heading = new QLabel("Number off", frame);
    grid->addWidget(heading, 0, 5, Qt::AlignHCenter);
    grid->setColumnMinimumWidth(2, 24);
    // Makes a centred count label. The three named ones show "?" until setText writes a number
    // into them.
    auto count = [&](const char* name, const char* text) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    // These boxes must exist before the plates table below, which copies the pointers themselves,
    // not their addresses as the left table does.
    txtEndPlateCost = ResultBox("txtEndPlateCost", frame);
    txtSidePlateCost = ResultBox("txtSidePlateCost", frame);
    txtcspCost = ResultBox("txtcspCost", frame);
    txtDrainpanCost = ResultBox("txtDrainpanCost", frame);
    txtCoverPlateCost = ResultBox("txtCoverPlateCost", frame);
    txtSheetMetalCost = ResultBox("txtSheetMetalCost", frame);
    txtNumbSideplates = count("txtNumbSideplates", "?");
    txtNumbcsp = count("txtNumbcsp", "?");
    txtNumbDrainpan = count("txtNumbDrainpan", "?");
    // Each row has either a number label that can be written later or a fixed text; the other one
    // is null.
    const struct {
        const char* label;
        QLineEdit* box;
        QLabel* number;
        const char* fixed;
    } plates[] = {
        {"Endplate Cost", txtEndPlateCost, nullptr, "2"},
        {"Sideplate Cost", txtSidePlateCost, txtNumbSideplates, nullptr},
        {"CSP Cost", txtcspCost, txtNumbcsp, nullptr},
        {"Drainpan Cost", txtDrainpanCost, txtNumbDrainpan, nullptr},
        {"Coverplate Cost", txtCoverPlateCost, nullptr, "2"},
    };
    // Counts afresh for the right column: five plates in rows 1 to 5, the rule in row 6 and the
    // total in row 7.
    row = 1;
    for (const auto& p : plates) {
        grid->addWidget(new QLabel(p.label, frame), row, 3);
        grid->addWidget(p.box, row, 4);
        // A plate without a label of its own gets one with the fixed text, "2" for the endplates.
        // No member points to it, so it stays as built.
        QLabel* n = p.number ? p.number : count("", p.fixed);
        grid->addWidget(n, row, 5);
        ++row;
    }
    grid->addWidget(Rule(frame), row++, 3, 1, 3);
    grid->addWidget(new QLabel("Total Sheet Metal Cost", frame), row, 3);
    grid->addWidget(txtSheetMetalCost, row, 4);
    // Row 12 lies below the last used row, 11, and takes the spare height, so the rows above stay
    // together when the window grows.
    grid->setRowStretch(12, 1);

    cmdPrint = new QPushButton("Print", central);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint->setToolTip("Print Summary");
    CmdClose = new QPushButton("Close", central);
    CmdClose->setObjectName("CmdClose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(CmdClose);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu("File");
    mnuPrint = file->addAction("Print");
    mnuPrint->setObjectName("mnuPrint");
    file->addSeparator();
    MnuClose = file->addAction("Close");
    MnuClose->setObjectName("MnuClose");

    connect(CmdClose, &QPushButton::clicked, this, &frmAddInfo::CmdClose_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAddInfo::cmdPrint_Click);
    connect(MnuClose, &QAction::triggered, this, &frmAddInfo::MnuClose_Click);
    connect(mnuPrint, &QAction::triggered, this, &frmAddInfo::mnuPrint_Click);
}

// Line edits are searched before labels. The view's length is passed on because a string_view need
// not end in a null character.
std::string frmAddInfo::text(std::string_view control) const {
    const QString name = QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size()));
    if (auto* box = findChild<QLineEdit*>(name)) return box->text().toStdString();
    if (auto* label = findChild<QLabel*>(name)) return label->text().toStdString();
    return {};
}

// A name that matches no box or label is dropped without a report, so a misspelt key shows up only
// as a box that stays unfilled.
void frmAddInfo::setText(std::string_view control, const std::string& text) {
    const QString name = QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size()));
    if (auto* box = findChild<QLineEdit*>(name))
        box->setText(QString::fromStdString(text));
    else if (auto* label = findChild<QLabel*>(name))
        label->setText(QString::fromStdString(text));
}

// Hiding keeps the instance and its texts, unlike the menu's Close below.
void frmAddInfo::CmdClose_Click() { hide(); }

void frmAddInfo::MnuClose_Click() { FormInstance<frmAddInfo>::unload(); }

void frmAddInfo::cmdPrint_Click() {
    PrintWindowOrSay(this);
}

void frmAddInfo::mnuPrint_Click() { cmdPrint_Click(); }

// The title bar's close ends the instance as the menu's Close does; it does not merely hide it as
// the Close button does.
void frmAddInfo::closeEvent(QCloseEvent* e) {
    e->accept();
    FormInstance<frmAddInfo>::unload();
}

}  // namespace qbk::costing
