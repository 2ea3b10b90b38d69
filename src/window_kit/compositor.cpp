/*
 * Decides whether a compositing manager runs by finding the screen number of the connection's
 * root, interning the _NET_WM_CM_S selection atom for that screen, and asking who owns it. Each
 * step waits for its reply before the next one is sent.
 */
#include "window_kit/compositor.h"

#include <cstdint>
#include <string>

#include "window_kit/connection.h"
#include "window_kit/reply.h"

namespace tilvar {
namespace {

// The number of the screen whose root the connection uses.
int screenNumber(Connection& connection) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.xcb()));
    // The screen's index in the setup's list is its number.
    for (int number = 0; screens.rem > 0; ++number, xcb_screen_next(&screens)) {
        if (screens.data->root == connection.root()) return number;
    }
    // Falls back to screen 0 when no screen in the setup has this root.
    return 0;
}

}  // namespace

bool compositorRunning(Connection& connection) {
    if (connection.isBroken()) return false;
    // For example, screen 1 gives the selection name _NET_WM_CM_S1.
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber(connection));
    // only_if_exists is 0, so the atom is created if the server has not seen the name yet.
    auto atom = waitReply(
        connection.xcb(), xcb_intern_atom_reply,
        xcb_intern_atom(connection.xcb(), 0, static_cast<std::uint16_t>(name.size()), name.data()));
    if (!atom) return false;
    auto owner = waitReply(connection.xcb(), xcb_get_selection_owner_reply,
                           xcb_get_selection_owner(connection.xcb(), atom->atom));
    // A missing reply counts the same as an unowned selection: no compositor.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace tilvar
