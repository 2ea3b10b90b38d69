#pragma once

// What the window action controller needs of the window system: the focused
// window, the displays, and one move with its read-back. X11WindowActionSystem
// serves it from the X server; tests serve it from a scripted desktop.

#include <functional>
#include <optional>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/discovered_window.h"
#include "window_kit/display_info.h"

namespace tilvar {

class WindowActionSystem {
  public:
    // The frame the window was read back at; absent when it could not be read.
    using MoveCompletion = std::function<void(std::optional<Rect>)>;

    virtual ~WindowActionSystem() = default;
    virtual std::optional<DiscoveredWindow> focusedWindow() = 0;
    // Every display, in any order.
    virtual std::vector<DisplayInfo> displays() = 0;
    // Moves `window` to `frame` and completes once it has settled, possibly
    // before returning.
    virtual void move(const DiscoveredWindow& window, const Rect& frame,
                      MoveCompletion completion) = 0;
    // Whether the window manager kept the window of the move that is
    // completing maximized although asked to take that off (read inside the
    // completion).
    virtual bool keptMaximized() const { return false; }
};

}  // namespace tilvar
