// The About window: title, version, description and disclaimer, and the System Info button.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace qbk {

class frmAboutKesvar : public QDialog {
    Q_OBJECT
public:
    frmAboutKesvar();

    // Starts the system information tool named by the machine-wide values, or shows
    // "System Information Is Unavailable At This Time".
    void StartSysInfo();

    void frmAboutKesvar_cmdOK_Click();
    void frmAboutKesvar_cmdSysInfo_Click() { StartSysInfo(); }

    QLabel *lblTitle, *lblVersion, *lblDescription, *lblDisclaimer, *picIcon, *picLogo;
    QPushButton *cmdOK, *cmdSysInfo;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void frmAboutKesvar_Form_Load();
};

// Shows the About window, modeless; an open one is brought forward.
void ShowAboutWindow();

}  // namespace qbk
