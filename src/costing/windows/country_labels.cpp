/*
 * Looks up the coil cost and cost saving captions for a country by exact name.
 */
#include "costing/windows/country_labels.h"

namespace qbk::payback_ui {

namespace {
struct Labels {
    std::string_view country, coilCost, costSaving;
};
// The two captions are held separately because their currency codes can differ: Saudi Arabia has
// SR in one and SAR in the other. An empty caption means none is held for that country.
constexpr Labels kLabels[] = {
    {"United Kingdom", "Coil Cost (\u00a3)", "Cost Saving (\u00a3)"},
    {"Kuwait", "Coil Cost (KWD)", "Cost Saving (KWD)"},
    {"U.A.E.", "Coil Cost (DH)", "Cost Saving (DH)"},
    {"Saudi Arabia", "Coil Cost (SR)", "Cost Saving (SAR)"},
    {"Qatar", "Coil Cost (QR)", "Cost Saving (QAR)"},
    {"Bahrain", "Coil Cost (BD)", "Cost Saving (BHD)"},
    {"Oman", "Coil Cost (OMR)", "Cost Saving (OMR)"},
    {"India", "Coil Cost (INR)", "Cost Saving (INR)"},
    {"Pakistan", "Coil Cost (PKR)", "Cost Saving (PKR)"},
    {"Korea", "Coil Cost (WON)", ""},
    {"Hong Kong", "Coil Cost (HKD)", ""},
    {"Denmark", "", "Cost Saving (DKK)"},
    {"European", "", "Cost Saving (EUR)"},
};
}  // namespace

std::string_view CoilCostLabel(std::string_view country) {
    for (const Labels& l : kLabels)
        if (l.country == country) return l.coilCost;
    // An unknown country gives the same empty view as a listed one without a caption, such as
    // Denmark here, so callers cannot tell the two apart.
    return {};
}

std::string_view CostSavingLabel(std::string_view country) {
    for (const Labels& l : kLabels)
        if (l.country == country) return l.costSaving;
    return {};
}

}  // namespace qbk::payback_ui
