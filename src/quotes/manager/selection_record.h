// The selection record: the fields of the main window, the costing window, the bin-location
// window and the quantity box that make up one stored item, named value by value.
//
// Every one of the 55 stored values is listed once, by its column in table Item, with the window
// and control it is copied from; reading and writing go through this one list, so that a value
// always lands in the column of its own name.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/numtext.h"
#include "costing/payback/payback.h"
#include "engine/form.h"
#include "quotes/data/Item.h"

namespace qbk::Main {

enum class Source { Main, Costing, BinLocation, Quantity };

// How a field's text becomes its value: a number, a whole number of the column's width, a text
// trimmed at both ends, or a check mark (menu item, option, check box).
enum class Conversion { Number, Whole32, Whole16, Text, On };

struct RecordField {
    const char* column;             // the column of table Item (ItemValueColumns())
    Source source;
    const char* control;            // the control it is copied from
    const char* horizontalControl;  // when the main window is horizontal, this box instead (or null)
    Conversion conversion;
    const char* what;               // what the value is, for messages
};

// The 55 values in the order the quantity window copies them.
const std::vector<RecordField>& SelectionRecordFields();

// What the record is read from. The bin-location window's cmbLocation and the quantity box are
// passed as their texts.
struct SelectionSources {
    const engine::HRForm* main = nullptr;
    const payback::CostingForm* costing = nullptr;
    std::string binLocation;
    std::string quantity;
};

// A value that cannot be stored: the message for the user and the control it came from.
struct RecordRefusal {
    std::string text;
    std::string title;
    Source source = Source::Main;
    std::string control;
};

// The quantity refusal, if any: the quantity is the field's number (the regional number, else the
// leading number); it must begin with a number, be at least 1 and, made whole (halves to even),
// fit 32 bits.
std::optional<RecordRefusal> CheckQuantity(std::string_view text, const NumberFormat& fmt);

// Reads the 55 values. A value that its column cannot hold (a whole number beyond its width, a
// number that is not finite) or a refused quantity gives a refusal and no values.
std::variant<ItemValues, RecordRefusal> ReadSelectionRecord(const SelectionSources& sources, const NumberFormat& fmt);

// A stored value as the windows show it: numbers as plain number text (doubles with the decimals
// they have, whole numbers without), texts as stored, check marks as "True"/"False".
std::string ValueText(const ItemValues& v, const char* column);
bool ValueOn(const ItemValues& v, const char* column);

}  // namespace qbk::Main
