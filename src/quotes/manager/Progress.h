// The progress window of the document generators: a label above a progress bar, shown modeless
// while a document is made. It has no behaviour of its own; ProgressForm drives it.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <string>

#include "common/progress.h"

namespace qbk {

class Progress : public QWidget {
    Q_OBJECT
public:
    Progress();

    QLabel* Label1;
    QProgressBar* ProgressBar1;
};

// A run's progress in the progress window: begin loads and shows it with the message and waits
// until it is on the screen and painted, each step raises the bar by one and lets the paint reach
// the screen at once (the window system's events are handled meanwhile, the user's input waits
// until the run is over), end hides and unloads it.
class ProgressForm : public ProgressSink {
public:
    void begin(const std::string& message, int maximum) override;
    void setRange(int minimum, int maximum, int value) override;
    void advance() override;
    void end() override;
};

}  // namespace qbk
