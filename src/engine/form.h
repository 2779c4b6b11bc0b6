// What the heat-pipe rating engine needs of the main window.
//
// The engine reads and writes the main window (frmHR) only through this interface, by the
// windows' own control names (see controls.h). The Qt main window implements it; MemoryForm
// (memory_form.h) is a plain in-memory implementation for tests and for the weather-bin payback,
// which runs the engine on a copy of the window's inputs.
#pragma once

#include <string>
#include <string_view>

namespace qbk::engine {

class HRForm {
public:
    virtual ~HRForm() = default;

    // The text of a control: a text box's text; a list's (cmbFPI, cmbNoRows, cmbFinMaterial,
    // cmbFinType) selected entry, "" when none is selected. Unknown names give "".
    virtual std::string text(std::string_view control) const = 0;

    // Writes a text box's text exactly as code writes it in the window: the box's change handler
    // runs (a written txtSupplyWidth is copied into txtExtractWidth when mnuVertical is checked,
    // txtSupplyHeight into txtExtractHeight when mnuHorizontal is checked).
    virtual void setText(std::string_view control, const std::string& text) = 0;

    // Empties a list (cmbNoRows, cmbFPI), adds the single entry `entry` and selects it.
    virtual void setSingleEntry(std::string_view control, const std::string& entry) = 0;

    // Check mark of a mode menu item (mnuVertical/mnuHorizontal, mnuHeating/mnuCooling,
    // mnuSelection/mnuRating, mnuEfficiency/mnuLeavingAir, mnuDry/mnuWet) or the state of an
    // option (optRH/optWB).
    virtual bool checked(std::string_view control) const = 0;

    // Moves the focus to the control; entering a box selects its whole text.
    virtual void setFocus(std::string_view control) = 0;

    // After a successful calculation: enables toolbar button 17 (costing), then cmdCosting, then
    // cmdPrint.
    virtual void enableCostingAndPrint() = 0;

    // The main window's ClearResults: blanks the results of the current modes and disables the
    // costing and print commands.
    virtual void clearResults() = 0;

    // Whether the weather-bin payback is running (the costing window's optBinPayback). Asking may
    // load the costing window hidden, so it is not const; a window not loaded answers false.
    virtual bool binPaybackRunning() = 0;
};

}  // namespace qbk::engine
