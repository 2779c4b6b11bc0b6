// The cost-breakdown window: every cost head of the last costing. It computes nothing; the cost
// build-up writes its boxes.
#pragma once

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <string>
#include <string_view>

namespace qbk::costing {

class frmAddInfo : public QMainWindow {
    Q_OBJECT
public:
    frmAddInfo();

    // A box's or a count label's text by control name ("" for an unknown name).
    std::string text(std::string_view control) const;
    void setText(std::string_view control, const std::string& text);

    QLineEdit *txtFinCost, *txtTubeCost, *txtBendCost, *txtBrazeCost, *txtFixingCost, *txtRefrigerantCost,
        *txtTailCost, *txtBlygoldCost, *txtElimCost, *txtLabourCost;
    QLineEdit *txtEndPlateCost, *txtSidePlateCost, *txtcspCost, *txtDrainpanCost, *txtCoverPlateCost,
        *txtSheetMetalCost;
    QLabel *txtNumbSideplates, *txtNumbcsp, *txtNumbDrainpan;
    QPushButton *cmdPrint, *CmdClose;
    QAction *mnuPrint, *MnuClose;

    void CmdClose_Click();
    void cmdPrint_Click();
    void MnuClose_Click();
    void mnuPrint_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace qbk::costing
