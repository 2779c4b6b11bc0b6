// The cost build-up (module HRCosting): nine material heads, labour, the sheet-metal casing, the
// margins and the ex-works price in pounds and in the chosen country's currency.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dialogs.h"
#include "common/numtext.h"
#include "costing/cost_state.h"
#include "engine/hr_state.h"

namespace qbk::costing {

// Fixed texts of the lists the costing reads.
inline constexpr std::string_view kAluminium = "Aluminium";
inline constexpr std::string_view kCopper = "Copper";
inline constexpr std::string_view kVinylCoated = "Vinyl Coated Aluminium";
inline constexpr std::string_view kBlygoldCoated = "Blygold Coated Aluminium";

inline constexpr std::string_view kGalvanised = "Galvanised";
inline constexpr std::string_view kStainless = "Stainless Steel";

inline constexpr std::string_view kDrainpanNone = "None";
inline constexpr std::string_view kDrainpanStandard = "Standard Drainpan";
inline constexpr std::string_view kDrainpanSloping = "Sloping Drainpan";
inline constexpr std::string_view kDrainpanPerforated = "Perforated Base";

// Constants of the build-up.
namespace cost {
inline constexpr double kTubePitch = 0.0381;          // m
inline constexpr double kEliminatorDepth = 0.18;      // m added to the casing depth
inline constexpr double kLabourFraction = 0.4;        // of the material total
inline constexpr double kMinimumLabour = 40.0;        // GBP
inline constexpr double kFixingCost = 2.0;            // GBP
inline constexpr double kBlygoldMinimum = 48.0;       // GBP
inline constexpr int kBlygoldMaxRows = 8;
inline constexpr double kGalvanisedRate = 16.17;      // GBP/m2
inline constexpr double kStainlessRate = 73.2;        // GBP/m2, also a stainless drainpan
inline constexpr double kSheetMetalFactor = 1.3;
inline constexpr double kPriceFactor = 1.2;
inline constexpr double kCopperUplift = 0.10;
inline constexpr double kOtherUplift = 0.05;
inline constexpr double kCopperCspLength = 2400;      // mm of finned length before three CSP plates
inline constexpr double kOtherCspLength = 3000;       // mm
inline constexpr double kFinThickness = 0.00015;      // m
inline constexpr double kBlygoldFinThickness6Fpi = 0.00025;   // m
inline constexpr double kCopperDensity = 8900;        // kg/m3
inline constexpr double kAluminiumDensity = 2700;     // kg/m3
}  // namespace cost

// What the build-up reads of the costing and main windows (besides the engine state).
struct CostWindowInputs {
    bool Eliminators = false;   // chkEliminators
    bool DPCaseMat = false;     // chkDPCaseMat
    bool Vertical = true;       // mnuVertical checked (else mnuHorizontal)
    std::string GrossMargin;    // txtGrossMargin text
    std::string OEMMargin;      // txtOEMMargin text
    std::string ExchangeRate;   // txtExchangeRate text
    NumberFormat fmt;           // the user's regional format the entries were checked in
};

// Field texts the build-up produces, by control name: the cost-breakdown window's boxes and labels
// (txtFinCost .. txtSheetMetalCost, txtNumbcsp, txtNumbDrainpan, txtNumbSideplates) in the order
// they are written, and the two prices of the costing window.
struct CostFields {
    std::vector<std::pair<std::string, std::string>> breakdown;
    std::string ExWorksPriceSterling;   // txtExWorksPriceSterling
    std::string ExWorksPriceForeign;    // txtExWorksPriceForeign
};

// A refused entry: the message box and the field that takes the focus.
struct Refusal {
    std::string text;
    std::string title;
    std::string field;
};

// The margin checks of the costing window's Calculate: the gross margin must be a number in the
// user's format from 0 up to, not including, 100 (a margin of 100 would leave no price); the OEM
// margin must be a number of 0 or more. Values are read by the leading-number rule.
std::optional<Refusal> CheckMargins(std::string_view grossMargin, std::string_view oemMargin,
                                    const NumberFormat& fmt);

namespace HRCosting {

// Casing depth in metres by rows, with the eliminator allowance.
float CasingDepthFor(float noRows, bool eliminators);

// The whole build-up into `s` (s.CasingMaterial and s.DrainpanType are already copied from the
// window). The fin material, rows, fins per inch and tubes high are those of `hr`, the last
// successful calculation. Shows the Blygold message through `dialogs`. Call only after
// CheckMargins passed. The payback and CostingDone are the caller's.
CostFields CalculateCost(HRCostState& s, const engine::HRCalcState& hr, const CostWindowInputs& in,
                         Dialogs& dialogs);

// The single heads, in the order CalculateCost runs them (exposed for tests).
void CalcFinCost(HRCostState& s, const engine::HRCalcState& hr);
void CalcTubeCost(HRCostState& s, const engine::HRCalcState& hr);
void CalcBendCost(HRCostState& s, const engine::HRCalcState& hr);
void CalcBrazeCost(HRCostState& s, const engine::HRCalcState& hr);
void SetFixingCost(HRCostState& s);
void CalcRefrigerantCost(HRCostState& s, const engine::HRCalcState& hr);
void CalcTailCost(HRCostState& s, const engine::HRCalcState& hr);
void CalcBlygoldCost(HRCostState& s, const engine::HRCalcState& hr, Dialogs& dialogs);
void CalcEliminatorCost(HRCostState& s, const engine::HRCalcState& hr, const CostWindowInputs& in);
// Plates, counts and SheetMetalCost; appends its boxes to `out`.
void CalcSheetMetalCost(HRCostState& s, const engine::HRCalcState& hr, const CostWindowInputs& in,
                        std::vector<std::pair<std::string, std::string>>& out);

}  // namespace HRCosting
}  // namespace qbk::costing
