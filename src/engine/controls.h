// Control names of the main window (frmHR) that the engine reads and writes. The window, the
// in-memory form and the weather-bin payback's copy of the inputs use these lists.
#pragma once

#include <array>
#include <string_view>

namespace qbk::engine::controls {

// Every text box of the main window's selection fields: inputs in tab order, then the results.
inline constexpr std::array<std::string_view, 30> kTextBoxes = {
    "txtDBSupplyOn",  "txtWBSupplyOn",  "txtRHSupplyOn",
    "txtDBSupplyOff", "txtWBSupplyOff", "txtRHSupplyOff",
    "txtDBExtractOn", "txtWBExtractOn", "txtRHExtractOn",
    "txtDBExtractOff", "txtWBExtractOff", "txtRHExtractOff",
    "txtEfficiency",
    "txtAirVolSupplyVertical", "txtAirVolExtractVertical",
    "txtAirVolSupplyHorizontal", "txtAirVolExtractHorizontal",
    "txtFaceVelSupplyVertical", "txtFaceVelExtractVertical",
    "txtFaceVelSupplyHorizontal", "txtFaceVelExtractHorizontal",
    "txtSupplyHeight", "txtSupplyWidth", "txtExtractHeight", "txtExtractWidth",
    "txtPressure",
    "txtPDHPSupply", "txtPDHPExtract",
    "txtCoilCode", "txtHeatRecovered",
};

// The drop-down lists; their text is the selected entry.
inline constexpr std::array<std::string_view, 4> kLists = {
    "cmbFinMaterial", "cmbFinType", "cmbFPI", "cmbNoRows",
};

// Mode check marks and the humidity-input options.
inline constexpr std::array<std::string_view, 12> kModes = {
    "mnuVertical", "mnuHorizontal", "mnuHeating", "mnuCooling",
    "mnuSelection", "mnuRating", "mnuEfficiency", "mnuLeavingAir",
    "mnuDry", "mnuWet", "optRH", "optWB",
};

// Fields that can be inputs in some mode: everything the engine may read. A copy of the window
// that holds these texts, the lists' selected entries and the modes calculates as the window does.
inline constexpr std::array<std::string_view, 21> kInputFields = {
    "txtDBSupplyOn", "txtWBSupplyOn", "txtRHSupplyOn",
    "txtDBSupplyOff",
    "txtDBExtractOn", "txtWBExtractOn", "txtRHExtractOn",
    "txtEfficiency",
    "txtAirVolSupplyVertical", "txtAirVolExtractVertical",
    "txtAirVolSupplyHorizontal", "txtAirVolExtractHorizontal",
    "txtSupplyHeight", "txtSupplyWidth", "txtExtractHeight", "txtExtractWidth",
    "txtPressure",
    "cmbFinMaterial", "cmbFinType", "cmbFPI", "cmbNoRows",
};

// Fields the engine writes as results (some are inputs in other modes: txtDBSupplyOff,
// txtEfficiency, the humidity boxes, the rounded dimension boxes, cmbFPI, cmbNoRows).
inline constexpr std::array<std::string_view, 25> kResultFields = {
    "txtWBSupplyOn", "txtRHSupplyOn",
    "txtDBSupplyOff", "txtWBSupplyOff", "txtRHSupplyOff",
    "txtWBExtractOn", "txtRHExtractOn",
    "txtDBExtractOff", "txtWBExtractOff", "txtRHExtractOff",
    "txtEfficiency",
    "txtFaceVelSupplyVertical", "txtFaceVelExtractVertical",
    "txtFaceVelSupplyHorizontal", "txtFaceVelExtractHorizontal",
    "txtSupplyHeight", "txtSupplyWidth", "txtExtractHeight", "txtExtractWidth",
    "txtPDHPSupply", "txtPDHPExtract",
    "txtCoilCode", "txtHeatRecovered",
    "cmbFPI", "cmbNoRows",
};

}  // namespace qbk::engine::controls
