/*
 * Finds a country's list position and builds the window captions that carry its currency word.
 */
#include "costing/countries.h"

namespace qbk::costing {

int CountryPosition(std::string_view entry) {
    // The comparison is exact, case included, and the first match wins.
    for (int i = 0; i < kCountryCount; ++i)
        if (kCountries[i].entry == entry) return i;
    return -1;
}

std::string EnergyCostCaption(const Country& c) {
    return "Energy Cost (" + std::string(c.currency) + "/kWh)";
}

std::string AnnualSavingCaption(const Country& c) {
    return "Annual Energy Saving (" + std::string(c.currency) + ")";
}

std::string ExWorksPriceCaption(const Country& c) {
    return "Ex-Works Price (" + std::string(c.currency) + ")";
}

}  // namespace qbk::costing
