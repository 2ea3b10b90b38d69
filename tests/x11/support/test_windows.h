#pragma once

// Windows the tests create as an ordinary X client would, on a connection of
// their own (a separate "application" from the code under test).

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/connection.h"
#include "x11_fixture.h"

namespace tilvar::testing {

// The process id test windows claim unless told otherwise: not ours.
inline constexpr std::int32_t foreignPID = 424242;

struct WindowRecipe {
    std::string title = "window";
    std::string appID = "TestApp";
    Rect client{100, 100, 400, 300};  // requested client geometry, root coordinates
    std::optional<std::int32_t> pid = foreignPID;
    std::vector<std::string> types;   // e.g. "_NET_WM_WINDOW_TYPE_DIALOG"
    std::vector<std::string> states;  // set before mapping, as EWMH allows
    std::optional<std::uint32_t> desktop;
    std::optional<std::uint32_t> opacity;
    std::optional<Size> minSize;
    std::optional<Size> maxSize;
    std::optional<xcb_window_t> transientFor;
    std::vector<std::uint32_t> strutPartial;
    bool iconic = false;  // ask to start minimized (WM_HINTS)
    // WM_NORMAL_HINTS beyond minimum and maximum: win_gravity (Qt sets
    // Static), base size and resize increments (terminals), aspect bounds.
    std::optional<std::uint32_t> gravity;
    std::optional<Size> baseSize;
    std::optional<Size> resizeIncrements;
    std::optional<Size> aspect;  // width:height as minimum and maximum alike
    // Drawn like a GTK header-bar window: no decorations from the window
    // manager (_MOTIF_WM_HINTS) and this invisible shadow inside the client
    // (_GTK_FRAME_EXTENTS).
    std::optional<Insets> ownShadow;
};

// A plain window with this title and client rectangle.
WindowRecipe windowAt(const char* title, Rect client);

xcb_atom_t atom(Connection& connection, const std::string& name);

// Creates and maps the window, then waits until the window manager manages
// it (it is in the stacking list, decorated where the manager decorates).
xcb_window_t createWindow(Connection& connection, const WindowRecipe& recipe);
void destroyWindow(Connection& connection, xcb_window_t window);

std::vector<xcb_window_t> stackingBottomToTop(Connection& connection);
// _NET_CLIENT_LIST: every managed window (xfwm4 leaves the stacking list out
// until it first restacks two windows).
std::vector<xcb_window_t> managedWindows(Connection& connection);
std::optional<xcb_window_t> activeWindow(Connection& connection);
bool hasState(Connection& connection, xcb_window_t window, const std::string& state);

// Asks the window manager to activate `window` and waits until it is active
// and on top of the stack.
bool activate(Connection& connection, xcb_window_t window);
// Asks for maximized (both directions) or full-screen state and waits for it.
bool addStates(Connection& connection, xcb_window_t window, const std::vector<std::string>& states);

// The outer frame, read with plain requests (independent of window_kit's readers).
std::optional<Rect> outerFrameOf(Connection& connection, xcb_window_t window);
// The same without the client's own shadow (_GTK_FRAME_EXTENTS): what the
// user sees.
std::optional<Rect> visibleFrameOf(Connection& connection, xcb_window_t window);

// How many requests `action` sends on `connection`, counted exactly by the
// sequence numbers of two no-ops around it.
unsigned requestsSentBy(Connection& connection, const std::function<void()>& action);

// Starts an xterm and waits until it is managed; returns its client window.
std::optional<xcb_window_t> startXterm(VirtualDesktop& desktop, Connection& connection,
                                       const std::string& title, const std::string& geometry,
                                       ChildProcess** process = nullptr);

}  // namespace tilvar::testing
