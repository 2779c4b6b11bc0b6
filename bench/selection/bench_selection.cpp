// Speed of the selection window: the program's start to its main window, one Calculate click,
// and a mode change from the toolbar.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "common/qt/qt_dialogs.h"
#include "selection/frmHR.h"
#include "selection/hr_misc.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn, so the child sees the
// variables set with setenv.
extern char** environ;

namespace {

// Stands in for message boxes, which would halt an unattended run. Messages are counted so that
// the benchmark can tell afterwards; a confirmation is answered with no and not counted.
struct SilentDialogs : qbk::Dialogs {
    int shown = 0;
    void message(const std::string&, const std::string&, qbk::MsgIcon) override { ++shown; }
    bool confirm(const std::string&, const std::string&, qbk::MsgIcon) override { return false; }
};

#ifdef QBK_PROGRAM
// From starting the process to its report that the main window is shown (the splash's two
// seconds skipped), offscreen.
void BM_StartToMainWindowShown(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QBKVANTA_STARTUP_PROBE", "1", 1);
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output becomes the write end of the pipe, which is where its report
        // line arrives.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(QBK_PROGRAM), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, QBK_PROGRAM, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end. While it stayed open, the read loop would never
        // see end of file and would hang if the child ended without a newline.
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            state.SkipWithError("cannot start the program");
            return;
        }
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') {
        }
        // Taken before waitpid, so the child's shutdown is not part of the measured time.
        const auto shown = std::chrono::steady_clock::now();
        close(out[0]);
        int status = 0;
        // Reaps the child before the next iteration, so no two starts overlap and no zombies pile
        // up.
        waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    }
    unsetenv("QBKVANTA_STARTUP_PROBE");
}
BENCHMARK(BM_StartToMainWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
#endif

// One Calculate click on the designed window, from the click to every result written.
void BM_CalculateClick(benchmark::State& state) {
    SilentDialogs dialogs;
    // The pointer refers to a local object, so it is taken back at the end of this function.
    qbk::SetAppDialogs(&dialogs);
    qbk::frmHR& w = qbk::MainWindow();
    if (state.range(0) == 1) qbk::HRMisc::SetRatingMode();
    w.show();
    // Lets the pending show and layout events run now rather than inside the first timed click.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        w.cmdCalculate->click();
        benchmark::DoNotOptimize(w.txtHeatRecovered->text());
    }
    // A refused calculation would be timed as if it were a real one, so a single message fails the
    // run.
    if (dialogs.shown) state.SkipWithError("the calculation was refused");
    // The main window and its mode are shared by the benchmarks in this process, so rating mode
    // must not leak into the next one.
    if (state.range(0) == 1) qbk::HRMisc::SetSelectionMode();
    qbk::SetAppDialogs(nullptr);
}
BENCHMARK(BM_CalculateClick)->Arg(0)->Arg(1)->ArgName("rating")->Unit(benchmark::kMicrosecond);

// A toolbar orientation change: layout, defaults, status bar and ClearResults.
void BM_ToolbarOrientationChange(benchmark::State& state) {
    qbk::frmHR& w = qbk::MainWindow();
    // The buttons alternate 7, 8, 7, 8, so no click repeats the one before it and each asks for a
    // change.
    int button = 7;
    for (auto _ : state) {
        w.ToolbarHR_ButtonClick(button);
        button = button == 7 ? 8 : 7;
    }
    // The loop may stop after either button; this leaves a fixed orientation whatever the
    // iteration count.
    qbk::HRMisc::SetVertical();
}
BENCHMARK(BM_ToolbarOrientationChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    // Both variables must be set before QApplication is built, since Qt picks its platform there.
    // The temporary folder keeps the run away from the user's own configuration.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
