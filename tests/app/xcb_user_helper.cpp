// Test helper: does what a user does to a window of another program, through the X server.
//   qbk_xcb_user close TITLE BOX  the window's close box (WM_DELETE_WINDOW), until a window
//                                 titled BOX shows (a window blocked a moment ago ignores it)
//   qbk_xcb_user answer TITLE CHAR  types one character into the window until the window goes
//                                   (a box shown a moment ago may not take keys yet)
//   qbk_xcb_user key TITLE KEY...  gives the window the keyboard and presses each KEY once in it:
//                                  a character, space, Tab, Return, Down, Escape, Alt_L, Shift_L or
//                                  ctrl+CHAR
// Waits up to ten seconds for a shown window with exactly this title (_NET_WM_NAME or WM_NAME);
// exits 0 once done, 1 when no such window came (or it did not go), 2 without a display.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "platform/crmprobe/xcb_atom.h"

namespace {

using qbk::InternAtom;

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr);
    std::string out;
    if (r && r->type != XCB_ATOM_NONE)
        out.assign(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return out;
}

// The window with this title among the root's children (and their children).
xcb_window_t Find(xcb_connection_t* c, xcb_window_t parent, const std::string& title, xcb_atom_t netWmName,
                  xcb_atom_t utf8, int depth) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (!tree) return 0;
    xcb_window_t found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    for (int i = 0; i < n && !found; ++i) {
        const xcb_window_t w = children[i];
        std::string name = Property(c, w, netWmName, utf8);
        if (name.empty()) name = Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (name == title) {
            xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
            const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(a);
            if (viewable) found = w;
        }
        if (!found && depth > 0) found = Find(c, w, title, netWmName, utf8, depth - 1);
    }
    std::free(tree);
    return found;
}

// The key symbol of a key name, 0 when unknown.
xcb_keysym_t KeysymOf(const std::string& name) {
    static const struct {
        const char* name;
        xcb_keysym_t sym;
    } named[] = {{"Tab", 0xff09}, {"Return", 0xff0d}, {"Down", 0xff54},
                 {"Escape", 0xff1b}, {"Alt_L", 0xffe9}, {"Shift_L", 0xffe1}, {"space", 0x20}};
    for (const auto& n : named)
        if (name == n.name) return n.sym;
    return name.size() == 1 ? static_cast<xcb_keysym_t>(static_cast<unsigned char>(name[0])) : 0;
}

xcb_keycode_t KeycodeOf(xcb_connection_t* c, xcb_keysym_t ch) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    xcb_keycode_t code = 0;
    if (r) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        for (int k = 0; k < count && !code; ++k)
            for (int j = 0; j < r->keysyms_per_keycode; ++j)
                if (syms[k * r->keysyms_per_keycode + j] == ch) {
                    code = static_cast<xcb_keycode_t>(setup->min_keycode + k);
                    break;
                }
    }
    std::free(r);
    return code;
}

bool HasFocus(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool focused = f && f->focus == w;
    std::free(f);
    return focused;
}

// Waits up to two seconds until the window has the keyboard.
bool Focused(xcb_connection_t* c, xcb_window_t w) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (HasFocus(c, w)) return true;
        usleep(20000);
    }
    return false;
}

void SendKey(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, xcb_keycode_t code, uint8_t type, uint16_t state) {
    // Each press and release its own time, as from a keyboard (the same time on both reads as
    // a key held down), later than any key of a helper run before: the clock in milliseconds.
    static xcb_timestamp_t last = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto ms = static_cast<xcb_timestamp_t>(static_cast<unsigned long long>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
    last = ms > last ? ms : last + 1;
    xcb_key_press_event_t e{};
    e.response_type = type;
    e.detail = code;
    e.time = last;
    e.root = root;
    e.event = w;
    e.child = XCB_NONE;
    e.same_screen = 1;
    e.state = state;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s close TITLE BOX | answer TITLE CHAR | key TITLE KEY...\n", argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = InternAtom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING");
    const std::string title = argv[2];

    xcb_window_t w = 0;
    for (int attempt = 0; attempt < 200 && !w; ++attempt) {
        w = Find(c, screen->root, title, netWmName, utf8, 2);
        if (!w) usleep(50000);
    }
    if (!w) {
        std::fprintf(stderr, "no window \"%s\"\n", title.c_str());
        xcb_disconnect(c);
        return 1;
    }

    if (std::strcmp(argv[1], "close") == 0) {
        const std::string box = argv[3];
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = InternAtom(c, "WM_PROTOCOLS");
        e.data.data32[0] = InternAtom(c, "WM_DELETE_WINDOW");
        e.data.data32[1] = XCB_CURRENT_TIME;
        for (int round = 0; round < 10; ++round) {
            xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
            xcb_flush(c);
            for (int attempt = 0; attempt < 50; ++attempt) {
                usleep(20000);
                if (Find(c, screen->root, box, netWmName, utf8, 2)) {
                    xcb_disconnect(c);
                    return 0;
                }
            }
        }
        std::fprintf(stderr, "closing \"%s\" showed no \"%s\"\n", title.c_str(), box.c_str());
        xcb_disconnect(c);
        return 1;
    } else if (std::strcmp(argv[1], "key") == 0) {
        for (int k = 3; k < argc; ++k) {
            std::string name = argv[k];
            uint16_t state = 0;
            if (name.rfind("ctrl+", 0) == 0) {
                state = XCB_MOD_MASK_CONTROL;
                name = name.substr(5);
            }
            const xcb_keysym_t sym = KeysymOf(name);
            const xcb_keycode_t code = sym ? KeycodeOf(c, sym) : 0;
            if (!code) {
                std::fprintf(stderr, "no key for \"%s\"\n", argv[k]);
                xcb_disconnect(c);
                return 2;
            }
            // Without a window manager nobody hands a newly shown window the keyboard: the helper
            // does, as a window manager does when the user clicks into the window.
            if (k == 3 && !HasFocus(c, w)) {
                xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
                xcb_flush(c);
            }
            if (!Focused(c, w)) {
                std::fprintf(stderr, "the window \"%s\" did not take the keyboard\n", title.c_str());
                xcb_disconnect(c);
                return 1;
            }
            // Alt alone is released with itself held, as a keyboard reports it.
            SendKey(c, screen->root, w, code, XCB_KEY_PRESS, state);
            SendKey(c, screen->root, w, code, XCB_KEY_RELEASE, sym == 0xffe9 ? static_cast<uint16_t>(XCB_MOD_MASK_1) : state);
            xcb_flush(c);
            if (k + 1 < argc) usleep(50000);
        }
        // Done once the server has dealt with every request sent.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
        return 0;
    } else {
        const xcb_keycode_t code = KeycodeOf(c, static_cast<unsigned char>(argv[3][0]));
        if (!code) {
            std::fprintf(stderr, "no key for '%c'\n", argv[3][0]);
            xcb_disconnect(c);
            return 2;
        }
        for (int round = 0; round < 10; ++round) {
            // Typing reaches the window that has the keyboard: wait until it is this one.
            for (int attempt = 0; attempt < 100; ++attempt) {
                xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
                const bool focused = f && f->focus == w;
                std::free(f);
                if (focused) break;
                usleep(20000);
            }
            for (uint8_t type : {static_cast<uint8_t>(XCB_KEY_PRESS), static_cast<uint8_t>(XCB_KEY_RELEASE)}) {
                xcb_key_press_event_t e{};
                e.response_type = type;
                e.detail = code;
                e.time = XCB_CURRENT_TIME;
                e.root = screen->root;
                e.event = w;
                e.child = XCB_NONE;
                e.same_screen = 1;
                e.state = 0;
                xcb_send_event(c, 0, w, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                               reinterpret_cast<const char*>(&e));
            }
            xcb_flush(c);
            for (int attempt = 0; attempt < 50; ++attempt) {
                usleep(20000);
                if (Find(c, screen->root, title, netWmName, utf8, 2) != w) {
                    xcb_disconnect(c);
                    return 0;
                }
            }
        }
        std::fprintf(stderr, "the window \"%s\" took no answer\n", title.c_str());
        xcb_disconnect(c);
        return 1;
    }
    xcb_flush(c);
    xcb_disconnect(c);
    return 0;
}
