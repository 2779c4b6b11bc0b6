// A main window held in memory: field texts, list selections and check marks by control name.
// Tests drive the engine with it, and the weather-bin payback runs the engine on a copy of the
// window's inputs through it. It behaves as the window does where the engine relies on it: the
// supply dimension copies into the extract box, ClearResults blanks the results of the current
// modes, focus and the enabled state of costing and print are recorded.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/form.h"

namespace qbk::engine {

class MemoryForm : public HRForm {
public:
    enum class Start { Empty, DesignerDefaults };
    // Empty: every text "", no check marks. DesignerDefaults: the main window as it loads
    // (supply heated, vertical, selection, leaving-air input, dry, RH input, the heating default
    // conditions, "Aluminium" and "Louvre" selected, lists of FPI and rows empty).
    explicit MemoryForm(Start start = Start::DesignerDefaults);

    // HRForm
    std::string text(std::string_view control) const override;
    void setText(std::string_view control, const std::string& text) override;
    void setSingleEntry(std::string_view control, const std::string& entry) override;
    bool checked(std::string_view control) const override;
    void setFocus(std::string_view control) override;
    void enableCostingAndPrint() override;
    void clearResults() override;
    bool binPaybackRunning() override { return binPayback_; }

    // Setting up a form (no change handlers run).
    void set(std::string_view control, const std::string& text);
    // Sets a check mark; for the one-of-two pairs the partner is cleared
    // (mnuVertical/mnuHorizontal, mnuHeating/mnuCooling, mnuSelection/mnuRating,
    // mnuEfficiency/mnuLeavingAir, mnuDry/mnuWet, optRH/optWB).
    void check(std::string_view control);
    void setBinPayback(bool running) { binPayback_ = running; }

    // What the engine did to the form.
    bool costingPrintEnabled() const { return costingPrintEnabled_; }
    const std::string& focus() const { return focus_; }   // last control given the focus
    int clearResultsCount() const { return clearCount_; }
    // Every write through setText/setSingleEntry/clearResults, in order (control, text).
    const std::vector<std::pair<std::string, std::string>>& writes() const { return writes_; }
    void clearLog();

    // Copies every input field, list selection and mode of `from` (controls.h lists).
    void copyInputsFrom(const HRForm& from);

private:
    void blank(std::string_view control);
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> checks_;
    bool binPayback_ = false;
    bool costingPrintEnabled_ = false;
    std::string focus_;
    int clearCount_ = 0;
    std::vector<std::pair<std::string, std::string>> writes_;
};

}  // namespace qbk::engine
