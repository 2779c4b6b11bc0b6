#include "costing/summary/summary_report.h"

#include <utility>
#include <vector>

#include "costing/summary/rtf_writer.h"

namespace qbk::summary {

namespace {

constexpr std::string_view kNA = "N/A";
const std::string kSeparator(78, '-');

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

struct CountryUnits {
    std::string_view country, energyCost, currency;
};

// Matched by exact text, so a country must be spelled as here, case and stops included ("U.A.E.").
// The views point at string literals and stay valid after a lookup returns them.
constexpr CountryUnits kCountryUnits[] = {
    {"United Kingdom", "\u00a3/kWh", "\u00a3"}, {"U.A.E.", "DH/kWh", "DH"},
    {"Kuwait", "KWD/kWh", "KWD"},               {"Saudi Arabia", "SR/kWh", "SR"},
    {"Korea", "WON/kWh", "WON"},                {"Qatar", "QR/kWh", "QR"},
    {"Bahrain", "BD/kWh", "BD"},                {"Oman", "OMR/kWh", "OMR"},
    {"Pakistan", "PKR/kWh", "PKR"},             {"India", "INR/kWh", "INR"},
    {"Denmark", "DKK/kWh", "DKK"},              {"European", "EUR/kWh", "EUR"},
    {"Hong Kong", "HKD/kWh", "HKD"},
};

// Null for a country not in the table; both unit lookups turn that into an empty view.
const CountryUnits* UnitsOf(std::string_view country) {
    for (const CountryUnits& u : kCountryUnits)
        if (u.country == country) return &u;
    return nullptr;
}

class Builder {
public:
    explicit Builder(SummaryTable& t) : t_(t) {}
    void add(std::string label, std::string value = {}, std::string unit = {}) {
        // The counter is used before it goes up, so the first row lands in entry 0 and the counter
        // ends as the number of rows. The index is not checked here: the rows must total at most
        // kSummaryEntries (101).
        SummaryEntry& e = t_.entries[static_cast<size_t>(t_.SummaryLineNo++)];
        e.label = std::move(label);
        e.value = std::move(value);
        e.unit = std::move(unit);
    }
    // A costing line: its value and unit, or "N/A" (and the unit "N/A" when `naUnit`) while the
    // costing is not done.
    void costed(bool done, std::string label, std::string value, std::string unit, bool naUnit) {
        // Callers have already read the value from the window by now, done or not; it is dropped
        // when the test fails. Without `naUnit` the unit goes too: an undone payback period shows
        // "N/A" and no "Months".
        if (done)
            add(std::move(label), std::move(value), std::move(unit));
        else
            add(std::move(label), std::string(kNA), naUnit ? std::string(kNA) : std::string());
    }

private:
    SummaryTable& t_;
};

}  // namespace

std::string AirVolumeForReport(std::string_view text, const NumberFormat& fmt) {
    // The optional tells a typed 0, which is formatted, from text that is no number, which passes
    // through unchanged.
    const std::optional<double> v = ParseRegional(text, fmt);
    if (!v) return std::string(text);
    return FormatMask(*v, 1);
}

std::string_view EnergyCostUnit(std::string_view country) {
    const CountryUnits* u = UnitsOf(country);
    return u ? u->energyCost : std::string_view();
}

std::string_view CurrencyUnit(std::string_view country) {
    const CountryUnits* u = UnitsOf(country);
    return u ? u->currency : std::string_view();
}

// The order of the calls is the order of the report. At most 89 rows are added, entries 0 to 88;
// the drainpan material and bin country rows are conditional, so with neither there are 87 and the
// rows after them move up. The table holds copies of the texts, so the sources in `in` are needed
// only during the call.
SummaryTable BuildSummaryTable(const SummaryInputs& in) {
    SummaryTable t;
    Builder b(t);
    const FieldSource& m = in.main;
    const FieldSource& c = in.costing;
    const bool done = in.costingDone;
    const std::string degC = "\u00b0C";
    const std::string m3s = "m\u00b3/s";

    // The orientation decides which of the paired air-volume and face-velocity boxes count.
    auto byOrientation = [&](std::string_view horizontal, std::string_view vertical) {
        // Horizontal is tested first and wins if both are checked. With neither checked no box is
        // read, and the row still gets its label and unit.
        if (m.checked("mnuHorizontal")) return m.text(horizontal);
        if (m.checked("mnuVertical")) return m.text(vertical);
        return std::string();
    };
    auto airVolume = [&](std::string_view horizontal, std::string_view vertical) {
        return AirVolumeForReport(byOrientation(horizontal, vertical), in.fmt);
    };
    auto condition = [&](const char* db, const char* wb, const char* rh) {
        b.add("Dry Bulb:" + Blanks(7), m.text(db), degC);
        b.add("Wet Bulb:" + Blanks(7), m.text(wb), degC);
        b.add("RH:" + Blanks(12), m.text(rh), "%");
    };

    // Entry 0 must carry its whole text in the label, since SummaryText prints no value or unit
    // for it.
    b.add("QBK VANTA SELECTION/RATING SUMMARY");
    b.add("Version Number:                Version 2.3");
    b.add("Mode:" + Blanks(36) + in.modeText);
    b.add("");
    b.add(kSeparator);
    b.add("AIR CONDITIONS");
    b.add("");
    b.add("SUPPLY ON");
    condition("txtDBSupplyOn", "txtWBSupplyOn", "txtRHSupplyOn");
    b.add("SUPPLY OFF");
    condition("txtDBSupplyOff", "txtWBSupplyOff", "txtRHSupplyOff");
    b.add("");
    b.add("Supply Air Vol: ", airVolume("txtAirVolSupplyHorizontal", "txtAirVolSupplyVertical"),
          m3s);
    b.add("Supply Face Vel: ",
          byOrientation("txtFaceVelSupplyHorizontal", "txtFaceVelSupplyVertical"), "m/s");
    b.add("");
    b.add("EXTRACT ON");
    condition("txtDBExtractOn", "txtWBExtractOn", "txtRHExtractOn");
    b.add("EXTRACT OFF");
    condition("txtDBExtractOff", "txtWBExtractOff", "txtRHExtractOff");
    b.add("");
    b.add("Extract Air Vol: ",
          airVolume("txtAirVolExtractHorizontal", "txtAirVolExtractVertical"), m3s);
    b.add("Extract Face Vel: ",
          byOrientation("txtFaceVelExtractHorizontal", "txtFaceVelExtractVertical"), "m/s");
    b.add(kSeparator);
    b.add("HEATPIPE PARAMETERS");
    b.add("");
    b.add("Fin Material:" + Blanks(7), m.text("cmbFinMaterial"));
    b.add("Fin Type:" + Blanks(7), m.text("cmbFinType"));
    b.add("FPI:" + Blanks(14), m.text("cmbFPI"));
    b.add("Number of Rows:", m.text("cmbNoRows"));
    b.add("Supply PD:" + Blanks(5), m.text("txtPDHPSupply"), "Pa");
    b.add("Extract PD:" + Blanks(5), m.text("txtPDHPExtract"), "Pa");
    b.add("Code:" + Blanks(10), m.text("txtCoilCode"));
    b.add(kSeparator);
    b.add("MAIN COIL FEATURES");
    b.add("");
    b.costed(done, "Tubes High:" + Blanks(10), c.text("txtTubesHigh"), "", false);
    b.add("Supply");
    b.costed(done, "  Finned Height:", c.text("txtFinnedHeightSupply"), "mm", true);
    b.costed(done, "  Finned Length:", c.text("txtFinnedLengthSupply"), "mm", true);
    b.add("Extract");
    b.costed(done, "  Finned Height:", c.text("txtFinnedHeightExtract"), "mm", true);
    b.costed(done, "  Finned Length:", c.text("txtFinnedLengthExtract"), "mm", true);
    b.add(kSeparator);
    b.add("OPTIONS");
    b.add("");
    b.costed(done, "Casing Material:", c.text("cmbCasingMaterial"), "", false);
    b.costed(done, "Drainpan:", c.text("cmbDrainpanType"), "", false);
    // Only the exact text "None" leaves this row out; an empty type keeps it.
    if (c.text("cmbDrainpanType") != "None")
        b.add("Drainpan Mat:", c.checked("chkDPCaseMat") ? "Stainless Steel" : "Galvanised");
    b.costed(done, "Eliminators:", c.checked("chkEliminators") ? "Yes" : "No", "", false);
    b.add(kSeparator);
    b.add("PAYBACK CALCULATION");
    b.add("");
    const std::string country = c.text("cmbCountry");
    // Looked up once for the two rows in local currency, the cost saving and the foreign price. A
    // country without units leaves their unit blank.
    const std::string currency(CurrencyUnit(country));
    const bool bin = c.checked("optBinPayback");
    b.costed(done, "Country:" + Blanks(5), country, "", false);
    b.costed(done, "Exchange Rate:", c.text("txtExchangeRate"), "#/\u00a3", true);
    b.costed(done, "Energy Cost:", c.text("txtEnergyCost"), std::string(EnergyCostUnit(country)),
             true);
    b.costed(done, "Annual Running:", c.text("txtAnnualRunHours"), "Hrs", true);
    b.costed(done, "For Design Cond:", c.checked("optPaybackDesign") ? "Yes" : "No", "", false);
    b.costed(done, "Using Bin Data:", bin ? "Yes" : "No", "", false);
    if (bin) b.costed(done, "Bin Country:", c.text("txtSelectedBinCountry"), "", false);
    b.costed(done, "Energy Saving:", c.text("txtAnnualEnergySaving"), "kWh", false);
    b.costed(done, "Energy Saving:", c.text("txtAnnualEnergyCostSaving"), currency, false);
    b.costed(done, "Payback Period:", c.text("txtPayBackCost"), "Months", false);
    b.add(kSeparator);
    b.costed(done, "Size:" + Blanks(17), c.text("txtSize"), "mm", true);
    b.costed(done, "Weight:" + Blanks(15), c.text("txtWeight"), "kg", true);
    b.costed(done, "Ex-Works Price:", c.text("txtExWorksPriceSterling"), "\u00a3", true);
    b.costed(done, "Ex-Works Price:", c.text("txtExWorksPriceForeign"), currency, false);
    b.add(kSeparator);
    b.add("");
    b.add(in.date + Blanks(4) + in.time);
    b.add("");
    // The address rows are added even when a setting is empty, so the block keeps its length.
    b.add(in.maker.company);
    b.add(in.maker.address1);
    b.add(in.maker.address2);
    b.add(in.maker.address3);
    b.add(in.maker.country);
    b.add("");
    b.add("Tel: " + in.maker.telephone);
    b.add("Fax: " + in.maker.fax);
    b.add("e-mail: " + in.maker.email);
    b.add("Web: " + in.maker.web);
    return t;
}

std::string SummaryText(const SummaryTable& table) {
    std::string out = table.entries[0].label;
    // Runs to entry 90 whatever SummaryLineNo is, so the text has 91 lines before any comment.
    // With 89 rows filled, entries 89 and 90 still print, each as a line of three tabs.
    for (int i = 1; i <= kSummaryLastLine; ++i) {
        const SummaryEntry& e = table.entries[static_cast<size_t>(i)];
        out += '\n';
        out += e.label;
        out += "\t\t";
        out += e.value;
        out += '\t';
        out += e.unit;
    }
    return out;
}

std::string SummaryRtf(std::string_view reportText) {
    std::vector<int> tabs;
    for (const double pt : kSummaryTabStopsPt) tabs.push_back(static_cast<int>(pt * 20 + 0.5));   // twips
    return RtfDocument(reportText, RtfFont{"Arial", 17, true}, tabs) + "\r\n";
}

}  // namespace qbk::summary
