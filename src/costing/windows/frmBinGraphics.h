// The savings chart window: energy and cost saving per bin and one summary line per bin. Modeless,
// one instance (FormInstance<frmBinGraphics>); built when it loads, so an open window keeps the
// run it was built from.
#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <array>

#include "costing/windows/bin_chart.h"

namespace qbk {

class frmBinGraphics : public QMainWindow {
    Q_OBJECT
public:
    frmBinGraphics();

    BinChart* chartBinResults;
    QGroupBox* frameBinSummary;
    std::array<QLabel*, 11> lblBinSummary{};   // 1..10
    std::array<QString, 11> BinNumberText, BinSummaryText;
    QString CurrencyLabel;
    QPushButton *Command2, *Command1;
    QMenu* mnuFile;
    QAction *mnuPrintWindow, *MnuClose;

    void frmBinGraphics_Form_Load();
    void frmBinGraphics_Command1_Click();
    void frmBinGraphics_MnuClose_Click();
    void frmBinGraphics_Command2_Click();
    void frmBinGraphics_mnuPrintWindow_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace qbk
