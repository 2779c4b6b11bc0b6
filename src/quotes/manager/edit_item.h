// Loading a stored item back into the windows where it was made: the main window with its modes
// (EditItem, from the quotation manager's Edit), then the costing and bin-location windows
// (LoadItemCosting, each time the costing window opens while the item is being edited).
#pragma once

#include <cstdint>

#include "quotes/data/Item.h"

namespace qbk::Main {

// Loads the live item at `position` (1 = first) of the open quotation into the main window and
// the quantity box, replaying its modes, sets EditingItem and shows the main window. The
// quotation manager is unloaded. The item is read first: when it cannot be read (a database
// failure, or no live item there any more) the user is told and nothing changes; false then.
bool EditItem(int32_t position);

// Writes the costing of the live item at `position` into the open costing window (margin,
// casing, drain pan, options, country with its rate and energy cost, running hours, payback and
// bin location) and its quantity into the quantity box. A database failure is shown; the costing
// window then keeps what OpenCostingWindow put there.
void LoadItemCosting(int32_t position);

// The same on an item already read (EditItem and LoadItemCosting after their search).
void WriteItemToMainWindow(const ItemValues& v);
void WriteItemCosting(const ItemValues& v);

// The position of a country and of a bin location in their lists; a text that is none of them
// (compared exactly) gives 0.
int CountryIndex(const QString& country);
int BinLocationIndex(const QString& location);

}  // namespace qbk::Main
