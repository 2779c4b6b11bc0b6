// The password window of the costing lock.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "costing/windows/password_hash.h"

namespace qbk::costing {

class frmPassword : public QDialog {
    Q_OBJECT
public:
    frmPassword();   // the load step (frmPassword_Form_Load)

    QLabel* Label1;
    QLabel* Label3;
    QLineEdit* txtPassword;
    QCheckBox* chkRememberPassword;
    QLabel* Label4;
    QPushButton* cmdOK;
    QPushButton* CmdClose;

    // What the last OK found.
    PasswordMatch lastMatch() const { return lastMatch_; }

    void cmdOK_Click();
    void CmdClose_Click();

protected:
    void closeEvent(QCloseEvent* e) override;   // the close box unloads the window
    void reject() override;                     // Esc: as Cancel

private:
    PasswordMatch lastMatch_ = PasswordMatch::None;
};

}  // namespace qbk::costing
