// The currency labels of the bin results window and the savings chart, by the costing window's
// country. The two windows use different codes for some countries.
#pragma once

#include <string_view>

namespace qbk::payback_ui {

// "Coil Cost (£)" and so on; "" where the country has none (the label keeps "Coil Cost").
std::string_view CoilCostLabel(std::string_view country);
// "Cost Saving (£)" and so on; "" where the country has none.
std::string_view CostSavingLabel(std::string_view country);

}  // namespace qbk::payback_ui
