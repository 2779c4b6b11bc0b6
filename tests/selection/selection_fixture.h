// Shared set-up of the selection window tests: every seam replaced by a fake, a fresh main window
// for each test, and every window gone at the end.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "platform/help/fake_help.h"
#include "platform/help/help.h"
#include "platform/printing/fake_window_printer.h"
#include "platform/printing/window_printer.h"
#include "selection/frmAboutKesvar.h"
#include "selection/frmHR.h"
#include "selection/frmSplashHR.h"
#include "selection/hooks.h"
#include "support/fake_dialogs.h"

namespace qbk::test {

// The fakes are members, so each test starts with new ones, and TearDown must unregister them
// before they are destroyed.
class SelectionTest : public ::testing::Test {
protected:
    FakeDialogs dialogs;
    FakeWindowPrinter printer;
    FakeHelp help;
    int programEnds = 0;

    void SetUp() override {
        SetAppDialogs(&dialogs);
        SetAppWindowPrinter(&printer);
        SetAppHelp(&help);
        Hooks() = SelectionHooks{};
        // The hook captures this fixture and counts program ends instead of carrying them out;
        // TearDown replaces it before the fixture is gone.
        Hooks().endProgram = [this] { ++programEnds; };
    }

    void TearDown() override {
        FormInstance<frmSplashHR>::unload();
        FormInstance<frmAboutKesvar>::unload();
        if (FormInstance<frmHR>::isLoaded()) delete FormInstance<frmHR>::get();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close(), w->hide();
        // Objects given to deleteLater wait for an event loop that does not run between tests.
        // Sending their events here destroys them while the fakes are still registered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Hooks() = SelectionHooks{};
        SetAppDialogs(nullptr);
        SetAppWindowPrinter(nullptr);
        SetAppHelp(nullptr);
    }

    static frmHR& win() { return MainWindow(); }
    static std::string T(std::string_view control) { return win().text(control); }
};

}  // namespace qbk::test
