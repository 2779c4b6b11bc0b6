// QBK VANTA: heat-pipe heat-recovery coil selection and rating.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/display_check.h"
#include "selection/frmhr.h"
#include "selection/frmsplashhr.h"

#include "costing/ui/install.h"
#include "costing/ui/password_hash.h"
#include "common/qt/qtdialogs.h"
#include "platform/cmdline/commandline.h"
#include "platform/secretstore/secret_store.h"
#include "quotes/data/dbconnection.h"
#include "quotes/data/dbsecret.h"
#include "quotes/data/startmode.h"

int main(int argc, char** argv) {
    // Installation command: writes a costing password's hash and ends; needs no display.
    if (qbk::costing::IsSetCostingPasswordCommand(argc, argv))
        return qbk::costing::RunSetCostingPasswordCommand(argc, argv);

    const qbk::DisplayCheck display = qbk::CheckDisplay();
    if (!display.ok) {
        std::fprintf(stderr, "%s\n", qbk::NoDisplayMessage(argc > 0 ? argv[0] : "qbkvanta", display.problem).c_str());
        return 2;
    }

    QApplication app(argc, argv);
    // Windows are hidden and shown; the program ends only through Exit.
    QApplication::setQuitOnLastWindowClosed(false);

    qbk::costing::InstallSelectionHooks();

    // Started by the CRM on a quotation? A command line that names no usable quotation has been
    // explained to the user by now; either way this version runs stand-alone.
    qbk::SetProgramArguments(argc, argv);
    // Server logins take their password from the environment, else the desktop keyring.
    qbk::KeyringDbSecretStore dbSecrets(qbk::platform::AppSecretStore());
    qbk::SetAppDbSecretStore(&dbSecrets);
    {
        qbk::Quote quote;
        if (!qbk::DecideStandalone(quote, qbk::AppDialogs()))
            qbk::AppDialogs().message(
                "QBK VANTA was started on quotation " + std::to_string(quote.QuoteNumber()) +
                    ", but this version has no quotation manager. It runs stand-alone: selection, costing "
                    "and payback only.",
                "", qbk::MsgIcon::Information);
    }

    // Stand-alone start: the splash, then the main window.
    qbk::ShowSplash();

    // Start-up measurement: QBKVANTA_STARTUP_PROBE=1 skips the splash wait, reports the moment
    // the main window is shown on standard output and ends.
    if (qEnvironmentVariableIntValue("QBKVANTA_STARTUP_PROBE") == 1) {
        QTimer::singleShot(0, [] {
            qbk::FormInstance<qbk::frmSplashHR>::get()->finish();
            QTimer::singleShot(0, [] {
                std::printf("main window shown: %s\n", qbk::MainWindow().isVisible() ? "yes" : "no");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    }
    const int rc = app.exec();
    qbk::CloseIdleDbConnections();
    qbk::SetAppDbSecretStore(nullptr);
    return rc;
}
