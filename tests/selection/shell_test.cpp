// The application shell around the main window: splash, About and system information, help,
// exit, printing the window, window activation and the hooks of the costing side.
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <map>
#include <set>

#include "common/qt/settings.h"
#include "platform/sysinfo/sysinfo.h"
#include "selection/hr_misc.h"
#include "selection_fixture.h"

namespace qbk::test {
namespace {

// ---- splash -----------------------------------------------------------------------------------

using Splash = SelectionTest;

TEST_F(Splash, TimersRunFromLoad) {
    ShowSplash();
    frmSplashHR* s = FormInstance<frmSplashHR>::get();
    EXPECT_TRUE(s->Timer1->isActive());
    EXPECT_EQ(s->Timer1->interval(), 500);
    EXPECT_TRUE(s->Timer2->isActive());
    EXPECT_EQ(s->Timer2->interval(), 20);
    EXPECT_EQ(s->ProgressBar1->value(), 0);
    EXPECT_EQ(s->Label5->text(), "Loading...");
    EXPECT_EQ(s->Label3->text(), "VANTA");
    EXPECT_EQ(s->lblVersion->text(), "Version 2.5");
    EXPECT_EQ(s->Label4->text(), "Platform: Windows 95/98/ME/NT/2000/XP");
    EXPECT_EQ(s->Frame1->toolTip(), "Quillbrook");
    EXPECT_EQ(s->Label2->toolTip(), "Quillbrook");
    // Both timers are checked while running and then stopped, so that the direct calls below are
    // all that changes Label5. Each Timer1_Timer call flips its hidden state: shown, hidden,
    // shown.
    s->Timer1->stop();
    s->Timer2->stop();
    EXPECT_FALSE(s->Label5->isHidden());
    s->Timer1_Timer();
    EXPECT_TRUE(s->Label5->isHidden());
    s->Timer1_Timer();
    EXPECT_FALSE(s->Label5->isHidden());
}

TEST_F(Splash, FinishesOnTheTickAfterTheBarIsFull) {
    ShowSplash();
    frmSplashHR* s = FormInstance<frmSplashHR>::get();
    s->Timer2->stop();
    // Ticked by hand, one tick adds one to the bar, so 100 ticks bring it to 100 with the splash
    // still loaded. Tick 101 is the one that shows the main window and unloads the splash. At the
    // timer's 20 ms this is about two seconds.
    for (int tick = 1; tick <= 100; ++tick) s->Timer2_Timer();
    EXPECT_EQ(s->ProgressBar1->value(), 100);
    // win() is evaluated only if the form is already loaded, so the check holds both for a main
    // window not yet loaded and for one loaded but hidden.
    EXPECT_FALSE(FormInstance<frmHR>::isLoaded() && win().isVisible());
    EXPECT_TRUE(FormInstance<frmSplashHR>::isLoaded());
    s->Timer2_Timer();   // tick 101
    EXPECT_TRUE(win().isVisible());
    EXPECT_FALSE(FormInstance<frmSplashHR>::isLoaded());
    // The unload has taken the splash out of FormInstance, but the object is still used through s
    // to see that both timers were stopped.
    EXPECT_FALSE(s->Timer2->isActive());
    EXPECT_FALSE(s->Timer1->isActive());
}

TEST_F(Splash, ClickFinishesAtOnceAndOnlyOnce) {
    // Four targets are child widgets found by object name; "background" stands for the form
    // itself, clicked near its corner at (4, 4), where there is no child to look up.
    for (const char* target : {"Label3", "Image1", "ProgressBar1", "lblVersion", "background"}) {
        SCOPED_TRACE(target);
        ShowSplash();
        frmSplashHR* s = FormInstance<frmSplashHR>::get();
        s->Timer2->stop();   // ticked by hand
        // Ten ticks leave the bar at 10, well short of full, so the finish below comes from the
        // click. The number is checked again at the end: a late tick that still counted would make
        // it 11.
        for (int tick = 0; tick < 10; ++tick) s->Timer2_Timer();
        if (std::string_view(target) == "background")
            QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(4, 4));
        else
            QTest::mouseClick(s->findChild<QWidget*>(target), Qt::LeftButton);
        EXPECT_TRUE(win().isVisible());
        EXPECT_FALSE(FormInstance<frmSplashHR>::isLoaded());
        // Pending ticks and clicks do nothing more.
        win().hide();
        // The main window was hidden just before, so a second finish would be seen as it coming
        // back. A tick, a direct finish() and a click on another label must each leave it hidden.
        s->Timer2_Timer();
        s->finish();
        QTest::mouseClick(s->Label2, Qt::LeftButton);
        EXPECT_FALSE(win().isVisible());
        EXPECT_EQ(s->ProgressBar1->value(), 10);
        // No event loop runs here to carry out deferred deletions, so they are flushed by hand
        // after the last use of s. Otherwise splash objects waiting for deletion would pile up
        // from one round to the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Splash, EmptyAreaOfTheFrameDoesNotReact) {
    ShowSplash();
    frmSplashHR* s = FormInstance<frmSplashHR>::get();
    // The point lies on the frame and not on one of its labels. Clicks on the labels, image, bar
    // and form background finish the splash, but one on the bare frame must not.
    QTest::mouseClick(s->Frame1, Qt::LeftButton, {}, QPoint(300, 235));
    EXPECT_TRUE(FormInstance<frmSplashHR>::isLoaded());
    EXPECT_FALSE(s->finished());
}

// ---- About window and system information ------------------------------------------------------

struct FakeMachineValues : sysinfo::MachineValues {
    // The lookup is an exact, case-sensitive match, so tests fill the map through PathKey() and
    // FolderKey(), which use the same constants as the code under test.
    std::map<QString, QString> values;   // key + "|" + value name
    bool read(std::uint32_t root, const QString& key, const QString& name, QString& value) override {
        // Another root counts as having no value. On each failing path the caller's value is left
        // as it was; only a hit writes to it.
        if (root != sysinfo::kHKeyLocalMachine) return false;
        auto it = values.find(key + "|" + name);
        if (it == values.end()) return false;
        value = it->second;
        return true;
    }
};

struct FakeStarter : sysinfo::ProgramStarter {
    bool succeed = true;
    std::vector<QString> started;
    bool start(const QString& program) override {
        // The program is recorded before the result is given, so failed starts are counted too.
        started.push_back(program);
        return succeed;
    }
};

// Puts fake machine values and a fake program starter in place of the real ones for each test.
// They are installed after the base set-up and taken out before the base tear-down, while the
// fixture members they point to still exist. Passing nullptr brings back the built-in source,
// which the installation settings tests below use on purpose.
class About : public SelectionTest {
protected:
    FakeMachineValues values;
    FakeStarter starter;
    void SetUp() override {
        SelectionTest::SetUp();
        sysinfo::SetAppMachineValues(&values);
        sysinfo::SetAppProgramStarter(&starter);
    }
    void TearDown() override {
        sysinfo::SetAppMachineValues(nullptr);
        sysinfo::SetAppProgramStarter(nullptr);
        SelectionTest::TearDown();
    }
    static QString PathKey() { return QString(sysinfo::kMsInfoKey) + "|PATH"; }
    static QString FolderKey() { return QString(sysinfo::kMsInfoLocationKey) + "|MSINFO"; }
    // Expects exactly one message since the last dialogs.clear(), so a test that has already
    // caused one must clear first. The About window has to stay loaded after the message.
    void expectUnavailable() {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "System Information Is Unavailable At This Time");
        EXPECT_EQ(dialogs.shown[0].title, "");
        EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
        EXPECT_TRUE(FormInstance<frmAboutKesvar>::isLoaded());
    }
};

TEST_F(About, ShowsTheBuildProperties) {
    win().mnuAbout->trigger();
    frmAboutKesvar* a = FormInstance<frmAboutKesvar>::get();
    EXPECT_TRUE(a->isVisible());
    // The window is modeless, so the menu trigger returns while it is open and the test can go on
    // to read it.
    EXPECT_FALSE(a->isModal());
    EXPECT_EQ(a->windowTitle(), "About QBK VANTA");
    EXPECT_EQ(a->lblTitle->text(), "QBK VANTA");
    EXPECT_EQ(a->lblVersion->text(), "Version 2.5");
    EXPECT_EQ(a->lblDescription->text(), "Heat Pipe Heat Recovery Selection and Rating Program");
    EXPECT_EQ(a->lblDisclaimer->text(),
              "Warning: Quillbrook accept no liability for results obtained by the use of this program.");
    EXPECT_EQ(a->cmdSysInfo->text(), "&System Info...");
    a->cmdOK->click();
    EXPECT_FALSE(FormInstance<frmAboutKesvar>::isLoaded());
}

TEST_F(About, FirstValueIsStartedUnchanged) {
    // Both values are present, so this also fixes their order: PATH wins over the folder. Its text
    // goes to the starter as it stands, with the space in it and without a check that the file
    // exists.
    values.values[PathKey()] = "/no/such/dir/msinfo tool";
    values.values[FolderKey()] = "/elsewhere";
    ShowAboutWindow();
    FormInstance<frmAboutKesvar>::get()->cmdSysInfo->click();
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0], "/no/such/dir/msinfo tool");
    EXPECT_TRUE(dialogs.shown.empty());

    starter.succeed = false;   // a bad path there ends in the message, not in the second value
    FormInstance<frmAboutKesvar>::get()->StartSysInfo();
    EXPECT_EQ(starter.started.size(), 2u);
    expectUnavailable();
}

TEST_F(About, SecondValueIsAFolderThatMustHoldTheTool) {
    QTemporaryDir dir;
    // Only the folder is registered, and it is still empty. The tool's presence is checked before
    // a start, so nothing reaches the starter and the message appears instead.
    values.values[FolderKey()] = dir.path();
    ShowAboutWindow();
    FormInstance<frmAboutKesvar>::get()->StartSysInfo();
    EXPECT_TRUE(starter.started.empty());
    expectUnavailable();

    dialogs.clear();
    // An empty file is enough: the code looks for the name in the folder, and the fake starter
    // never runs it. The started path is the folder, a slash and the file name.
    QFile tool(dir.filePath("MSINFO32.EXE"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    FormInstance<frmAboutKesvar>::get()->StartSysInfo();
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0], dir.path() + "/MSINFO32.EXE");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(About, NothingRegisteredShowsTheMessage) {
    ShowAboutWindow();
    FormInstance<frmAboutKesvar>::get()->StartSysInfo();
    EXPECT_TRUE(starter.started.empty());
    expectUnavailable();
}

TEST_F(About, GetKeyValueReadsTheInstallationSettings) {
    // Drops the fake values so that GetKeyValue reads the installation settings file. The path has
    // a zero character appended to it below, and the value must come back without it.
    sysinfo::SetAppMachineValues(nullptr);
    {
        QSettings install(InstallSettingsPath(), QSettings::IniFormat);
        install.setValue("SystemInformation/Path", QString("/usr/bin/tool") + QChar(0));
        install.sync();
    }
    // The old text shows that the variable is really written: a hit replaces it, and the failed
    // lookup of MSINFO afterwards empties it instead of leaving the earlier path in place.
    QString value = "stale";
    EXPECT_TRUE(sysinfo::GetKeyValue(sysinfo::kHKeyLocalMachine, "software\\microsoft\\shared tools\\msinfo", "PATH",
                                     value));
    EXPECT_EQ(value, "/usr/bin/tool");
    EXPECT_FALSE(sysinfo::GetKeyValue(sysinfo::kHKeyLocalMachine, sysinfo::kMsInfoLocationKey, "MSINFO", value));
    EXPECT_EQ(value, "");
    // The same entry asked for under a different root is refused, although PATH is set in the
    // file.
    EXPECT_FALSE(sysinfo::GetKeyValue(0x80000001u, sysinfo::kMsInfoKey, "PATH", value));
    // The settings path is the same for the whole test run, so the file is removed to keep its
    // entries out of later tests.
    QFile::remove(InstallSettingsPath());
}

// The installation file is shipped with both entries present and blank, to be filled in: a blank
// entry is no value, so that a folder filled in alone is used.
TEST_F(About, BlankPathInTheInstallationSettingsLeavesTheFolderToBeUsed) {
    // Only the values come from the real source here; the fake starter stays installed and records
    // what would be run.
    sysinfo::SetAppMachineValues(nullptr);
    QTemporaryDir dir;
    QFile tool(dir.filePath("MSINFO32.EXE"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    {
        QSettings install(InstallSettingsPath(), QSettings::IniFormat);
        install.setValue("SystemInformation/Path", "");
        install.setValue("SystemInformation/Folder", dir.path());
        install.sync();
    }
    ShowAboutWindow();
    FormInstance<frmAboutKesvar>::get()->StartSysInfo();
    // Removed before the checks, because a failing ASSERT leaves the test at once and the file
    // would then be seen by the tests after it.
    QFile::remove(InstallSettingsPath());
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0].toStdString(), (dir.path() + "/MSINFO32.EXE").toStdString());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
}

TEST_F(About, RealStarterRefusesWhatIsNotAProgram) {
    sysinfo::DetachedProgramStarter real;
    // An empty name, a missing file and an existing folder are each refused with false, which is
    // the result that leads StartSysInfo to its message.
    EXPECT_FALSE(real.start(""));
    EXPECT_FALSE(real.start("/no/such/program"));
    EXPECT_FALSE(real.start(QDir::tempPath()));
}

// ---- help ---------------------------------------------------------------------------------

using Help = SelectionTest;

TEST_F(Help, MenuAndToolbarOpenTheProgramsHelpFile) {
    win().mnuContents->trigger();
    win().ToolbarHR_ButtonClick(20);
    ASSERT_EQ(help.shown.size(), 2u);
    EXPECT_EQ(help.shown[0], QDir(ProgramDir()).filePath("QBKVANTA.html"));
    EXPECT_EQ(help.shown[1], help.shown[0]);
    EXPECT_EQ(win().mnuContents->text(), "QBK VANTA Help");
}

TEST_F(Help, ShowHelpContentsLoadsTheMainWindowHidden) {
    ASSERT_FALSE(FormInstance<frmHR>::isLoaded());
    HRMisc::ShowHelpContents();
    EXPECT_TRUE(FormInstance<frmHR>::isLoaded());
    EXPECT_FALSE(win().isVisible());
    EXPECT_EQ(help.shown.size(), 1u);
}

TEST_F(Help, HelpWindowOpensAtTheContentsOrReportsAMissingFile) {
    // The real help window is used here instead of the recording one, while message boxes are
    // still caught by the fake dialogs.
    HelpWindowSystem real;
    real.showContents("/no/such/QBKVANTA.html");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, HelpFileMissingText("/no/such/QBKVANTA.html").toStdString());

    real.showContents(QBK_HELP_SOURCE);
    QTextBrowser* browser = nullptr;
    // showContents hands nothing back here, so the window is searched for among the top-level
    // widgets by object name. Renaming HelpWindow or HelpBrowser would break this lookup.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpWindow") browser = w->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->window()->isVisible());
    EXPECT_EQ(browser->source().fragment(), "contents");
    EXPECT_TRUE(browser->toHtml().contains("QBK VANTA"));
    browser->window()->close();
}

TEST_F(Help, TheHelpFileHasAContentsPage) {
    QFile f(QBK_HELP_SOURCE);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("id=\"contents\""));
    // Every link inside the file leads to an anchor that is there.
    static const QRegularExpression link("href=\"#([^\"]+)\"");
    // The captured part is the anchor without its hash sign, so href="#contents" needs
    // id="contents" somewhere in the file. The iterator moves on in next(), which is why the loop
    // has no step of its own.
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString anchor = it.next().captured(1);
        EXPECT_TRUE(html.contains("id=\"" + anchor + "\"")) << anchor.toStdString();
    }
}

// Every title that a message box of the selection and costing side shows stands in the help's
// message table, with what it means and what to do. The titles are read from the code: a literal
// handed to a message box with its icon or to a check's refusal, and the titles the checks keep as
// constants.
TEST_F(Help, TheMessageTableExplainsEveryMessageTitleOfTheProgram) {
    QFile f(QBK_HELP_SOURCE);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    const qsizetype from = html.indexOf("id=\"messages\"");
    ASSERT_GE(from, 0);
    const QString table = html.mid(from, html.indexOf("</table>", from) - from);
    // Each row: title, meaning, what to do; the title as its first cell.
    static const QRegularExpression row("<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>",
                                        QRegularExpression::DotMatchesEverythingOption);
    std::map<QString, int> rows;
    for (auto it = row.globalMatch(table); it.hasNext();) {
        const auto m = it.next();
        const QString title = m.captured(1).simplified();
        EXPECT_FALSE(m.captured(2).simplified().isEmpty()) << title.toStdString();
        EXPECT_FALSE(m.captured(3).simplified().isEmpty()) << title.toStdString();
        ++rows[title];
    }

    std::set<QString> titles;
    static const QRegularExpression shown(R"re("([^"]+)",\s*MsgIcon::)re");
    static const QRegularExpression refused(R"re(refuse\(\s*"[^"]*",\s*"([^"]+)")re");
    static const QRegularExpression kept(
        R"re(constexpr const char\* k(?:NN|VR|VC|IO|\w+Title|WetBulbAboveDry|AirVolumeRange) = "([^"]+)")re");
    for (const char* folder : {"engine", "costing", "selection"}) {
        QDirIterator it(QStringLiteral(QBK_SOURCE_DIR "/src/") + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile source(it.next());
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(source.readAll());
            for (const auto* re : {&shown, &refused, &kept})
                for (auto m = re->globalMatch(code); m.hasNext();) titles.insert(m.next().captured(1));
        }
    }
    // Those the help once left out are among them.
    for (const char* title : {"Warning", "Values Not Compatable", "Wet Bulb Greater Than Dry Bulb", "8 Rows Exceeded",
                              "Maximum Number of Rows Exceeded", "Moisture Carryover Likely",
                              "Eliminator Pressure Drop Added", "Incorrect Password", "Invalid Value"})
        EXPECT_TRUE(titles.count(QString::fromLatin1(title))) << title;
    EXPECT_GE(titles.size(), 19u);
    for (const QString& title : titles) EXPECT_EQ(rows[title], 1) << title.toStdString();
    // The messages without a title of their own are listed by their text.
    for (const char* text : {"The form can't be printed.", "System Information Is Unavailable At This Time",
                             "Supply on wet bulb temperature is too low"})
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.first.contains(text); }))
            << text;
}

// With WB input the extract on wet bulb is typed into a box that stays blacked out: the help says
// where the value goes and that it is not shown.
TEST_F(Help, TheHelpSaysTheExtractWetBulbIsTypedIntoItsBlackBox) {
    QFile f(QBK_HELP_SOURCE);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString(QString::fromUtf8(f.readAll())).simplified();
    const qsizetype at = html.indexOf("id=\"wetbulb\"");
    ASSERT_GE(at, 0);
    const QString paragraph = html.mid(at, html.indexOf("</p>", at) - at);
    for (const char* words : {"extract on wet bulb is typed into the <b>Wet Bulb</b> box of <b>Extract On</b>",
                              "stays all black", "used but not shown", "the cursor is in that box"})
        EXPECT_TRUE(paragraph.contains(QString::fromUtf8(words))) << words << "\n" << paragraph.toStdString();
}

// ---- exit, unload requests ------------------------------------------------------------------

using Shell = SelectionTest;

TEST_F(Shell, ExitSavesTheRememberedPasswordThenEnds) {
    std::vector<std::string> calls;
    Hooks().saveRememberedPassword = [&] { calls.push_back("save"); };
    Hooks().endProgram = [&] { calls.push_back("end"); };
    win().mnuExit->trigger();
    // The comparison covers the order as well: the password has to be saved before the program
    // ends. Toolbar button 19 then takes the same path and adds two more calls, making four.
    EXPECT_EQ(calls, (std::vector<std::string>{"save", "end"}));
    win().ToolbarHR_ButtonClick(19);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(Shell, ExitWithoutAPasswordWindowWritesNothing) {
    // Both settings are given known contents first, so that an exit which blanked or changed them
    // would show. With no password window loaded they must come through untouched.
    SaveSetting("RememberAddInfoPassword", "RememberAddInfoPasswordValue", "True");
    SaveSetting("AddInfoPassword", "AddInfoPassword", "protected");
    HRMisc::ExitProgram();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(GetSetting("RememberAddInfoPassword", "RememberAddInfoPasswordValue"), "True");
    EXPECT_EQ(GetSetting("AddInfoPassword", "AddInfoPassword"), "protected");
}

TEST_F(Shell, UserCloseEndsTheProgramOtherUnloadsAreRefused) {
    win().show();
    win().close();   // from code
    EXPECT_TRUE(win().isVisible());
    EXPECT_EQ(programEnds, 0);
    FormInstance<frmHR>::unload();
    EXPECT_TRUE(FormInstance<frmHR>::isLoaded());
    EXPECT_TRUE(win().isVisible());
    // A result of true means the unload is refused, and it is true in both calls. The argument
    // tells whether the user asked to close: false only refuses, true refuses and also ends the
    // program through the exit hook.
    EXPECT_TRUE(win().frmHR_Form_QueryUnload(false));
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(win().frmHR_Form_QueryUnload(true));   // refused, and the program ends
    EXPECT_EQ(programEnds, 1);
}

TEST_F(Shell, ExitEndsTheEventLoop) {
    // Without the hook the exit takes its own path and has to leave the running event loop with
    // code 0.
    Hooks().endProgram = nullptr;
    // A zero timer fires only once exec() is processing events, so the exit is requested from
    // inside the loop and not before it starts.
    QTimer::singleShot(0, [] { HRMisc::ExitProgram(); });
    QTimer watchdog;
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    // If the exit fails to end the loop, the watchdog does so after 5 seconds with code 1, so the
    // test fails instead of hanging.
    watchdog.start(5000);
    win().show();
    const int rc = QCoreApplication::exec();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(rc, 0);
}

// ---- printing the window ----------------------------------------------------------------------

TEST_F(Shell, PrintWindowSendsTheWindowOrSaysItCannot) {
    // Printing the window needs no calculation first: the picture of the form is sent as it
    // stands.
    win().mnuPrint->trigger();
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0], "frmHR");
    EXPECT_TRUE(dialogs.shown.empty());

    printer.succeed = false;
    // Calculating enables costing, which gives the failed print below a state that it could
    // wrongly change.
    win().cmdCalculate->click();
    win().mnuPrint->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "The form can't be printed.");
    EXPECT_EQ(dialogs.shown[0].title, "");
    EXPECT_EQ(dialogs.shown[0].icon, MsgIcon::None);
    EXPECT_TRUE(win().costingEnabled());   // nothing else changes
}

TEST_F(Shell, RealPrinterRendersTheWindowIntoAPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("frmHR.pdf");
    QtWindowPrinter real(pdf);
    win().cmdCalculate->click();
    ASSERT_TRUE(real.printWindow(win()));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    // The header alone would pass the check above; the size limit asks for a file with real page
    // content in it.
    EXPECT_GT(f.size(), 5000);
    QtWindowPrinter unwritable("/no/such/dir/x.pdf");
    EXPECT_FALSE(unwritable.printWindow(win()));
    // Tried only where no default printer is set, since elsewhere this would send a real print
    // job.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QtWindowPrinter noPrinter;
        EXPECT_FALSE(noPrinter.printWindow(win()));
    }
}

// ---- activation and the costing side --------------------------------------------------------

TEST_F(Shell, ReturningFromAnotherFormDisablesCostingAndUnloadsTheCostingWindow) {
    int unloads = 0;
    Hooks().unloadCostingWindow = [&] { ++unloads; };
    win().show();
    const int afterShow = unloads;
    EXPECT_EQ(afterShow, 1);   // the first showing is an activation
    win().cmdCalculate->click();
    ASSERT_TRUE(win().costingEnabled());

    QWidget costing;
    // A plain widget stands in for the costing window. The help window further down is a plain
    // widget too, so the object name is what tells a form to return from apart from one that is
    // ignored.
    costing.setObjectName("frmHRCosting");
    // Going to the other form changes nothing yet. It is the next activation of the main window
    // that disables costing and printing and unloads the costing window, taking the count from 1
    // to 2.
    win().noteWindowActivated(&costing);
    EXPECT_TRUE(win().costingEnabled());
    win().noteWindowActivated(&win());
    EXPECT_FALSE(win().costingEnabled());
    EXPECT_FALSE(win().printEnabled());
    EXPECT_FALSE(win().toolbarButton(17)->isEnabled());
    EXPECT_EQ(unloads, 2);
    EXPECT_EQ(T("txtCoilCode"), "12TVKX10.8-26Tx1000/1000");   // results stay

    // A message box, a repeated activation or the help window are no return from a form.
    win().enableCostingAndPrint();
    QMessageBox box;
    win().noteWindowActivated(&box);
    win().noteWindowActivated(&win());
    win().noteWindowActivated(&win());
    QWidget helpWindow;
    helpWindow.setObjectName("HelpWindow");
    win().noteWindowActivated(&helpWindow);
    win().noteWindowActivated(&win());
    EXPECT_TRUE(win().costingEnabled());
    EXPECT_EQ(unloads, 2);

    // Hidden (the quotation side hides it) and shown again: activated afresh.
    win().hide();
    win().show();
    EXPECT_FALSE(win().costingEnabled());
    EXPECT_EQ(unloads, 3);
}

TEST_F(Shell, CommandsReachTheCostingSideThroughItsHooks) {
    std::vector<std::string> calls;
    Hooks().openCostingWindow = [&] { calls.push_back("costing"); };
    Hooks().showSummary = [&] { calls.push_back("summary"); };
    Hooks().showPasswordWindow = [&] { calls.push_back("password"); };
    // A calculation comes first because costing and printing are enabled by it, and click() on a
    // disabled button does nothing.
    win().cmdCalculate->click();
    win().cmdCosting->click();
    win().ToolbarHR_ButtonClick(17);
    win().cmdPrint->click();
    win().mnuAdditionalInfomation->trigger();
    // The costing button and toolbar button 17 share one hook, hence "costing" twice. cmdPrint
    // asks for the summary, unlike mnuPrint, which prints the window.
    EXPECT_EQ(calls, (std::vector<std::string>{"costing", "costing", "summary", "password"}));
}

TEST_F(Shell, WithoutTheCostingSideNothingHappens) {
    // Enables the buttons, so that the clicks reach their handlers and meet hooks that are not
    // set. Activation with a null window must be tolerated as well, and binPaybackRunning()
    // answers false until a hook says otherwise.
    win().cmdCalculate->click();
    win().cmdCosting->click();
    win().cmdPrint->click();
    win().mnuAdditionalInfomation->trigger();
    win().noteWindowActivated(nullptr);
    EXPECT_FALSE(win().binPaybackRunning());
    Hooks().binPaybackRunning = [] { return true; };
    EXPECT_TRUE(win().binPaybackRunning());
}

TEST_F(Shell, BinPaybackRunningKeepsAWetResultOnDisplay) {
    bool running = true;
    // The flag is captured by reference, so changing it later switches the answer without setting
    // the hook again.
    Hooks().binPaybackRunning = [&] { return running; };
    win().txtRHExtractOn->setText("90");   // the extract air would leave saturated
    win().cmdCalculate->click();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_FALSE(T("txtCoilCode").empty());
    EXPECT_FALSE(win().costingEnabled());

    // The same input now gives the opposite outcome: the message appears and the coil code is
    // cleared. While the hook answered true, the result stayed and no message came, but costing
    // was still kept off.
    running = false;
    win().cmdCalculate->click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Wet Heat Pipe Detected");
    EXPECT_TRUE(T("txtCoilCode").empty());
}

TEST_F(Shell, StatusBarShowsTimeAndDate) {
    const QDateTime moment(QDate(2026, 3, 4), QTime(9, 7, 0));
    win().updateClockPanels(moment);
    // The expected text is built with the same locale and short format as the panel, so the test
    // does not depend on the language of the machine.
    EXPECT_EQ(win().statusPanelText(7), QLocale().toString(moment.time(), QLocale::ShortFormat));
    EXPECT_EQ(win().statusPanelText(8), QLocale().toString(moment.date(), QLocale::ShortFormat));
    EXPECT_EQ(win().statusPanel(7)->toolTip(), "Time");
    EXPECT_EQ(win().statusPanel(8)->toolTip(), "Date");
    EXPECT_EQ(win().statusPanel(2)->toolTip(), "Supply Heating / Cooling");
    EXPECT_NE(win().findChild<QTimer*>("StatusBarHR_Clock"), nullptr);
    EXPECT_TRUE(win().findChild<QTimer*>("StatusBarHR_Clock")->isActive());
}

}  // namespace
}  // namespace qbk::test

namespace qbk::test {
namespace {

// The window system's activations reach the main window through its event filter.
TEST_F(Shell, WindowSystemActivationsAreTracked) {
    int unloads = 0;
    Hooks().unloadCostingWindow = [&] { ++unloads; };
    win().show();
    QCoreApplication::processEvents();
    win().cmdCalculate->click();
    ASSERT_TRUE(win().costingEnabled());
    // The count is taken after the window has settled rather than assumed, because real
    // activations decide how often the hook has run by then. Only the increase by one is checked
    // at the end.
    const int before = unloads;

    QWidget costing;
    costing.setObjectName("frmHRCosting");
    costing.show();
    costing.activateWindow();
    // Activation by the window system may arrive later, so the macro keeps processing events until
    // the window is active or the wait runs out. A plain check straight after activateWindow()
    // could come too early.
    QTRY_VERIFY(costing.isActiveWindow());
    EXPECT_TRUE(win().costingEnabled());
    win().activateWindow();
    QTRY_VERIFY(win().isActiveWindow());
    EXPECT_FALSE(win().costingEnabled());
    EXPECT_EQ(unloads, before + 1);
}

}  // namespace
}  // namespace qbk::test
