#include "app/wiring.h"

#include <QApplication>
#include <string>

#include "common/qt/qt_dialogs.h"
#include "costing/windows/install.h"
#include "platform/cmdline/command_line.h"
#include "platform/secretstore/secret_store.h"
#include "quotes/data/db_connection.h"
#include "quotes/data/db_secret.h"
#include "quotes/data/start_mode.h"
#include "selection/frmSplashHR.h"

namespace qbk::app {

WiredProgram::WiredProgram(int argc, char** argv) {
    // Windows are hidden and shown; the program ends only through Exit.
    QApplication::setQuitOnLastWindowClosed(false);

    qbk::costing::InstallSelectionHooks();

    // Started by the CRM on a quotation? A command line that names no usable quotation has been
    // explained to the user by now; either way this version runs stand-alone.
    SetProgramArguments(argc, argv);
    // Server logins take their password from the environment, else the desktop keyring.
    dbSecrets_ = std::make_unique<KeyringDbSecretStore>(platform::AppSecretStore());
    SetAppDbSecretStore(dbSecrets_.get());
    {
        Quote quote;
        if (!DecideStandalone(quote, AppDialogs()))
            AppDialogs().message(
                "QBK VANTA was started on quotation " + std::to_string(quote.QuoteNumber()) +
                    ", but this version has no quotation manager. It runs stand-alone: selection, costing "
                    "and payback only.",
                "", MsgIcon::Information);
    }

    // Stand-alone start: the splash, then the main window.
    ShowSplash();
}

WiredProgram::~WiredProgram() {
    CloseIdleDbConnections();
    SetAppDbSecretStore(nullptr);
}

}  // namespace qbk::app
