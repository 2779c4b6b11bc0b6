// Shared set-up of the costing window tests: a main window held in memory, recording message
// boxes, printer and keyring, fresh settings and state, and every window closed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QSettings>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/windows/frmAddInfo.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmPassword.h"
#include "costing/windows/links.h"
#include "costing/windows/lock.h"
#include "costing/windows/password_hash.h"
#include "costing/windows/ui_support.h"
#include "platform/printing/fake_window_printer.h"
#include "platform/secretstore/memory_secret_store.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"
#include "../map_form.h"

namespace qbk::costing::test {

// Passwords of the test installation (hashed as the program hashes them).
inline const QString kFirst = "ABCD1234";
inline const QString kSecond = "ABCDEFG12";

// Leaves exactly the passwords asked for, so a test can also run with one of them or with none.
inline void SetInstallPasswords(bool first, bool second) {
    auto install = InstallSettings();
    install->beginGroup(kLockSection);
    // Removing the empty key inside a group clears the whole group, so no hash of an earlier test
    // remains.
    install->remove("");
    if (first) install->setValue(kFirstPasswordKey, HashCostingPassword(kFirst));
    if (second) install->setValue(kSecondPasswordKey, HashCostingPassword(kSecond));
    install->endGroup();
    install->sync();
}

// The fakes are members handed out as plain pointers, and some links capture this. SetUp and
// TearDown therefore belong together: a fake or link installed in the first must be withdrawn in
// the second, before the fixture is destroyed.
struct CostingFixture : ::testing::Test {
    MapForm main;
    qbk::test::FakeDialogs dialogs;
    platform::MemorySecretStore store;
    qbk::test::FakeWindowPrinter printer;
    // Calls of the disableMainCosting link. Closing by the user makes one; unloading by the main
    // window makes none.
    int disabledMainCosting = 0;
    // What the modal password window does when Calculate shows it: nothing by default (as Cancel).
    std::function<void(frmPassword*)> onPasswordWindow;

    void SetUp() override {
        SetAppDialogs(&dialogs);
        platform::SetAppSecretStore(&store);
        SetAppWindowPrinter(&printer);
        UserSettings()->clear();
        SetInstallPasswords(true, true);
        Costing() = CostingState{};
        Remembered() = RememberedPassword{};
        App().Engine = engine::EngineState{};
        Links() = CostingLinks{};
        Links().costingWindow = []() -> payback::CostingForm* { return FormInstance<frmHRCosting>::get(); };
        Links().mainWindow = [this]() -> engine::HRForm* { return &main; };
        Links().disableMainCosting = [this] { ++disabledMainCosting; };
        // Replaces the blocking run of a modal dialog, so no test waits for a user. Only the
        // password window reaches the handler; for other dialogs the call returns at once.
        SetModalRunner([this](QDialog* d) {
            if (auto* p = qobject_cast<frmPassword*>(d); p && onPasswordWindow) onPasswordWindow(p);
        });
        // A heated, vertical unit in selection mode, just calculated.
        main.checks = {"mnuHeating", "mnuVertical", "mnuSelection", "mnuLeavingAir", "mnuDry", "optRH"};
        main.texts = {{"txtCoilCode", "HP-4R-10-20"},   {"cmbFinMaterial", "Aluminium"}, {"cmbNoRows", "4"},
                      {"cmbFPI", "10"},                 {"txtPDHPSupply", "90"},         {"txtPDHPExtract", "100"},
                      {"txtAirVolSupplyVertical", "2"}, {"txtAirVolExtractVertical", "2"},
                      {"txtDBSupplyOn", "0"},           {"txtDBExtractOn", "25"}};
        // The coil as calculated, held apart from the texts in the boxes above. The two finned
        // lengths add up to the 2000 mm behind the expected price, weight and size.
        engine::HRCalcState& hr = App().Engine.HR;
        hr.FinMaterial = "Aluminium";
        hr.FPI = 10;
        hr.NoRows = 4;
        hr.TubesHigh = 20;
        hr.FinnedHeightSupply = 766;
        hr.FinnedHeightExtract = 766;
        hr.FinnedLengthSupply = 1000;
        hr.FinnedLengthExtract = 1000;
        hr.SpecificHeat = 1000;
        hr.SupplyOnDB = 0;
        hr.SupplyOffDB = 15;
        hr.SupplyMassFlow = 3;
    }

    // The windows go first, while the links and fakes they may call on closing are still in place.
    void TearDown() override {
        FormInstance<frmHRCosting>::unload();
        FormInstance<frmPassword>::unload();
        FormInstance<frmAddInfo>::unload();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        // Deferred deletes wait for an event loop, which a test doesn't run, so they are carried
        // out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetModalRunner({});
        Links() = CostingLinks{};
        SetAppDialogs(nullptr);
        platform::SetAppSecretStore(nullptr);
        SetAppWindowPrinter(nullptr);
    }

    frmHRCosting* Open() {
        HRMisc::OpenCostingWindow();
        return FormInstance<frmHRCosting>::get();
    }
    // Asks whether the widget itself was hidden. Unlike isVisible, the answer doesn't depend on
    // its parents being on screen.
    static bool Shown(QWidget* w) { return !w->isHidden(); }
};

}  // namespace qbk::costing::test
