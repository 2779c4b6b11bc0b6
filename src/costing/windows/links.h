// What the costing windows need of the windows and the program around them: the main window, the
// quotation side, the bin-location window, the summary, help and About. Those live in libraries
// that link this one (or beside it), so the program's wiring fills these in once at start-up;
// tests fill in what they need. An empty link behaves as a program without that piece: no main
// window reads as empty fields and unchecked modes, no quotation side as stand-alone.
#pragma once

#include <functional>
#include <string>

#include "engine/form.h"

namespace qbk::costing {

struct CostingLinks {
    // The main window frmHR (loaded hidden if need be).
    std::function<engine::HRForm*()> mainWindow;
    // Disables the main window's toolbar button 17, cmdCosting and cmdPrint.
    std::function<void()> disableMainCosting;

    // The quotation context: EditingItem, ItemScrollPosition, StandaloneMode.
    std::function<bool()> editingItem;
    std::function<int()> itemScrollPosition;
    std::function<bool()> standaloneMode;
    // LoadItemCosting(position): writes a stored item's costing into the costing window.
    std::function<void(int)> loadItemCosting;
    // Shows the quantity window Qty modally (the costing window's Save).
    std::function<void()> showQuantityWindow;

    // The bin-location window frmSelectBinData: set its location list to a position (loading
    // that location's bins; loads the window hidden if need be), read the selected location's
    // text, show it modeless, press its OK (copies the location into txtSelectedBinCountry and
    // hides it).
    std::function<void(int)> setBinLocation;
    std::function<std::string()> binLocationText;
    std::function<void()> showBinLocationWindow;
    std::function<void()> pressBinLocationOK;

    // The selection summary, shown modally (Command1).
    std::function<void()> showSummary;
    // Help at its contents; the About window, modeless.
    std::function<void()> showHelpContents;
    std::function<void()> showAbout;
};

// The program's one set of links.
CostingLinks& Links();

}  // namespace qbk::costing
