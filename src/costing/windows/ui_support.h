// Small pieces the costing windows share: the box behaviours (Enter turned into character 7,
// whole text selected on entry), printing a window's image, and running a window modally through
// a seam that tests replace.
#pragma once

#include <QObject>
#include <functional>

#include "common/qt/modal.h"

class QDialog;
class QLineEdit;
class QWidget;

namespace qbk::costing {

// Enter (13) typed into the box becomes character 7, which no number contains.
void ReplaceEnterByBell(QLineEdit* box);
// Enter typed into the box does nothing: the box keeps its text and the window's default button
// is not pressed.
void IgnoreEnter(QLineEdit* box);
// Entering the box selects its whole text.
void SelectAllOnEntry(QLineEdit* box);

// Prints the window's image through the program's printer seam; on failure says
// "The window can't be printed." and the window stays as it was.
void PrintWindowOrSay(QWidget* window);

// Makes `owner` the window that `window` stands over (and returns to when it goes), without
// changing who owns the widget. A null owner leaves it free-standing.
void SetOwnerWindow(QWidget* window, QWidget* owner);

// Shows `dialog` modally and returns when it is hidden again: the program's one modal seam
// (common/qt/modal.h), which tests replace.
using qbk::ModalRunner;
using qbk::RunModal;
using qbk::SetModalRunner;

}  // namespace qbk::costing
