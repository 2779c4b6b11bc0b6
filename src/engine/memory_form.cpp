/*
 * Keeps control texts and check marks by name, so the engine can calculate without a window.
 * Writes made through setText, setSingleEntry and clearResults are also logged in order, while set
 * and copyInputsFrom change the contents without a trace in the log. The check marks steer
 * behaviour: setText consults them to copy a tied dimension, and clearResults to tell results from
 * inputs, so the modes need to be in place before either is called.
 */
#include "engine/memory_form.h"

#include "engine/controls.h"

namespace qbk::engine {

namespace {

// The one-of-two pairs of check marks.
constexpr std::pair<std::string_view, std::string_view> kPairs[] = {
    {"mnuVertical", "mnuHorizontal"}, {"mnuHeating", "mnuCooling"},
    {"mnuSelection", "mnuRating"},    {"mnuEfficiency", "mnuLeavingAir"},
    {"mnuDry", "mnuWet"},             {"optRH", "optWB"},
};

}  // namespace

// An Empty form has no texts and no marks: every text reads "" and every mode reads false until
// something is set or copied in.
MemoryForm::MemoryForm(Start start) {
    if (start == Start::Empty) return;
    // The main window as designed: the heating defaults.
    texts_ = {
        {"txtDBSupplyOn", "0"},           {"txtRHSupplyOn", "50"},
        {"txtDBSupplyOff", "15"},         {"txtDBExtractOn", "25"},
        {"txtRHExtractOn", "30"},
        {"txtAirVolSupplyVertical", "2.5"},   {"txtAirVolExtractVertical", "2.5"},
        {"txtAirVolSupplyHorizontal", "2.5"}, {"txtAirVolExtractHorizontal", "2.5"},
        {"txtSupplyHeight", "1000"},      {"txtSupplyWidth", "1000"},
        {"txtExtractHeight", "1000"},     {"txtExtractWidth", "1000"},
        {"txtPressure", "101.323"},
        {"cmbFinMaterial", "Aluminium"},  {"cmbFinType", "Louvre"},
    };
    // Going through check also stores the other half of each pair as false.
    for (auto c : {"mnuHeating", "mnuVertical", "mnuSelection", "mnuLeavingAir", "mnuDry", "optRH"})
        check(c);
}

std::string MemoryForm::text(std::string_view control) const {
    auto it = texts_.find(control);
    // A control never written and one that was blanked both read as "".
    return it == texts_.end() ? std::string() : it->second;
}

void MemoryForm::set(std::string_view control, const std::string& text) {
    texts_.insert_or_assign(std::string(control), text);
}

void MemoryForm::setText(std::string_view control, const std::string& text) {
    writes_.emplace_back(std::string(control), text);
    set(control, text);
    // the window's change handlers: the tied duct dimension follows the supply one
    if (control == "txtSupplyHeight" && checked("mnuHorizontal")) set("txtExtractHeight", text);
    // The copy uses set, so the log shows only the caller's own write. Writing "900" to
    // txtSupplyWidth with mnuVertical checked changes both widths but logs one entry.
    if (control == "txtSupplyWidth" && checked("mnuVertical")) set("txtExtractWidth", text);
}

// Only the selected entry is kept, in the same store as the text boxes, so text() reads lists and
// boxes alike.
void MemoryForm::setSingleEntry(std::string_view control, const std::string& entry) {
    writes_.emplace_back(std::string(control), entry);
    set(control, entry);
}

bool MemoryForm::checked(std::string_view control) const {
    auto it = checks_.find(control);
    return it != checks_.end() && it->second;
}

void MemoryForm::check(std::string_view control) {
    checks_.insert_or_assign(std::string(control), true);
    // Unchecks the partner, as the window does; a name outside the pairs is simply checked.
    for (const auto& [a, b] : kPairs) {
        if (control == a) checks_.insert_or_assign(std::string(b), false);
        if (control == b) checks_.insert_or_assign(std::string(a), false);
    }
}

void MemoryForm::setFocus(std::string_view control) { focus_ = std::string(control); }

void MemoryForm::enableCostingAndPrint() { costingPrintEnabled_ = true; }

// Logged as a write of empty text, but without the tied-dimension copying of setText.
void MemoryForm::blank(std::string_view control) {
    writes_.emplace_back(std::string(control), std::string());
    set(control, std::string());
}

void MemoryForm::clearResults() {
    ++clearCount_;
    // The humidity boxes of the kind not chosen as input are results, so only those are blanked;
    // the entered ones stay.
    if (checked("optWB"))
        for (auto c : {"txtRHSupplyOn", "txtRHSupplyOff", "txtRHExtractOn", "txtRHExtractOff"}) blank(c);
    if (checked("optRH"))
        for (auto c : {"txtWBSupplyOn", "txtWBSupplyOff", "txtWBExtractOn", "txtWBExtractOff"}) blank(c);
    if (checked("mnuLeavingAir")) blank("txtEfficiency");
    for (auto c : {"txtDBExtractOff", "txtWBExtractOff", "txtRHExtractOff", "txtCoilCode",
                   "txtHeatRecovered"})
        blank(c);
    // When rating, rows and fins are the user's inputs and must survive.
    if (checked("mnuSelection")) {
        blank("cmbNoRows");
        blank("cmbFPI");
    }
    blank("txtPDHPSupply");
    blank("txtPDHPExtract");
    if (checked("mnuEfficiency"))
        for (auto c : {"txtDBSupplyOff", "txtWBSupplyOff", "txtRHSupplyOff"}) blank(c);
    for (auto c : {"txtFaceVelSupplyVertical", "txtFaceVelExtractVertical",
                   "txtFaceVelSupplyHorizontal", "txtFaceVelExtractHorizontal"})
        blank(c);
    costingPrintEnabled_ = false;
}

// Texts, check marks and the costing and print state are kept, so a test can watch a second
// calculation on the same form.
void MemoryForm::clearLog() {
    writes_.clear();
    focus_.clear();
    clearCount_ = 0;
}

void MemoryForm::copyInputsFrom(const HRForm& from) {
    for (auto c : controls::kInputFields) set(c, from.text(c));
    // Copies both true and false marks directly instead of through check, reproducing the source's
    // modes exactly. Result texts already held here that are not input fields remain.
    for (auto c : controls::kModes) checks_.insert_or_assign(std::string(c), from.checked(c));
}

}  // namespace qbk::engine
