// Running a window modally, as a seam: the windows that block their caller (the password window
// of Calculate, the selection summary) go through RunModal, and tests install a runner that works
// the window and returns, so that no test ever waits on a modal window.
#pragma once

#include <functional>

class QDialog;

namespace qbk {

// Shows `dialog` modally and returns when it is hidden again.
using ModalRunner = std::function<void(QDialog*)>;
void RunModal(QDialog* dialog);
void SetModalRunner(ModalRunner runner);   // empty restores QDialog::exec

}  // namespace qbk
