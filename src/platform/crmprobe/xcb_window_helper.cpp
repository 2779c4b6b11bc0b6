// Test helper: creates X11 windows and keeps them until its standard input closes.
//   qbk_xcb_window_helper KIND:TITLE...
// KIND is "mapped" (top-level, shown), "unmapped" (top-level, never shown), "framed" (an untitled
// top-level frame holding a titled child, as a reparenting window manager leaves it) or "wmname"
// (title only in the legacy WM_NAME property). Prints "ready" once the server has them all.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/crmprobe/xcb_atom.h"

namespace {

using qbk::InternAtom;

xcb_window_t Make(xcb_connection_t* c, xcb_screen_t* s, xcb_window_t parent) {
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, 10, 10, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      s->root_visual, 0, nullptr);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    for (int attempt = 0; attempt < 5 && xcb_connection_has_error(c); ++attempt) {
        xcb_disconnect(c);
        usleep(10000);
        c = xcb_connect(nullptr, nullptr);
    }
    if (const int e = xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no display (xcb error %d)\n", e);
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = InternAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING");

    for (int i = 1; i < argc; ++i) {
        const std::string window = argv[i];
        const auto colon = window.find(':');
        const std::string kind = window.substr(0, colon);
        const std::string title = colon == std::string::npos ? std::string() : window.substr(colon + 1);
        const auto len = static_cast<uint32_t>(title.size());
        xcb_window_t titled = 0;
        if (kind == "framed") {
            const xcb_window_t frame = Make(c, screen, screen->root);
            titled = Make(c, screen, frame);
            xcb_map_window(c, titled);
            xcb_map_window(c, frame);
        } else {
            titled = Make(c, screen, screen->root);
            if (kind != "unmapped") xcb_map_window(c, titled);
        }
        if (kind == "wmname") {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, titled, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, len, title.data());
        } else {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, titled, netWmName, utf8, 8, len, title.data());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, titled, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, len, title.data());
        }
    }
    // A round trip makes sure the server has processed every request before we say so.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    xcb_disconnect(c);
    return 0;
}
