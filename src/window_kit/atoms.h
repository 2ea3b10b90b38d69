#pragma once

// The atoms window_kit speaks, interned once per connection in one round trip.
// Core atoms (WM_NAME, WM_CLASS, WM_NORMAL_HINTS, WM_TRANSIENT_FOR, CARDINAL,
// WINDOW, ATOM, STRING) are predefined by the protocol and not listed here.

#include <xcb/xcb.h>

#include <optional>
#include <string_view>

namespace tilvar {

struct Atoms {
    xcb_atom_t UTF8_STRING = XCB_ATOM_NONE;
    xcb_atom_t EDID = XCB_ATOM_NONE;
    xcb_atom_t _NET_SUPPORTED = XCB_ATOM_NONE;
    xcb_atom_t _NET_SUPPORTING_WM_CHECK = XCB_ATOM_NONE;
    xcb_atom_t _NET_CLIENT_LIST = XCB_ATOM_NONE;
    xcb_atom_t _NET_CLIENT_LIST_STACKING = XCB_ATOM_NONE;
    xcb_atom_t _NET_CURRENT_DESKTOP = XCB_ATOM_NONE;
    xcb_atom_t _NET_WORKAREA = XCB_ATOM_NONE;
    xcb_atom_t _NET_ACTIVE_WINDOW = XCB_ATOM_NONE;
    xcb_atom_t _NET_MOVERESIZE_WINDOW = XCB_ATOM_NONE;
    xcb_atom_t _NET_FRAME_EXTENTS = XCB_ATOM_NONE;
    // Invisible shadow margins of a client that draws its own frame.
    xcb_atom_t _GTK_FRAME_EXTENTS = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_NAME = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_PID = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_DESKTOP = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_OPACITY = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STRUT = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STRUT_PARTIAL = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_ALLOWED_ACTIONS = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_ACTION_RESIZE = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_HIDDEN = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_FULLSCREEN = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_MAXIMIZED_VERT = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_STATE_MAXIMIZED_HORZ = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_NORMAL = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DIALOG = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_UTILITY = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_TOOLBAR = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_SPLASH = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_MENU = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DROPDOWN_MENU = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_POPUP_MENU = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_TOOLTIP = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_NOTIFICATION = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_COMBO = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DND = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DOCK = XCB_ATOM_NONE;
    xcb_atom_t _NET_WM_WINDOW_TYPE_DESKTOP = XCB_ATOM_NONE;

    // Absent when the connection broke while interning.
    static std::optional<Atoms> intern(xcb_connection_t* connection);

    // "dialog" for _NET_WM_WINDOW_TYPE_DIALOG; absent for an atom that is not
    // one of the EWMH window types above.
    std::optional<std::string_view> windowTypeName(xcb_atom_t type) const;
};

}  // namespace tilvar
