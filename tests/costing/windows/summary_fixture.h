// The summary window's tests: fake dialogs, the main and costing windows as memory forms the test
// fills in, a costing done, and a fixed clock for the report's date.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <string>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/costing_state.h"
#include "costing/payback/payback_fakes.h"
#include "costing/windows/frmSummary.h"
#include "costing/windows/links.h"
#include "engine/memory_form.h"
#include "support/fake_dialogs.h"

namespace qbk::test {

class SummaryTest : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    MemoryCosting costing;
    engine::MemoryForm main{engine::MemoryForm::Start::DesignerDefaults};
    QTemporaryDir dir;

    void SetUp() override {
        SetAppDialogs(&dialogs);
        costing::Costing().Cost.CostingDone = true;
        costing::Links().mainWindow = [this] { return &main; };
        costing::Links().mainModeText = [] { return std::string("Rating "); };
        costing::Links().costingWindow = [this] { return &costing; };
        frmSummary::Clock() = [] { return QDateTime(QDate(2026, 12, 21), QTime(18, 30, 5)); };
    }
    void TearDown() override {
        FormInstance<frmSummary>::unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        costing::Costing().Cost.CostingDone = false;
        costing::Links() = {};
        SetAppDialogs(nullptr);
    }
};

}  // namespace qbk::test
