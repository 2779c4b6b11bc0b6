// A full weather-bin payback: ten engine runs on copies of the main window's inputs, the totals
// and the run that restores the design calculation.
#include <benchmark/benchmark.h>

#include <map>

#include "costing/payback/payback.h"
#include "engine/engine.h"
#include "engine/memory_form.h"

namespace {

using namespace qbk;

// A costing window kept in a map, with four entries filled in for the payback. Of the options,
// checked() reports only optBinPayback as set, and setText() writes back into the same map, so a
// value stored by one run is what the next one reads.
class Costing : public payback::CostingForm {
public:
    std::map<std::string, std::string, std::less<>> texts{{"txtEnergyCost", "0.03"},
                                                          {"txtAnnualRunHours", "3000"},
                                                          {"txtExchangeRate", "1"},
                                                          {"txtExWorksPriceForeign", "5000"}};
    // A control missing from the map reads as empty text and is not added. The std::less<>
    // comparator lets find() take the string_view directly, without building a std::string for
    // each lookup.
    std::string text(std::string_view c) const override {
        auto it = texts.find(c);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(std::string_view c, const std::string& t) override { texts[std::string(c)] = t; }
    void setFocus(std::string_view) override {}
    bool checked(std::string_view c) const override { return c == "optBinPayback"; }
};

// One object serves as both the host and the results form, since binResults() returns the object
// itself. setText() only keeps the compiler from dropping the text that was built for it.
class Host : public payback::PaybackHost, public payback::BinResultsForm {
public:
    void setText(std::string_view, int, const std::string& t) override {
        benchmark::DoNotOptimize(t.data());
    }
    void setBusy(bool) override {}
    void yieldToEvents() override {}
    payback::BinResultsForm& binResults() override { return *this; }
    void showBinResults() override {}
};

class Quiet : public Dialogs {
public:
    void message(const std::string&, const std::string&, MsgIcon) override {}
    bool confirm(const std::string&, const std::string&, MsgIcon) override { return false; }
};

void BM_BinPayback(benchmark::State& state) {
    engine::EngineState es;
    engine::MemoryForm main(engine::MemoryForm::Start::DesignerDefaults);
    Quiet quiet;
    NumberFormat fmt;
    engine::CalculateHR(es, main, quiet, fmt);   // select a coil, then rate it
    // The menu is switched only after the first calculation, so the second one starts from the
    // state that the selection left in es and main.
    main.check("mnuRating");
    engine::CalculateHR(es, main, quiet, fmt);
    Costing costing;
    Host host;
    payback::PaybackState st;
    SelectBinData::BinArrays bins;
    SelectBinData::LoadBinData(bins, "United Kingdom - London");
    payback::PaybackContext ctx{costing, main, es, st, bins, quiet, fmt, host};
    // All runs share st, es, costing and main, so each pass starts from what the one before left
    // behind.
    for (auto _ : state) {
        HRCosting::CalcPayback(ctx);
        benchmark::DoNotOptimize(st.TotalKWhSaving);
    }
    // The flag is read once after the loop, so it reflects the last calculation that set it in es.
    if (es.InputError) state.SkipWithError("design calculation refused");
}
BENCHMARK(BM_BinPayback)->Unit(benchmark::kMicrosecond);

// One rating calculation on a copy of the inputs, for comparison.
void BM_OneRating(benchmark::State& state) {
    engine::EngineState es;
    engine::MemoryForm main(engine::MemoryForm::Start::DesignerDefaults);
    Quiet quiet;
    NumberFormat fmt;
    engine::CalculateHR(es, main, quiet, fmt);
    main.check("mnuRating");
    for (auto _ : state) {
        // The copy is made inside the timed loop and is part of the figure. Each pass therefore
        // rates the same untouched inputs in main.
        engine::MemoryForm f = main;
        engine::CalculateHR(es, f, quiet, fmt);
        benchmark::DoNotOptimize(es.HR.SupplyOffDB);
    }
}
BENCHMARK(BM_OneRating)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
