/*
 * Lays out the About window with fixed pixel positions, fills its texts from the build properties
 * and starts the system information tool on request. The constructor creates the controls and
 * connects the buttons before the load step writes the captions. OK and the window's own close
 * button both end in unloading the FormInstance, the same holder from which ShowAboutWindow
 * obtains the window.
 */
#include "selection/frmAboutKesvar.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "platform/sysinfo/sysinfo.h"
#include "selection/build_info.h"
#include "selection/images.h"

namespace qbk {

frmAboutKesvar::frmAboutKesvar() {
    setObjectName("frmAboutKesvar");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont f = font();
    f.setPointSizeF(9);
    setFont(f);
    // The controls have absolute positions and no layout, so the window is held at the size they
    // were placed for.
    setFixedSize(470, 250);

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setGeometry(18, 18, 48, 48);
    picIcon->setPixmap(images::AppIcon().pixmap(48, 48));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setGeometry(84, 14, 370, 30);
    QFont tf = lblTitle->font();
    tf.setPointSizeF(15);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblTitle->setStyleSheet("color:rgb(11,60,125);");

    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setGeometry(84, 46, 370, 20);

    lblDescription = new QLabel(this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setGeometry(84, 70, 370, 40);
    lblDescription->setWordWrap(true);

    picLogo = new QLabel(this);
    picLogo->setObjectName("picLogo");
    picLogo->setGeometry(84, 112, 150, 48);
    picLogo->setPixmap(images::Logo(QSize(150, 48), devicePixelRatioF()));

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(14, 168, 442, 4);

    lblDisclaimer = new QLabel("Warning: Quillbrook accept no liability for results obtained by the use of this program.",
                               this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setGeometry(18, 178, 300, 56);
    lblDisclaimer->setWordWrap(true);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(340, 180, 114, 28);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    cmdSysInfo->setGeometry(340, 212, 114, 28);
    connect(cmdOK, &QPushButton::clicked, this, [this] { frmAboutKesvar_cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { frmAboutKesvar_cmdSysInfo_Click(); });

    // Must stay last: it writes to labels that the lines above create.
    frmAboutKesvar_Form_Load();
}

void frmAboutKesvar::frmAboutKesvar_Form_Load() {
    setWindowTitle(QString("About ") + build::kTitle);
    lblVersion->setText(QString("Version %1.%2").arg(build::kVersionMajor).arg(build::kVersionMinor));
    lblTitle->setText(build::kTitle);
    lblDescription->setText(build::kFileDescription);
}

void frmAboutKesvar::frmAboutKesvar_cmdOK_Click() { FormInstance<frmAboutKesvar>::unload(); }

// Closing from the title bar takes the same way out as OK, so FormInstance does not go on holding
// a closed window.
void frmAboutKesvar::closeEvent(QCloseEvent* e) {
    e->accept();
    FormInstance<frmAboutKesvar>::unload();
}

// Tries two registry values in turn. The first names the tool itself; the second names only a
// folder, to which the file name is added, and counts only if that file exists. The message
// appears when neither gives a tool and also when the starter reports failure.
void frmAboutKesvar::StartSysInfo() {
    using namespace sysinfo;
    QString tool;
    bool found = GetKeyValue(kHKeyLocalMachine, kMsInfoKey, kMsInfoValue, tool);
    if (!found) {
        QString folder;
        if (GetKeyValue(kHKeyLocalMachine, kMsInfoLocationKey, kMsInfoLocationValue, folder)) {
            const QString joined = folder + "/" + kMsInfoFile;
            if (QFileInfo::exists(joined)) {
                tool = joined;
                found = true;
            }
        }
    }
    // A successful start returns here, so the message below serves each way of failing.
    if (found && AppProgramStarter().start(tool)) return;
    AppDialogs().message("System Information Is Unavailable At This Time", "", MsgIcon::None);
}

// Showing a window that is already open does not bring it forward, so it is also raised and
// activated.
void ShowAboutWindow() {
    frmAboutKesvar* about = FormInstance<frmAboutKesvar>::get();
    about->show();
    about->raise();
    about->activateWindow();
}

}  // namespace qbk
