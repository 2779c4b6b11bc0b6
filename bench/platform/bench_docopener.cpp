// Saving a quotation document into a folder that already holds thousands of copies of its name.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "common/dialogs.h"
#include "platform/docopener/doc_opener.h"

namespace {

// Reports success without opening anything, so no viewer starts during the benchmark.
struct NoDesktop : qbk::DesktopServices {
    bool openUrl(const QUrl&) override { return true; }
};
struct NoDialogs : qbk::Dialogs {
    void message(const std::string&, const std::string&, qbk::MsgIcon) override {}
    bool confirm(const std::string&, const std::string&, qbk::MsgIcon) override { return false; }
};

void BM_SaveBesideCopies(benchmark::State& state) {
    const auto programDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const auto doc = qbk::docx::Document::Add(programDir / "QuoteVANTACont");
    QTemporaryDir dir;
    QDir folder(dir.path());
    const int copies = static_cast<int>(state.range(0));
    // Creates empty files named as the numbered copies would be: 1 gives Q7.docx, 2 gives Q7
    // (2).docx, and with 3000 copies the last is Q7 (3000).docx.
    for (int n = 1; n <= copies; ++n)
        QFile(folder.filePath(n == 1 ? "Q7.docx" : QStringLiteral("Q7 (%1).docx").arg(n))).open(QIODevice::WriteOnly);
    NoDesktop desktop;
    NoDialogs dialogs;
    qbk::DesktopDocumentOpener opener(desktop, dialogs, dir.path());
    for (auto _ : state) {
        const QString path = opener.saveAndOpen(doc, "Q7");
        // The new file is removed with the clock stopped, so each pass finds the same number of
        // files and the removal is not counted.
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
// A small folder and a large one, to show how the time grows with the number of copies.
BENCHMARK(BM_SaveBesideCopies)->Arg(10)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is made, so this must come first; with it
    // no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
