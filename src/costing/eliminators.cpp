/*
 * Adds a pressure-drop allowance to the text of one main-window box and can take it out again.
 * EliminatorState remembers the box, its earlier text and the sum written there. Comparing the
 * shown text with that sum tells whether the box has been rewritten since.
 */
#include "costing/eliminators.h"

namespace qbk::costing {

double EliminatorAllowance(double airVolume) {
    // At 3 m3/s r is 1.5, so the allowance is 20 * 2.25 = 45 Pa.
    const double r = airVolume / kEliminatorRefVolume;
    return kEliminatorDropAt2 * r * r;
}

namespace HRMisc {

void RemoveEliminatorPressureDrop(EliminatorState& e, engine::HRForm& main) {
    if (!e.ElimPressureDropAdded) return;
    // A box rewritten since keeps its new text; then just the flag is cleared.
    if (main.text(e.box) == FormatMask(e.ElimPressureDrop, 0)) main.setText(e.box, e.baseText);
    e.ElimPressureDropAdded = false;
}

void AddEliminatorPressureDrop(EliminatorState& e, bool eliminators, engine::HRForm& main, Dialogs& dialogs,
                               const NumberFormat& fmt) {
    if (!eliminators) {
        RemoveEliminatorPressureDrop(e, main);
        return;
    }
    const bool heating = main.checked("mnuHeating");
    const bool vertical = main.checked("mnuVertical");
    const std::string box = heating ? "txtPDHPExtract" : "txtPDHPSupply";
    const char* volumeBox = heating ? (vertical ? "txtAirVolExtractVertical" : "txtAirVolExtractHorizontal")
                                    : (vertical ? "txtAirVolSupplyVertical" : "txtAirVolSupplyHorizontal");
    bool announce = true;
    if (e.ElimPressureDropAdded) {
        // Leaving here keeps the allowance from being added to a figure that already contains it.
        if (e.box == box && main.text(box) == FormatMask(e.ElimPressureDrop, 0)) return;   // still shown
        // A recalculation rewrote the box since: carry the allowance onto its new value.
        if (e.box != box) RemoveEliminatorPressureDrop(e, main);
        announce = false;
    }
    e.box = box;
    // The exact text is kept besides the number, so that removal restores it unchanged.
    e.baseText = main.text(box);
    e.ElimBasePressureDrop = static_cast<float>(FieldNumber(e.baseText, fmt));
    const double volume = FieldNumber(main.text(volumeBox), fmt);
    e.ElimPressureDropAdded = true;
    // A base of 100 Pa at 2 m3/s gives 120 Pa.
    e.ElimPressureDrop = static_cast<float>(static_cast<double>(e.ElimBasePressureDrop) + EliminatorAllowance(volume));
    if (announce) {
        const std::string stream = heating ? "The extract air pressure drop has been increased from "
                                           : "The supply air pressure drop has been increased from ";
        dialogs.message(stream + PlainNumber(e.ElimBasePressureDrop) + " Pa to " + PlainNumber(e.ElimPressureDrop) +
                            " Pa to include eliminators.",
                        "Eliminator Pressure Drop Added", MsgIcon::Information);
    }
    main.setText(box, FormatMask(e.ElimPressureDrop, 0));
}

}  // namespace HRMisc
}  // namespace qbk::costing
