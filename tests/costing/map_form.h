// A main window reduced to what the costing reads and writes: texts and check marks by name.
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/form.h"

namespace qbk::costing::test {

class MapForm : public engine::HRForm {
public:
    // The transparent comparator lets find take a string_view directly, without building a string
    // for each lookup.
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> checks;
    // Counts setText calls only; setSingleEntry and direct changes to the map by a test leave it
    // alone.
    int writes = 0;

    // A box that was never filled reads as empty, so tests need to set only the boxes that matter
    // to them.
    std::string text(std::string_view c) const override {
        auto it = texts.find(c);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(std::string_view c, const std::string& t) override {
        texts[std::string(c)] = t;
        ++writes;
    }
    void setSingleEntry(std::string_view c, const std::string& e) override { texts[std::string(c)] = e; }
    bool checked(std::string_view c) const override { return checks.count(c) > 0; }
    void setFocus(std::string_view) override {}
    void enableCostingAndPrint() override {}
    void clearResults() override {}
    bool binPaybackRunning() override { return false; }
};

}  // namespace qbk::costing::test
