/*
 * Shows the ten weather bins of a chosen location and passes that location's name to the costing
 * window. The constructor builds the widgets, fills the list and picks the default entry, and that
 * change of selection runs the bin loader. The loader writes the bins into the shared payback data
 * first and fills the read-only boxes from there, so the window shows the same figures the payback
 * holds. OK only hides the window, while closing it gives up the instance.
 */
#include "costing/windows/frmSelectBinData.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/numtext.h"
#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/payback/payback.h"
#include "costing/windows/frmBinDataGraphics.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/ui_common.h"
#include "platform/printing/window_printer.h"

namespace qbk {

frmSelectBinData::frmSelectBinData() {
    setObjectName("frmSelectBinData");
    setWindowTitle(QString::fromUtf8("Select Bin Data"));

    cmbLocation = new QComboBox(this);
    cmbLocation->setObjectName("cmbLocation");
    cmbLocation->setEditable(false);

    auto* grid = new QGridLayout;
    const char* headings[] = {"DB (\u00b0C)", "WB (\u00b0C)", "RH (%)", "Hours"};
    for (int c = 0; c < 4; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(headings[c]), this), 0, c + 1, Qt::AlignCenter);
    // Row 0 of the grid holds the headings, so bin i sits on row i and index 0 of the box arrays
    // stays null.
    for (int i = 1; i <= 10; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("Bin %1").arg(i), this), i, 0);
        txtBinDB[i] = ui::ReadOnlyBox(this, "txtBinDB", i);
        txtBinWB[i] = ui::ReadOnlyBox(this, "txtBinWB", i);
        txtBinRH[i] = ui::ReadOnlyBox(this, "txtBinRH", i);
        txtBinHours[i] = ui::ReadOnlyBox(this, "txtBinHours", i);
        grid->addWidget(txtBinDB[i], i, 1);
        grid->addWidget(txtBinWB[i], i, 2);
        grid->addWidget(txtBinRH[i], i, 3);
        grid->addWidget(txtBinHours[i], i, 4);
    }

    cmdOK = ui::Button(this, "cmdOK", "Use Selected Bin Data");
    cmdPrint = ui::Button(this, "cmdPrint", "Print");
    cmdSowGaphically = ui::Button(this, "cmdSowGaphically", "Show Graphically");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSowGaphically);
    buttons->addWidget(cmdPrint);

    auto* top = new QVBoxLayout(this);
    top->addWidget(cmbLocation);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(cmbLocation, &QComboBox::currentIndexChanged, this,
            &frmSelectBinData::frmSelectBinData_cmbLocation_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectBinData::frmSelectBinData_cmdOK_Click);
    connect(cmdPrint, &QPushButton::clicked, this,
            &frmSelectBinData::frmSelectBinData_cmdPrint_Click);
    connect(cmdSowGaphically, &QPushButton::clicked, this,
            &frmSelectBinData::frmSelectBinData_cmdSowGaphically_Click);

    // Load: the thirteen locations, then the second, "United Kingdom - Aberdeen".
    cmbLocation->blockSignals(true);
    // With signals on, the first item added to an empty box would become current and load its bins
    // before the default is chosen.
    cmbLocation->clear();
    for (const auto& loc : SelectBinData::kBinLocations)
        cmbLocation->addItem(QString::fromUtf8(loc.name.data(), static_cast<int>(loc.name.size())));
    cmbLocation->blockSignals(false);
    // Filling the box left it at index 0, so going to 1 is a real change and emits the signal that
    // loads the bins. Setting an index that is already current emits nothing.
    cmbLocation->setCurrentIndex(1);
}

void frmSelectBinData::LoadBinData() {
    // A reference into the shared payback data: a new choice overwrites the bins there at once,
    // without waiting for OK.
    SelectBinData::BinArrays& bins = payback::PaybackData().Bins;
    SelectBinData::LoadBinData(bins, cmbLocation->currentText().toStdString());
    for (int i = 1; i <= 10; ++i) {
        txtBinDB[i]->setText(QString::fromStdString(FormatMask(bins.BinDB(i), 1)));
        txtBinWB[i]->setText(QString::fromStdString(FormatMask(bins.BinWB(i), 1)));
        txtBinRH[i]->setText(QString::fromStdString(FormatMask(bins.BinRH(i), 1)));
        txtBinHours[i]->setText(QString::fromStdString(PlainNumber(bins.BinHours(i))));
    }
}

void frmSelectBinData::frmSelectBinData_cmbLocation_Click() { LoadBinData(); }

void frmSelectBinData::frmSelectBinData_cmdOK_Click() {
    hide();
    // The link may be empty or may return null. The window is then still hidden, but no location
    // name is written.
    if (const auto& link = costing::Links().costingWindow)
        if (payback::CostingForm* costing = link())
            costing->setText("txtSelectedBinCountry", cmbLocation->currentText().toStdString());
}

void frmSelectBinData::frmSelectBinData_cmdPrint_Click() {
    if (!AppWindowPrinter().printWindow(*this))
        AppDialogs().message("The form can't be printed.", "", MsgIcon::None);
}

void frmSelectBinData::frmSelectBinData_cmdSowGaphically_Click() {
    ui::ShowModeless(FormInstance<frmBinDataGraphics>::get());
}

void frmSelectBinData::closeEvent(QCloseEvent* e) {
    e->accept();
    // Unlike OK, closing drops the instance, so the location chosen here does not outlive the
    // window.
    FormInstance<frmSelectBinData>::unload();
}

}  // namespace qbk
