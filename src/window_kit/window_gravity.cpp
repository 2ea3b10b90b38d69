/*
 * Works out where a ConfigureWindow must put a client so the window manager's frame lands at a
 * given top-left. configurePosition either handles Static directly or asks anchorsOf for a
 * per-axis reference point and turns each one into an offset through shift. The offsets are added
 * to the frame's corner.
 */
#include "window_kit/window_gravity.h"

#include <xcb/xcb.h>

#include <cmath>

namespace tilvar {
namespace {

// How far the reference point sits into the decorations along one axis:
// none at the start edge, half of them in the middle, all at the end edge.
enum class Anchor { start, middle, end };

// Rounds the two sides' sum once, then takes a share of it. For before 3.4 and after 3.4 the total
// is lround(6.8) = 7, so middle gives 7 / 2 = 3 (integer division truncates) and end gives 7.
std::int32_t shift(Anchor anchor, double before, double after) {
    const auto total = static_cast<std::int32_t>(std::lround(before + after));
    switch (anchor) {
        case Anchor::start:
            return 0;
        case Anchor::middle:
            return total / 2;
        case Anchor::end:
            return total;
    }
    // Reached only for a value outside the three enumerators, so every path returns.
    return 0;
}

struct Anchors {
    Anchor horizontal;
    Anchor vertical;
};

// NorthWest needs no case: it and every gravity not listed fall to start on both axes, which puts
// the client at the frame's corner. Static never gets here.
Anchors anchorsOf(std::uint32_t gravity) {
    switch (gravity) {
        case XCB_GRAVITY_NORTH:
            return {Anchor::middle, Anchor::start};
        case XCB_GRAVITY_NORTH_EAST:
            return {Anchor::end, Anchor::start};
        case XCB_GRAVITY_WEST:
            return {Anchor::start, Anchor::middle};
        case XCB_GRAVITY_CENTER:
            return {Anchor::middle, Anchor::middle};
        case XCB_GRAVITY_EAST:
            return {Anchor::end, Anchor::middle};
        case XCB_GRAVITY_SOUTH_WEST:
            return {Anchor::start, Anchor::end};
        case XCB_GRAVITY_SOUTH:
            return {Anchor::middle, Anchor::end};
        case XCB_GRAVITY_SOUTH_EAST:
            return {Anchor::end, Anchor::end};
        default:
            return {Anchor::start, Anchor::start};
    }
}

}  // namespace

ClientPosition configurePosition(std::int32_t frameX, std::int32_t frameY,
                                 const Insets& decorations, std::uint32_t gravity) {
    // Under Static the client keeps its own top-left, so it sits inside the frame by the left and
    // top decorations. A frame at (100, 50) with left 2 and top 30 gives (102, 80).
    if (gravity == XCB_GRAVITY_STATIC) {
        return {frameX + static_cast<std::int32_t>(std::lround(decorations.left)),
                frameY + static_cast<std::int32_t>(std::lround(decorations.top))};
    }
    // South with decorations left 2, right 2, top 30, bottom 4 and the frame at (100, 50):
    // horizontal middle adds 4 / 2 = 2 and vertical end adds 34, giving (102, 84).
    Anchors anchors = anchorsOf(gravity);
    return {frameX + shift(anchors.horizontal, decorations.left, decorations.right),
            frameY + shift(anchors.vertical, decorations.top, decorations.bottom)};
}

}  // namespace tilvar
