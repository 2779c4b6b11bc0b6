#include "quotes/manager/edit_item.h"

#include <string>

#include "common/numtext.h"
#include "common/qt/form_registry.h"
#include "common/qt/qt_dialogs.h"
#include "costing/countries.h"
#include "costing/windows/frmHRCosting.h"
#include "costing/windows/payback_windows.h"
#include "quotes/data/db_error.h"
#include "quotes/manager/QuoteManager.h"
#include "quotes/manager/Qty.h"
#include "quotes/manager/quote_context.h"
#include "quotes/manager/selection_record.h"
#include "selection/frmHR.h"
#include "selection/hr_misc.h"
#include "state/app_state.h"

namespace qbk::Main {

namespace {

std::string Text(const ItemValues& v, const char* column) { return ValueText(v, column); }

// Reads the live item at `position` of the open quotation; the user is told when it cannot be.
bool ReadItem(int32_t position, Item& item, const char* action) {
    try {
        if (item.SearchItem(position, Quotation().QuoteUniqueKey)) return true;
        AppDialogs().message("The item is no longer in the quotation.", "No Items", MsgIcon::Information);
    } catch (const DbError& e) {
        AppDialogs().message((QStringLiteral("The item could not be ") + QLatin1String(action) + QStringLiteral(".\n\n") +
                              e.text())
                                 .toStdString(),
                             kAppTitle, MsgIcon::Exclamation);
    }
    return false;
}

}  // namespace

// CountryPosition reports an unknown country as a negative number. It becomes 0, the first entry,
// so that the list always gets a valid index.
int CountryIndex(const QString& country) {
    const int i = costing::CountryPosition(country.toStdString());
    return i < 0 ? 0 : i;
}

int BinLocationIndex(const QString& location) {
    const std::string text = location.toStdString();
    for (size_t i = 0; i < costing::kBinLocations.size(); ++i)
        if (costing::kBinLocations[i] == text) return static_cast<int>(i);
    return 0;
}

// Replays the item's modes first and writes its inputs last, since the modes write default design
// conditions that would otherwise replace the item's figures.
void WriteItemToMainWindow(const ItemValues& v) {
    frmHR& hr = MainWindow();

    // The modes, through the mode procedures, in this order.
    v.OptHorizontal ? HRMisc::SetHorizontal() : HRMisc::SetVertical();
    HRMisc::ClearResults();
    v.OptCooled ? HRMisc::SetSupplyCooling() : HRMisc::SetSupplyHeating();
    HRMisc::UpdateStatusBar();
    if (v.OptSelection) {
        HRMisc::SetSelectionMode();
        HRMisc::ClearResults();
        v.OptEfficiency ? HRMisc::SetEfficiencyInput() : HRMisc::SetLeavingAirInput();
    } else {
        HRMisc::SetRatingMode();
        // The selection input the item was stored with, kept for a later switch to selection: in
        // rating mode these only set the menu marks.
        v.OptEfficiency ? HRMisc::SetEfficiencyInput() : HRMisc::SetLeavingAirInput();
    }
    HRMisc::ClearResults();
    hr.selectOption(v.optWB ? "optWB" : "optRH");

    // The inputs, over the default design conditions the modes wrote. The results are left for
    // the user's new calculation.
    struct Write {
        const char* control;
        const char* column;
        bool when;
    };
    const bool rating = !v.OptSelection;
    // Each row copies one column into one control when its condition holds, so only the boxes
    // belonging to the item's modes are written. A vertical item puts SupplyAirVol in the vertical
    // box and a horizontal one puts the same column in the horizontal box. A selection item
    // without efficiency input gets its supply off dry bulb but no FPI or rows, which are written
    // for rating items.
    const Write writes[] = {
        {"txtDBSupplyOn", "SupplyOnDB", true},
        {"txtWBSupplyOn", "SupplyOnWB", v.optWB},
        {"txtRHSupplyOn", "SupplyOnRH", !v.optWB},
        {"txtDBExtractOn", "ExtractOnDB", true},
        {"txtWBExtractOn", "ExtractOnWB", true},
        {"txtRHExtractOn", "ExtractOnRH", true},
        {"txtWBExtractOff", "ExtractOffWB", true},
        {"txtRHExtractOff", "ExtractOffRH", true},
        {"cmbFPI", "FPI", rating},
        {"cmbNoRows", "NoRows", rating},
        {"txtDBSupplyOff", "SupplyOffDB", v.OptSelection && !v.OptEfficiency},
        {"txtEfficiency", "Efficiency", v.OptEfficiency},
        {"txtAirVolSupplyVertical", "SupplyAirVol", !v.OptHorizontal},
        {"txtAirVolExtractVertical", "ExtractAirVol", !v.OptHorizontal},
        {"txtExtractHeight", "ExtractHeight", !v.OptHorizontal},
        {"txtAirVolSupplyHorizontal", "SupplyAirVol", v.OptHorizontal},
        {"txtAirVolExtractHorizontal", "ExtractAirVol", v.OptHorizontal},
        {"txtExtractWidth", "ExtractWidth", v.OptHorizontal},
        {"txtSupplyHeight", "SupplyHeight", true},
        {"txtSupplyWidth", "SupplyWidth", true},
        {"txtPressure", "BarometricPressure", true},
        {"cmbFinMaterial", "FinMaterial", true},
        {"cmbFinType", "FinType", true},
    };
    // Rows are written from top to bottom. A column name that ValueText does not know throws
    // std::logic_error, so a misspelt row fails as soon as its condition holds.
    for (const Write& w : writes)
        if (w.when) hr.setText(w.control, Text(v, w.column));
}

bool EditItem(int32_t position) {
    Item item;
    if (!ReadItem(position, item, "opened for editing")) return false;
    const ItemValues& v = item.values();
    FormInstance<Qty>::get()->txtQty->setText(QString::fromStdString(Text(v, "Qty")));
    frmHR& hr = MainWindow();
    FormInstance<QuoteManager>::unload();
    WriteItemToMainWindow(v);
    Quotation().EditingItem = true;
    // Showing the main window clears its costing and printing state: the costing window always
    // starts afresh, from OpenCostingWindow and LoadItemCosting.
    hr.show();
    hr.raise();
    hr.activateWindow();
    return true;
}

// Fills the costing window from an item already read; the main window must already be in the mode
// wanted, because the payback choice below looks at it.
void WriteItemCosting(const ItemValues& v) {
    using costing::frmHRCosting;
    frmHRCosting* w = FormInstance<frmHRCosting>::get();
    w->txtGrossMargin->setText(QString::fromStdString(Text(v, "GrossMargin")));
    w->setText("cmbCasingMaterial", v.CasingMaterial.toStdString());
    w->setText("cmbDrainpanType", v.DrainpanType.toStdString());
    w->setChecked("chkDPCaseMat", v.OptStainlessDP);
    w->setChecked("chkEliminators", v.OptEliminators);
    // The country puts its own rate, energy cost and bin location in place; the item's follow.
    w->setListIndex("cmbCountry", CountryIndex(v.Country));
    w->txtExchangeRate->setText(QString::fromStdString(Text(v, "ExchangeRate")));
    w->txtEnergyCost->setText(QString::fromStdString(Text(v, "EnergyCost")));
    w->txtAnnualRunHours->setText(QString::fromStdString(Text(v, "AnnualRunningHours")));
    // Selection mode on the main window forces design payback whatever the item stored. Bin
    // payback is chosen only when the main window is not in selection mode and the item has
    // OptPayDesign off.
    if (MainWindow().checked("mnuSelection") || v.OptPayDesign)
        w->setChecked("optPaybackDesign", true);
    else
        w->setChecked("optBinPayback", true);
    // The location is chosen first and then confirmed, as OK acts on the choice already made.
    payback_ui::SetBinLocation(BinLocationIndex(v.BinCountry));
    payback_ui::PressBinLocationOK();
    FormInstance<Qty>::get()->txtQty->setText(QString::fromStdString(Text(v, "Qty")));
}

// Reads the item from the database again instead of keeping the copy EditItem used, so the costing
// shown is what is stored now.
void LoadItemCosting(int32_t position) {
    Item item;
    if (!ReadItem(position, item, "read")) return;
    WriteItemCosting(item.values());
}

}  // namespace qbk::Main
