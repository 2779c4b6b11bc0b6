// Whether a window system is there to show the program on, asked before Qt is started (Qt
// aborts when it cannot reach one).
#pragma once

#include <string>

namespace qbk {

struct DisplayCheck {
    bool ok = true;
    std::string problem;   // why not, when !ok
};

// Looks at QT_QPA_PLATFORM, WAYLAND_DISPLAY and DISPLAY; for X11 also tries to connect. A
// platform named by QT_QPA_PLATFORM must be installed (QT_QPA_PLATFORM_PLUGIN_PATH, QT_PLUGIN_PATH
// and Qt's own plugin folder are looked in).
// `getenv` is std::getenv unless a test passes another.
DisplayCheck CheckDisplay(const char* (*getenv)(const char*) = nullptr);

// The one line the program prints when there is no display.
std::string NoDisplayMessage(const std::string& program, const std::string& problem);

}  // namespace qbk
