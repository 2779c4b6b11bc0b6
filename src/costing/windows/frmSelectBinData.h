// The bin location window: the weather location of the bin payback, its ten bins, print and the
// bin data chart. One instance, FormInstance<frmSelectBinData>::get(); its load selects
// "United Kingdom - Aberdeen". The costing window sets cmbLocation's position (which loads the
// location's bins) and presses cmdOK (cmdOK->click()).
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

namespace qbk {

class frmSelectBinData : public QWidget {
    Q_OBJECT
public:
    frmSelectBinData();

    QComboBox* cmbLocation;
    // Index 1..10 (0 unused), as the bins are numbered.
    std::array<QLineEdit*, 11> txtBinDB{}, txtBinWB{}, txtBinRH{}, txtBinHours{};
    QPushButton *cmdOK, *cmdPrint, *cmdSowGaphically;

    // Fills the bin arrays for the location cmbLocation shows and shows them.
    void LoadBinData();

    void frmSelectBinData_cmbLocation_Click();
    void frmSelectBinData_cmdOK_Click();
    void frmSelectBinData_cmdPrint_Click();
    void frmSelectBinData_cmdSowGaphically_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace qbk
