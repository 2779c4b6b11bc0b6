// The selection record value by value: each stored column takes its own control's value, numbers
// in the notation they were written in, the quantity and range refusals.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "quotes/manager/selection_record.h"

namespace qbk::Main {
namespace {

// A window reduced to texts and check marks by control name.
class NamedForm : public engine::HRForm, public payback::CostingForm {
public:
    // Text by control name. The transparent comparison lets find take a string_view without
    // building a string.
    std::map<std::string, std::string, std::less<>> texts;
    // A control counts as checked when its name is in this set, whatever its text says.
    std::set<std::string, std::less<>> checks;
    std::string text(std::string_view c) const override {
        // A control that was never set reads as empty text, so a test names only the controls it
        // cares about. Using find also keeps a read from adding an entry.
        auto it = texts.find(c);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(std::string_view c, const std::string& t) override { texts[std::string(c)] = t; }
    // A list entry lands in the same map as typed text, so text reads both back in the same way.
    void setSingleEntry(std::string_view c, const std::string& e) override { texts[std::string(c)] = e; }
    bool checked(std::string_view c) const override { return checks.count(c) > 0; }
    void setFocus(std::string_view) override {}
    void enableCostingAndPrint() override {}
    void clearResults() override {}
    bool binPaybackRunning() override { return false; }
};

// The field of each stored column, as the item table of the quotation database lists them.
struct Expected {
    const char* column;
    // Tells where the value lies: on the main form, on the costing form, or in the separate
    // location and quantity texts of SelectionSources.
    Source source;
    // Differs from the horizontal name only for the air volumes and face velocities, which have
    // one box per orientation. The other rows repeat the same name.
    const char* vertical;
    const char* horizontal;
};
// This pairing is kept by hand, apart from SelectionRecordFields, because a table derived from
// that list would agree with any mistake in it. A new stored column needs a row here and a higher
// count in the first test.
const Expected kFields[] = {
    {"SupplyOnDB", Source::Main, "txtDBSupplyOn", "txtDBSupplyOn"},
    {"SupplyOnWB", Source::Main, "txtWBSupplyOn", "txtWBSupplyOn"},
    {"SupplyOnRH", Source::Main, "txtRHSupplyOn", "txtRHSupplyOn"},
    {"SupplyOffDB", Source::Main, "txtDBSupplyOff", "txtDBSupplyOff"},
    {"SupplyOffWB", Source::Main, "txtWBSupplyOff", "txtWBSupplyOff"},
    {"SupplyOffRH", Source::Main, "txtRHSupplyOff", "txtRHSupplyOff"},
    {"ExtractOnDB", Source::Main, "txtDBExtractOn", "txtDBExtractOn"},
    {"ExtractOnWB", Source::Main, "txtWBExtractOn", "txtWBExtractOn"},
    {"ExtractOnRH", Source::Main, "txtRHExtractOn", "txtRHExtractOn"},
    {"ExtractOffDB", Source::Main, "txtDBExtractOff", "txtDBExtractOff"},
    {"ExtractOffWB", Source::Main, "txtWBExtractOff", "txtWBExtractOff"},
    {"ExtractOffRH", Source::Main, "txtRHExtractOff", "txtRHExtractOff"},
    {"OptWB", Source::Main, "optWB", "optWB"},
    {"SupplyAirVol", Source::Main, "txtAirVolSupplyVertical", "txtAirVolSupplyHorizontal"},
    {"SupplyFaceVel", Source::Main, "txtFaceVelSupplyVertical", "txtFaceVelSupplyHorizontal"},
    {"ExtractAirVol", Source::Main, "txtAirVolExtractVertical", "txtAirVolExtractHorizontal"},
    {"ExtractFaceVel", Source::Main, "txtFaceVelExtractVertical", "txtFaceVelExtractHorizontal"},
    {"Efficiency", Source::Main, "txtEfficiency", "txtEfficiency"},
    {"SupplyHeight", Source::Main, "txtSupplyHeight", "txtSupplyHeight"},
    {"SupplyWidth", Source::Main, "txtSupplyWidth", "txtSupplyWidth"},
    {"ExtractHeight", Source::Main, "txtExtractHeight", "txtExtractHeight"},
    {"ExtractWidth", Source::Main, "txtExtractWidth", "txtExtractWidth"},
    {"BarometricPressure", Source::Main, "txtPressure", "txtPressure"},
    {"FinMaterial", Source::Main, "cmbFinMaterial", "cmbFinMaterial"},
    {"FinType", Source::Main, "cmbFinType", "cmbFinType"},
    {"FPI", Source::Main, "cmbFPI", "cmbFPI"},
    {"TubesHigh", Source::Costing, "txtTubesHigh", "txtTubesHigh"},
    {"NoRows", Source::Main, "cmbNoRows", "cmbNoRows"},
    {"SupplyPressDrop", Source::Main, "txtPDHPSupply", "txtPDHPSupply"},
    {"ExtractPressDrop", Source::Main, "txtPDHPExtract", "txtPDHPExtract"},
    {"Code", Source::Main, "txtCoilCode", "txtCoilCode"},
    {"OptEfficiency", Source::Main, "mnuEfficiency", "mnuEfficiency"},
    {"OptHorizontal", Source::Main, "mnuHorizontal", "mnuHorizontal"},
    {"OptCooled", Source::Main, "mnuCooling", "mnuCooling"},
    {"OptSelection", Source::Main, "mnuSelection", "mnuSelection"},
    {"CasingMaterial", Source::Costing, "cmbCasingMaterial", "cmbCasingMaterial"},
    {"DrainpanType", Source::Costing, "cmbDrainpanType", "cmbDrainpanType"},
    {"OptStainlessDP", Source::Costing, "chkDPCaseMat", "chkDPCaseMat"},
    {"OptEliminators", Source::Costing, "chkEliminators", "chkEliminators"},
    {"Country", Source::Costing, "cmbCountry", "cmbCountry"},
    {"ExchangeRate", Source::Costing, "txtExchangeRate", "txtExchangeRate"},
    {"EnergyCost", Source::Costing, "txtEnergyCost", "txtEnergyCost"},
    {"AnnualRunningHours", Source::Costing, "txtAnnualRunHours", "txtAnnualRunHours"},
    {"OptPayDesign", Source::Costing, "optPaybackDesign", "optPaybackDesign"},
    {"AnnualEnergySaveUK", Source::Costing, "txtAnnualEnergySaving", "txtAnnualEnergySaving"},
    {"AnnualEnergySaveEX", Source::Costing, "txtAnnualEnergyCostSaving", "txtAnnualEnergyCostSaving"},
    {"PaybackPeriod", Source::Costing, "txtPayBackCost", "txtPayBackCost"},
    {"Size", Source::Costing, "txtSize", "txtSize"},
    {"Weight", Source::Costing, "txtWeight", "txtWeight"},
    {"ExWorksPriceEX", Source::Costing, "txtExWorksPriceForeign", "txtExWorksPriceForeign"},
    {"ExWorksPriceUK", Source::Costing, "txtExWorksPriceSterling", "txtExWorksPriceSterling"},
    {"Qty", Source::Quantity, "txtQty", "txtQty"},
    {"GrossMargin", Source::Costing, "txtGrossMargin", "txtGrossMargin"},
    {"BinCountry", Source::BinLocation, "cmbLocation", "cmbLocation"},
    {"HeatRecovered", Source::Main, "txtHeatRecovered", "txtHeatRecovered"},
};

// Sets the two separators only, the decimal one first; the rest of the format keeps its defaults.
NumberFormat Decimal(const char* decimal, const char* group) {
    NumberFormat f;
    f.decimal = decimal;
    f.group = group;
    return f;
}

// Compares the record's columns with those of the item table in both directions: a column missing
// from the record and one unknown to the table both make the sets unequal.
TEST(SelectionRecord, EveryColumnOnceAndNothingElse) {
    std::set<std::string> columns, listed;
    for (const ItemColumn& c : ItemValueColumns()) columns.insert(c.column);
    // A set would swallow a column listed twice, so the result of each insert is checked as well.
    for (const RecordField& f : SelectionRecordFields()) EXPECT_TRUE(listed.insert(f.column).second) << f.column;
    EXPECT_EQ(listed, columns);
    EXPECT_EQ(SelectionRecordFields().size(), 55u);
}

// Each control holds a value of its own (a distinct number, text or mark); each column must come
// back with the value of the control of its name, in both orientations.
TEST(SelectionRecord, EachColumnTakesTheValueOfItsOwnControl) {
    // The orientation decides which air volume and face velocity boxes are read, so one pass alone
    // would leave four of them untested.
    for (const bool horizontal : {false, true}) {
        // Fresh forms for each orientation, so no text or check mark carries over from the pass
        // before.
        NamedForm main, costing;
        std::string bin, qty;
        std::map<std::string, std::string> expected;   // column -> text of its value
        std::set<std::string> on;                      // columns expected checked
        // Raised before use, so the values run from 11 to 120: whole numbers small enough for the
        // narrowest columns, which come back as the same text.
        int n = 10;
        // Every control of every row holds a distinct value, the unused orientation's boxes too.
        for (const Expected& e : kFields) {
            // Where both names are equal the second number replaces the first: SupplyOnDB ends up
            // with 12, not 11. SupplyAirVol, the fourteenth row, gets 37 in its vertical box and
            // 38 in its horizontal one, so reading the wrong box shows up as the wrong number.
            for (const char* control : {e.vertical, e.horizontal}) {
                const std::string value = std::to_string(++n);
                if (e.source == Source::Main) main.texts[control] = value;
                if (e.source == Source::Costing) costing.texts[control] = value;
                if (e.source == Source::BinLocation) bin = value;
                if (e.source == Source::Quantity) qty = value;
            }
        }
        // This mark is an input of the read as well as a stored value: it selects the horizontal
        // boxes, so it has to be set before the record is read.
        if (horizontal) main.checks.insert("mnuHorizontal");
        // Check marks: every other one set.
        int k = 0;
        for (const Expected& e : kFields) {
            const char* control = horizontal ? e.horizontal : e.vertical;
            // Check marks are recognised by the start of the control name; rfind with position 0
            // matches only there. A mark with another prefix would be expected as a text.
            const bool isMark = std::string(control).rfind("mnu", 0) == 0 || std::string(control).rfind("opt", 0) == 0 ||
                                std::string(control).rfind("chk", 0) == 0;
            if (isMark) {
                // Kept out of the alternation, which could otherwise turn it on in the vertical
                // pass and switch the boxes being read.
                if (std::string(control) == "mnuHorizontal") {
                    if (horizontal) on.insert(e.column);
                } else if (++k % 2) {
                    (e.source == Source::Main ? main.checks : costing.checks).insert(control);
                    // With the counter raised before the test, odd marks are on: optWB is first
                    // and on, mnuEfficiency second and off, mnuCooling third and on. Neighbouring
                    // marks differ, so a swap between them is noticed.
                    on.insert(e.column);
                }
                // A mark also received a number as text above, but its column stores only on or
                // off, so no text is expected for it.
                continue;
            }
            // Looked up after all the numbers have been written, so it holds the final text of a
            // control that was filled twice.
            const std::string& text = e.source == Source::Main      ? main.texts[control]
                                      : e.source == Source::Costing ? costing.texts[control]
                                      : e.source == Source::Quantity ? qty
                                                                     : bin;
            expected[e.column] = text;
        }
        SelectionSources src{&main, &costing, bin, qty};
        auto read = ReadSelectionRecord(src, NumberFormat{});
        // The refusal's text is fetched only when the assertion fails, which is when the variant
        // holds a refusal.
        ASSERT_TRUE(std::holds_alternative<ItemValues>(read)) << std::get<RecordRefusal>(read).text;
        const ItemValues& v = std::get<ItemValues>(read);
        for (const auto& [column, text] : expected)
            EXPECT_EQ(ValueText(v, column.c_str()), text) << column << (horizontal ? " horizontal" : " vertical");
        // A column without an expected text is a mark. Those that must be off are checked too, so
        // a mark that always reads as on fails here.
        for (const ItemColumn& c : ItemValueColumns())
            if (!expected.count(c.column)) {
                // A name missing from the set of marks that are on counts as expected off.
                EXPECT_EQ(ValueOn(v, c.column), on.count(c.column) > 0) << c.column;
            }
    }
}

TEST(SelectionRecord, NumbersAreReadInTheNotationTheyWereWrittenIn) {
    const NumberFormat english = Decimal(".", ","), german = Decimal(",", ".");
    const struct {
        const char* text;
        NumberFormat fmt;
        double value;
    } cases[] = {
        {"12,5", german, 12.5},     // the user's regional format
        {"12.5", german, 12.5},     // the program's own period notation, in every format
        {"101.325", german, 101.325},
        {"1.000,5", german, 1000.5},
        {"1,000.5", english, 1000.5},
        {" 21 ", english, 21},
        {"", english, 0},
        {"No Payback", english, 0},  // a result word: no number
        {"-3.5", german, -3.5},
    };
    // FieldNumber reports no failure: empty text and a word both give 0. A field where that
    // matters, such as the quantity, needs a check of its own.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(FieldNumber(c.text, c.fmt), c.value) << c.text;
}

TEST(SelectionRecord, QuantityRefusalsAndWholeQuantities) {
    const NumberFormat english = Decimal(".", ","), german = Decimal(",", ".");
    const std::string nines(400, '9');
    const struct {
        const char* text;
        NumberFormat fmt;
        int stored;   // 0: refused
        const char* title;
    } cases[] = {
        {"", english, 0, "Non-Numeric Value or Return Key Pressed"},
        {"  ", english, 0, "Non-Numeric Value or Return Key Pressed"},
        {"abc", english, 0, "Non-Numeric Value or Return Key Pressed"},
        {"x3", english, 0, "Non-Numeric Value or Return Key Pressed"},
        {"0", english, 0, "Value Out Of Range"},
        {"-2", english, 0, "Value Out Of Range"},
        {"0.5", english, 0, "Value Out Of Range"},
        {"0.6", english, 0, "Value Out Of Range"},   // below 1, though it would round to 1
        {"0 units", english, 0, "Value Out Of Range"},
        {"3000000000", english, 0, "Value Out Of Range"},
        {"2147483647.5", english, 0, "Value Out Of Range"},   // made whole: 2147483648
        {nines.c_str(), english, 0, "Value Out Of Range"},
        {"1", english, 1, ""},
        {"2.5", english, 2, ""},
        {"3.5", english, 4, ""},
        {"2,5", german, 2, ""},
        {" 7 ", english, 7, ""},
        {"3 units", english, 3, ""},   // its leading number
        {"12pcs", english, 12, ""},
        {"1,000", english, 1000, ""},
        {"2,5 Stück", german, 2, ""},
        {"2147483647", english, 2147483647, ""},
    };
    for (const auto& c : cases) {
        NamedForm main, costing;
        auto read = ReadSelectionRecord(SelectionSources{&main, &costing, "", c.text}, c.fmt);
        if (c.stored == 0) {
            ASSERT_TRUE(std::holds_alternative<RecordRefusal>(read)) << c.text;
            const RecordRefusal& r = std::get<RecordRefusal>(read);
            EXPECT_EQ(r.title, c.title) << c.text;
            EXPECT_EQ(r.source, Source::Quantity);
            EXPECT_EQ(r.control, "txtQty");
            // Nothing promises a whole number: 2.5 is taken, as 2.
            EXPECT_EQ(r.text, "The quantity must be a number from 1 to 2147483647; a fraction is rounded to the "
                              "nearest whole number, halves to the even one.");
        } else {
            ASSERT_TRUE(std::holds_alternative<ItemValues>(read)) << c.text;
            EXPECT_EQ(std::get<ItemValues>(read).Qty, c.stored) << c.text;
        }
    }
}

// The limits follow the width of the column: fins per inch and tubes high end at 32767, the other
// fields here at 32 bits. So 32768 is refused for the tubes high, while a weight is refused only
// from 2147483648.
TEST(SelectionRecord, ValuesBeyondTheirColumnsAreRefusedByName) {
    const struct {
        Source source;
        const char* control;
        const char* text;
        // The message repeats the text as it was written, so 1e12 appears as 1e12 and not as a row
        // of zeros.
        const char* message;
    } cases[] = {
        {Source::Main, "txtSupplyWidth", "3000000000", "The supply width (3000000000) is out of range"},
        {Source::Main, "txtExtractHeight", "-2147483649", "The extract height (-2147483649) is out of range"},
        {Source::Main, "txtSupplyHeight", "1e12", "The supply height (1e12) is out of range"},
        {Source::Main, "cmbFPI", "40000", "The fins per inch (40000) is out of range"},
        {Source::Costing, "txtTubesHigh", "32768", "The number of tubes high (32768) is out of range"},
        {Source::Costing, "txtWeight", "2147483648", "The weight (2147483648) is out of range"},
        {Source::Costing, "txtExWorksPriceForeign", "9.9e9", "The ex-works price in the currency (9.9e9) is out of range"},
    };
    for (const auto& c : cases) {
        // Only the one control is filled in each round, so no other field can be the one refused.
        NamedForm main, costing;
        (c.source == Source::Main ? main : costing).texts[c.control] = c.text;
        // The quantity is a valid 1 here, since an empty one would be refused itself.
        auto read = ReadSelectionRecord(SelectionSources{&main, &costing, "", "1"}, NumberFormat{});
        ASSERT_TRUE(std::holds_alternative<RecordRefusal>(read)) << c.control;
        const RecordRefusal& r = std::get<RecordRefusal>(read);
        // Compares only the beginning, so the message may go on after these words.
        EXPECT_EQ(r.text.rfind(c.message, 0), 0u) << r.text;
        EXPECT_EQ(r.title, "Value Out Of Range");
        EXPECT_EQ(r.control, c.control);
        EXPECT_EQ(r.source, c.source);
    }
    // The largest values the columns hold are stored.
    NamedForm main, costing;
    // Values exactly on the limit: one more in the supply width or the fins per inch, or one less
    // in the supply height, would no longer fit.
    main.texts = {{"txtSupplyWidth", "2147483647"}, {"cmbFPI", "32767"}, {"txtSupplyHeight", "-2147483648"}};
    auto read = ReadSelectionRecord(SelectionSources{&main, &costing, "", "1"}, NumberFormat{});
    ASSERT_TRUE(std::holds_alternative<ItemValues>(read));
    EXPECT_EQ(std::get<ItemValues>(read).SupplyWidth, 2147483647);
    EXPECT_EQ(std::get<ItemValues>(read).FPI, 32767);
}

// The pair 10.5 and 11.5 pins the rounding down: halves to even gives 10 and 12, rounding up would
// give 11 and 12, and cutting off the decimals 10 and 11. The weight of 120.5 becomes 120 by the
// same rule.
TEST(SelectionRecord, WholeValuesRoundHalvesToEvenAndTextsAreTrimmed) {
    NamedForm main, costing;
    main.texts = {{"txtSupplyWidth", "10.5"}, {"txtExtractWidth", "11.5"}, {"txtSupplyHeight", "994"},
                  {"cmbFinMaterial", "  Copper "}, {"txtCoilCode", "HP-4R "}};
    costing.texts = {{"txtWeight", "120.5"}, {"txtExWorksPriceSterling", "1,234"}, {"txtSize", " 1244x1250x220 "}};
    // The format is given explicitly because 1,234 is 1234 only when the comma is the group sign.
    // The location text has blanks around it to show that it is trimmed like the form fields.
    auto read = ReadSelectionRecord(SelectionSources{&main, &costing, " Zovor ", "2"}, Decimal(".", ","));
    ASSERT_TRUE(std::holds_alternative<ItemValues>(read));
    const ItemValues& v = std::get<ItemValues>(read);
    EXPECT_EQ(v.SupplyWidth, 10);
    EXPECT_EQ(v.ExtractWidth, 12);
    EXPECT_EQ(v.SupplyHeight, 994);
    EXPECT_EQ(v.Weight, 120);
    EXPECT_EQ(v.ExWorksPriceUK, 1234);
    EXPECT_EQ(v.FinMaterial, QStringLiteral("Copper"));
    EXPECT_EQ(v.Code, QStringLiteral("HP-4R"));
    EXPECT_EQ(v.Size, QStringLiteral("1244x1250x220"));
    EXPECT_EQ(v.BinCountry, QStringLiteral("Zovor"));
}

}  // namespace
}  // namespace qbk::Main
