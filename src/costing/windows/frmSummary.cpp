#include "costing/windows/frmSummary.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include "common/file_write.h"
#include "common/qt/numtext_qt.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/summary/summary_report.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "costing/windows/ui_common.h"

namespace qbk {

namespace {

// Lets the report builder read the main window by control name without knowing its type. A null
// form reads as empty texts and unchecked boxes, so the report can be built without that window.
class MainSource : public summary::FieldSource {
public:
    explicit MainSource(engine::HRForm* f) : f_(f) {}
    std::string text(std::string_view c) const override { return f_ ? f_->text(c) : std::string(); }
    bool checked(std::string_view c) const override { return f_ && f_->checked(c); }

private:
    engine::HRForm* f_;
};

// The same adapter for the costing window, whose form type is a different one, with the same
// answers for a null form.
class CostingSource : public summary::FieldSource {
public:
    explicit CostingSource(payback::CostingForm* f) : f_(f) {}
    std::string text(std::string_view c) const override { return f_ ? f_->text(c) : std::string(); }
    bool checked(std::string_view c) const override { return f_ && f_->checked(c); }

private:
    payback::CostingForm* f_;
};

// A key that is not in the settings gives an empty string.
std::string Setting(QSettings& s, const char* key) {
    return s.value(QString::fromLatin1(key)).toString().toStdString();
}

// The maker's address block: section "Maker" of the installation settings.
summary::MakerBlock MakerFromSettings() {
    std::unique_ptr<QSettings> s = InstallSettings();
    // The keys below are relative to this group, so it has to be open while they are read.
    s->beginGroup("Maker");
    // The values go in by position, so their order must stay that of the fields of MakerBlock.
    summary::MakerBlock m{Setting(*s, "Company"),   Setting(*s, "Address1"), Setting(*s, "Address2"),
                          Setting(*s, "Address3"),  Setting(*s, "Country"),  Setting(*s, "Telephone"),
                          Setting(*s, "Fax"),       Setting(*s, "Email"),    Setting(*s, "Web")};
    s->endGroup();
    return m;
}

// The system's long time form, as the clock of the desktop shows it: without the time zone that
// Qt's long format adds.
QString LongTime(const QLocale& locale, const QTime& time) {
    // Drops each unquoted t, the zone mark of a Qt time format, and trims the blank it leaves:
    // "HH:mm:ss t" becomes "HH:mm:ss". A t inside single quotes is literal text and stays.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar ch : format) {
        // A doubled quote, which stands for a literal one, flips the flag twice and so leaves it
        // as it was.
        if (ch == '\'') quoted = !quoted;
        if (!quoted && ch == 't') continue;
        out += ch;
    }
    return locale.toString(time, out.trimmed());
}

// The report's tab stops on every paragraph of `doc`, for a layout of `dpi` dots per inch.
void SetReportTabStops(QTextDocument& doc, double dpi) {
    QList<QTextOption::Tab> tabs;
    for (const double pt : summary::kSummaryTabStopsPt) tabs << QTextOption::Tab(pt * dpi / 72.0, QTextOption::LeftTab);
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(format);
}

// The choice to print the selection is offered, and preset, only when some text is selected. The
// result is false when the user cancels.
bool ShowPrinterDialog(QWidget* parent, QPrinter& printer, bool hasSelection) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    dialog.setPrintRange(hasSelection ? QAbstractPrintDialog::Selection
                                      : QAbstractPrintDialog::AllPages);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

std::function<QDateTime()>& frmSummary::Clock() {
    // One function for the whole program, returned by reference so that a caller can put another
    // clock in its place. The change holds for summaries built afterwards.
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}

frmSummary::frmSummary() {
    setObjectName("frmSummary");
    setWindowTitle(" Coil Selection / Rating Summary");
    setModal(true);

    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName("RichTextBox1");
    RichTextBox1->setAcceptRichText(false);
    RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);
    QFont font("Arial");
    font.setPointSizeF(8.25);
    font.setBold(true);
    RichTextBox1->setFont(font);
    // The report's own tab stops (showReport), then every half inch, as a rich-text box and the
    // word processors have them.
    RichTextBox1->setTabStopDistance(RichTextBox1->logicalDpiX() / 2.0);
    RichTextBox1->setMinimumSize(620, 480);

    txtComment = new QLineEdit(this);
    txtComment->setObjectName("txtComment");
    txtComment->setToolTip("Place comment here to be added to end of summary");
    txtComment->setMinimumWidth(300);   // the button beside it has a long caption
    cmdAddComment = ui::Button(
        this, "cmdAddComment",
        "To add comment to end of summary place text in text box to left and press this button",
        "Press this button to add comment to summary");
    cmdAddComment->setStyleSheet("text-align: left");
    cmdPrint = ui::Button(this, "cmdPrint", "Print", "Send a copy of the summary to a printer");
    Command1 = ui::Button(this, "Command1", "Save",
                          "Save file as rtf for viewing in word processor software");
    CmdClose = ui::Button(this, "CmdClose", "Close");

    // Enter in the comment box must not press a button.
    for (QPushButton* b : {cmdAddComment, cmdPrint, Command1, CmdClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* comment = new QHBoxLayout;
    comment->addWidget(txtComment, 1);
    comment->addWidget(cmdAddComment);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(Command1);
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(RichTextBox1, 1);
    top->addLayout(comment);
    top->addLayout(buttons);

    printerDialog = [this](QPrinter& p, bool sel) { return ShowPrinterDialog(this, p, sel); };
    saveDialog = [this] {
        // In the user's documents folder, as the documents the program writes; never in the
        // folder the program happened to be started from.
        QString folder = DocumentsFolder();
        if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
        return QFileDialog::getSaveFileName(this, "Save Summary", folder,
                                            "Rich Text Format (*.rtf)", nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };

    connect(cmdAddComment, &QPushButton::clicked, this, &frmSummary::frmSummary_cmdAddComment_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSummary::frmSummary_cmdPrint_Click);
    connect(Command1, &QPushButton::clicked, this, &frmSummary::frmSummary_Command1_Click);
    connect(CmdClose, &QPushButton::clicked, this, &frmSummary::frmSummary_CmdClose_Click);

    frmSummary_Form_Load();
}

summary::SummaryTable frmSummary::BuildFromWindows() {
    const costing::CostingLinks& links = costing::Links();
    // An empty link gives a null form, which the sources turn into empty fields.
    MainSource main(links.mainWindow ? links.mainWindow() : nullptr);
    CostingSource costing(links.costingWindow ? links.costingWindow() : nullptr);
    // The clock is read once for both date and time, so a report made at midnight cannot pair one
    // day's date with the next day's time.
    const QDateTime now = Clock()();
    const QLocale locale = QLocale::system();
    return summary::BuildSummaryTable(summary::SummaryInputs{
        main, costing, links.mainModeText ? links.mainModeText() : std::string(),
        costing::Costing().Cost.CostingDone,
        locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
        LongTime(locale, now.time()).toStdString(), MakerFromSettings(),
        UserNumberFormat()});
}

void frmSummary::showReport(const QString& text) {
    RichTextBox1->setPlainText(text);
    SetReportTabStops(*RichTextBox1->document(), RichTextBox1->logicalDpiX());
}

void frmSummary::frmSummary_Form_Load() {
    showReport(QString::fromStdString(summary::SummaryText(BuildFromWindows())));
}

void frmSummary::frmSummary_cmdAddComment_Click() {
    showReport(QString::fromStdString(summary::WithComment(RichTextBox1->toPlainText().toStdString(),
                                                           txtComment->text().toStdString())));
    AppDialogs().message("A comment has been added to the end of the summary.", "Comment Added",
                         MsgIcon::Information);
}

void frmSummary::frmSummary_cmdPrint_Click() {
    QPrinter printer;
    const bool hasSelection = RichTextBox1->textCursor().hasSelection();
    printer.setPrintRange(hasSelection ? QPrinter::Selection : QPrinter::AllPages);
    if (!printerDialog || !printerDialog(printer, hasSelection)) return;   // cancelled
    if (!printer.isValid()) {
        AppDialogs().message("The form can't be printed.", "", MsgIcon::None);
        return;
    }
    // The whole report or only the selected text, with the report's tab stops: the printed page
    // lays them out from 96 dots per inch, as it does the text.
    QTextDocument page;
    page.setDefaultFont(RichTextBox1->document()->defaultFont());
    QTextCursor(&page).insertFragment(hasSelection ? RichTextBox1->textCursor().selection()
                                                   : QTextDocumentFragment(RichTextBox1->document()));
    SetReportTabStops(page, 96.0);
    page.print(&printer);
    if (printer.printerState() == QPrinter::Error)
        AppDialogs().message("The form can't be printed.", "", MsgIcon::None);
}

void frmSummary::frmSummary_Command1_Click() {
    if (!saveDialog) return;
    QString path = saveDialog();
    if (path.isEmpty()) return;   // cancelled
    // A name without an extension gets one, "summary" becoming "summary.rtf", while "summary.txt"
    // stays as typed. This must come before the existence test, which has to look at the final
    // name.
    if (QFileInfo(path).suffix().isEmpty()) path += ".rtf";
    if (QFileInfo::exists(path) &&
        !AppDialogs().confirm(QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                  .arg(QFileInfo(path).fileName())
                                  .toStdString(),
                              "Save Summary", MsgIcon::Exclamation))
        return;
    saveTo(path);
}

bool frmSummary::saveTo(const QString& path) {
    // The rich text is made from the box, so comments and edits are saved too.
    const std::string rtf = summary::SummaryRtf(RichTextBox1->toPlainText().toStdString());
    // The result is an error number, 0 for success; otherwise the number supplies the reason shown
    // in the message.
    const int err = WriteFileWhole(QFile::encodeName(path).toStdString(), rtf);
    if (err != 0)
        AppDialogs().message(QStringLiteral("The summary could not be saved as %1.\n%2")
                                 .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(FileErrorText(err)))
                                 .toStdString(),
                             "Save Summary", MsgIcon::Exclamation);
    return err == 0;
}

void frmSummary::frmSummary_CmdClose_Click() { close(); }

}  // namespace qbk
