#pragma once

// What the application delegate asks of the desktop besides the arrange
// backend and the window actions' system: may tilvar manage windows here,
// which window is focused, and where the displays and the pointer are.

#include <optional>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/discovered_window.h"
#include "window_kit/display_info.h"
#include "window_kit/displays.h"

namespace tilvar {

class DelegateDesktop {
  public:
    virtual ~DelegateDesktop() = default;
    // Empty when tilvar may manage windows here; otherwise why not, in the
    // words the user sees.
    virtual std::string windowAccessProblem() = 0;
    virtual std::optional<WindowID> focusedWindowID() = 0;
    // The focused window's outer frame.
    virtual std::optional<Rect> focusedWindowFrame() = 0;
    virtual std::vector<DisplayInfo> displays() = 0;
    virtual std::optional<Point> pointer() = 0;
};

}  // namespace tilvar
