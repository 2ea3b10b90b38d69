#pragma once

// What the displays are made of, read from the server in parts that change
// for different reasons: the screen and its monitors (RandR), the window
// manager's work area (root properties), and the panels' struts (the
// windows that carry them). Displays reads them all afresh; DesktopState
// keeps them in memory and reads a part again only when an event says it
// changed.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/display_info.h"
#include "window_kit/edid.h"
#include "window_kit/struts.h"

namespace tilvar {

class Connection;

struct MonitorFact {
    std::uint32_t id = 0;
    bool primary = false;
    Rect frame;
    std::string name;
    std::optional<EdidIdentity> edid;
};

struct ScreenFacts {
    Size size;
    // Active RandR monitors, the server's order; empty without RandR 1.5.
    std::vector<MonitorFact> monitors;
};

struct StrutOwner {
    xcb_window_t window = XCB_WINDOW_NONE;
    // The root child it lies in (itself when it is one); none when it lies
    // deeper, known only from the client list.
    xcb_window_t topLevel = XCB_WINDOW_NONE;
    Strut strut;
};

struct StrutFacts {
    // Viewable windows that reserve space.
    std::vector<StrutOwner> owners;
    // Windows that carry a strut but are not viewable: mapping them, or
    // the frame they lie in, changes the displays.
    std::vector<StrutOwner> hidden;
    // Every window looked at: the client list, the root's children and
    // their children (i3 frames its docks but leaves them out of the list).
    std::vector<xcb_window_t> candidates;
};

// Absent when the root window does not answer (the server went away).
std::optional<ScreenFacts> readScreen(Connection& connection);
std::optional<Rect> readWorkArea(Connection& connection);
// Whether the server's monitors are still `screen`'s, in one request: a
// client that sets or deletes a monitor (xrandr --setmonitor) makes the
// server send no event. True without RandR monitors.
bool monitorsStillHold(Connection& connection, const ScreenFacts& screen);
StrutFacts readStruts(Connection& connection, Size screen);

// The displays as Displays::all gives them: the primary first, each with
// what its panels leave free.
std::vector<DisplayInfo> displaysFrom(xcb_window_t root, const ScreenFacts& screen,
                                      const StrutFacts& struts,
                                      const std::optional<Rect>& workArea);

}  // namespace tilvar
