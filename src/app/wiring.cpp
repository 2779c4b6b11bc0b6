#include "app/wiring.h"

#include <QApplication>
#include <string>

#include "common/qt/qtdialogs.h"
#include "costing/ui/install.h"
#include "platform/cmdline/commandline.h"
#include "platform/secretstore/secret_store.h"
#include "quotes/data/dbconnection.h"
#include "quotes/data/dbsecret.h"
#include "quotes/data/startmode.h"
#include "selection/frmsplashhr.h"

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
