// The selection summary report: its line table built from the main and costing windows' fields,
// and the report text the summary window shows.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/numtext.h"

namespace qbk::summary {

// A window's fields as the report reads them: texts (a list's selected entry) and check marks
// (menu items, options, check boxes) by control name.
class FieldSource {
public:
    virtual ~FieldSource() = default;
    virtual std::string text(std::string_view control) const = 0;
    virtual bool checked(std::string_view control) const = 0;
};

// The maker's address block at the end of the report (installation settings).
struct MakerBlock {
    std::string company, address1, address2, address3, country;
    std::string telephone, fax, email, web;
};

struct SummaryInputs {
    const FieldSource& main;      // frmHR
    const FieldSource& costing;   // frmHRCosting (its initial contents when never opened)
    std::string modeText;         // the main window's status bar mode panel: "Selection "/"Rating "
    bool costingDone = false;     // HRCostState.CostingDone
    std::string date;             // system short date
    std::string time;             // system long time
    MakerBlock maker;
    NumberFormat fmt;             // the user's regional format (reading the air volumes)
};

struct SummaryEntry {
    std::string label, value, unit;
};

inline constexpr int kSummaryEntries = 101;   // entries 0 to 100
inline constexpr int kSummaryLastLine = 90;   // the report text runs to entry 90

struct SummaryTable {
    std::array<SummaryEntry, kSummaryEntries> entries;
    int SummaryLineNo = 0;   // entries filled: 0 .. SummaryLineNo - 1
};

// An air volume as the report shows it: the text formatted "0.0" when it is a number in the
// user's format, else unchanged. Only the report's copy is formatted; the main window's boxes
// keep what the user typed.
std::string AirVolumeForReport(std::string_view text, const NumberFormat& fmt);

// Energy-cost unit and currency of a costing-window country ("" for any other text).
std::string_view EnergyCostUnit(std::string_view country);
std::string_view CurrencyUnit(std::string_view country);

SummaryTable BuildSummaryTable(const SummaryInputs& in);

// The report's tab stops, in points from the start of a line: the labels end before the first,
// the values start at the second (the second tab after a label), the units at the third. They hold
// the longest labels and the longest values and units the program writes (a coil code such as
// 12TVKX12.16-66Tx2500/2500, a size such as 2750x2724x820 mm, a saving of twelve digits with
// KWD/kWh or Months after it) in the report's font, and keep every line within the separator's
// width. The window, the printed page and the saved file use the same stops.
inline constexpr std::array<double, 3> kSummaryTabStopsPt = {76.0, 82.0, 148.0};

// The report text: entry 0's label, then for each entry 1 to 90 a line feed and
// label TAB TAB value TAB unit.
std::string SummaryText(const SummaryTable& table);

// The report text with a comment added: the text, a line feed and the comment.
inline std::string WithComment(const std::string& report, const std::string& comment) {
    return report + "\n" + comment;
}

// The saved summary file: the report as a rich-text document in the report's font (Arial 8.25 pt
// bold), followed by CR LF.
std::string SummaryRtf(std::string_view reportText);

}  // namespace qbk::summary
