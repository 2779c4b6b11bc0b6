// The costing window's country list: currency word, default exchange rate and energy cost,
// whether the foreign-currency rows are shown, and the weather location the bin payback starts at.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qbk::costing {

struct Country {
    std::string_view entry;              // text of the list entry
    std::string_view currency;           // word shown in the captions
    std::string_view defaultRate;        // txtExchangeRate: units of the currency per pound
    std::string_view defaultEnergyCost;  // txtEnergyCost
    bool showForeign;                    // exchange-rate row and foreign price shown
    int binLocation;                     // position in the bin-location list
};

inline constexpr int kCountryCount = 13;
inline constexpr int kUnitedKingdom = 0;

// In list order: the position is what the saved payback default "Country" holds.
inline constexpr std::array<Country, kCountryCount> kCountries = {{
    {"United Kingdom", "\u00a3", "1", "0.03", false, 0},
    {"Bahrain", "BHD", "0.625", "", true, 2},
    {"Denmark", "DKK", "12.17", "", true, 4},
    {"European", "EUR", "1.64", "", true, 4},
    {"Hong Kong", "HKD", "11.44", "", true, 5},
    {"India", "INR", "72", "", true, 7},
    {"Korea", "WON", "1892.86", "", true, 8},
    {"Kuwait", "KWD", "0.5", "", true, 9},
    {"Oman", "OMR", "0.53", "", true, 10},
    {"Pakistan", "PKR", "86.05", "", true, 7},
    {"Qatar", "QAR", "5.3", "", true, 2},
    {"Saudi Arabia", "SAR", "5.3", "", true, 12},
    {"U.A.E.", "DH", "5.3", "", true, 3},
}};

// The locations of the bin-location window's list, in its order.
inline constexpr std::array<std::string_view, 13> kBinLocations = {
    "United Kingdom - London", "United Kingdom - Aberdeen", "Bahrain", "Zovor",
    "Germany - Frankfurt", "Hong Kong - Hong Kong", "India - Calcutta", "India - Mumbai",
    "Korea - Soeul", "Kuwait - Kuwait City", "Oman", "Saudi Arabia - Jeddah",
    "Saudi Arabia - Riyadh",
};

// Position of the entry whose text equals `entry`, or -1.
int CountryPosition(std::string_view entry);

// Captions set per country: lblenergycost, lblAnnualEnergyCostSaving, lblExWorksPriceForeign.
std::string EnergyCostCaption(const Country& c);
std::string AnnualSavingCaption(const Country& c);
std::string ExWorksPriceCaption(const Country& c);

inline std::string_view DefaultBinLocationText(const Country& c) { return kBinLocations[c.binLocation]; }

}  // namespace qbk::costing
