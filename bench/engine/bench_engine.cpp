// Speed of the rating engine on the user's click path: a whole calculation as the Calculate button
// runs it, and the wet-bulb search it runs four times.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/memory_form.h"
#include "engine/psychro.h"

namespace {

using namespace qbk;
using namespace qbk::engine;

class NoDialogs : public Dialogs {
public:
    void message(const std::string&, const std::string&, MsgIcon) override {}
    bool confirm(const std::string&, const std::string&, MsgIcon) override { return false; }
};

void Run(benchmark::State& state, MemoryForm form) {
    EngineState st;
    NoDialogs dialogs;
    const NumberFormat fmt;
    const MemoryForm start = form;
    for (auto _ : state) {
        form = start;   // the calculation rewrites its inputs (rounded heights, lists)
        CalculateHR(st, form, dialogs, fmt);
        benchmark::DoNotOptimize(st.HR.CoilCode.data());
    }
    if (st.InputError || !form.costingPrintEnabled()) state.SkipWithError("calculation refused");
    state.counters["rows"] = st.HR.NoRows;
}

// Selection that searches up to 16 rows: an efficiency of 78 % is met only at 16 rows and
// 12 fins per inch, after 40 effectiveness evaluations. (Dry extract air, so that the extract
// cooled to 5.5 degC stays below 95 %.)
void BM_CalculateHR_Selection16Rows(benchmark::State& state) {
    MemoryForm form;
    form.check("mnuEfficiency");
    form.set("txtEfficiency", "78");
    form.set("txtRHExtractOn", "20");
    form.setBinPayback(true);   // no 8-row notice: the window's message box is not measured
    Run(state, form);
}
BENCHMARK(BM_CalculateHR_Selection16Rows);

// The worked example: leaving-air target 15 degC, 8 rows at 10 fins per inch.
void BM_CalculateHR_SelectionWorkedExample(benchmark::State& state) { Run(state, MemoryForm()); }
BENCHMARK(BM_CalculateHR_SelectionWorkedExample);

// Rating of 4 rows at 10 fins per inch.
void BM_CalculateHR_Rating(benchmark::State& state) {
    MemoryForm form;
    form.check("mnuRating");
    form.set("cmbFPI", "10");
    form.set("cmbNoRows", "4");
    Run(state, form);
}
BENCHMARK(BM_CalculateHR_Rating);

// Humid summer air, where the wet-bulb search takes the most steps.
void BM_CalculateHR_RatingHumidCooling(benchmark::State& state) {
    MemoryForm form;
    form.check("mnuRating");
    form.check("mnuCooling");
    form.set("cmbFPI", "10");
    form.set("cmbNoRows", "4");
    form.set("txtDBSupplyOn", "32");
    form.set("txtRHSupplyOn", "40");
    form.set("txtDBExtractOn", "22");
    form.set("txtRHExtractOn", "50");
    Run(state, form);
}
BENCHMARK(BM_CalculateHR_RatingHumidCooling);

void BM_WetBulb(benchmark::State& state) {
    const double t = static_cast<double>(state.range(0));
    const double rh = static_cast<double>(state.range(1));
    const double w = HumidityRatio(VapourPressureFromRH(rh, SaturationPressure(t)), 101.325);
    int steps = 0;
    for (auto _ : state) {
        const WetBulbSearch s = WetBulbIterate(101.325, t, w);
        steps = s.steps;
        benchmark::DoNotOptimize(s.wetBulb);
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_WetBulb)->Args({0, 50})->Args({20, 50})->Args({25, 30})->Args({32, 40})->Args({35, 100});

// The four searches of the worked example's rating, side by side as the calculation runs them.
void BM_WetBulbFourStates(benchmark::State& state) {
    const double p = 101.323;
    const double t[4] = {0, 10.75, 25, 14.25};
    const double w[4] = {0.001885, 0.001885, 0.005906, 0.005906};
    WetBulbSearch out[4];
    for (auto _ : state) {
        WetBulbIterateMany(p, t, w, out, 4);
        benchmark::DoNotOptimize(out[0].wetBulb);
    }
    state.counters["steps"] = out[0].steps + out[1].steps + out[2].steps + out[3].steps;
}
BENCHMARK(BM_WetBulbFourStates);

// A copy of the in-memory form, which every calculation benchmark above includes.
void BM_FormCopy(benchmark::State& state) {
    const MemoryForm start;
    MemoryForm form;
    for (auto _ : state) {
        form = start;
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_FormCopy);

void BM_SaturationPressure(benchmark::State& state) {
    double t = 12.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaturationPressure(t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SaturationPressure);

}  // namespace

BENCHMARK_MAIN();
