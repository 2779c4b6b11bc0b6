#include "costing/windows/ui_support.h"

#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWindow>

#include "common/qt/qt_dialogs.h"
#include "platform/printing/window_printer.h"

namespace qbk::costing {

namespace {

bool IsEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

class EnterAsBell : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsEnter(event)) return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && !box->isReadOnly()) box->insert(QString(QChar(7)));
        return true;
    }
};

class SwallowEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return IsEnter(event); }
};

class SelectAll : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            auto* box = qobject_cast<QLineEdit*>(watched);
            // After the mouse press that gave the focus, or the click would undo the selection.
            if (box) QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return false;
    }
};

}  // namespace

void ReplaceEnterByBell(QLineEdit* box) { box->installEventFilter(new EnterAsBell(box)); }
void IgnoreEnter(QLineEdit* box) { box->installEventFilter(new SwallowEnter(box)); }
void SelectAllOnEntry(QLineEdit* box) { box->installEventFilter(new SelectAll(box)); }

void PrintWindowOrSay(QWidget* window) {
    // A null window gives the same message as a failed print.
    if (!window || !AppWindowPrinter().printWindow(*window))
        AppDialogs().message("The window can't be printed.", "", MsgIcon::None);
}

void SetOwnerWindow(QWidget* window, QWidget* owner) {
    if (!window) return;
    window->winId();   // creates the native window
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    QWindow* ownerHandle = nullptr;
    if (owner) {
        owner->winId();
        ownerHandle = owner->windowHandle();
    }
    // A null ownerHandle clears an owner set by an earlier call.
    handle->setTransientParent(ownerHandle);
}


}  // namespace qbk::costing
