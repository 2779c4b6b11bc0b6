// Look-up of a top-level window by its exact title: how the program learns that the CRM runs.
#pragma once

#include <string>

namespace qbk {

class WindowProbe {
public:
    virtual ~WindowProbe() = default;
    // True when a top-level window (mapped or not) carries exactly this title. A missing display,
    // or any failure to ask, is "not found".
    virtual bool windowExists(const std::string& title) = 0;
};

// The program-wide probe: the X11 one unless a test installed another.
WindowProbe& AppWindowProbe();
void SetAppWindowProbe(WindowProbe* probe);   // nullptr restores the X11 probe

}  // namespace qbk
