// The splash window: shown at start (stand-alone) and before the main window opens for a new
// quotation item. Its progress bar fills in 100 ticks of 20 ms; on the tick after, or on a click,
// it shows the main window and unloads itself, once.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

namespace qbk {

class frmSplashHR : public QWidget {
    Q_OBJECT
public:
    frmSplashHR();

    void Timer1_Timer();   // 500 ms: blinks "Loading..."
    void Timer2_Timer();   // 20 ms: advances the progress bar, then finishes
    // Shows the main window and unloads the splash; later calls do nothing.
    void finish();
    bool finished() const { return finished_; }

    QFrame* Frame1;
    QLabel *Image1, *Label2, *Label3, *Label4, *Label5, *lblVersion;
    QProgressBar* ProgressBar1;
    QTimer *Timer1, *Timer2;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool finished_ = false;
};

// Shows the splash window (modeless), creating it when it is not loaded.
void ShowSplash();

}  // namespace qbk
