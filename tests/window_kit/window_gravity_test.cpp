#include "window_kit/window_gravity.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace tilvar {
namespace {

TEST(WindowGravity, ConfigurePositionPutsTheFrameAtItsTopLeft) {
    // xfwm4's default theme: 5 pixels on the sides and below, 29 above.
    const Insets xfwm4{29, 5, 5, 5};
    // Uneven on purpose: the middle of 2 + 7 is 4 (window managers divide whole pixels).
    const Insets uneven{20, 2, 5, 7};
    struct Case {
        const char* name;
        std::uint32_t gravity;
        Insets decorations;
        ClientPosition position;
    };
    // The frame's top-left is to go to (100, 100). Measured on xfwm4 with
    // its compositor for NorthWest, Center, SouthEast and Static.
    const Case cases[] = {
        {"NorthWest", XCB_GRAVITY_NORTH_WEST, xfwm4, {100, 100}},
        {"North", XCB_GRAVITY_NORTH, xfwm4, {105, 100}},
        {"NorthEast", XCB_GRAVITY_NORTH_EAST, xfwm4, {110, 100}},
        {"West", XCB_GRAVITY_WEST, xfwm4, {100, 117}},
        {"Center", XCB_GRAVITY_CENTER, xfwm4, {105, 117}},
        {"East", XCB_GRAVITY_EAST, xfwm4, {110, 117}},
        {"SouthWest", XCB_GRAVITY_SOUTH_WEST, xfwm4, {100, 134}},
        {"South", XCB_GRAVITY_SOUTH, xfwm4, {105, 134}},
        {"SouthEast", XCB_GRAVITY_SOUTH_EAST, xfwm4, {110, 134}},
        {"Static (Qt, LibreOffice): the client's own place", XCB_GRAVITY_STATIC, xfwm4, {105, 129}},
        {"Static, uneven sides", XCB_GRAVITY_STATIC, uneven, {102, 120}},
        {"Center, uneven sides", XCB_GRAVITY_CENTER, uneven, {104, 112}},
        {"Unmap is no gravity for a frame", XCB_GRAVITY_WIN_UNMAP, xfwm4, {100, 100}},
        {"garbage reads as NorthWest", 4711, xfwm4, {100, 100}},
        {"no decorations: every gravity alike", XCB_GRAVITY_SOUTH_EAST, Insets::zero(), {100, 100}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(configurePosition(100, 100, row.decorations, row.gravity), row.position);
    }
}

}  // namespace
}  // namespace tilvar
