// In-memory costing window and bin results window for the payback tests.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "costing/payback/payback.h"

namespace qbk::test {

// Stands in for the costing window. Boxes and options are looked up by control name; an absent box
// reads as empty and an absent option as not ticked.
class MemoryCosting : public payback::CostingForm {
public:
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, bool, std::less<>> checks;
    std::string focus;
    // Keeps each setText call in order, while texts holds just the latest value of a box. Values a
    // test puts into texts directly are not logged.
    std::vector<std::pair<std::string, std::string>> writes;

    std::string text(std::string_view control) const override {
        auto it = texts.find(control);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(std::string_view control, const std::string& t) override {
        texts[std::string(control)] = t;
        writes.emplace_back(control, t);
    }
    void setFocus(std::string_view control) override { focus = control; }
    bool checked(std::string_view control) const override {
        auto it = checks.find(control);
        return it != checks.end() && it->second;
    }
};

// Plays both the host and its results window, so a single object records the order of host calls
// and the texts written to each box.
class FakeHost : public payback::PaybackHost, public payback::BinResultsForm {
public:
    // Keyed by control name and bin number, because one name serves a row of boxes.
    std::map<std::pair<std::string, int>, std::string> results;
    std::vector<std::string> events;   // "busy", "idle", "yield", "show"

    void setText(std::string_view control, int bin, const std::string& t) override {
        results[{std::string(control), bin}] = t;
    }
    // Bin 0, the default, addresses boxes outside the rows, such as totals. The marker for an
    // unwritten box keeps it apart from one written with an empty text.
    std::string result(const std::string& control, int bin = 0) const {
        auto it = results.find({control, bin});
        return it == results.end() ? std::string("<unset>") : it->second;
    }
    void setBusy(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
    void yieldToEvents() override { events.push_back("yield"); }
    // Returns this same object, so results written through the interface land in the map above.
    payback::BinResultsForm& binResults() override { return *this; }
    void showBinResults() override { events.push_back("show"); }
};

}  // namespace qbk::test
