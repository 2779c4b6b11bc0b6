/*
 * Builds a fixed-size, frameless splash window and hands over to the main window when its bar is
 * full or the user clicks. The constructor creates the widgets and starts both timers, so the
 * countdown runs from construction, not from showing. The progress tick, the mouse handler and the
 * event filter all end in finish(). That method sets finished_ before doing anything else, and the
 * flag turns any later tick or click into a no-op.
 */
#include "selection/frmSplashHR.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "common/qt/form_registry.h"
#include "selection/build_info.h"
#include "selection/frmHR.h"
#include "selection/images.h"

namespace qbk {

frmSplashHR::frmSplashHR() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmSplashHR");
    setWindowTitle(build::kTitle);
    setWindowIcon(images::AppIcon());
    setFixedSize(520, 320);
    setAutoFillBackground(true);
    setStyleSheet("#frmSplashHR{background:rgb(232,237,243);border:1px solid rgb(80,96,116);}"
                  "QFrame#Frame1{background:white;border:1px solid rgb(150,160,172);border-radius:4px;}"
                  "QFrame#Frame1 QLabel{background:transparent;}");
    // A QWidget subclass paints its style sheet background and border only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground);

    const QString maker = build::kMakerName;
    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(14, 14, 492, 244);
    Frame1->setToolTip(maker);

    auto label = [&](const char* name, const QString& text, QRect geometry) {
        auto* l = new QLabel(text, Frame1);
        l->setObjectName(name);
        l->setGeometry(geometry);
        l->setToolTip(maker);
        // The labels cover the frame and get the presses first, so the filter has to sit on each
        // of them.
        l->installEventFilter(this);
        return l;
    };
    Image1 = label("Image1", QString(), QRect(18, 16, 200, 64));
    Image1->setPixmap(images::Logo(QSize(200, 64), devicePixelRatioF()));
    Label3 = label("Label3", "VANTA", QRect(240, 12, 236, 72));
    QFont big = Label3->font();
    big.setPointSizeF(34);
    big.setBold(true);
    Label3->setFont(big);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setStyleSheet("color:rgb(11,60,125);");
    Label2 = label("Label2", "Heat Pipe Heat Recovery Software", QRect(18, 100, 458, 30));
    QFont sub = Label2->font();
    sub.setPointSizeF(13);
    sub.setBold(true);
    Label2->setFont(sub);
    Label4 = label("Label4", "Platform: Windows 95/98/ME/NT/2000/XP", QRect(18, 150, 300, 22));
    lblVersion = label("lblVersion", QString("Version %1.%2").arg(build::kVersionMajor).arg(build::kVersionMinor),
                       QRect(18, 176, 300, 22));
    Label5 = label("Label5", "Loading...", QRect(18, 210, 200, 22));
    QFont loading = Label5->font();
    loading.setBold(true);
    Label5->setFont(loading);
    Label5->setStyleSheet("color:rgb(210,40,30);");
    Frame1->installEventFilter(this);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(14, 274, 492, 24);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(20);
    // The default coarse timer may be off by about five percent; the precise type keeps the bar's
    // steps even.
    Timer2->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    Timer1->start();
    Timer2->start();
}

void frmSplashHR::Timer1_Timer() {
    if (finished_) return;
    // isHidden() reports the label's own flag, so the toggle also works while the splash itself is
    // not visible.
    Label5->setVisible(Label5->isHidden());
}

void frmSplashHR::Timer2_Timer() {
    if (finished_) return;
    // The tick that finds 99 sets 100 and leaves the full bar to be painted; the next one, the
    // 101st, finishes, after about 2.02 seconds.
    if (ProgressBar1->value() < 100)
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    else
        finish();
}

void frmSplashHR::finish() {
    if (finished_) return;
    finished_ = true;
    Timer1->stop();
    Timer2->stop();
    frmHR& main = MainWindow();
    main.show();
    main.raise();
    main.activateWindow();
    // This stays last: no member is touched once the instance has been unloaded.
    FormInstance<frmSplashHR>::unload();
}

void frmSplashHR::mousePressEvent(QMouseEvent* e) {
    e->accept();
    finish();
}

bool frmSplashHR::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The frame's empty area does not react; the labels, the logo and the bar do.
        if (watched != Frame1) finish();
        // Consuming the press stops it from travelling up to the window, where mousePressEvent
        // would finish even for the frame's empty area.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ShowSplash() {
    frmSplashHR* s = FormInstance<frmSplashHR>::get();
    // Without a screen the window keeps its default position. On an available area of 1920 by 1040
    // at the origin, the 520 by 320 window lands at (700, 360).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = s->frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        s->move(r.topLeft());
    }
    s->show();
    s->raise();
}

}  // namespace qbk
