/*
 * Shows messages and yes/no questions in Qt boxes over the active window, and gives the program
 * one Dialogs object to reach them. AppDialogs returns the object installed through SetAppDialogs,
 * or a built-in QtDialogs. The installed pointer is not owned: reset it to nullptr before its
 * object goes away.
 */
#include "qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace qbk {

namespace {

QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString titleOf(const std::string& title) {
    return title.empty() ? QString::fromUtf8(kAppTitle) : QString::fromStdString(title);
}

Dialogs* g_dialogs = nullptr;

}  // namespace

void QtDialogs::message(const std::string& text, const std::string& title, MsgIcon icon) {
    QMessageBox box(toQt(icon), titleOf(title), QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QtDialogs::confirm(const std::string& text, const std::string& title, MsgIcon icon) {
    QMessageBox box(toQt(icon), titleOf(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter answers No, and closing the box counts as No too, since nothing but Yes returns true.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Dialogs& AppDialogs() {
    static QtDialogs real;
    return g_dialogs ? *g_dialogs : real;
}

void SetAppDialogs(Dialogs* dialogs) { g_dialogs = dialogs; }

}  // namespace qbk
