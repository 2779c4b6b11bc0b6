// The bin data chart window: dry bulb, wet bulb, relative humidity and hours per bin of the
// location in the bin location window. Modeless, one instance (FormInstance<frmBinDataGraphics>);
// built when it loads.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>

#include "costing/windows/bin_chart.h"

namespace qbk {

class frmBinDataGraphics : public QMainWindow {
    Q_OBJECT
public:
    frmBinDataGraphics();

    BinChart* chartBinData;
    QPushButton *Command2, *CmdClose, *Command1;
    QMenu* mnuFile;
    QAction *mnuPrintWindow, *MnuClose;

    void frmBinDataGraphics_Form_Load();
    void frmBinDataGraphics_CmdClose_Click();
    void frmBinDataGraphics_Command1_Click();
    void frmBinDataGraphics_MnuClose_Click();
    void frmBinDataGraphics_Command2_Click();
    void frmBinDataGraphics_mnuPrintWindow_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace qbk
