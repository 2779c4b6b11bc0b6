/*
 * Stores main()'s arguments under a mutex and joins them afresh on each text() call;
 * AppCommandLine hands out an installed override instead.
 */
#include "platform/cmdline/command_line.h"

#include <mutex>

namespace qbk {

namespace {
std::mutex g_mutex;
std::vector<std::string> g_args;
const CommandLine* g_override = nullptr;
}  // namespace

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string out;
    for (const auto& a : args) {
        // Tests the text so far, not the position: "", "a" gives "a", but "a", "", "b" keeps two
        // blanks.
        if (!out.empty()) out += ' ';
        out += a;
    }
    return out;
}

std::string ProgramCommandLine::text() const {
    std::lock_guard lock(g_mutex);
    return JoinArguments(g_args);
}

void SetProgramArguments(int argc, char** argv) {
    std::lock_guard lock(g_mutex);
    // A repeated call replaces the earlier arguments instead of adding to them.
    g_args.clear();
    for (int i = 1; i < argc; ++i) g_args.emplace_back(argv[i] ? argv[i] : "");
}

const CommandLine& AppCommandLine() {
    static const ProgramCommandLine own;
    return g_override ? *g_override : own;
}

void SetAppCommandLine(const CommandLine* commandLine) { g_override = commandLine; }

}  // namespace qbk
