#include "app/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace qbk {

namespace {

const char* StdGetenv(const char* name) { return std::getenv(name); }

bool Set(const char* value) { return value && *value; }

bool X11Reachable(const char* display) {
    xcb_connection_t* c = xcb_connect(display, nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    if (c) xcb_disconnect(c);
    return ok;
}

}  // namespace

DisplayCheck CheckDisplay(const char* (*getenv)(const char*)) {
    if (!getenv) getenv = StdGetenv;
    const char* platform = getenv("QT_QPA_PLATFORM");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const char* x11 = getenv("DISPLAY");
    std::string_view p = Set(platform) ? std::string_view(platform) : std::string_view();
    // A platform named first wins ("wayland;xcb" tries Wayland, then X11).
    const bool wantsX11 = p.empty() ? !Set(wayland) : p.substr(0, 3) == "xcb";
    const bool wantsWayland = p.empty() ? Set(wayland) : p.substr(0, 7) == "wayland";
    if (!p.empty() && !wantsX11 && !wantsWayland) return {};   // offscreen, vnc, ...
    if (wantsWayland) {
        if (Set(wayland)) return {};
        if (p.find("xcb") == std::string_view::npos) return {false, "WAYLAND_DISPLAY is not set"};
    }
    if (!Set(x11)) return {false, "no display (DISPLAY is not set)"};
    if (!X11Reachable(x11)) return {false, std::string("cannot connect to the display ") + x11};
    return {};
}

std::string NoDisplayMessage(const std::string& program, const std::string& problem) {
    return program + ": " + problem + ": start it from a desktop session, or without one as: xvfb-run -a " +
           program;
}

}  // namespace qbk
