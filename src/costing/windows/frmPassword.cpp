#include "costing/windows/frmPassword.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/windows/lock.h"
#include "costing/windows/ui_support.h"

namespace qbk::costing {

frmPassword::frmPassword() {
    setObjectName("frmPassword");
    setWindowTitle("Password");
    Label1 = new QLabel(
        "By entering the correct password additional values used during the calculation procedure can be viewed.",
        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label3 = new QLabel("Password:", this);
    Label3->setObjectName("Label3");
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet("QLineEdit{lineedit-password-character:42;}");   // every character as "*"
    IgnoreEnter(txtPassword);   // Enter is silent here: no character, no OK
    chkRememberPassword = new QCheckBox("Remember Password", this);
    chkRememberPassword->setObjectName("chkRememberPassword");
    Label4 = new QLabel("Enter the correct password to procede or press cancel to close this screen.", this);
    Label4->setObjectName("Label4");
    Label4->setWordWrap(true);
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    CmdClose = new QPushButton("Cancel", this);
    CmdClose->setObjectName("CmdClose");

    auto* entry = new QHBoxLayout;
    entry->addWidget(Label3);
    entry->addWidget(txtPassword, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(CmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(entry);
    layout->addWidget(chkRememberPassword);
    layout->addWidget(Label4);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(cmdOK, &QPushButton::clicked, this, &frmPassword::cmdOK_Click);
    connect(CmdClose, &QPushButton::clicked, this, &frmPassword::CmdClose_Click);

    // Load: the remembered values; without a keyring nothing can be remembered, so it is not offered.
    LoadRememberedPassword();
    chkRememberPassword->setVisible(CanRememberPassword());
    if (Remembered().RememberAddInfoPassword) {
        chkRememberPassword->setChecked(true);
        txtPassword->setText(Remembered().AddInfoPassword);
    }
}

void frmPassword::cmdOK_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);   // the slow hash takes a moment
    lastMatch_ = MatchCostingPassword(txtPassword->text());
    QApplication::restoreOverrideCursor();
    switch (lastMatch_) {
        case PasswordMatch::First:
        case PasswordMatch::Second:
            HRMisc::PasswordAccepted();
            SetCostingUnlocked(true);
            break;
        case PasswordMatch::None:
            HRMisc::PasswordRejected();
            SetCostingUnlocked(false);
            break;
        case PasswordMatch::NotConfigured:
        case PasswordMatch::Unreadable:
        case PasswordMatch::NotOurHash:
            if (!chkRememberPassword->isChecked()) Remembered().RememberAddInfoPassword = false;
            SetCostingUnlocked(false);
            AppDialogs().message(CostingLockShutText(lastMatch_).toStdString(), "Costing Locked", MsgIcon::Information);
            break;
    }
}

void frmPassword::CmdClose_Click() { hide(); }

// QDialog calls this for the Esc key, which therefore acts like Cancel.
void frmPassword::reject() { hide(); }

// Replaces QDialog's own handling, which would go through reject and leave the instance loaded.
void frmPassword::closeEvent(QCloseEvent* e) {
    e->accept();
    FormInstance<frmPassword>::unload();
}

}  // namespace qbk::costing
