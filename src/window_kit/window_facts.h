#pragma once

// What window_kit reads about one client window, fetched in one batch: the
// constructors send every request, collect() waits for the replies, so a
// list of windows costs one round trip in all.

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/geometry.h"

namespace tilvar {

class Connection;
struct Atoms;

struct WindowGeometry {
    Rect client;     // root coordinates, X border included
    Insets extents;  // the window manager's decorations
    // _GTK_FRAME_EXTENTS: the client's own invisible shadow, no part of
    // what the user sees.
    Insets shadow;
    std::uint32_t borderWidth = 0;
    // The window manager publishes no _NET_FRAME_EXTENTS (i3): `extents` is
    // what its frame window, the client's top-level ancestor, adds around
    // the client (zero for a client it did not reparent).
    bool extentsMeasured = false;

    // The visible outer frame.
    Rect outer() const;
    // The visible outer size minus the client's (inside its X border), per
    // dimension; negative where the client's shadow is larger.
    Size decorations() const;
};

// Absent when the window is gone; `errorCode` (if given) then receives the
// X error, 3 (BadWindow) for a destroyed window.
class GeometryRequest {
  public:
    GeometryRequest(Connection& connection, xcb_window_t window);
    std::optional<WindowGeometry> collect(std::uint8_t* errorCode = nullptr);

  private:
    std::optional<Insets> measureExtents(const Rect& client);

    Connection* connection_;
    xcb_window_t window_;
    xcb_get_geometry_cookie_t geometry_;
    xcb_translate_coordinates_cookie_t position_;
    xcb_get_property_cookie_t extents_;
    xcb_get_property_cookie_t shadow_;
};

struct WindowFacts {
    xcb_window_t window = XCB_WINDOW_NONE;
    std::optional<WindowGeometry> geometry;  // absent: the window is gone
    std::vector<xcb_atom_t> types;           // _NET_WM_WINDOW_TYPE, preferred first
    std::vector<xcb_atom_t> states;          // _NET_WM_STATE
    std::optional<std::vector<xcb_atom_t>> allowedActions;
    std::optional<std::uint32_t> desktop;
    std::optional<std::uint32_t> opacity;  // 0xFFFFFFFF is opaque
    std::optional<std::int32_t> pid;
    std::optional<std::string> appID;  // the class part of WM_CLASS
    std::string title;
    bool isTransient = false;  // has WM_TRANSIENT_FOR
    std::optional<xcb_size_hints_t> sizeHints;

    bool hasState(xcb_atom_t state) const;
};

class WindowFactsRequest {
  public:
    WindowFactsRequest(Connection& connection, xcb_window_t window);
    WindowFacts collect();

  private:
    Connection* connection_;
    xcb_window_t window_;
    GeometryRequest geometry_;
    xcb_get_property_cookie_t type_, state_, allowedActions_, desktop_, opacity_, pid_, wmClass_,
        netName_, name_, transientFor_, normalHints_;
};

// The first of the window's types that EWMH defines (a window may list
// private types first); absent when it lists none of them.
std::optional<xcb_atom_t> windowType(const WindowFacts& facts, const Atoms& atoms);
// False when the size hints pin one size, or the window manager lists the
// allowed actions without resizing while the window is neither maximized
// nor full screen.
bool isResizable(const WindowFacts& facts, const Atoms& atoms);
// The minimum client size of WM_NORMAL_HINTS (else its base size, which
// ICCCM makes the minimum) as a visible outer size.
std::optional<Size> minimumOuterSize(const WindowFacts& facts);
// The size steps and aspect bounds of WM_NORMAL_HINTS as visible outer sizes.
std::optional<SizeSteps> sizeSteps(const WindowFacts& facts);

}  // namespace tilvar
