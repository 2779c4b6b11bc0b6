// Payback of the heat-pipe unit: at the design point, or over the weather bins of a location with
// the rating engine run once per bin.
//
// The costing window's Calculate ends with HRCosting::CalcPayback. The payback reads and writes
// the costing window and the bin results window by control name and runs the engine on a copy of
// the main window's inputs, so the main window's fields are never touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/dialogs.h"
#include "common/numtext.h"
#include "costing/payback/bin_table.h"
#include "engine/form.h"
#include "engine/hr_state.h"

namespace qbk::payback {

// The costing window (frmHRCosting) as the payback and the bin windows see it.
//   read:    txtEnergyCost, txtAnnualRunHours, txtExchangeRate, txtExWorksPriceForeign, cmbCountry
//            (the selected entry's text), txtSelectedBinCountry
//   checked: optPaybackDesign, optBinPayback
//   written: txtAnnualEnergySaving, txtAnnualEnergyCostSaving, txtPayBackCost; a refused payback
//            input box is emptied (its change handler runs, as a user's edit would);
//            txtSelectedBinCountry (by the bin location window's OK)
class CostingForm {
public:
    virtual ~CostingForm() = default;
    virtual std::string text(std::string_view control) const = 0;
    virtual void setText(std::string_view control, const std::string& text) = 0;
    virtual void setFocus(std::string_view control) = 0;
    virtual bool checked(std::string_view control) const = 0;
};

// The bin results window (frmBinDataResults). `bin` is 1..10 for the field arrays txtBinDB,
// txtBinWB, txtBinRH, txtBinHours, txtSavingKWh, txtSavingCash, and 0 for the single fields
// txtSavingKWhTotal, txtSavingCashTotal, txtCoilCost, txtPayback.
class BinResultsForm {
public:
    virtual ~BinResultsForm() = default;
    virtual void setText(std::string_view control, int bin, const std::string& text) = 0;
};

// What the bin payback needs of the windows around it. The Qt side sets the hourglass on the
// costing window, yields to the event loop and shows the results window; tests record.
class PaybackHost {
public:
    virtual ~PaybackHost() = default;
    virtual void setBusy(bool busy) = 0;
    virtual void yieldToEvents() = 0;
    // The results window, created (hidden) when it is not loaded.
    virtual BinResultsForm& binResults() = 0;
    // Shows the results window, not modal (brings it forward when it is open).
    virtual void showBinResults() = 0;
};

// The payback fields (single precision, zero at start). Bin arrays are indexed 1..10.
struct PaybackState {
    float PaybackHeatRecovered = 0;   // W
    float PaybackEnergyCost = 0;      // currency/kWh
    float PaybackRunHours = 0;        // h/year
    float AnnualEnergySaving = 0;     // kWh/year (design)
    float AnnualCostSaving = 0;       // currency/year (design), before the cooling divisor
    float PaybackMonths = 0;          // design payback; 0 when it is undefined (no saving)
    SelectBinData::BinArray BinKWhSaving;
    SelectBinData::BinArray BinCashSaving;        // before the cooling divisor
    SelectBinData::BinArray BinCashSavingShown;   // as the results table shows it (÷ 3 for a bin
                                                  // warmer than the extract air); the savings chart
                                                  // shows these figures too
    float TotalKWhSaving = 0, TotalCashSaving = 0;
    std::int16_t BinNo = 0;
    float SavedDBSupplyOn = 0, SavedWBSupplyOn = 0, SavedRHSupplyOn = 0;
    // Last bin payback: the bins the engine refused (counted 0), indexed 1..10.
    std::array<bool, SelectBinData::kBinCount + 1> BinRefused{};
};

// The payback module's state with the bin arrays of the location last loaded. One instance for
// the program (see PaybackData()).
struct PaybackModule {
    PaybackState Payback;
    SelectBinData::BinArrays Bins;
};
PaybackModule& PaybackData();

// Everything one payback run works on.
struct PaybackContext {
    CostingForm& costing;
    engine::HRForm& mainWindow;     // read only: its inputs are copied for the bin calculations
    engine::EngineState& engine;    // HRCalcState and InputError
    PaybackState& state;
    const SelectBinData::BinArrays& bins;
    Dialogs& dialogs;
    NumberFormat fmt;               // the user's regional format (the input checks' numeric test)
    PaybackHost& host;
};

enum class PaybackOutcome {
    Done,           // results written; the payback may read "N/A" when there is no saving
    InputRefused,   // a payback input was refused with its message; nothing computed
};

// What the payback fields show when there is no saving to pay the unit back.
inline constexpr const char* kNoPayback = "N/A";

}  // namespace qbk::payback

namespace qbk::HRCosting {
// Checks energy cost, running hours and exchange rate (in that order, first failure: message,
// box emptied, focus there, InputRefused), then runs the design or the bin payback as the
// costing window's options say. A refused input means the costing is not complete: the caller
// leaves its results disabled.
payback::PaybackOutcome CalcPayback(payback::PaybackContext& ctx);
}  // namespace qbk::HRCosting

namespace qbk::Payback {
void CalcDesignPayback(payback::PaybackContext& ctx);
// Ten engine runs on a copy of the main window's inputs with each bin's supply-on conditions,
// then one on the user's own inputs so that HRCalcState and InputError hold the design
// calculation again. Messages the engine still shows during the loop are collected and shown
// once afterwards with the bins they refused.
void CalcBinPayback(payback::PaybackContext& ctx);
// The saving of bin ctx.state.BinNo, right after that bin's calculation; `binDB` is the bin's
// supply-on dry bulb and `extractDB` the extract-on dry bulb (for the shown cash saving).
void CalcBinSaving(payback::PaybackContext& ctx, double binDB, double extractDB);
}  // namespace qbk::Payback
