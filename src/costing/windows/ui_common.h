// Small helpers shared by the payback and summary windows.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <initializer_list>

namespace qbk::ui {

// A read-only text box of a field array: objectName "name(index)" for index 1..10, "name" for 0.
inline QLineEdit* ReadOnlyBox(QWidget* parent, const char* name, int index = 0) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(index > 0 ? QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index)
                                 : QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(70);
    return box;
}

inline QPushButton* Button(QWidget* parent, const char* name, const char* caption,
                           const char* tip = nullptr) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

// A row of command buttons all as wide as the widest caption needs, with room either side of it.
inline void EvenButtons(std::initializer_list<QPushButton*> buttons) {
    int width = 80;
    for (QPushButton* b : buttons) width = std::max(width, b->sizeHint().width() + 16);
    for (QPushButton* b : buttons) b->setMinimumWidth(width);
}

// The frames of these windows as the costing windows draw theirs: a thin rounded border with
// the caption in bold on its top edge.
inline const char* kFrameStyle =
    "QGroupBox{font-weight:bold;border:1px solid rgb(160,168,178);border-radius:4px;margin-top:8px;"
    "padding-top:6px;}"
    "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;left:8px;padding:0px 3px;}";

// The chart windows' File menu (Print Window, Close) and their status bar.
inline void ChartFileMenu(QMainWindow* w, QMenu*& file, QAction*& printWindow, QAction*& close) {
    file = w->menuBar()->addMenu("File");
    file->setObjectName("mnuFile");
    printWindow = file->addAction("Print Window");
    printWindow->setObjectName("mnuPrintWindow");
    file->addSeparator();
    close = file->addAction("Close");
    close->setObjectName("MnuClose");
    w->statusBar()->setObjectName("StatusBar1");
}

// Shows a modeless window, or brings it forward unchanged when it is open.
inline void ShowModeless(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}

}  // namespace qbk::ui
