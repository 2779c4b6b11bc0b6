/*
 * Charts the energy and cost saving of ten bins beside a list that sums up each bin's conditions
 * in one line. The constructor builds the controls and then runs the load, which draws on three
 * sources: the payback state for the savings, the costing window for country and location, and
 * frmSelectBinData for the conditions. The chart is redrawn once its cells, currency label and
 * title are set, and the summary lines are pieced together after that. The Close button, the menu
 * and the title bar all unload the instance.
 */
#include "costing/windows/frmBinGraphics.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include "common/numtext.h"
#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/payback/payback.h"
#include "costing/windows/country_labels.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/ui_common.h"
#include "platform/printing/window_printer.h"

namespace qbk {

frmBinGraphics::frmBinGraphics() {
    setObjectName("frmBinGraphics");
    setWindowTitle(" Graphical Representation of Savings by Bin");

    ui::ChartFileMenu(this, mnuFile, mnuPrintWindow, MnuClose);

    auto* central = new QWidget(this);
    // One flag for each column: false for the energy saving, true for the cost saving. The two
    // axis texts follow the same order.
    chartBinResults = new BinChart("chartBinResults", {false, true}, "Energy Saving",
                                   "Cost Saving", central);
    chartBinResults->setColumnLabel(1, "Energy Saving (kWh)");
    // A first text only; the load replaces it with the country's currency label.
    chartBinResults->setColumnLabel(2, "Cost Saving");
    chartBinResults->setChartTitle("Energy & Cost Savings by Bin");

    frameBinSummary = new QGroupBox("Bin Summary", central);
    frameBinSummary->setObjectName("frameBinSummary");
    frameBinSummary->setStyleSheet(ui::kFrameStyle);
    auto* lines = new QVBoxLayout(frameBinSummary);
    QFont small("Small Fonts");
    small.setPointSizeF(6.75);
    small.setBold(true);
    // Place 0 of the array stays null, so that the index is the bin number. Loops over the labels
    // must start at 1.
    for (int i = 1; i <= 10; ++i) {
        lblBinSummary[i] = new QLabel(frameBinSummary);
        lblBinSummary[i]->setObjectName(QStringLiteral("lblBinSummary(%1)").arg(i));
        lblBinSummary[i]->setFont(small);
        lines->addWidget(lblBinSummary[i]);
    }

    Command2 = ui::Button(central, "Command2", "Print");
    Command1 = ui::Button(central, "Command1", "Close");
    ui::EvenButtons({Command2, Command1});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    // The chart's panel from the top edge of the Bin Summary frame's border to its bottom.
    auto* chartColumn = new QVBoxLayout;
    chartColumn->addSpacing(8);
    chartColumn->addWidget(chartBinResults, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(chartColumn, 1);
    body->addWidget(frameBinSummary);
    auto* top = new QVBoxLayout(central);
    top->addLayout(body);
    top->addLayout(buttons);
    setCentralWidget(central);

    connect(Command1, &QPushButton::clicked, this, &frmBinGraphics::frmBinGraphics_Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmBinGraphics::frmBinGraphics_Command2_Click);
    connect(MnuClose, &QAction::triggered, this, &frmBinGraphics::frmBinGraphics_MnuClose_Click);
    connect(mnuPrintWindow, &QAction::triggered, this,
            &frmBinGraphics::frmBinGraphics_mnuPrintWindow_Click);

    // Needs the chart and all ten summary labels, so it comes after everything is built.
    frmBinGraphics_Form_Load();
}

void frmBinGraphics::frmBinGraphics_Form_Load() {
    const payback::PaybackState& st = payback::PaybackData().Payback;
    // The cost saving as the results table shows it (a third for a bin warmer than the extract
    // air), so that chart and table agree.
    for (int i = 1; i <= 10; ++i)
        chartBinResults->setCellText(i, 1, QString::fromStdString(PlainNumber(st.BinKWhSaving(i))));
    for (int i = 1; i <= 10; ++i)
        chartBinResults->setCellText(i, 2,
                                     QString::fromStdString(PlainNumber(st.BinCashSavingShown(i))));

    std::string country, location;
    // Without the link or an open costing window both texts stay empty, and the chart title ends
    // after its dash.
    if (const auto& link = costing::Links().costingWindow)
        if (payback::CostingForm* costing = link()) {
            country = costing->text("cmbCountry");
            location = costing->text("txtSelectedBinCountry");
        }
    const std::string_view label = payback_ui::CostSavingLabel(country);
    // Built with an explicit length because a string_view need not end in a null character, and
    // from UTF-8 because currency signs can take more than one byte.
    CurrencyLabel = QString::fromUtf8(label.data(), static_cast<int>(label.size()));
    chartBinResults->setColumnLabel(2, CurrencyLabel);
    chartBinResults->setChartTitle("Energy and Cost Savings by Bin - " +
                                   QString::fromStdString(location));
    chartBinResults->redraw();

    // The conditions come from the location window's boxes as they stand now, not from the payback
    // state that gives the savings.
    frmSelectBinData* bins = FormInstance<frmSelectBinData>::get();
    for (int i = 1; i <= 10; ++i) BinNumberText[i] = QString::number(i);
    // The loops below append, so the lines must start empty; a second load would otherwise write
    // its text behind the first.
    for (int i = 1; i <= 10; ++i) BinSummaryText[i].clear();
    // Each loop adds one piece to all ten lines, so their order is the order within a line. With
    // DB 12, WB 10, RH 80 and Hours 500, bin 3 becomes "Bin3, DB 12°C, WB 10°C, RH 80%, Hours
    // 500".
    for (int i = 1; i <= 10; ++i) BinSummaryText[i] += "Bin" + BinNumberText[i] + ", ";
    for (int i = 1; i <= 10; ++i)
        BinSummaryText[i] += "DB " + bins->txtBinDB[i]->text() + QString::fromUtf8("\u00b0C, ");
    for (int i = 1; i <= 10; ++i)
        BinSummaryText[i] += "WB " + bins->txtBinWB[i]->text() + QString::fromUtf8("\u00b0C, ");
    for (int i = 1; i <= 10; ++i) BinSummaryText[i] += "RH " + bins->txtBinRH[i]->text() + "%, ";
    for (int i = 1; i <= 10; ++i) BinSummaryText[i] += "Hours " + bins->txtBinHours[i]->text();
    // The labels are written only now that the lines are complete.
    for (int i = 1; i <= 10; ++i) lblBinSummary[i]->setText(BinSummaryText[i]);
}

void frmBinGraphics::frmBinGraphics_Command1_Click() { FormInstance<frmBinGraphics>::unload(); }
void frmBinGraphics::frmBinGraphics_MnuClose_Click() { FormInstance<frmBinGraphics>::unload(); }

// The menu's print command comes here as well, so both report a failed print with the same
// message.
void frmBinGraphics::frmBinGraphics_Command2_Click() {
    if (!AppWindowPrinter().printWindow(*this))
        AppDialogs().message("The form can't be printed.", "", MsgIcon::None);
}
void frmBinGraphics::frmBinGraphics_mnuPrintWindow_Click() { frmBinGraphics_Command2_Click(); }

// Unloading here makes the title bar's close discard the chart as the Close commands do; the next
// chart is built from the data of its own time.
void frmBinGraphics::closeEvent(QCloseEvent* e) {
    e->accept();
    FormInstance<frmBinGraphics>::unload();
}

}  // namespace qbk
