// The CRM window probe over X11: walks the whole window tree of every screen on its own xcb
// connection and compares each window's title (_NET_WM_NAME, else WM_NAME) exactly.
#pragma once

#include <string>

#include "platform/crmprobe/window_probe.h"

namespace qbk {

class X11WindowProbe : public WindowProbe {
public:
    // An empty display name means $DISPLAY.
    explicit X11WindowProbe(std::string displayName = std::string()) : display_(std::move(displayName)) {}
    bool windowExists(const std::string& title) override;

private:
    std::string display_;
};

}  // namespace qbk
