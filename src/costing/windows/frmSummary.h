// The selection summary window: the report of the current selection, built afresh on every
// showing from the main and costing windows, with a comment, print and save as rich text.
// Modal; ShowSummary() (payback_windows.h) shows it.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <functional>

#include "costing/summary/summary_report.h"

class QPrinter;

namespace qbk {

class frmSummary : public QDialog {
    Q_OBJECT
public:
    frmSummary();

    QTextEdit* RichTextBox1;
    QLineEdit* txtComment;
    QPushButton *cmdAddComment, *cmdPrint, *Command1, *CmdClose;

    // Seams of the common dialog, replaced by tests. The printer dialog gets the printer set up
    // (page range off, print range preset) and answers whether the user chose to print; the save
    // dialog answers the chosen file name ("" when cancelled).
    std::function<bool(QPrinter& printer, bool hasSelection)> printerDialog;
    std::function<QString()> saveDialog;
    // The clock of the date and time line.
    static std::function<QDateTime()>& Clock();

    // The report as built from the windows (also what the box shows after load).
    static summary::SummaryTable BuildFromWindows();

    void frmSummary_Form_Load();
    void frmSummary_cmdAddComment_Click();
    void frmSummary_cmdPrint_Click();
    void frmSummary_Command1_Click();
    void frmSummary_CmdClose_Click();

    // Writes the report to `path` as rich text; false (with a message shown) when it cannot.
    bool saveTo(const QString& path);

private:
    // The report text in the box, with the report's tab stops.
    void showReport(const QString& text);
};

}  // namespace qbk
