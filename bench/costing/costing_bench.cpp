// Speed of the costing: one cost build-up with weight and size, and checking an entry against the
// costing lock's password hash.
#include <benchmark/benchmark.h>

#include "costing/cost_buildup.h"
#include "costing/windows/password_hash.h"
#include "costing/weights.h"

namespace {

// Drops messages and answers no to every question, so the costing runs without a window.
class NoDialogs : public qbk::Dialogs {
public:
    void message(const std::string&, const std::string&, qbk::MsgIcon) override {}
    bool confirm(const std::string&, const std::string&, qbk::MsgIcon) override { return false; }
};

// Times cost, weights, eliminator weight and size as one chain. The coil in hr is filled in by
// hand, so no rating calculation is needed first. All four steps share the one HRCostState s,
// which is also carried from pass to pass.
void CostBuildUp(benchmark::State& state) {
    qbk::engine::HRCalcState hr;
    hr.FinMaterial = "Copper";
    hr.FPI = 10;
    hr.NoRows = 8;
    hr.TubesHigh = 30;
    hr.FinnedLengthSupply = 1500;
    hr.FinnedLengthExtract = 1500;
    qbk::costing::CostWindowInputs in;
    in.Eliminators = true;
    in.GrossMargin = "65";
    in.OEMMargin = "10";
    in.ExchangeRate = "1.64";
    NoDialogs dialogs;
    qbk::costing::HRCostState s;
    // Set once before the loop; the casing and drainpan choices are inputs that the steps find in
    // s, beside their results.
    s.CasingMaterial = "Stainless Steel";
    s.DrainpanType = "Sloping Drainpan";
    for (auto _ : state) {
        auto fields = qbk::costing::HRCosting::CalculateCost(s, hr, in, dialogs);
        qbk::costing::ModWeights::CalculateWeights(s, hr);
        auto weight = qbk::costing::ApplyEliminatorWeight(s, true);
        auto size = qbk::costing::ModSize::CalculateSize(s, hr, true, true);
        benchmark::DoNotOptimize(fields);
        benchmark::DoNotOptimize(weight);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(CostBuildUp);

void PasswordCheck(benchmark::State& state) {
    // The hash is made once outside the loop, so only the check is timed. The entry below differs
    // from the hashed text in letter case alone.
    const QString hash = qbk::costing::HashCostingPassword("ABCD1234");
    for (auto _ : state) benchmark::DoNotOptimize(qbk::costing::VerifyCostingPassword("abcd1234", hash));
}
BENCHMARK(PasswordCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
