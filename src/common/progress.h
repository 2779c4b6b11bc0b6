// How a long run (a document generator) shows that it is alive: the progress window in the
// program, "n / N" lines on standard error from the command line, nothing in tests.
#pragma once

#include <string>

namespace qbk {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // Shows `message` with an empty bar that runs from 0 to `maximum`.
    virtual void begin(const std::string& message, int maximum) = 0;
    // Sets the bar's range and value where a run needs it (say, after a first pass).
    virtual void setRange(int minimum, int maximum, int value) = 0;
    // One step further (one item).
    virtual void advance() = 0;
    // The run is over, whether it succeeded or not.
    virtual void end() = 0;
};

// The sink that shows nothing.
class NoProgress : public ProgressSink {
public:
    void begin(const std::string&, int) override {}
    void setRange(int, int, int) override {}
    void advance() override {}
    void end() override {}
};

}  // namespace qbk
