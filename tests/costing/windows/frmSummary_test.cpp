#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <QUrl>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/payback/payback_fakes.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "engine/memory_form.h"
#include "support/fake_dialogs.h"
#include "support/full_disk.h"
#include "summary_fixture.h"

namespace qbk {
namespace {

using engine::MemoryForm;

class SummaryWindow : public test::SummaryTest {
protected:
    void SetUp() override {
        test::SummaryTest::SetUp();
        main.set("txtAirVolSupplyVertical", "1.96");
        main.set("txtAirVolExtractVertical", "2.04");
        main.set("txtFaceVelSupplyVertical", "2.1");
        main.set("txtCoilCode", "QV4/10/26/994/AL");
        costing.texts = {{"cmbCountry", "United Kingdom"}, {"cmbDrainpanType", "None"},
                         {"txtExchangeRate", "1"},         {"txtEnergyCost", "0.03"},
                         {"txtAnnualRunHours", "3000"},    {"txtAnnualEnergySaving", "54450"},
                         {"txtAnnualEnergyCostSaving", "1634"},
                         {"txtPayBackCost", "37"},         {"txtSize", "1150 x 2340 x 435"},
                         {"txtWeight", "212"},             {"txtExWorksPriceSterling", "5000"},
                         {"txtExWorksPriceForeign", "5000"}};
        costing.checks = {{"optPaybackDesign", true}};
        auto s = InstallSettings();
        s->setValue("Maker/Company", QString::fromUtf8("QBK Air Caf\u00e9 Ltd"));
        s->setValue("Maker/Telephone", "+44 1234 567890");
        s->setValue("Maker/Web", "www.example.com");
        s->sync();
    }
    frmSummary* open() { return FormInstance<frmSummary>::get(); }
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(SummaryWindow, ShowsTheReportAndLeavesTheMainWindowsAirVolumes) {
    frmSummary* w = open();
    EXPECT_EQ(w->windowTitle(), " Coil Selection / Rating Summary");
    EXPECT_TRUE(w->isModal());
    const QString text = w->RichTextBox1->toPlainText();
    // The second report is built after the window has made its own. They can match to the letter
    // because the clock stands still and the inputs are unchanged.
    EXPECT_EQ(text.toStdString(), summary::SummaryText(frmSummary::BuildFromWindows()));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Supply Air Vol: \t\t2.0\tm\u00b3/s")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Extract Air Vol: \t\t2.0\tm\u00b3/s")));
    EXPECT_TRUE(text.contains("Mode:" + QString(36, ' ') + "Rating "));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Ex-Works Price:\t\t5000\t\u00a3")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("QBK Air Caf\u00e9 Ltd")));
    EXPECT_TRUE(text.contains("Tel: +44 1234 567890"));
    // The date layout depends on the machine's locale, so the expected text is made with the same
    // locale instead of being spelt out.
    EXPECT_TRUE(text.contains(QLocale::system().toString(QDate(2026, 12, 21), QLocale::ShortFormat) +
                              "    "));
    // Either clock form is accepted, since the locale decides between them.
    EXPECT_TRUE(text.contains(QLocale::system().toString(QTime(18, 30, 5), "HH:mm:ss")) ||
                text.contains("6:30:05"));
    EXPECT_FALSE(text.contains("UTC"));
    EXPECT_EQ(main.text("txtAirVolSupplyVertical"), "1.96");   // the user's entry stays
    // Comparing the text alone would miss a write of the same value; the empty write list shows
    // that building the report set nothing on the main form.
    EXPECT_TRUE(main.writes().empty());
    EXPECT_EQ(w->RichTextBox1->font().family(), "Arial");
    EXPECT_TRUE(w->RichTextBox1->font().bold());
    EXPECT_EQ(w->txtComment->toolTip(), "Place comment here to be added to end of summary");
    EXPECT_EQ(w->Command1->toolTip(), "Save file as rtf for viewing in word processor software");
    EXPECT_EQ(w->cmdPrint->toolTip(), "Send a copy of the summary to a printer");
}

TEST_F(SummaryWindow, BeforeCostingTheCostingLinesReadNA) {
    // SetUp marks costing as done, so this must be undone before open(), which is when the report
    // is built.
    costing::Costing().Cost.CostingDone = false;
    const QString text = open()->RichTextBox1->toPlainText();
    EXPECT_TRUE(text.contains("Ex-Works Price:\t\tN/A\tN/A"));
    EXPECT_TRUE(text.contains("Payback Period:\t\tN/A\t"));
}

TEST_F(SummaryWindow, CommentsAreAppendedAfterTheReport) {
    frmSummary* w = open();
    const QString report = w->RichTextBox1->toPlainText();
    // Braces and the backslash are control characters in RTF. They must come out as ordinary text,
    // as must the non-ASCII letter.
    w->txtComment->setText(QString::fromUtf8("Site: M\u00fcller {north} \\ wing"));
    w->cmdAddComment->click();
    EXPECT_EQ(w->RichTextBox1->toPlainText(),
              report + "\n" + QString::fromUtf8("Site: M\u00fcller {north} \\ wing"));
    EXPECT_EQ(w->txtComment->text(), QString::fromUtf8("Site: M\u00fcller {north} \\ wing"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "A comment has been added to the end of the summary.");
    EXPECT_EQ(dialogs.shown[0].title, "Comment Added");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Information);
    // An empty comment is not refused: it still adds its line break, so the text now ends in
    // "wing" and a newline.
    w->txtComment->clear();
    w->cmdAddComment->click();
    EXPECT_TRUE(w->RichTextBox1->toPlainText().endsWith("wing\n"));
}

TEST_F(SummaryWindow, SaveAddsTheExtensionAsksBeforeReplacingAndWritesRtf) {
    frmSummary* w = open();
    // The hook returns a name without an extension; the file must appear as summary.rtf and
    // nothing may be left under the bare name.
    w->saveDialog = [this] { return path("summary"); };
    w->Command1->click();
    ASSERT_TRUE(QFile::exists(path("summary.rtf")));
    EXPECT_FALSE(QFile::exists(path("summary")));
    QFile f(path("summary.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    f.close();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    // RTF writes a character outside ASCII as its decimal code, here 176 for the degree sign,
    // followed by a substitute for readers that cannot show it.
    EXPECT_TRUE(rtf.contains("\\u176?C"));
    EXPECT_TRUE(dialogs.shown.empty());

    // Existing file: No keeps it, Yes replaces it.
    w->txtComment->setText("second");
    w->cmdAddComment->click();
    // Adding the comment raised a message of its own, which would upset the count of one below.
    dialogs.clear();
    dialogs.answers = {false};
    // The hook still returns the bare name, and no such file exists. The question can only come up
    // if the check is made on the name with the extension added.
    w->Command1->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].question);
    EXPECT_EQ(dialogs.shown[0].title, "Save Summary");
    QFile again(path("summary.rtf"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_FALSE(again.readAll().contains("second"));
    again.close();
    dialogs.answers = {true};
    w->Command1->click();
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll().contains("second"));
}

// The save dialog opens in the user's documents folder, not in the folder the program was started
// from; without a documents folder, in the home folder.
TEST_F(SummaryWindow, TheSaveDialogOpensInTheDocumentsFolder) {
    QTemporaryDir home, started;
    ASSERT_TRUE(home.isValid() && started.isValid());
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString oldCurrent = QDir::currentPath();
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_CONFIG_HOME");
    QDir::setCurrent(started.path());
    frmSummary* w = open();
    auto openedIn = [&] {
        QString folder;
        bool seen = false;
        // The dialog is modal: it is looked for once it is up, read and cancelled.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            folder = dialog->directory().absolutePath();
            EXPECT_EQ(dialog->windowTitle(), "Save Summary");
            dialog->reject();
            poll.stop();
        });
        poll.start();
        w->Command1->click();
        EXPECT_TRUE(seen);
        return folder.toStdString();
    };
    QDir(home.path()).mkdir("Documents");
    EXPECT_EQ(openedIn(), QDir(home.filePath("Documents")).absolutePath().toStdString());
    QDir(home.filePath("Documents")).removeRecursively();
    EXPECT_EQ(openedIn(), QDir(home.path()).absolutePath().toStdString());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(QDir(started.path()).isEmpty());
    QDir::setCurrent(oldCurrent);
    qputenv("HOME", oldHome);
    if (!oldConfig.isNull()) qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(SummaryWindow, CancelWritesNothingAndAFailedWriteIsReported) {
    frmSummary* w = open();
    // An empty name is how the hook reports that the picker was cancelled.
    w->saveDialog = [] { return QString(); };
    w->Command1->click();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    w->saveDialog = [this] { return path("no/such/folder/summary.rtf"); };
    w->Command1->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("The summary could not be saved"), std::string::npos);
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(w->RichTextBox1->toPlainText().isEmpty());
}

TEST_F(SummaryWindow, OnAFullDiskNothingIsLostAndTheUserIsTold) {
    frmSummary* w = open();
    for (const bool replacing : {false, true}) {
        // Each pass gets a fresh disk, so the file count at the end starts from a known state.
        test::FullDisk disk;
        ASSERT_TRUE(disk.ready());
        if (replacing) disk.Put("summary.rtf", "{\\rtf1 the summary saved before}");
        const QString target = QString::fromStdString((disk.dir() / "summary.rtf").string());
        // The lambda refers to this pass's target, so it has to be set again in each pass before
        // the click.
        w->saveDialog = [&] { return target; };
        dialogs.clear();
        dialogs.answers = {true};   // replace it
        disk.Fill();
        w->Command1->click();
        disk.Free();
        ASSERT_FALSE(dialogs.shown.empty()) << disk.how();
        // When a file is being replaced, the question comes first and the failure after it, so the
        // last message is the one to check.
        EXPECT_NE(dialogs.lastText().find("The summary could not be saved"), std::string::npos) << dialogs.lastText();
        EXPECT_EQ(dialogs.shown.back().icon, MsgIcon::Exclamation);
        if (replacing)
            EXPECT_EQ(disk.Read("summary.rtf"), "{\\rtf1 the summary saved before}");
        else
            EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(disk.Files(), replacing ? 1u : 0u) << "no temporary file stays";
    }
}

TEST_F(SummaryWindow, PrintsTheWholeReportOrTheSelection) {
    frmSummary* w = open();
    // Both variables start at the opposite of what is expected, so the checks fail if the hook is
    // never called.
    bool sawSelection = true;
    QPrinter::PrintRange range = QPrinter::Selection;
    w->printerDialog = [&](QPrinter& p, bool hasSelection) {
        sawSelection = hasSelection;
        // The range is read before the hook changes anything, which shows that the window sets it
        // before asking for a printer.
        range = p.printRange();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path("all.pdf"));
        return true;
    };
    w->cmdPrint->click();
    EXPECT_FALSE(sawSelection);
    EXPECT_EQ(range, QPrinter::AllPages);
    // QFileInfo gives size 0 for a file that does not exist, so this covers both a missing and an
    // empty PDF.
    EXPECT_GT(QFileInfo(path("all.pdf")).size(), 0);
    EXPECT_TRUE(dialogs.shown.empty());

    QTextCursor c = w->RichTextBox1->textCursor();
    // Placing the cursor at 0 and moving with KeepAnchor selects the first line, which turns the
    // next print into a selection print.
    c.setPosition(0);
    c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    w->RichTextBox1->setTextCursor(c);
    w->printerDialog = [&](QPrinter& p, bool hasSelection) {
        sawSelection = hasSelection;
        range = p.printRange();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path("selection.pdf"));
        return true;
    };
    w->cmdPrint->click();
    EXPECT_TRUE(sawSelection);
    EXPECT_EQ(range, QPrinter::Selection);
    EXPECT_GT(QFileInfo(path("selection.pdf")).size(), 0);

    w->printerDialog = [&](QPrinter&, bool) { return false; };   // cancelled
    w->cmdPrint->click();
    EXPECT_TRUE(dialogs.shown.empty());
}

// The file Save writes, opened by a real word processor: every line of the report with °, ³ and
// £ intact.
TEST_F(SummaryWindow, LibreOfficeReadsTheSavedFile) {
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "no soffice";
    frmSummary* w = open();
    // The last character lies outside the Western code pages, so it survives only if the file
    // carries Unicode codes.
    w->txtComment->setText(QString::fromUtf8("Caf\u00e9 \u00b0 \u00b3 \u00a3 \u4e2d"));
    w->cmdAddComment->click();
    w->saveDialog = [this] { return path("report.rtf"); };
    w->Command1->click();
    ASSERT_TRUE(QFile::exists(path("report.rtf")));
    QProcess lo;
    // The input name below is relative, and the converted report.txt is written to the working
    // directory.
    lo.setWorkingDirectory(dir.path());
    // A profile of its own keeps the run apart from the user's settings and from a LibreOffice
    // that is already open.
    lo.start("soffice", {"--headless", "-env:UserInstallation=" + QUrl::fromLocalFile(path("lo-profile")).toString(),
                         "--convert-to", "txt:Text (encoded):UTF8", "report.rtf"});
    ASSERT_TRUE(lo.waitForFinished(90000));
    QFile out(path("report.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(out.readAll());
    // The converter may add a byte order mark, carriage returns and closing line ends. They are no
    // part of the report, so they go before the comparison.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.remove('\r');
    while (text.endsWith('\n')) text.chop(1);
    QString expected = w->RichTextBox1->toPlainText();
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(text.contains(QString::fromUtf8("\u00b0C")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("m\u00b3/s")));
    EXPECT_TRUE(text.contains(QString::fromUtf8("\u00a3/kWh")));
}

}  // namespace
}  // namespace qbk
