// The X atom of a name, over an open xcb connection.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qbk {

// XCB_ATOM_NONE when the server gives none (with onlyIfExists, when no client has made it yet).
inline xcb_atom_t InternAtom(xcb_connection_t* c, const char* name, bool onlyIfExists = false) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, onlyIfExists ? 1 : 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

}  // namespace qbk
