// The payback windows wired to the real main and costing windows, as the program wires them, with
// fake message boxes and printer; every window but the main one is gone after each test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include "common/qt/formregistry.h"
#include "common/qt/qtdialogs.h"
#include "common/qt/settings.h"
#include "costing/costing_state.h"
#include "costing/ui/frm_hr_costing.h"
#include "costing/ui/install.h"
#include "costing/ui/links.h"
#include "costing/ui_payback/frmBinDataGraphics.h"
#include "costing/ui_payback/frmBinDataResults.h"
#include "costing/ui_payback/frmBinGraphics.h"
#include "costing/ui_payback/frmSelectBinData.h"
#include "costing/ui_payback/frmSummary.h"
#include "costing/ui_payback/payback_ui.h"
#include "platform/printing/fake_windowprinter.h"
#include "selection/frmhr.h"
#include "state/app_state.h"
#include "support/fake_dialogs.h"

namespace qbk::test {

class PaybackProgramFixture : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    FakeWindowPrinter printer;

    void SetUp() override {
        SetAppDialogs(&dialogs);
        SetAppWindowPrinter(&printer);
        UserSettings()->clear();
        costing::Costing() = costing::CostingState{};
        costing::Costing().CostingUnlocked = true;
        payback::PaybackData() = {};
        costing::InstallSelectionHooks();   // with the payback and main-window links
    }
    void TearDown() override {
        FormInstance<frmSummary>::unload();
        FormInstance<frmBinGraphics>::unload();
        FormInstance<frmBinDataGraphics>::unload();
        FormInstance<frmBinDataResults>::unload();
        FormInstance<frmSelectBinData>::unload();
        FormInstance<costing::frmHRCosting>::unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &MainWindow()) w->close();
        costing::Links() = {};
        payback_ui::SetWindowLinks({});
        SetAppWindowPrinter(nullptr);
        SetAppDialogs(nullptr);
    }
};

}  // namespace qbk::test
