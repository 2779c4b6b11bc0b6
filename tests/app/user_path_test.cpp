// The user's whole path through the program as main() wires it: splash, main window, costing
// behind the lock, the design and bin paybacks, the summary printed and saved, the return to the
// main window and Exit. Only the seams are fakes: message boxes, modal windows, printer, keyring,
// help, the CRM window probe and the summary's save dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "common/qt/form_registry.h"
#include "common/qt/modal.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/payback/payback.h"
#include "costing/windows/frmAddInfo.h"
#include "costing/windows/frmBinDataGraphics.h"
#include "costing/windows/frmBinDataResults.h"
#include "costing/windows/frmBinGraphics.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmPassword.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/links.h"
#include "costing/windows/lock.h"
#include "costing/windows/password_hash.h"
#include "costing/windows/payback_windows.h"
#include "engine/controls.h"
#include "platform/crmprobe/window_probe.h"
#include "platform/help/fake_help.h"
#include "platform/help/help.h"
#include "platform/printing/fake_window_printer.h"
#include "platform/printing/window_printer.h"
#include "platform/secretstore/memory_secret_store.h"
#include "platform/secretstore/secret_store.h"
#include "selection/frmAboutKesvar.h"
#include "selection/frmHR.h"
#include "selection/frmSplashHR.h"
#include "selection/hooks.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"

namespace qbk {
namespace {

using costing::frmAddInfo;
using costing::frmHRCosting;
using costing::frmPassword;

// The CRM's main window: not there unless a test says it runs.
class FakeCrm : public WindowProbe {
public:
    bool running = false;
    int looks = 0;
    bool windowExists(const std::string&) override {
        ++looks;
        return running;
    }
};

// The installation's first costing password (hashed as the program hashes it).
const QString kPassword = "QBKV2468";

void SetInstallPassword(bool configured) {
    auto install = InstallSettings();
    install->beginGroup(costing::kLockSection);
    install->remove("");
    if (configured) install->setValue(costing::kFirstPasswordKey, costing::HashCostingPassword(kPassword));
    install->endGroup();
    install->sync();
}

using Fields = std::map<std::string, std::string>;

Fields MainFields() {
    Fields f;
    for (auto c : engine::controls::kTextBoxes) f[std::string(c)] = MainWindow().text(c);
    for (auto c : engine::controls::kLists) f[std::string(c)] = MainWindow().text(c);
    for (auto c : engine::controls::kModes) f[std::string(c)] = MainWindow().checked(c) ? "checked" : "";
    return f;
}

class UserPath : public ::testing::Test {
protected:
    test::FakeDialogs dialogs;
    test::FakeWindowPrinter printer;
    test::FakeHelp help;
    platform::MemorySecretStore keyring;
    FakeCrm crm;
    QTemporaryDir folder;
    std::unique_ptr<app::WiredProgram> program;
    // What the user does in a window the program shows modally. A modal window nobody expected
    // fails the test and returns at once.
    std::function<void(frmPassword*)> onPasswordWindow;
    std::function<void(frmSummary*)> onSummary;
    int passwordWindows = 0, summaries = 0;

    void SetUp() override {
        SetAppDialogs(&dialogs);
        SetAppWindowPrinter(&printer);
        SetAppHelp(&help);
        platform::SetAppSecretStore(&keyring);
        SetAppWindowProbe(&crm);
        SetModalRunner([this](QDialog* d) {
            if (auto* p = qobject_cast<frmPassword*>(d)) {
                ++passwordWindows;
                if (onPasswordWindow) onPasswordWindow(p);
            } else if (auto* s = qobject_cast<frmSummary*>(d)) {
                ++summaries;
                if (onSummary) onSummary(s);
            } else {
                ADD_FAILURE() << "unexpected modal window " << d->objectName().toStdString();
            }
        });
        UserSettings()->clear();
        SetInstallPassword(false);
        costing::Costing() = costing::CostingState{};
        costing::Remembered() = costing::RememberedPassword{};
        App().Engine = engine::EngineState{};
        payback::PaybackData() = {};
        Wire({});
    }

    // As main() does once the QApplication exists, with these command-line arguments.
    void Wire(std::vector<std::string> arguments) {
        program.reset();
        FormInstance<frmSplashHR>::unload();
        arguments.insert(arguments.begin(), "qbkvanta");
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        program = std::make_unique<app::WiredProgram>(static_cast<int>(arguments.size()), argv.data());
    }

    void TearDown() override {
        program.reset();
        FormInstance<frmSummary>::unload();
        FormInstance<frmBinGraphics>::unload();
        FormInstance<frmBinDataGraphics>::unload();
        FormInstance<frmBinDataResults>::unload();
        FormInstance<frmSelectBinData>::unload();
        FormInstance<frmAddInfo>::unload();
        FormInstance<frmPassword>::unload();
        FormInstance<frmHRCosting>::unload();
        FormInstance<frmSplashHR>::unload();
        FormInstance<frmAboutKesvar>::unload();
        if (FormInstance<frmHR>::isLoaded()) delete FormInstance<frmHR>::get();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close(), w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Hooks() = SelectionHooks{};
        costing::Links() = costing::CostingLinks{};
        SetModalRunner({});
        SetAppWindowProbe(nullptr);
        platform::SetAppSecretStore(nullptr);
        SetAppHelp(nullptr);
        SetAppWindowPrinter(nullptr);
        SetAppDialogs(nullptr);
    }

    static frmHR& Main() { return MainWindow(); }
    static frmHRCosting* CostingWindow() { return FormInstance<frmHRCosting>::get(); }

    // The user clicks the splash, which opens the main window at once.
    void FinishSplash() {
        ASSERT_TRUE(FormInstance<frmSplashHR>::isLoaded());
        frmSplashHR* splash = FormInstance<frmSplashHR>::get();
        ASSERT_TRUE(splash->isVisible());
        QTest::mouseClick(splash, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Calculate on the main window as it stands; the calculation must succeed.
    void CalculateInMainWindow() {
        Main().cmdCalculate->click();
        ASSERT_FALSE(App().Engine.InputError) << dialogs.lastText();
        ASSERT_TRUE(Main().costingEnabled()) << dialogs.lastText();
    }

    // The password window, when Calculate shows it, takes `entry` (and "Remember Password" as
    // told) and OK; if it is still open then, the user gives up with Cancel.
    void AnswerPasswordWith(const QString& entry, bool remember = false) {
        onPasswordWindow = [entry, remember](frmPassword* p) {
            p->txtPassword->clear();
            QTest::keyClicks(p->txtPassword, entry);
            p->chkRememberPassword->setChecked(remember);
            p->cmdOK->click();
            if (p->isVisible()) p->CmdClose->click();
        };
    }

    // The Costing command of the main window.
    frmHRCosting* OpenCosting() {
        Main().cmdCosting->click();
        return FormInstance<frmHRCosting>::isLoaded() ? CostingWindow() : nullptr;
    }

    // From the splash to a costed unit at the design point.
    void CostAtDesignPoint(bool rememberPassword = false) {
        FinishSplash();
        CalculateInMainWindow();
        SetInstallPassword(true);
        AnswerPasswordWith(kPassword.toLower(), rememberPassword);
        frmHRCosting* c = OpenCosting();
        ASSERT_NE(c, nullptr);
        c->cmdcost->click();
        ASSERT_TRUE(costing::Costing().Cost.CostingDone) << dialogs.lastText();
    }

    // What the window system does when the user brings a window to the front.
    static void Activate(QWidget* w) {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w, &activate);
    }
};

// ---- 1. start ---------------------------------------------------------------------------------

TEST_F(UserPath, SplashOpensTheMainWindowWhoseCalculateWritesResultsAndEnablesCostingAndPrint) {
    EXPECT_GE(crm.looks, 1);   // the start-up looked for the CRM and runs stand-alone
    EXPECT_FALSE(Main().isVisible());
    FinishSplash();
    EXPECT_FALSE(FormInstance<frmSplashHR>::isLoaded());
    EXPECT_TRUE(Main().isVisible());
    EXPECT_FALSE(Main().costingEnabled());
    EXPECT_FALSE(Main().printEnabled());
    EXPECT_FALSE(Main().toolbarButton(17)->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();

    Main().cmdCalculate->click();
    EXPECT_FALSE(App().Engine.InputError) << dialogs.lastText();
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    for (auto result : {"txtCoilCode", "txtEfficiency", "txtPDHPSupply", "txtPDHPExtract", "txtHeatRecovered",
                        "txtDBSupplyOff", "txtDBExtractOff", "txtFaceVelSupplyVertical"})
        EXPECT_FALSE(Main().text(result).empty()) << result;
    EXPECT_EQ(Main().text("txtCoilCode"), App().Engine.HR.CoilCode);
    EXPECT_TRUE(Main().costingEnabled());
    EXPECT_TRUE(Main().printEnabled());
    EXPECT_TRUE(Main().toolbarButton(17)->isEnabled());
}

TEST_F(UserPath, StartedByTheCrmOnAQuotationItSaysItRunsStandAloneAndStartsAsUsual) {
    crm.running = true;
    dialogs.clear();
    Wire({"/QUOTEID=4711"});
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_NE(dialogs.lastText().find("4711"), std::string::npos) << dialogs.lastText();
    EXPECT_NE(dialogs.lastText().find("stand-alone"), std::string::npos) << dialogs.lastText();
    EXPECT_FALSE(costing::Costing().CostingUnlocked);
    FinishSplash();
    EXPECT_TRUE(Main().isVisible());
    CalculateInMainWindow();
    // Costing stays behind the lock, as stand-alone.
    frmHRCosting* c = OpenCosting();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Save->isVisible());
    c->cmdcost->click();
    EXPECT_EQ(passwordWindows, 1);
    EXPECT_FALSE(costing::Costing().Cost.CostingDone);
}

// ---- 2. costing behind the lock ----------------------------------------------------------------

TEST_F(UserPath, CostingStaysShutWithoutAnInstallationPasswordAndOpensWithItInEitherCase) {
    FinishSplash();
    CalculateInMainWindow();
    frmHRCosting* c = OpenCosting();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->txtCoilCode->text().toStdString(), Main().text("txtCoilCode"));
    EXPECT_EQ(c->txtNoRows->text().toStdString(), Main().text("cmbNoRows"));
    EXPECT_EQ(c->txtFPI->text().toStdString(), Main().text("cmbFPI"));
    EXPECT_EQ(c->txtFinMaterial->text().toStdString(), Main().text("cmbFinMaterial"));

    // No password set up in this installation: whatever the user types, the lock stays shut.
    AnswerPasswordWith(kPassword);
    dialogs.clear();
    c->cmdcost->click();
    EXPECT_EQ(passwordWindows, 1);
    EXPECT_EQ(dialogs.lastText(),
              "No costing password has been set up for this installation, so costing stays locked.");
    EXPECT_FALSE(costing::Costing().CostingUnlocked);
    EXPECT_TRUE(App().Engine.InputError);
    EXPECT_FALSE(costing::Costing().Cost.CostingDone);
    for (QLineEdit* result : {c->txtExWorksPriceSterling, c->txtExWorksPriceForeign, c->txtWeight, c->txtSize,
                              c->txtPayBackCost, c->txtAnnualEnergySaving})
        EXPECT_TRUE(result->text().isEmpty()) << result->objectName().toStdString();
    EXPECT_FALSE(c->Command1->isEnabled());

    // The installation's password, typed in lower case, opens the lock, and the costing runs.
    SetInstallPassword(true);
    AnswerPasswordWith(kPassword.toLower());
    dialogs.clear();
    c->cmdcost->click();
    EXPECT_EQ(passwordWindows, 2);
    EXPECT_TRUE(costing::Costing().CostingUnlocked) << dialogs.lastText();
    EXPECT_TRUE(costing::Costing().Cost.CostingDone) << dialogs.lastText();
    EXPECT_FALSE(FormInstance<frmPassword>::get()->isVisible());
    for (QLineEdit* result : {c->txtExWorksPriceSterling, c->txtExWorksPriceForeign, c->txtWeight, c->txtSize,
                              c->txtPayBackCost, c->txtAnnualEnergySaving, c->txtAnnualEnergyCostSaving})
        EXPECT_FALSE(result->text().isEmpty()) << result->objectName().toStdString();
    EXPECT_TRUE(c->Command1->isEnabled());
    EXPECT_TRUE(c->mnuAddInfo->isEnabled());
    // The first password also opens the cost breakdown, filled by this costing.
    ASSERT_TRUE(FormInstance<frmAddInfo>::isLoaded());
    EXPECT_TRUE(FormInstance<frmAddInfo>::get()->isVisible());
    // The main window still offers costing and print.
    EXPECT_TRUE(Main().costingEnabled());
    EXPECT_TRUE(Main().printEnabled());

    // Once open, the lock does not ask again.
    const QString price = c->txtExWorksPriceSterling->text();
    c->cmdcost->click();
    EXPECT_EQ(passwordWindows, 2);
    EXPECT_EQ(c->txtExWorksPriceSterling->text(), price);

    // File > Print sends the costing window's image to the printer.
    c->mnuPrint->trigger();
    ASSERT_FALSE(printer.printed.empty());
    EXPECT_EQ(printer.printed.back(), "frmHRCosting");
}

// ---- 3. bin payback in rating mode ---------------------------------------------------------------

TEST_F(UserPath, BinPaybackInRatingModeShowsItsWindowsAndLeavesTheMainWindowAsItWas) {
    FinishSplash();
    CalculateInMainWindow();   // a selection to rate
    Main().toolbarButton(14)->trigger();   // Rating on the toolbar
    EXPECT_TRUE(Main().checked("mnuRating"));
    EXPECT_FALSE(Main().checked("mnuSelection"));
    EXPECT_FALSE(Main().costingEnabled());   // the toolbar's mode change blanked the results
    CalculateInMainWindow();
    const Fields before = MainFields();
    const engine::HRCalcState rated = App().Engine.HR;

    SetInstallPassword(true);
    AnswerPasswordWith("qBkV2468");   // mixed case
    frmHRCosting* c = OpenCosting();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->optBinPayback->isEnabled());
    EXPECT_EQ(c->optBinPayback->text(), "Payback using Bin Data (Rating Mode Only)");
    c->optBinPayback->click();
    EXPECT_TRUE(c->cmdBinData->isVisible());

    // The user picks a location in the bin location window and confirms it.
    c->cmdBinData->click();
    frmSelectBinData* where = FormInstance<frmSelectBinData>::get();
    EXPECT_TRUE(where->isVisible());
    where->cmbLocation->setCurrentIndex(where->cmbLocation->findText("Germany - Frankfurt"));
    where->cmdOK->click();
    EXPECT_FALSE(where->isVisible());
    EXPECT_EQ(c->txtSelectedBinCountry->text(), "Germany - Frankfurt");

    dialogs.clear();
    c->cmdcost->click();
    EXPECT_TRUE(costing::Costing().Cost.CostingDone) << dialogs.lastText();
    EXPECT_FALSE(App().Engine.InputError) << dialogs.lastText();

    ASSERT_TRUE(FormInstance<frmBinDataResults>::isLoaded());
    frmBinDataResults* results = FormInstance<frmBinDataResults>::get();
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->txtPayback->text(), c->txtPayBackCost->text());
    EXPECT_EQ(results->txtSavingKWhTotal->text(), c->txtAnnualEnergySaving->text());
    EXPECT_EQ(results->txtCoilCost->text(), c->txtExWorksPriceForeign->text());
    EXPECT_FALSE(results->txtPayback->text().isEmpty());
    EXPECT_EQ(results->txtBinHours[1]->text(), where->txtBinHours[1]->text());

    // The charts: savings per bin from the results, the location's bins from the location window.
    results->cmdShowGraphics->click();
    ASSERT_TRUE(FormInstance<frmBinGraphics>::isLoaded());
    EXPECT_TRUE(FormInstance<frmBinGraphics>::get()->isVisible());
    where->cmdSowGaphically->click();
    ASSERT_TRUE(FormInstance<frmBinDataGraphics>::isLoaded());
    EXPECT_TRUE(FormInstance<frmBinDataGraphics>::get()->isVisible());

    // The bin payback drove the main window's Calculate bin by bin; it stands as the user left it.
    EXPECT_EQ(MainFields(), before);
    EXPECT_EQ(App().Engine.HR.CoilCode, rated.CoilCode);
    EXPECT_EQ(App().Engine.HR.SupplyOffDB, rated.SupplyOffDB);
    EXPECT_TRUE(Main().costingEnabled());
    EXPECT_TRUE(Main().printEnabled());
}

// ---- 4. the summary ---------------------------------------------------------------------------

TEST_F(UserPath, SummaryFromTheCostingWindowCarriesTheCostingAndFromTheMainWindowTheSelection) {
    CostAtDesignPoint();
    frmHRCosting* c = CostingWindow();
    const std::string payback = c->txtPayBackCost->text().toStdString();
    const std::string weight = c->txtWeight->text().toStdString();
    const std::string size = c->txtSize->text().toStdString();
    ASSERT_FALSE(payback.empty());

    std::string report;
    QString saveAs, printTo;
    onSummary = [&](frmSummary* s) {
        report = s->RichTextBox1->toPlainText().toStdString();
        s->saveDialog = [&] { return saveAs; };
        s->Command1->click();
        if (!printTo.isEmpty()) {
            s->printerDialog = [&](QPrinter& printer, bool) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printTo);
                return true;
            };
            s->cmdPrint->click();
        }
        s->CmdClose->click();
    };

    // The costing window's print command; the summary is saved and printed.
    saveAs = folder.filePath("from-costing.rtf");
    printTo = folder.filePath("from-costing.pdf");
    dialogs.clear();
    c->Command1->click();
    EXPECT_EQ(summaries, 1);
    EXPECT_NE(report.find("Payback Period:\t\t" + payback + "\tMonths"), std::string::npos) << report;
    EXPECT_NE(report.find(weight + "\tkg"), std::string::npos) << report;
    EXPECT_NE(report.find(size + "\tmm"), std::string::npos) << report;
    EXPECT_NE(report.find("Code:" + std::string(10, ' ') + "\t\t" + Main().text("txtCoilCode")), std::string::npos)
        << report;
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    {
        QFile saved(saveAs);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << saveAs.toStdString();
        const QByteArray rtf = saved.readAll();
        EXPECT_TRUE(rtf.startsWith("{\\rtf"));
        EXPECT_TRUE(rtf.contains(QByteArray::fromStdString(payback)));
    }
    {
        QFile printed(printTo);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly)) << printTo.toStdString();
        EXPECT_TRUE(printed.read(5).startsWith("%PDF"));
    }
    printTo.clear();

    // The main window's Print is reached by coming back to the main window, which closes the
    // costing and asks for a new calculation: its summary shows the selection, the costing "N/A".
    Activate(c);
    Activate(&Main());
    EXPECT_FALSE(Main().printEnabled());
    CalculateInMainWindow();
    const std::string code = Main().text("txtCoilCode");
    report.clear();
    saveAs = folder.filePath("from-main");   // no extension: ".rtf" is added
    Main().cmdPrint->click();
    EXPECT_EQ(summaries, 2);
    EXPECT_NE(report.find("Code:" + std::string(10, ' ') + "\t\t" + code), std::string::npos) << report;
    EXPECT_NE(report.find("Mode:" + std::string(36, ' ') + "Selection "), std::string::npos) << report;
    EXPECT_NE(report.find("Payback Period:\t\tN/A\t"), std::string::npos) << report;
    EXPECT_NE(report.find("Weight:" + std::string(15, ' ') + "\t\tN/A\tN/A"), std::string::npos) << report;
    {
        QFile saved(folder.filePath("from-main.rtf"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains(QByteArray::fromStdString(code)));
    }
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
    EXPECT_FALSE(FormInstance<frmSummary>::isLoaded());
    // The summary changed nothing the main window offers.
    EXPECT_TRUE(Main().costingEnabled());
    EXPECT_TRUE(Main().printEnabled());
}

// ---- closing the costing window, and the lock opened from the main window ----------------------

TEST_F(UserPath, ClosingTheCostingWindowDisablesCostingAndKeepsItsPaybackEntriesForTheNextOne) {
    CostAtDesignPoint();
    frmHRCosting* c = CostingWindow();
    c->setListIndex("cmbCountry", c->cmbCountry->findText("Oman"));
    c->txtEnergyCost->selectAll();
    QTest::keyClicks(c->txtEnergyCost, "0.012");
    const QString rate = c->txtExchangeRate->text();
    ASSERT_FALSE(rate.isEmpty());

    c->close();   // the window's close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());
    EXPECT_FALSE(costing::Costing().Cost.CostingDone);
    EXPECT_FALSE(Main().costingEnabled());
    EXPECT_FALSE(Main().printEnabled());
    EXPECT_FALSE(Main().toolbarButton(17)->isEnabled());

    CalculateInMainWindow();
    c = OpenCosting();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->cmbCountry->currentText(), "Oman");
    EXPECT_EQ(c->txtEnergyCost->text(), "0.012");
    EXPECT_EQ(c->txtExchangeRate->text(), rate);
    EXPECT_TRUE(c->txtPayBackCost->text().isEmpty());   // a fresh costing
    // The lock stays open for the rest of the run.
    c->cmdcost->click();
    EXPECT_EQ(passwordWindows, 1);
    EXPECT_TRUE(costing::Costing().Cost.CostingDone) << dialogs.lastText();
}

TEST_F(UserPath, TheSecondPasswordGivenFromTheMainWindowsMenuOpensCostingWithoutTheBreakdown) {
    FinishSplash();
    SetInstallPassword(true);
    {
        auto install = InstallSettings();
        install->setValue(QString(costing::kLockSection) + "/" + costing::kSecondPasswordKey,
                          costing::HashCostingPassword("QBKVANT42"));
        install->sync();
    }
    Main().mnuAdditionalInfomation->trigger();
    frmPassword* p = FormInstance<frmPassword>::get();
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->isModal());
    QTest::keyClicks(p->txtPassword, "qbkVANT42");
    p->cmdOK->click();
    EXPECT_FALSE(p->isVisible());
    EXPECT_TRUE(costing::Costing().CostingUnlocked);
    EXPECT_FALSE(FormInstance<frmAddInfo>::isLoaded() && FormInstance<frmAddInfo>::get()->isVisible());

    // Back in the main window: calculate and cost without being asked again.
    Activate(p);
    Activate(&Main());
    CalculateInMainWindow();
    frmHRCosting* c = OpenCosting();
    ASSERT_NE(c, nullptr);
    c->cmdcost->click();
    EXPECT_EQ(passwordWindows, 0);
    EXPECT_TRUE(costing::Costing().Cost.CostingDone) << dialogs.lastText();
    EXPECT_FALSE(c->txtExWorksPriceSterling->text().isEmpty());
}

// ---- 5. back to the main window, and exit -------------------------------------------------------

TEST_F(UserPath, ReturningToTheMainWindowUnloadsTheCostingAndExitEndsTheProgram) {
    CostAtDesignPoint(/*rememberPassword=*/true);
    frmHRCosting* c = CostingWindow();
    Activate(c);
    EXPECT_TRUE(FormInstance<frmHRCosting>::isLoaded());
    EXPECT_TRUE(Main().costingEnabled());

    Activate(&Main());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FormInstance<frmHRCosting>::isLoaded());
    EXPECT_FALSE(costing::Costing().Cost.CostingDone);
    EXPECT_FALSE(Main().costingEnabled());
    EXPECT_FALSE(Main().printEnabled());
    EXPECT_FALSE(Main().toolbarButton(17)->isEnabled());
    // The Costing command does nothing now (it is disabled); a new Calculate enables it again.
    CalculateInMainWindow();
    EXPECT_TRUE(Main().printEnabled());

    // File > Exit ends the event loop.
    QTimer::singleShot(0, [] { MainWindow().mnuExit->trigger(); });
    QTimer watchdog;
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(10000);
    const int rc = QCoreApplication::exec();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(rc, 0);
    // Exit kept the password the user asked to be remembered, as typed, in the keyring.
    EXPECT_EQ(UserSettings()->value(QString(costing::kRememberSection) + "/" + costing::kRememberKey).toString(),
              "True");
    EXPECT_EQ(keyring.secrets[costing::kPasswordSecret], kPassword.toLower());
}

}  // namespace
}  // namespace qbk
