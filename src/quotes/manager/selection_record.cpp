#include "quotes/manager/selection_record.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace qbk::Main {

namespace {

constexpr const char* kNonNumeric = "Non-Numeric Value or Return Key Pressed";
constexpr const char* kOutOfRange = "Value Out Of Range";

using C = Conversion;
using S = Source;

// Cuts blanks, tabs and line ends from both ends and keeps those inside: " a b \r\n" gives "a b".
// Text that is empty or all blanks gives an empty string, and that early return also keeps npos
// out of the substr below.
std::string Trimmed(std::string_view t) {
    const auto b = t.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = t.find_last_not_of(" \t\r\n");
    return std::string(t.substr(b, e - b + 1));
}

// Finds a column by its exact name, letter case included. An unknown name is a mistake in a table
// or a call and not user input, so it throws instead of returning a refusal.
const ItemColumn& ColumnNamed(const char* name) {
    for (const ItemColumn& c : ItemValueColumns())
        if (std::strcmp(c.column, name) == 0) return c;
    throw std::logic_error(std::string("no column ") + name);
}

// Takes the widest type so that one function serves the 16-bit and 32-bit members. The digits come
// out without group separators.
std::string WholeText(long long v) { return std::to_string(v); }

}  // namespace

// Built on the first call and then shared. A row gives the column, the source, the control, the
// control used instead in horizontal orientation (null when both share one), the conversion and
// the words used in a refusal. Only the two air volumes and the two face velocities have a
// horizontal control. The order decides which of several bad values is reported, since reading
// stops at the first.
const std::vector<RecordField>& SelectionRecordFields() {
    static const std::vector<RecordField> fields = {
        {"SupplyOnDB", S::Main, "txtDBSupplyOn", nullptr, C::Number, "supply air on dry bulb"},
        {"SupplyOnWB", S::Main, "txtWBSupplyOn", nullptr, C::Number, "supply air on wet bulb"},
        {"SupplyOnRH", S::Main, "txtRHSupplyOn", nullptr, C::Number, "supply air on relative humidity"},
        {"SupplyOffDB", S::Main, "txtDBSupplyOff", nullptr, C::Number, "supply air off dry bulb"},
        {"SupplyOffWB", S::Main, "txtWBSupplyOff", nullptr, C::Number, "supply air off wet bulb"},
        {"SupplyOffRH", S::Main, "txtRHSupplyOff", nullptr, C::Number, "supply air off relative humidity"},
        {"ExtractOnDB", S::Main, "txtDBExtractOn", nullptr, C::Number, "extract air on dry bulb"},
        {"ExtractOnWB", S::Main, "txtWBExtractOn", nullptr, C::Number, "extract air on wet bulb"},
        {"ExtractOnRH", S::Main, "txtRHExtractOn", nullptr, C::Number, "extract air on relative humidity"},
        {"ExtractOffDB", S::Main, "txtDBExtractOff", nullptr, C::Number, "extract air off dry bulb"},
        {"ExtractOffWB", S::Main, "txtWBExtractOff", nullptr, C::Number, "extract air off wet bulb"},
        {"ExtractOffRH", S::Main, "txtRHExtractOff", nullptr, C::Number, "extract air off relative humidity"},
        {"OptWB", S::Main, "optWB", nullptr, C::On, "wet bulb input"},
        {"SupplyAirVol", S::Main, "txtAirVolSupplyVertical", "txtAirVolSupplyHorizontal", C::Number, "supply air volume"},
        {"SupplyFaceVel", S::Main, "txtFaceVelSupplyVertical", "txtFaceVelSupplyHorizontal", C::Number,
         "supply face velocity"},
        {"ExtractAirVol", S::Main, "txtAirVolExtractVertical", "txtAirVolExtractHorizontal", C::Number,
         "extract air volume"},
        {"ExtractFaceVel", S::Main, "txtFaceVelExtractVertical", "txtFaceVelExtractHorizontal", C::Number,
         "extract face velocity"},
        {"Efficiency", S::Main, "txtEfficiency", nullptr, C::Number, "efficiency"},
        {"HeatRecovered", S::Main, "txtHeatRecovered", nullptr, C::Number, "heat recovered"},
        {"SupplyHeight", S::Main, "txtSupplyHeight", nullptr, C::Whole32, "supply height"},
        {"SupplyWidth", S::Main, "txtSupplyWidth", nullptr, C::Whole32, "supply width"},
        {"ExtractHeight", S::Main, "txtExtractHeight", nullptr, C::Whole32, "extract height"},
        {"ExtractWidth", S::Main, "txtExtractWidth", nullptr, C::Whole32, "extract width"},
        {"BarometricPressure", S::Main, "txtPressure", nullptr, C::Number, "barometric pressure"},
        {"FinMaterial", S::Main, "cmbFinMaterial", nullptr, C::Text, "fin material"},
        {"FinType", S::Main, "cmbFinType", nullptr, C::Text, "fin type"},
        {"FPI", S::Main, "cmbFPI", nullptr, C::Whole16, "fins per inch"},
        {"TubesHigh", S::Costing, "txtTubesHigh", nullptr, C::Whole16, "number of tubes high"},
        {"NoRows", S::Main, "cmbNoRows", nullptr, C::Whole16, "number of rows"},
        {"SupplyPressDrop", S::Main, "txtPDHPSupply", nullptr, C::Number, "supply pressure drop"},
        {"ExtractPressDrop", S::Main, "txtPDHPExtract", nullptr, C::Number, "extract pressure drop"},
        {"Code", S::Main, "txtCoilCode", nullptr, C::Text, "coil code"},
        {"OptEfficiency", S::Main, "mnuEfficiency", nullptr, C::On, "efficiency input"},
        {"OptHorizontal", S::Main, "mnuHorizontal", nullptr, C::On, "horizontal orientation"},
        {"OptCooled", S::Main, "mnuCooling", nullptr, C::On, "supply cooling"},
        {"OptSelection", S::Main, "mnuSelection", nullptr, C::On, "selection mode"},
        {"CasingMaterial", S::Costing, "cmbCasingMaterial", nullptr, C::Text, "casing material"},
        {"DrainpanType", S::Costing, "cmbDrainpanType", nullptr, C::Text, "drain pan"},
        {"OptStainlessDP", S::Costing, "chkDPCaseMat", nullptr, C::On, "stainless steel drain pan"},
        {"OptEliminators", S::Costing, "chkEliminators", nullptr, C::On, "eliminators"},
        {"Country", S::Costing, "cmbCountry", nullptr, C::Text, "country"},
        {"ExchangeRate", S::Costing, "txtExchangeRate", nullptr, C::Number, "exchange rate"},
        {"EnergyCost", S::Costing, "txtEnergyCost", nullptr, C::Number, "energy cost"},
        {"AnnualRunningHours", S::Costing, "txtAnnualRunHours", nullptr, C::Number, "annual running hours"},
        {"OptPayDesign", S::Costing, "optPaybackDesign", nullptr, C::On, "design payback"},
        {"AnnualEnergySaveUK", S::Costing, "txtAnnualEnergySaving", nullptr, C::Number, "annual energy saving"},
        {"AnnualEnergySaveEX", S::Costing, "txtAnnualEnergyCostSaving", nullptr, C::Number,
         "annual energy cost saving"},
        {"PaybackPeriod", S::Costing, "txtPayBackCost", nullptr, C::Number, "payback period"},
        {"Size", S::Costing, "txtSize", nullptr, C::Text, "size"},
        {"Weight", S::Costing, "txtWeight", nullptr, C::Whole32, "weight"},
        {"ExWorksPriceEX", S::Costing, "txtExWorksPriceForeign", nullptr, C::Whole32, "ex-works price in the currency"},
        {"ExWorksPriceUK", S::Costing, "txtExWorksPriceSterling", nullptr, C::Whole32, "ex-works price"},
        {"Qty", S::Quantity, "txtQty", nullptr, C::Whole32, "quantity"},
        {"GrossMargin", S::Costing, "txtGrossMargin", nullptr, C::Whole32, "gross margin"},
        {"BinCountry", S::BinLocation, "cmbLocation", nullptr, C::Text, "bin location"},
    };
    return fields;
}

std::optional<RecordRefusal> CheckQuantity(std::string_view text, const NumberFormat& fmt) {
    static constexpr const char* kQuantity =
        "The quantity must be a number from 1 to 2147483647; a fraction is rounded to the nearest whole number, "
        "halves to the even one.";
    // The quantity is read as every stored number is ("3 units" is 3, "2,5" under a decimal comma
    // is 2.5); it must begin with a number.
    const auto v = FieldNumberOf(text, fmt);
    if (!v) return RecordRefusal{kQuantity, kNonNumeric, Source::Quantity, "txtQty"};
    if (!(*v >= 1) || !WholeHalfEven<int32_t>(*v))
        return RecordRefusal{kQuantity, kOutOfRange, Source::Quantity, "txtQty"};
    return std::nullopt;
}

std::variant<ItemValues, RecordRefusal> ReadSelectionRecord(const SelectionSources& src, const NumberFormat& fmt) {
    // The quantity is checked before the table is walked, so a bad quantity is reported ahead of
    // any other bad value, although its row stands near the end.
    if (auto refusal = CheckQuantity(src.quantity, fmt)) return *refusal;
    // Without a main window the orientation counts as vertical, and the ordinary control names are
    // used.
    const bool horizontal = src.main && src.main->checked("mnuHorizontal");
    ItemValues v;
    for (const RecordField& f : SelectionRecordFields()) {
        // In horizontal orientation SupplyAirVol is read from txtAirVolSupplyHorizontal, while
        // Efficiency has no second control and stays with txtEfficiency. The chosen name is also
        // the one a refusal carries.
        const char* control = horizontal && f.horizontalControl ? f.horizontalControl : f.control;
        // When the window of a source is absent, these defaults stand: the field is treated as
        // empty text and an option as off.
        std::string text;
        bool on = false;
        switch (f.source) {
            case Source::Main:
                // Both the text and the checked state are asked for whatever the control is, and
                // the member's type decides below which one is used. The source must therefore
                // answer both questions for every control in the table.
                if (src.main) {
                    text = src.main->text(control);
                    on = src.main->checked(control);
                }
                break;
            case Source::Costing:
                if (src.costing) {
                    text = src.costing->text(control);
                    on = src.costing->checked(control);
                }
                break;
            // Bin location and quantity come ready as text, so for these two rows the control name
            // serves only the refusal.
            case Source::BinLocation: text = src.binLocation; break;
            case Source::Quantity: text = src.quantity; break;
        }
        // Builds the refusal from the row's wording and the text as typed, for example "The weight
        // (99999999999) is out of range and cannot be stored with the item."
        const auto outOfRange = [&] {
            return RecordRefusal{"The " + std::string(f.what) + " (" + Trimmed(text) +
                                     ") is out of range and cannot be stored with the item.",
                                 kOutOfRange, f.source, control};
        };
        const ItemColumn& column = ColumnNamed(f.column);
        std::optional<RecordRefusal> refusal;
        // The column holds a pointer to a member of ItemValues, and visit compiles this body once
        // for each member type. A column whose member changes type is therefore converted the new
        // way without a change here.
        std::visit(
            [&](auto m) {
                using T = std::remove_cvref_t<decltype(v.*m)>;
                if constexpr (std::is_same_v<T, QString>) {
                    v.*m = QString::fromStdString(Trimmed(text));
                } else if constexpr (std::is_same_v<T, bool>) {
                    v.*m = on;
                } else {
                    const double n = FieldNumber(text, fmt);
                    if constexpr (std::is_same_v<T, double>) {
                        // Infinity and NaN are refused. The value is still assigned on the next
                        // line, but the record is dropped once a refusal is set.
                        if (!std::isfinite(n)) refusal = outOfRange();
                        v.*m = n;
                    } else {
                        // The limits are those of the member itself: 40000 fits an int32_t member
                        // but is refused for an int16_t one.
                        const auto whole = WholeHalfEven<T>(n);
                        if (!whole)
                            refusal = outOfRange();
                        else
                            v.*m = *whole;
                    }
                }
            },
            column.member);
        // Leaves at the first refusal. The record filled so far is discarded, so a caller never
        // sees a partly read item.
        if (refusal) return *refusal;
    }
    return v;
}

// Gives a column's value as text for a control: strings as stored, options as "True" or "False",
// and numbers through PlainNumber or as plain digits. An unknown column throws, as in ColumnNamed.
std::string ValueText(const ItemValues& v, const char* column) {
    return std::visit(
        [&](auto m) -> std::string {
            using T = std::remove_cvref_t<decltype(v.*m)>;
            if constexpr (std::is_same_v<T, QString>)
                return (v.*m).toStdString();
            else if constexpr (std::is_same_v<T, bool>)
                return v.*m ? "True" : "False";
            else if constexpr (std::is_same_v<T, double>)
                return PlainNumber(v.*m);
            else
                return WholeText(v.*m);
        },
        ColumnNamed(column).member);
}

// Only option columns can be on; a number or text column gives false whatever it holds, so a
// quantity of 5 is not "on".
bool ValueOn(const ItemValues& v, const char* column) {
    return std::visit(
        [&](auto m) -> bool {
            using T = std::remove_cvref_t<decltype(v.*m)>;
            if constexpr (std::is_same_v<T, bool>)
                return v.*m;
            else
                return false;
        },
        ColumnNamed(column).member);
}

}  // namespace qbk::Main
