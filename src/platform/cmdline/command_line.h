// The program's command line as one text, as the CRM passes it (e.g. "/QUOTEID=1234").
#pragma once

#include <string>
#include <vector>

namespace qbk {

class CommandLine {
public:
    virtual ~CommandLine() = default;
    // The arguments as one text, without the program's own path.
    virtual std::string text() const = 0;
};

// The arguments joined by single blanks (argv[0] left out).
std::string JoinArguments(const std::vector<std::string>& argsWithoutProgram);

// The command line main() received; empty until SetProgramArguments is called.
class ProgramCommandLine : public CommandLine {
public:
    std::string text() const override;
};

// main() hands its argv over once at start.
void SetProgramArguments(int argc, char** argv);

// The program-wide command line: the program's own unless a test installed another.
const CommandLine& AppCommandLine();
void SetAppCommandLine(const CommandLine* commandLine);   // nullptr restores the program's own

// Fixed text, for tests and callers that already hold the text.
class FixedCommandLine : public CommandLine {
public:
    explicit FixedCommandLine(std::string text) : text_(std::move(text)) {}
    std::string text() const override { return text_; }
private:
    std::string text_;
};

}  // namespace qbk
