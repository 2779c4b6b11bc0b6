/*
 * Hands a dialog to the installed runner, or to QDialog::exec when none is set; neither way
 * returns the dialog's result.
 */
#include "common/qt/modal.h"

#include <QDialog>

namespace qbk {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

void RunModal(QDialog* dialog) {
    if (const ModalRunner& runner = Runner()) {
        runner(dialog);
        return;
    }
    dialog->exec();
}

void SetModalRunner(ModalRunner runner) { Runner() = std::move(runner); }

}  // namespace qbk
