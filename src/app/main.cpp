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
#include "quotes/manager/QuoteManager.h"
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
    // Quotation-mode check: QBKVANTA_STARTUP_PROBE=quotation reports on standard output what the
    // quotation manager shows once the program runs, and runs on.
    if (qgetenv("QBKVANTA_STARTUP_PROBE") == "quotation") {
        QTimer::singleShot(0, [] {
            if (!qbk::FormInstance<qbk::QuoteManager>::isLoaded()) {
                std::printf("quotation manager shown: no\n");
            } else {
                const qbk::QuoteManager* m = qbk::FormInstance<qbk::QuoteManager>::get();
                QStringList customers;
                for (int i = 0; i < m->ComCustomers->count(); ++i) customers << m->ComCustomers->itemText(i);
                std::printf("quotation manager shown: %s\nnumber: %s\nproject: %s\ncustomers: %s\nitem: %s\ncounter: %s\n",
                            m->isVisible() ? "yes" : "no", qPrintable(m->txtQuotationNumber->text()),
                            qPrintable(m->TxtProjectRef->text()), qPrintable(customers.join(QStringLiteral(" | "))),
                            qPrintable(m->lblItemNumber->text()), qPrintable(m->QuoteDetails[5]->text()));
            }
            std::fflush(stdout);
        });
    }
    return app.exec();
}
