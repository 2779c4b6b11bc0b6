/*
 * Shows the payback of ten bins in read-only boxes that are addressed by control name and bin
 * number. The figures come from outside through setText; the load at the end of the constructor
 * sets only the currency in the coil cost label. The private field method is the one place that
 * turns a name and a bin into a box, and both setText and fieldText rely on it. From here the user
 * can open the savings chart, print the window or close it.
 */
#include "costing/windows/frmBinDataResults.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/windows/country_labels.h"
#include "costing/windows/frmBinGraphics.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/ui_common.h"
#include "platform/printing/window_printer.h"

namespace qbk {

frmBinDataResults::frmBinDataResults() {
    setObjectName("frmBinDataResults");
    setWindowTitle("Estimated Payback Based on Bin Data");

    auto* grid = new QGridLayout;
    const char* headings[] = {"DB (\u00b0C)", "WB (\u00b0C)", "RH (%)", "Hours per Annum",
                              "Overall Saving (kWh)", "Overall Saving (Cost)"};
    // Grid column 0 is kept for the bin names, so heading c stands in grid column c + 1, and row 0
    // holds the headings.
    for (int c = 0; c < 6; ++c) {
        const QString text = QString::fromUtf8(headings[c]);
        auto* h = new QLabel(text, this);
        h->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        h->setWordWrap(true);
        // Room for the heading in two lines at most ("Overall Saving" over "(kWh)"), so that no
        // heading is cut off.
        const QFontMetrics fm(h->font());
        // Measures only the part before " (", so "Overall Saving (kWh)" needs the width of
        // "Overall Saving" plus 6 pixels. A heading without a bracket, such as "Hours per Annum",
        // is measured whole.
        h->setMinimumWidth(fm.horizontalAdvance(text.section(QStringLiteral(" ("), 0, 0)) + 6);
        h->setMinimumHeight(2 * fm.lineSpacing());
        grid->addWidget(h, 0, c + 1);
    }
    // This list, names and headings must keep the same order: place 4 is txtSavingKWh in all of
    // them, under "Overall Saving (kWh)".
    std::array<std::array<QLineEdit*, 11>*, 6> columns = {&txtBinDB,    &txtBinWB,     &txtBinRH,
                                                          &txtBinHours, &txtSavingKWh, &txtSavingCash};
    const char* names[] = {"txtBinDB", "txtBinWB", "txtBinRH", "txtBinHours", "txtSavingKWh",
                           "txtSavingCash"};
    // The arrays have 11 places so that the index is the bin number. Place 0 is never filled and
    // stays null.
    for (int i = 1; i <= 10; ++i) {
        grid->addWidget(new QLabel(QStringLiteral("Bin %1").arg(i), this), i, 0);
        for (int c = 0; c < 6; ++c) {
            (*columns[c])[i] = ui::ReadOnlyBox(this, names[c], i);
            grid->addWidget((*columns[c])[i], i, c + 1);
        }
    }
    // The bins end in row 10, so the totals take row 11. Their grid columns 5 and 6 are those of
    // the two saving columns.
    grid->addWidget(new QLabel("Totals", this), 11, 4, Qt::AlignRight);
    txtSavingKWhTotal = ui::ReadOnlyBox(this, "txtSavingKWhTotal");
    txtSavingCashTotal = ui::ReadOnlyBox(this, "txtSavingCashTotal");
    grid->addWidget(txtSavingKWhTotal, 11, 5);
    grid->addWidget(txtSavingCashTotal, 11, 6);
    lblCoilCost = new QLabel("Coil Cost", this);
    lblCoilCost->setObjectName("lblCoilCost");
    txtCoilCost = ui::ReadOnlyBox(this, "txtCoilCost");
    grid->addWidget(lblCoilCost, 12, 4, 1, 2, Qt::AlignRight);
    grid->addWidget(txtCoilCost, 12, 6);
    grid->addWidget(new QLabel("Simple Payback (Months)", this), 13, 4, 1, 2, Qt::AlignRight);
    txtPayback = ui::ReadOnlyBox(this, "txtPayback");
    grid->addWidget(txtPayback, 13, 6);

    cmdShowGraphics = ui::Button(this, "cmdShowGraphics", "Show Graphically");
    cmdOK = ui::Button(this, "cmdOK", "Close");
    Command1 = ui::Button(this, "Command1", "Print");
    ui::EvenButtons({cmdShowGraphics, cmdOK, Command1});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdShowGraphics);
    buttons->addWidget(Command1);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmBinDataResults::frmBinDataResults_cmdOK_Click);
    connect(cmdShowGraphics, &QPushButton::clicked, this,
            &frmBinDataResults::frmBinDataResults_cmdShowGraphics_Click);
    connect(Command1, &QPushButton::clicked, this,
            &frmBinDataResults::frmBinDataResults_Command1_Click);

    // Must follow the creation of lblCoilCost, which the load may rewrite.
    frmBinDataResults_Form_Load();
}

void frmBinDataResults::frmBinDataResults_Form_Load() {
    std::string country;
    // Both the link and the window it returns may be missing. The country then stays empty and the
    // label is looked up for that.
    if (const auto& link = costing::Links().costingWindow)
        if (payback::CostingForm* costing = link()) country = costing->text("cmbCountry");
    const std::string_view label = payback_ui::CoilCostLabel(country);
    if (!label.empty())
        lblCoilCost->setText(QString::fromUtf8(label.data(), static_cast<int>(label.size())));
}

// An array name goes with bins 1 to 10 and a single field with bin 0. So ("txtBinDB", 10) gives
// the last bin's box and ("txtPayback", 0) the payback box, while ("txtBinDB", 0) and
// ("txtPayback", 3) give null.
QLineEdit* frmBinDataResults::field(std::string_view control, int bin) const {
    const std::pair<std::string_view, const std::array<QLineEdit*, 11>*> arrays[] = {
        {"txtBinDB", &txtBinDB},         {"txtBinWB", &txtBinWB},
        {"txtBinRH", &txtBinRH},         {"txtBinHours", &txtBinHours},
        {"txtSavingKWh", &txtSavingKWh}, {"txtSavingCash", &txtSavingCash}};
    // A matching array name settles the answer even when the bin is out of range, so the array is
    // never read at place 0 or past 10.
    for (const auto& [name, arr] : arrays)
        if (name == control) return bin >= 1 && bin <= 10 ? (*arr)[static_cast<size_t>(bin)] : nullptr;
    // From here on the name is not an array, so a bin number with it is a mismatch.
    if (bin != 0) return nullptr;
    if (control == "txtSavingKWhTotal") return txtSavingKWhTotal;
    if (control == "txtSavingCashTotal") return txtSavingCashTotal;
    if (control == "txtCoilCost") return txtCoilCost;
    if (control == "txtPayback") return txtPayback;
    return nullptr;
}

// A wrong name or bin is ignored without a report, so a writer cannot tell from here that its text
// was lost.
void frmBinDataResults::setText(std::string_view control, int bin, const std::string& text) {
    if (QLineEdit* box = field(control, bin)) box->setText(QString::fromStdString(text));
}

// An unknown field gives a null QString, which counts as empty; the caller cannot tell it from an
// empty box by isEmpty.
QString frmBinDataResults::fieldText(std::string_view control, int bin) const {
    const QLineEdit* box = field(control, bin);
    return box ? box->text() : QString();
}

void frmBinDataResults::frmBinDataResults_cmdOK_Click() { FormInstance<frmBinDataResults>::unload(); }

// Passes no figures along: the chart window gathers its own when it is built.
void frmBinDataResults::frmBinDataResults_cmdShowGraphics_Click() {
    ui::ShowModeless(FormInstance<frmBinGraphics>::get());
}

void frmBinDataResults::frmBinDataResults_Command1_Click() {
    if (!AppWindowPrinter().printWindow(*this))
        AppDialogs().message("The window can't be printed.", "", MsgIcon::None);
}

// The title bar's close unloads the instance just as the Close button does.
void frmBinDataResults::closeEvent(QCloseEvent* e) {
    e->accept();
    FormInstance<frmBinDataResults>::unload();
}

}  // namespace qbk
