// The bin results window: the ten bins with their savings, the totals, the coil cost and the
// simple payback, written by the bin payback. Modeless, one instance
// (FormInstance<frmBinDataResults>); its load sets the coil cost label by country.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "costing/payback/payback.h"

namespace qbk {

class frmBinDataResults : public QWidget, public payback::BinResultsForm {
    Q_OBJECT
public:
    frmBinDataResults();

    // payback::BinResultsForm
    void setText(std::string_view control, int bin, const std::string& text) override;
    // The text of a field (bin 1..10 for the arrays, 0 for the single fields); "" when unknown.
    QString fieldText(std::string_view control, int bin = 0) const;

    std::array<QLineEdit*, 11> txtBinDB{}, txtBinWB{}, txtBinRH{}, txtBinHours{}, txtSavingKWh{},
        txtSavingCash{};
    QLineEdit *txtSavingKWhTotal, *txtSavingCashTotal, *txtCoilCost, *txtPayback;
    QLabel* lblCoilCost;
    QPushButton *cmdShowGraphics, *cmdOK, *Command1;

    void frmBinDataResults_Form_Load();
    void frmBinDataResults_cmdOK_Click();
    void frmBinDataResults_cmdShowGraphics_Click();
    void frmBinDataResults_Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QLineEdit* field(std::string_view control, int bin) const;
};

}  // namespace qbk
