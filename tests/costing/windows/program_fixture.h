// The payback windows wired to the real main and costing windows, as the program wires them, with
// fake message boxes and printer; every window but the main one is gone after each test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "app/wiring.h"
#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/windows/frmBinDataGraphics.h"
#include "costing/windows/frmBinDataResults.h"
#include "costing/windows/frmBinGraphics.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/frmSelectBinData.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/links.h"
#include "costing/windows/payback_windows.h"
#include "platform/printing/fake_window_printer.h"
#include "selection/frmHR.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"

namespace qbk::test {

// Holds the fakes that the program's windows use during a test and resets the shared costing and
// payback state around it.
class PaybackProgramFixture : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    FakeWindowPrinter printer;

    void SetUp() override {
        SetAppDialogs(&dialogs);
        SetAppWindowPrinter(&printer);
        // Settings persist between tests, so a saved country or remembered password would
        // otherwise change how the next window starts.
        UserSettings()->clear();
        costing::Costing() = costing::CostingState{};
        // Set after the reset above, which would overwrite it. Costing starts unlocked, so no test
        // has to answer the password window.
        costing::Costing().CostingUnlocked = true;
        payback::PaybackData() = {};
        app::WireWindows();
    }
    void TearDown() override {
        FormInstance<frmSummary>::unload();
        FormInstance<frmBinGraphics>::unload();
        FormInstance<frmBinDataGraphics>::unload();
        FormInstance<frmBinDataResults>::unload();
        FormInstance<frmSelectBinData>::unload();
        FormInstance<costing::frmHRCosting>::unload();
        // Carries out queued deletions while the links and fakes are still in place.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closes leftover windows but spares the main one, which stays for the next test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &MainWindow()) w->close();
        // The links are emptied after the windows that use them are gone.
        costing::Links() = {};
        SetAppWindowPrinter(nullptr);
        SetAppDialogs(nullptr);
    }
};

}  // namespace qbk::test
