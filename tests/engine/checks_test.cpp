/*
 * Tests CheckInputs, which approves or refuses the entries of the form. One table lists entries
 * with the message, title, icon and focus they must lead to, or no message where they pass.
 * Prepare lays a row over a form that would pass in the same modes, so a refusal can come only
 * from the row's own texts. Two tests walk the whole table, once normally and once in the bin
 * payback, where some refusals fall silent. The others cover what the checks store and how
 * regional numbers are read.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"

namespace qbk::engine::test {
namespace {

// Expected dialog titles, compared letter by letter, so a title changed in CheckInputs has to be
// changed here as well. IO and VC have a second use: the bin payback test takes them as the mark
// of the steps that refuse silently.
constexpr const char* NN = "Non-Numeric Value or Return Key Pressed";
constexpr const char* VR = "Value Out Of Range";
constexpr const char* VC = "Values Not Compatable";
constexpr const char* IO = "Incompatable on-off temperatures";
constexpr const char* AV = "Air Volume Out of Range";
constexpr const char* WG = "Wet Bulb Greater Than Dry Bulb";

// Heating needs supply on below supply off, and cooling the reverse; equal values are refused too,
// as the table shows with 0 and 0. Only the leaving-air selection comes to these IO texts, because
// the supply off temperature is no input in the other two modes.
constexpr const char* kHeatingIO =
    "Supply air heating configuration. The supply on temperature must be less than the supply off "
    "temperature. The heat pipes cannot function for these temperature conditions. If you require "
    "supply air cooling select this calculation mode (blue button on toolbar with negative sign in "
    "circle).";
// Used for the efficiency selection and the rating, which compare extract on with supply on. The
// leaving-air selection compares extract on with supply off instead and has a text of its own in
// the table.
constexpr const char* kHeatingVC =
    "The extract on temperature must be greater than the supply on temperature in supply air "
    "heating mode.";
constexpr const char* kCoolingIO =
    "Supply air cooling configuration. The supply on temperature must be greater than the supply "
    "off temperature. The heat pipes cannot function for these temperature conditions. If you "
    "require supply air heating select this calculation mode (red button on toolbar with positive "
    "sign in circle).";
constexpr const char* kCoolingVC =
    "The extract on temperature must be less than the supply on temperature in supply air cooling "
    "mode.";

using Texts = std::vector<std::pair<std::string, std::string>>;

// One row of the table. The rows fill the members by position, so a new member belongs at the end
// with a default. A row that passes gives modes, texts and a null message and leaves the rest at
// the defaults; title and focus are then not looked at.
struct CheckCase {
    std::vector<std::string> modes;   // check marks over the designer state
    Texts texts;                      // field texts over the base texts of those modes
    const char* message;              // nullptr: the checks pass
    const char* title = "";
    const char* focus = "";
    // True for the lowest wet bulb steps and the air volume ranges, which wipe the refused text;
    // after the other refusals the entry stays as typed.
    bool emptied = false;             // the focus field is emptied
    MsgIcon icon = MsgIcon::Information;
};

// A form that passes every check in the given modes, then the case's texts.
void Prepare(MemoryForm& form, const CheckCase& c) {
    // The modes come first because the base texts below depend on them, and the row's texts come
    // last so that they win over the base.
    for (const auto& m : c.modes) form.check(m);
    if (form.checked("mnuEfficiency")) form.set("txtEfficiency", "55");
    if (form.checked("mnuRating")) {
        form.set("cmbFPI", "10");
        form.set("cmbNoRows", "4");
    }
    if (form.checked("mnuCooling")) {
        // Cooling needs supply on above supply off above extract on, which 30, 26 and 22 satisfy;
        // the designer's 0 and 25 are heating values and would be refused.
        form.set("txtDBSupplyOn", "30");
        form.set("txtDBSupplyOff", "26");
        form.set("txtDBExtractOn", "22");
    }
    if (form.checked("optWB")) {
        // A wet bulb has to lie between the lowest one for its dry bulb and the dry bulb itself.
        // In heating the supply is at 0 degC with a lowest of about -5.9, so -1 fits. At the 30
        // degC of cooling it would be too low, since the lowest is 8.49 already at 25 degC, hence
        // 18. The extract's 15 fits both 25 and 22 degC.
        form.set("txtWBSupplyOn", form.checked("mnuCooling") ? "18" : "-1");
        form.set("txtWBExtractOn", "15");
    }
    for (const auto& [name, text] : c.texts) form.set(name, text);
}

// Built once on first use and shared by the two tests that walk the table. The numbers in the row
// comments follow the order of the checks, and a row with two bad fields fixes that order by
// naming the one reported first. Moving a check in CheckInputs can therefore change the expected
// message.
const std::vector<CheckCase>& Cases() {
    // Short names for rows with a single mode; rows with several spell them out. They have to
    // stand ahead of the table, which copies them when it is built.
    static const std::vector<std::string> WB{"optWB"}, RAT{"mnuRating"}, EFF{"mnuEfficiency"},
        COOL{"mnuCooling"}, HOR{"mnuHorizontal"};
    // Limits are tested from both sides. Temperatures exclude their ends, so -30 is refused and
    // -29.9 passes; humidity excludes 0 and efficiency 10, though both take 100; volume, pressure
    // and dimensions take both ends. Both volumes are tested for being numeric before either is
    // tested for range: with a in the extract and 200 in the supply, the extract is reported. A
    // field that the mode does not use may hold anything, hence the passing rows with x.
    static const std::vector<CheckCase> cases = {
        // designer state, and the same in every mode
        {{}, {}, nullptr},
        {{"optWB", "mnuRating", "mnuCooling", "mnuHorizontal"}, {}, nullptr},
        // 1-2 supply on dry bulb
        {{}, {{"txtDBSupplyOn", ""}}, "The supply air on dry bulb temperature must be numeric.", NN, "txtDBSupplyOn"},
        {{}, {{"txtDBSupplyOn", "2\a"}}, "The supply air on dry bulb temperature must be numeric.", NN, "txtDBSupplyOn"},
        {{}, {{"txtDBSupplyOn", "-30"}}, "The supply air on dry bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtDBSupplyOn"},
        {{}, {{"txtDBSupplyOn", "100"}, {"txtDBSupplyOff", "120"}}, "The supply air on dry bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtDBSupplyOn"},
        {{}, {{"txtDBSupplyOn", "-29.9"}}, nullptr},
        {{"mnuCooling", "mnuRating"}, {{"txtDBSupplyOn", "99.9"}}, nullptr},
        {RAT, {{"txtDBSupplyOn", "24.9"}, {"txtRHSupplyOn", "10"}}, nullptr},
        // 3-4 supply on wet bulb
        {WB, {{"txtWBSupplyOn", "abc"}}, "The supply air on wet bulb temperature must be numeric.", NN, "txtWBSupplyOn"},
        {WB, {{"txtWBSupplyOn", "-30"}}, "The supply air on wet bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtWBSupplyOn"},
        {WB, {{"txtWBSupplyOn", "100"}}, "The supply air on wet bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtWBSupplyOn"},
        {WB, {{"txtRHSupplyOn", "x"}}, nullptr},   // the RH box is not an input
        {{"optWB", "mnuCooling", "mnuRating"}, {{"txtDBSupplyOn", "99.9"}, {"txtWBSupplyOn", "99.9"}}, nullptr},
        // -29.9 is in range, and then below the lowest wet bulb of 0 degC
        {WB, {{"txtWBSupplyOn", "-29.9"}},
         "Supply on wet bulb temperature is too low. Please enter a higher supply wet bulb temperature.", "", "txtWBSupplyOn", true, MsgIcon::None},
        // 5-6 supply on RH
        {{}, {{"txtRHSupplyOn", ""}}, "The supply air on relative humidity must be numeric.", NN, "txtRHSupplyOn"},
        {{}, {{"txtRHSupplyOn", "0"}}, "The supply air on relative humidity must be greater than 0% and less than or equal to 100%.", VR, "txtRHSupplyOn"},
        {{}, {{"txtRHSupplyOn", "100.1"}}, "The supply air on relative humidity must be greater than 0% and less than or equal to 100%.", VR, "txtRHSupplyOn"},
        {{}, {{"txtRHSupplyOn", "0.1"}}, nullptr},
        {{}, {{"txtRHSupplyOn", "100"}}, nullptr},
        {{}, {{"txtWBSupplyOn", "x"}}, nullptr},   // the wet-bulb box is not an input
        // 7-8 supply off dry bulb, leaving-air selection only
        {{}, {{"txtDBSupplyOff", "x"}}, "The supply air off dry bulb temperature must be numeric.", NN, "txtDBSupplyOff"},
        {{}, {{"txtDBSupplyOff", "100"}}, "The supply air off dry bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtDBSupplyOff"},
        {RAT, {{"txtDBSupplyOff", "x"}}, nullptr},
        {EFF, {{"txtDBSupplyOff", "x"}}, nullptr},
        // 9-14 extract on
        {{}, {{"txtDBExtractOn", ""}}, "The extract air on dry bulb temperature must be numeric.", NN, "txtDBExtractOn"},
        {{}, {{"txtDBExtractOn", "100"}}, "The extract air on dry bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtDBExtractOn"},
        {{}, {{"txtDBExtractOn", "-30"}}, "The extract air on dry bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtDBExtractOn"},
        {RAT, {{"txtDBExtractOn", "99.9"}}, nullptr},
        {WB, {{"txtWBExtractOn", ""}}, "The extract air on wet bulb temperature must be numeric.", NN, "txtWBExtractOn"},
        {WB, {{"txtWBExtractOn", "-30"}}, "The extract air on wet bulb temperature must be greater than -30°C and less than 100°C.", VR, "txtWBExtractOn"},
        {{}, {{"txtRHExtractOn", "\a"}}, "The extract air on relative humidity must be numeric.", NN, "txtRHExtractOn"},
        {{}, {{"txtRHExtractOn", "0"}}, "The extract air on relative humidity must be greater than 0% and less than or equal to 100%.", VR, "txtRHExtractOn"},
        // 15-16 lowest wet bulb (25 degC: 8.4874): emptied, no icon, the application's title
        {WB, {{"txtDBSupplyOn", "25"}, {"txtDBSupplyOff", "26"}, {"txtDBExtractOn", "30"}, {"txtWBSupplyOn", "8.48"}},
         "Supply on wet bulb temperature is too low. Please enter a higher supply wet bulb temperature.", "", "txtWBSupplyOn", true, MsgIcon::None},
        {WB, {{"txtDBSupplyOn", "25"}, {"txtDBSupplyOff", "26"}, {"txtDBExtractOn", "30"}, {"txtWBSupplyOn", "8.49"}}, nullptr},
        {WB, {{"txtDBSupplyOn", "25"}, {"txtDBSupplyOff", "26"}, {"txtDBExtractOn", "30"}, {"txtWBSupplyOn", "25"}}, nullptr},
        {WB, {{"txtWBExtractOn", "8.48"}},
         "Extract on wet bulb temperature is too low. Please enter a higher wet bulb temperature.", "", "txtWBExtractOn", true, MsgIcon::None},
        // 17-18 wet bulb above dry bulb
        {WB, {{"txtDBSupplyOn", "25"}, {"txtDBSupplyOff", "26"}, {"txtDBExtractOn", "30"}, {"txtWBSupplyOn", "25.1"}},
         "Supply air on wet bulb must be less than or equal to dry bulb temperature.", WG, "txtWBSupplyOn"},
        {WB, {{"txtWBExtractOn", "25.5"}},
         "Extract air on wet bulb must be less than or equal to dry bulb temperature.", WG, "txtWBExtractOn"},
        // 19-22 air volumes, vertical
        {{}, {{"txtAirVolSupplyVertical", ""}}, "The supply air volume must be numeric.", NN, "txtAirVolSupplyVertical"},
        {{}, {{"txtAirVolExtractVertical", "a"}, {"txtAirVolSupplyVertical", "200"}}, "The extract air volume must be numeric.", NN, "txtAirVolExtractVertical"},
        {{}, {{"txtAirVolSupplyVertical", "0.09"}}, "Supply air volume must be between 0.1 and 100 m³/s.", AV, "txtAirVolSupplyVertical", true},
        {{}, {{"txtAirVolExtractVertical", "100.1"}}, "Extract air volume must be between 0.1 and 100 m³/s.", AV, "txtAirVolExtractVertical", true},
        {{}, {{"txtAirVolSupplyVertical", "0.1"}, {"txtAirVolExtractVertical", "100"}}, nullptr},
        {{}, {{"txtAirVolSupplyHorizontal", "x"}}, nullptr},
        // 23-26 the same, horizontal
        {HOR, {{"txtAirVolSupplyHorizontal", ""}}, "The supply air volume must be numeric.", NN, "txtAirVolSupplyHorizontal"},
        {HOR, {{"txtAirVolExtractHorizontal", "x"}}, "The extract air volume must be numeric.", NN, "txtAirVolExtractHorizontal"},
        {HOR, {{"txtAirVolSupplyHorizontal", "0.05"}}, "Supply air volume must be between 0.1 and 100 m³/s.", AV, "txtAirVolSupplyHorizontal", true},
        {HOR, {{"txtAirVolExtractHorizontal", "101"}}, "Extract air volume must be between 0.1 and 100 m³/s.", AV, "txtAirVolExtractHorizontal", true},
        {HOR, {{"txtAirVolSupplyVertical", "x"}}, nullptr},
        // 27-28 efficiency, efficiency selection only
        {EFF, {{"txtEfficiency", ""}}, "The efficiency must be numeric.", NN, "txtEfficiency"},
        {EFF, {{"txtEfficiency", "10"}}, "The efficiency must be greater than 10% and less than or equal to 100%.", VR, "txtEfficiency"},
        {EFF, {{"txtEfficiency", "100.1"}}, "The efficiency must be greater than 10% and less than or equal to 100%.", VR, "txtEfficiency"},
        {EFF, {{"txtEfficiency", "10.1"}}, nullptr},
        {EFF, {{"txtEfficiency", "100"}}, nullptr},
        {{}, {{"txtEfficiency", ""}}, nullptr},
        {{"mnuEfficiency", "mnuRating"}, {{"txtEfficiency", "x"}}, nullptr},
        // 29-30 barometric pressure
        {{}, {{"txtPressure", ""}}, "The barometric pressure must be numeric.", NN, "txtPressure"},
        {{}, {{"txtPressure", "89.9"}}, "The barometric pressure must be greater than or equal to 90 kPa and less than or equal to 110 kPa.", VR, "txtPressure"},
        {{}, {{"txtPressure", "110.1"}}, "The barometric pressure must be greater than or equal to 90 kPa and less than or equal to 110 kPa.", VR, "txtPressure"},
        {{}, {{"txtPressure", "90"}}, nullptr},
        {{}, {{"txtPressure", "110"}}, nullptr},
        // two bad fields: the first in the order is reported
        {{}, {{"txtPressure", "x"}, {"txtAirVolSupplyVertical", "200"}}, "Supply air volume must be between 0.1 and 100 m³/s.", AV, "txtAirVolSupplyVertical", true},
        // 31-34 heating
        {{}, {{"txtDBSupplyOff", "0"}}, kHeatingIO, IO, "txtDBSupplyOn"},
        {{}, {{"txtDBSupplyOff", "25"}}, "The extract on temperature must be greater than the supply off temperature for this duct configuration.", VC, "txtDBExtractOn"},
        {EFF, {{"txtDBSupplyOn", "25"}}, kHeatingVC, VC, "txtDBExtractOn"},
        {RAT, {{"txtDBSupplyOn", "25"}}, kHeatingVC, VC, "txtDBExtractOn"},
        {RAT, {{"txtDBSupplyOff", "-5"}}, nullptr},   // the supply off is no input in rating
        // 35-38 cooling
        {COOL, {{"txtDBSupplyOff", "30"}}, kCoolingIO, IO, "txtDBSupplyOn"},
        {COOL, {{"txtDBSupplyOff", "22"}}, "The extract on temperature must be less than the supply off temperature.", VC, "txtDBExtractOn"},
        {{"mnuCooling", "mnuEfficiency"}, {{"txtDBExtractOn", "30"}}, kCoolingVC, VC, "txtDBExtractOn"},
        {{"mnuCooling", "mnuRating"}, {{"txtDBExtractOn", "31"}}, kCoolingVC, VC, "txtDBExtractOn"},
        // 39-46 dimensions in the order supply height, supply width, extract width, extract height
        {{}, {{"txtSupplyHeight", ""}, {"txtSupplyWidth", ""}}, "The supply height must be numeric.", NN, "txtSupplyHeight"},
        {HOR, {{"txtSupplyHeight", "199"}}, "The supply height must be greater than or equal to 200mm and less than or equal to 2500mm.", VR, "txtSupplyHeight"},
        {{}, {{"txtSupplyWidth", "x"}, {"txtExtractHeight", "x"}}, "The supply width must be numeric.", NN, "txtSupplyWidth"},
        {{}, {{"txtSupplyWidth", "2501"}}, "The supply width must be greater than or equal to 200mm and less than or equal to 2500mm.", VR, "txtSupplyWidth"},
        {{}, {{"txtExtractWidth", ""}, {"txtExtractHeight", ""}}, "The extract width must be numeric.", NN, "txtExtractWidth"},
        {{}, {{"txtExtractWidth", "199"}}, "The extract width must be greater than or equal to 200mm and less than or equal to 2500mm.", VR, "txtExtractWidth"},
        {{}, {{"txtExtractHeight", "\a"}}, "The extract height must be numeric.", NN, "txtExtractHeight"},
        {HOR, {{"txtExtractHeight", "2501"}}, "The extract height must be greater than or equal to 200mm and less than or equal to 2500mm.", VR, "txtExtractHeight"},
        {{}, {{"txtSupplyHeight", "200"}, {"txtSupplyWidth", "2500"}, {"txtExtractWidth", "2500"}, {"txtExtractHeight", "200"}}, nullptr},
        // 47 vinyl coated fins at 6 FPI, in either mode
        {RAT, {{"cmbFPI", "6"}, {"cmbFinMaterial", "Vinyl Coated Aluminium"}},
         "Vinyl coated fins at 6 FPI are not permitted. Please select an alternative FPI value or Fin Material.", "Warning", "cmbFPI"},
        {{}, {{"cmbFPI", "6"}, {"cmbFinMaterial", "Vinyl Coated Aluminium"}},
         "Vinyl coated fins at 6 FPI are not permitted. Please select an alternative FPI value or Fin Material.", "Warning", "cmbFPI"},
        {RAT, {{"cmbFPI", "8"}, {"cmbFinMaterial", "Vinyl Coated Aluminium"}}, nullptr},
        {RAT, {{"cmbFPI", "6"}, {"cmbFinMaterial", "Copper"}}, nullptr},
    };
    return cases;
}

// Names the modes and entries of a row, so that a failure inside the loop can be traced to it.
std::string Describe(const CheckCase& c) {
    std::string s = "modes:";
    for (const auto& m : c.modes) s += " " + m;
    s += " texts:";
    for (const auto& [n, v] : c.texts) s += " " + n + "='" + v + "'";
    return s;
}

TEST(CheckInputs, EveryStep) {
    for (const CheckCase& c : Cases()) {
        SCOPED_TRACE(Describe(c));
        EngineState st;
        MemoryForm form;
        qbk::test::FakeDialogs dialogs;
        Prepare(form, c);
        const MemoryForm before = form;
        CheckInputs(st, form, dialogs, NumberFormat{});
        // A row that passes ends here: flag, dialogs and focus must be untouched, and its null
        // message must not reach the comparisons below.
        if (!c.message) {
            EXPECT_FALSE(st.InputError);
            EXPECT_TRUE(dialogs.shown.empty()) << dialogs.lastText();
            EXPECT_EQ(form.focus(), "");
            continue;
        }
        EXPECT_TRUE(st.InputError);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(dialogs.shown[0].title, c.title);
        EXPECT_EQ(dialogs.shown[0].icon, c.icon);
        EXPECT_EQ(form.focus(), c.focus);
        EXPECT_EQ(form.text(c.focus), c.emptied ? "" : before.text(c.focus));
        // nothing but the refused field is written
        EXPECT_EQ(form.writes().size(), c.emptied ? 1u : 0u);
    }
}

// During the weather-bin payback the on-off consistency steps refuse silently, without moving
// the focus; every other step keeps its message.
TEST(CheckInputs, BinPaybackSilencesOnlyTheConsistencySteps) {
    for (const CheckCase& c : Cases()) {
        if (!c.message) continue;
        SCOPED_TRACE(Describe(c));
        // The title decides: IO and VC mark the steps that compare on and off temperatures with
        // each other. They still set InputError, so a silent refusal can be told only by the flag.
        // A wet bulb above its dry bulb has a title of its own and keeps its dialog even in the
        // bin payback, as do the numeric and range checks.
        const bool consistency = std::string(c.title) == IO || std::string(c.title) == VC;
        EngineState st;
        MemoryForm form;
        qbk::test::FakeDialogs dialogs;
        Prepare(form, c);
        form.setBinPayback(true);
        CheckInputs(st, form, dialogs, NumberFormat{});
        EXPECT_TRUE(st.InputError);
        EXPECT_EQ(dialogs.shown.size(), consistency ? 0u : 1u);
        EXPECT_EQ(form.focus(), consistency ? "" : c.focus);
    }
}

TEST(CheckInputs, StoresOnDryBulbsAndMinimumWetBulb) {
    struct Case { const char* db; float minWB; };
    // MinWetBulb is one field for both sides and holds the extract's value after the run, which is
    // why only the extract dry bulb varies. The supply at -5 lies below all three values, as
    // heating demands, and an extract wet bulb equal to the dry bulb is the highest allowed. The
    // 8.4874 for 25 degC is what the table brackets with 8.48 refused and 8.49 accepted.
    for (Case c : {Case{"0", -5.8976f}, Case{"25", 8.4874f}, Case{"40", 15.0784f}}) {
        EngineState st;
        MemoryForm form;
        qbk::test::FakeDialogs dialogs;
        form.check("optWB");
        form.check("mnuRating");
        form.set("txtDBSupplyOn", "-5");
        form.set("txtWBSupplyOn", "-6");
        form.set("txtDBExtractOn", c.db);
        form.set("txtWBExtractOn", c.db);
        CheckInputs(st, form, dialogs, NumberFormat{});
        EXPECT_NEAR(st.MinWetBulb, c.minWB, 1e-4) << c.db;
        EXPECT_FLOAT_EQ(st.HR.ExtractOnDB, std::stof(c.db));
        EXPECT_FLOAT_EQ(st.HR.SupplyOnDB, -5);
    }
    // RH input: the dry bulbs are stored, no minimum wet bulb is worked out; a later refusal
    // keeps them.
    EngineState st;
    // No lowest wet bulb can be this high with dry bulbs below 100, so finding 123 unchanged shows
    // that RH input leaves the field alone.
    st.MinWetBulb = 123;
    MemoryForm form;
    qbk::test::FakeDialogs dialogs;
    form.set("txtDBSupplyOn", "3.5");
    form.set("txtDBExtractOn", "21");
    // The pressure is checked after the dry bulbs have been stored, and the refusal does not take
    // them back.
    form.set("txtPressure", "x");
    CheckInputs(st, form, dialogs, NumberFormat{});
    EXPECT_TRUE(st.InputError);
    EXPECT_FLOAT_EQ(st.HR.SupplyOnDB, 3.5f);
    EXPECT_FLOAT_EQ(st.HR.ExtractOnDB, 21);
    EXPECT_EQ(st.MinWetBulb, 123);
}

// The numeric test and the value checked are one reading of the text: a text the regional test
// approves is checked, and calculated, as the number it approved.
TEST(CheckInputs, RegionalValueIsTheOneChecked) {
    {
        // comma grouping: "1,000" is numeric and is 1000 mm, inside the range
        EngineState st;
        MemoryForm form;
        qbk::test::FakeDialogs dialogs;
        // Read only up to the comma this would be 1 mm, below the limit of 200, so passing shows
        // that the whole text was read.
        form.set("txtSupplyHeight", "1,000");
        CheckInputs(st, form, dialogs, NumberFormat{});
        EXPECT_FALSE(st.InputError) << dialogs.lastText();
    }
    {
        // decimal comma: "0,09" is 0.09 m3/s and is refused (its leading number would be 0)
        EngineState st;
        MemoryForm form;
        qbk::test::FakeDialogs dialogs;
        // The first text is the decimal sign. The default NumberFormat{} takes the comma as
        // grouping instead, so the format handed to CheckInputs decides which number the same text
        // stands for.
        NumberFormat comma{",", ".", "-", "+"};
        form.set("txtAirVolSupplyVertical", "0,09");
        CheckInputs(st, form, dialogs, comma);
        EXPECT_TRUE(st.InputError);
        EXPECT_EQ(dialogs.lastText(), "Supply air volume must be between 0.1 and 100 m³/s.");
        // "109,5" is 109.5 kPa and passes; "110,5" is refused (its leading number, 110, would pass)
        EngineState st2;
        MemoryForm form2;
        qbk::test::FakeDialogs dialogs2;
        form2.set("txtPressure", "109,5");
        CheckInputs(st2, form2, dialogs2, comma);
        EXPECT_FALSE(st2.InputError) << dialogs2.lastText();
        // Form and state are used again. InputError was false after 109,5, so a true value now
        // comes from this second check alone.
        form2.set("txtPressure", "110,5");
        CheckInputs(st2, form2, dialogs2, comma);
        EXPECT_TRUE(st2.InputError);
    }
}

}  // namespace
}  // namespace qbk::engine::test
