/*
 * Charts the ten bins of the bin location window in four columns and lets the user print or close
 * the chart. The constructor builds the controls and their connections, then runs the load, which
 * copies the texts out of frmSelectBinData. Nothing here follows later edits in that window. Both
 * buttons marked Close, the menu and the title bar all end in the same unload.
 */
#include "costing/windows/frmBinDataGraphics.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/ui_common.h"
#include "platform/printing/window_printer.h"

namespace qbk {

frmBinDataGraphics::frmBinDataGraphics() {
    setObjectName("frmBinDataGraphics");
    setWindowTitle(" Graphical Representation of Bin Data");

    ui::ChartFileMenu(this, mnuFile, mnuPrintWindow, MnuClose);

    auto* central = new QWidget(this);
    // One flag for each column in the order DB, WB, RH, Hours. Only Hours is set, the column whose
    // unit differs from the "% / °C" of the others.
    chartBinData = new BinChart("chartBinData", {false, false, false, true},
                                QString::fromUtf8("% / \u00b0C"), "Hours", central);
    const char* labels[] = {"DB", "WB", "RH", "Hours"};
    // Chart columns count from 1 and the array from 0, so column 4 takes labels[3], "Hours".
    for (int c = 1; c <= 4; ++c) chartBinData->setColumnLabel(c, labels[c - 1]);
    // Stands only until the load at the end of the constructor puts the location's name in the
    // title.
    chartBinData->setChartTitle("Bin Data - Location Filled at Runtime");

    Command2 = ui::Button(central, "Command2", "Print");
    CmdClose = ui::Button(central, "CmdClose", "Close");
    CmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command1 = ui::Button(central, "Command1", "Close");
    ui::EvenButtons({Command2, CmdClose, Command1});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(CmdClose);
    buttons->addWidget(Command1);
    auto* top = new QVBoxLayout(central);
    top->addWidget(chartBinData, 1);
    top->addLayout(buttons);
    setCentralWidget(central);

    connect(CmdClose, &QPushButton::clicked, this,
            &frmBinDataGraphics::frmBinDataGraphics_CmdClose_Click);
    connect(Command1, &QPushButton::clicked, this,
            &frmBinDataGraphics::frmBinDataGraphics_Command1_Click);
    connect(Command2, &QPushButton::clicked, this,
            &frmBinDataGraphics::frmBinDataGraphics_Command2_Click);
    connect(MnuClose, &QAction::triggered, this,
            &frmBinDataGraphics::frmBinDataGraphics_MnuClose_Click);
    connect(mnuPrintWindow, &QAction::triggered, this,
            &frmBinDataGraphics::frmBinDataGraphics_mnuPrintWindow_Click);

    // Comes last because the load writes into the chart created above.
    frmBinDataGraphics_Form_Load();
}

// Each loop fills one chart column, with bin i in row i. The texts go over just as they stand in
// the boxes, without being read as numbers here.
void frmBinDataGraphics::frmBinDataGraphics_Form_Load() {
    frmSelectBinData* bins = FormInstance<frmSelectBinData>::get();
    for (int i = 1; i <= 10; ++i) chartBinData->setCellText(i, 1, bins->txtBinDB[i]->text());
    for (int i = 1; i <= 10; ++i) chartBinData->setCellText(i, 2, bins->txtBinWB[i]->text());
    for (int i = 1; i <= 10; ++i) chartBinData->setCellText(i, 3, bins->txtBinRH[i]->text());
    for (int i = 1; i <= 10; ++i) chartBinData->setCellText(i, 4, bins->txtBinHours[i]->text());
    chartBinData->setChartTitle("Bin Data - " + bins->cmbLocation->currentText());
    // Follows the cells and the title so that the drawing shows both.
    chartBinData->redraw();
}

void frmBinDataGraphics::frmBinDataGraphics_CmdClose_Click() {
    FormInstance<frmBinDataGraphics>::unload();
}
void frmBinDataGraphics::frmBinDataGraphics_Command1_Click() {
    FormInstance<frmBinDataGraphics>::unload();
}
void frmBinDataGraphics::frmBinDataGraphics_MnuClose_Click() {
    FormInstance<frmBinDataGraphics>::unload();
}

// Only a failed print is reported; a successful one ends without a message.
void frmBinDataGraphics::frmBinDataGraphics_Command2_Click() {
    if (!AppWindowPrinter().printWindow(*this))
        AppDialogs().message("The form can't be printed.", "", MsgIcon::None);
}
void frmBinDataGraphics::frmBinDataGraphics_mnuPrintWindow_Click() {
    frmBinDataGraphics_Command2_Click();
}

// Closing from the title bar unloads the instance too, so it ends the same way as the Close
// commands.
void frmBinDataGraphics::closeEvent(QCloseEvent* e) {
    e->accept();
    FormInstance<frmBinDataGraphics>::unload();
}

}  // namespace qbk
