#include "quotes/manager/Progress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include "common/qt/form_registry.h"

namespace qbk {

namespace {

// How long a shown window may take to reach the screen (a window manager maps it in its own time).
constexpr int kExposeWaitMs = 1000;

// Lets the window system's own events in (the window mapped and exposed, paints sent to the
// screen) and no input of the user: clicks and keys wait until the run is over.
void Settle() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace

Progress::Progress() {
    setObjectName(QStringLiteral("Progress"));
    setWindowTitle(QStringLiteral("Progress Form"));
    // A customised title bar with only the title hint has no close button, so the user cannot
    // dismiss the window from there during a run.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBar1);
    setFixedSize(380, 96);
}

void ProgressForm::begin(const std::string& message, int maximum) {
    Progress* p = FormInstance<Progress>::get();
    p->Label1->setText(QString());
    p->Label1->setText(QString::fromStdString(message));
    p->ProgressBar1->setMaximum(std::max(maximum, p->ProgressBar1->minimum()));
    p->show();
    p->raise();
    // On the screen and painted before the run goes on.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        Settle();
        const QWindow* w = p->windowHandle();
        if (!w || w->isExposed() || waited.elapsed() >= kExposeWaitMs) break;
        QThread::msleep(5);
    }
    p->repaint();
    Settle();
}

void ProgressForm::setRange(int minimum, int maximum, int value) {
    if (!FormInstance<Progress>::isLoaded()) return;
    Progress* p = FormInstance<Progress>::get();
    p->ProgressBar1->setRange(minimum, std::max(minimum, maximum));
    p->ProgressBar1->setValue(value);
    p->ProgressBar1->repaint();
    Settle();
}

void ProgressForm::advance() {
    if (!FormInstance<Progress>::isLoaded()) return;
    QProgressBar* bar = FormInstance<Progress>::get()->ProgressBar1;
    // The bar repaints itself when the step shows (a few items may share a pixel of its width);
    // the paint then reaches the screen, and a window shown late is painted whole.
    if (bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
    Settle();
}

void ProgressForm::end() { FormInstance<Progress>::unload(); }

}  // namespace qbk
