/*
 * Points the payback windows at the main window and lets its summary hook open the report over it,
 * keeping links already set.
 */
#include "costing/windows/payback_windows.h"
#include "selection/frmHR.h"
#include "selection/hooks.h"

namespace qbk::payback_ui {

void InstallMainWindowLinks() {
    WindowLinks links = Links();
    links.mainWindow = []() -> engine::HRForm* { return &MainWindow(); };
    links.mainModeText = [] { return MainWindow().statusPanelText(6).toStdString(); };
    SetWindowLinks(std::move(links));
    Hooks().showSummary = [] { ShowSummary(&MainWindow()); };
}

}  // namespace qbk::payback_ui
