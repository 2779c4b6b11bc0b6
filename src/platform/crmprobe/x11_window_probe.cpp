#include "platform/crmprobe/x11_window_probe.h"

#include "platform/crmprobe/xcb_atom.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <cstring>
#include <memory>
#include <vector>

namespace qbk {

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

struct Connection {
    xcb_connection_t* c = nullptr;
    ~Connection() {
        if (c) xcb_disconnect(c);
    }
};

std::string Latin1ToUtf8(const char* p, int n) {
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto ch = static_cast<unsigned char>(p[i]);
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return out;
}

// The title a property reply carries. False when the property is not set; `exact` is false when
// the title is longer than what was fetched (it then matches nothing).
bool TitleOf(xcb_get_property_reply_t* r, xcb_atom_t utf8, std::string& out, bool& exact) {
    if (!r || r->type == XCB_ATOM_NONE) return false;
    exact = r->format == 8 && r->bytes_after == 0;
    const char* data = static_cast<const char*>(xcb_get_property_value(r));
    const int n = r->format == 8 ? xcb_get_property_value_length(r) : 0;
    if (r->type == XCB_ATOM_STRING && utf8 != XCB_ATOM_STRING)
        out = Latin1ToUtf8(data, n);
    else
        out.assign(data, static_cast<size_t>(n));
    return true;
}

// An X server refuses a connection now and then when another one has just closed (the second
// look right after the first one does exactly that); a short wait and a new try gets through.
// With no display named at all there is nothing to wait for.
xcb_connection_t* ConnectWithRetry(const std::string& display) {
    if (display.empty()) {
        const char* env = std::getenv("DISPLAY");
        if (!env || !*env) return nullptr;
    }
    for (int attempt = 0;; ++attempt) {
        xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
        if (c && !xcb_connection_has_error(c)) return c;
        if (c) xcb_disconnect(c);
        if (attempt == 3) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(5 << (2 * attempt)));
    }
}

}  // namespace

bool X11WindowProbe::windowExists(const std::string& title) {
    Connection conn;
    conn.c = ConnectWithRetry(display_);
    if (!conn.c) return false;
    xcb_connection_t* c = conn.c;

    const xcb_atom_t netWmName = InternAtom(c, "_NET_WM_NAME", true);
    const xcb_atom_t utf8 = InternAtom(c, "UTF8_STRING", true);
    const uint32_t maxLen = static_cast<uint32_t>(title.size() / 4 + 2);   // longer titles cannot match

    std::vector<xcb_window_t> level;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        level.push_back(it.data->root);

    // Breadth first, one round trip per tree level: all requests of a level go out before the
    // first reply is read.
    while (!level.empty()) {
        std::vector<xcb_get_property_cookie_t> net(level.size()), wm(level.size());
        std::vector<xcb_query_tree_cookie_t> tree(level.size());
        for (size_t i = 0; i < level.size(); ++i) {
            net[i] = netWmName != XCB_ATOM_NONE
                         ? xcb_get_property(c, 0, level[i], netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLen)
                         : xcb_get_property_cookie_t{0};
            wm[i] = xcb_get_property(c, 0, level[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, maxLen);
            tree[i] = xcb_query_tree(c, level[i]);
        }
        bool found = false;
        std::vector<xcb_window_t> next;
        for (size_t i = 0; i < level.size(); ++i) {
            std::string name;
            bool exact = false;
            bool titled = false;
            if (netWmName != XCB_ATOM_NONE) {
                Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, net[i], nullptr));
                titled = TitleOf(r.get(), utf8, name, exact);
            }
            Reply<xcb_get_property_reply_t> w(xcb_get_property_reply(c, wm[i], nullptr));
            if (!titled) titled = TitleOf(w.get(), utf8, name, exact);
            if (titled && exact && name == title) found = true;
            Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, tree[i], nullptr));
            if (t) {
                const xcb_window_t* kids = xcb_query_tree_children(t.get());
                next.insert(next.end(), kids, kids + xcb_query_tree_children_length(t.get()));
            }
        }
        if (found) return true;
        level.swap(next);
    }
    return false;
}

namespace {
WindowProbe* g_probe = nullptr;
}

WindowProbe& AppWindowProbe() {
    static X11WindowProbe x11;
    return g_probe ? *g_probe : x11;
}

void SetAppWindowProbe(WindowProbe* probe) { g_probe = probe; }

}  // namespace qbk
