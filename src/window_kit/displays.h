#pragma once

// The displays of the X screen: RandR 1.5 monitors (active ones, the primary
// first, then the server's order), each with the part its panels leave free.
// Without RandR monitors the root window is the one display. Every call
// reads the server afresh, unless a DesktopState keeps them for the
// connection.

#include <optional>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/display_info.h"

namespace tilvar {

class Connection;

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Displays {
    Displays() = delete;

    static std::vector<DisplayInfo> all(Connection& connection);
    // all(), left to right, then top to bottom.
    static std::vector<DisplayInfo> ordered(Connection& connection);
    // The display holding most of `rect`, else the nearest one.
    static std::optional<DisplayInfo> containing(Connection& connection, const Rect& rect);
    // The display under the pointer, else the first display.
    static std::optional<DisplayInfo> underMouse(Connection& connection);
    // The pointer in root coordinates; absent when the server does not answer.
    static std::optional<Point> pointer(Connection& connection);
};

}  // namespace tilvar
