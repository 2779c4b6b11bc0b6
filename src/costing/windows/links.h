// What the costing windows need of the windows and the program around them: the main window, the
// quotation side, help and About. This library links none of them (the selection windows and the
// quotation side come after it), so the program's wiring (src/app/wiring.cpp) fills these in once
// at start-up; tests fill in what they need. An empty link behaves as a program without that
// piece: no main window reads as empty fields and unchecked modes, no quotation side as
// stand-alone, no costing window as a window holding nothing.
#pragma once

#include <functional>
#include <string>

#include "costing/payback/payback.h"
#include "engine/form.h"

namespace qbk::costing {

struct CostingLinks {
    // The main window frmHR by control name (texts, lists, mode check marks; loaded hidden if
    // need be).
    std::function<engine::HRForm*()> mainWindow;
    // The text of the main window's status bar mode panel ("Selection " or "Rating ").
    std::function<std::string()> mainModeText;
    // Disables the main window's toolbar button 17, cmdCosting and cmdPrint.
    std::function<void()> disableMainCosting;

    // The costing window frmHRCosting as the bin, chart and summary windows read it, loaded hidden
    // when it is not loaded. Besides the fields listed in payback.h the summary reads its texts
    // txtTubesHigh, txtFinnedHeightSupply, txtFinnedLengthSupply, txtFinnedHeightExtract,
    // txtFinnedLengthExtract, cmbCasingMaterial, cmbDrainpanType, txtSize, txtWeight,
    // txtExWorksPriceSterling and the check boxes chkDPCaseMat and chkEliminators through checked().
    std::function<payback::CostingForm*()> costingWindow;

    // The quotation context: EditingItem, ItemScrollPosition, StandaloneMode.
    std::function<bool()> editingItem;
    std::function<int()> itemScrollPosition;
    std::function<bool()> standaloneMode;
    // LoadItemCosting(position): writes a stored item's costing into the costing window.
    std::function<void(int)> loadItemCosting;
    // Shows the quantity window Qty modally (the costing window's Save).
    std::function<void()> showQuantityWindow;

    // Help at its contents; the About window, modeless.
    std::function<void()> showHelpContents;
    std::function<void()> showAbout;
};

// The program's one set of links of the costing windows.
CostingLinks& Links();

}  // namespace qbk::costing
