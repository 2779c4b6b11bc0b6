// A quotation of 100 items: the summary table of 100 rows with its totals, and the technical data
// of every item, five to a page (the main document's page and 19 continuation pages appended).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "docx/sample_quotation.h"  // tests/docx

namespace fs = std::filesystem;
using namespace qbk::docx;

namespace {

// Resolves the running program through Linux's /proc, so the templates are looked for beside the
// executable and not in the current directory.
fs::path ProgramDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// The process id in the name keeps two benchmark programs running at once from writing to the same
// file.
fs::path OutFile() { return fs::temp_directory_path() / ("qbk-bench-" + std::to_string(::getpid()) + ".docx"); }

void BM_Quotation100Items_BuildAndSave(benchmark::State& state) {
    const auto dir = ProgramDir();
    const auto out = OutFile();
    for (auto _ : state) {
        auto doc = sample::BuildSampleQuotation(dir, 100);
        doc.SaveAs(out);
    }
    // The size has to be read before the file is removed; it is that of the last pass, as each
    // pass saves to the same path.
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    fs::remove(out);
}
BENCHMARK(BM_Quotation100Items_BuildAndSave)->Unit(benchmark::kMillisecond);

void BM_Quotation100Items_BuildOnly(benchmark::State& state) {
    const auto dir = ProgramDir();
    // The document is a temporary, so the time includes destroying it as well as building it.
    for (auto _ : state) benchmark::DoNotOptimize(sample::BuildSampleQuotation(dir, 100));
}
BENCHMARK(BM_Quotation100Items_BuildOnly)->Unit(benchmark::kMillisecond);

void BM_Quotation100Items_Save(benchmark::State& state) {
    // Built once before the loop, so the figure holds only the saving of one unchanged quotation.
    auto doc = sample::BuildSampleQuotation(ProgramDir(), 100);
    const auto out = OutFile();
    for (auto _ : state) doc.SaveAs(out);
    fs::remove(out);
}
BENCHMARK(BM_Quotation100Items_Save)->Unit(benchmark::kMillisecond);

void BM_ContinuationPage_OpenFillAppend(benchmark::State& state) {
    const auto dir = ProgramDir();
    auto doc = Document::Add(dir / "quoteVANTAhead.dot");
    for (auto _ : state) {
        auto page = Document::Add(dir / "QuoteVANTACont");
        // The names run from A1 to E29, leaving out number 28 of each letter: 5 letters with 28
        // bookmarks each make 140 texts set per page.
        for (int c = 0; c < 5; ++c)
            for (int f = 1; f <= 29; ++f)
                if (f != 28) page.Bookmarks()(std::string(1, static_cast<char>('A' + c)) + std::to_string(f)).Range().SetText("12.5");
        doc.AppendDocument(page);
    }
}
// The main document lives outside the loop and grows by one page per pass. The fixed count of 20
// keeps its final length, and so the cost of the appends, comparable between runs.
BENCHMARK(BM_ContinuationPage_OpenFillAppend)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
