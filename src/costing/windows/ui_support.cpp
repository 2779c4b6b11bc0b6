/*
 * Gives text boxes their Enter and focus behaviour through event filters, and adds helpers that
 * print a window and tie one window to another. Each install function creates a filter owned by
 * the box it watches, so the filter goes when the box does. The filters keep no state, and one box
 * can carry both.
 */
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

class EnterAsBell : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                auto* box = qobject_cast<QLineEdit*>(watched);
                // insert() replaces the selection, so Enter pressed while the whole text is
                // selected puts character 7 in its place.
                if (box && !box->isReadOnly()) box->insert(QString(QChar(7)));
                // Swallows the key even for a read-only box, so neither the box nor a dialog's
                // default button reacts to Enter.
                return true;
            }
        }
        return false;
    }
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
