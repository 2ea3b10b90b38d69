#pragma once

// Requests to the window manager, sent as EWMH client messages to the root
// window. They never fail on the spot: the window manager acts on them, or
// not, and the window's properties tell which. The returned cookie's
// sequence number tells the events that came after the request from those
// before it (see isAtOrAfter).

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>

#include "window_kit/frame_geometry.h"

namespace tilvar {

class Connection;

// Which fields of a _NET_MOVERESIZE_WINDOW request the window manager uses.
// The mover always sends both: fluxbox takes a position-only request's
// height from the frame, not the client, and grows the window by its
// decorations each time.
enum class MoveResizeFields { position, positionAndSize };

xcb_void_cookie_t requestMoveResize(Connection& connection, xcb_window_t window,
                                    const MoveResizeRequest& request, MoveResizeFields fields);
// The same as a ConfigureWindow on the client, for window managers that do
// not support _NET_MOVERESIZE_WINDOW or ignore it: they get it as a
// ConfigureRequest, whose position ICCCM reads as the frame's top-left for
// the default NorthWest gravity. A window that is gone by then is fine.
xcb_void_cookie_t requestConfigure(Connection& connection, xcb_window_t window,
                                   const MoveResizeRequest& request);
// Takes the given _NET_WM_STATE atoms off the window (at most two per call,
// as the message carries two).
xcb_void_cookie_t requestStateRemoval(Connection& connection, xcb_window_t window, xcb_atom_t first,
                                      xcb_atom_t second = XCB_ATOM_NONE);
// Asks the window manager to activate (raise and focus) the window.
xcb_void_cookie_t requestActivation(Connection& connection, xcb_window_t window);

// Whether an event was generated after the server processed the request with
// `requestSequence`: events carry the low 16 bits of the last request the
// server had processed for this connection.
inline bool isAtOrAfter(std::uint16_t eventSequence, unsigned int requestSequence) {
    return static_cast<std::int16_t>(eventSequence - static_cast<std::uint16_t>(requestSequence)) >=
           0;
}

}  // namespace tilvar
