// QBK VANTA: heat-pipe heat-recovery coil selection and rating.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/coil_document_command.h"
#include "app/display_check.h"
#include "app/wiring.h"
#include "common/qt/form_registry.h"
#include "costing/windows/password_hash.h"
#include "selection/frmHR.h"
#include "selection/frmSplashHR.h"

int main(int argc, char** argv) {
    // Installation command: writes a costing password's hash and ends; needs no display.
    if (qbk::costing::IsSetCostingPasswordCommand(argc, argv))
        return qbk::costing::RunSetCostingPasswordCommand(argc, argv);
    // The coil documents of a quote order, written to a file; needs no display either.
    if (qbk::app::IsCoilDocumentCommand(argc, argv)) return qbk::app::RunCoilDocumentCommand(argc, argv);

    const qbk::DisplayCheck display = qbk::CheckDisplay();
    if (!display.ok) {
        std::fprintf(stderr, "%s\n", qbk::NoDisplayMessage(argc > 0 ? argv[0] : "qbkvanta", display.problem).c_str());
        return 2;
    }

    QApplication app(argc, argv);
    const qbk::app::WiredProgram program(argc, argv);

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
    return app.exec();
}
