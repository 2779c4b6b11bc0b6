// QBK VANTA: heat-pipe heat-recovery coil selection and rating.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "app/coil_document_command.h"
#include "app/display_check.h"
#include "app/wiring.h"
#include "common/file_write.h"
#include "common/qt/form_registry.h"
#include "common/qt/sql_warnings.h"
#include "costing/windows/password_hash.h"
#include "quotes/manager/QuoteManager.h"
#include "selection/frmHR.h"
#include "selection/frmSplashHR.h"

namespace {

class QuotationProbe : public QObject {
public:
    static void ReportManager() {
        if (!qbk::FormInstance<qbk::QuoteManager>::isLoaded()) {
            std::printf("quotation manager shown: no\n");
        } else {
            const qbk::QuoteManager* m = qbk::FormInstance<qbk::QuoteManager>::get();
            QStringList customers;
            for (int i = 0; i < m->ComCustomers->count(); ++i) customers << m->ComCustomers->itemText(i);
            std::printf("quotation manager shown: %s\nnumber: %s\nproject: %s\ncustomers: %s\nitem: %s\ncounter: %s\nquantity: %s\n",
                        m->isVisible() ? "yes" : "no", qPrintable(m->txtQuotationNumber->text()),
                        qPrintable(m->TxtProjectRef->text()), qPrintable(customers.join(QStringLiteral(" | "))),
                        qPrintable(m->lblItemNumber->text()), qPrintable(m->QuoteDetails[5]->text()),
                        qPrintable(m->lblQty->text()));
        }
        std::fflush(stdout);
    }

    // "window control", with " = text" for a text box; "none" without a control.
    static QString Control(const QWidget* w) {
        if (!w) return QStringLiteral("none");
        const auto* box = qobject_cast<const QLineEdit*>(w);
        return w->window()->objectName() + u' ' + w->objectName() + (box ? QStringLiteral(" = ") + box->text() : QString());
    }

    static void Say(const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        if (event->type() == QEvent::Show && w->objectName() == QLatin1String("QuoteManager")) {
            QTimer::singleShot(0, [] { ReportManager(); });
        } else if (event->type() == QEvent::Show && w->isWindow()) {
            // Once the showing is done.
            QTimer::singleShot(0, [name = w->objectName()] { Say(QStringLiteral("shown: ") + name); });
        } else if (event->type() == QEvent::FocusIn) {
            Say(QStringLiteral("focus: ") + Control(w));
        } else if (event->type() == QEvent::KeyPress) {
            // Tab and Shift, once dealt with: the control that has the keyboard then. Told for the
            // control the key reaches first, not again as it goes on to its parents.
            const auto key = static_cast<QKeyEvent*>(event)->key();
            const QWidget* focus = QApplication::focusWidget();
            if ((key == Qt::Key_Tab || key == Qt::Key_Shift) && w == (focus ? focus : w->window()))
                QTimer::singleShot(0, [] { Say(QStringLiteral("keyed: ") + Control(QApplication::focusWidget())); });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A write beyond the user's file-size limit fails and is told; the signal would end the program.
    qbk::IgnoreFileSizeSignal();
    // Database failures are told in the program's own words, on one line or in one message box:
    // the SQL drivers' own warnings stay off standard error.
    qbk::DropQtSqlWarnings();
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
    // quotation manager shows once the program runs and each time it is shown again, each other
    // window shown, which control takes the keyboard (with a text box's text), and where the
    // keyboard is once a Tab or a Shift has been dealt with, so that a test driving the program
    // through the X server knows where its keys go; the program runs on.
    if (qgetenv("QBKVANTA_STARTUP_PROBE") == "quotation") {
        static QuotationProbe probe;
        QTimer::singleShot(0, [] { QuotationProbe::ReportManager(); });
        app.installEventFilter(&probe);
    }
    return app.exec();
}
