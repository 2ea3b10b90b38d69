#pragma once

// What the overlay reads of the desktop each time it shows a message.

#include <optional>
#include <vector>

#include "window_kit/display_info.h"
#include "window_kit/displays.h"

namespace tilvar {

class OverlayDesk {
  public:
    virtual ~OverlayDesk() = default;
    // In device pixels (X root coordinates); absent when unknown.
    virtual std::optional<Point> pointer() = 0;
    // The primary display first, each with the part its panels leave free.
    virtual std::vector<DisplayInfo> displays() = 0;
    // Whether a compositing manager runs, without which opacity does not show.
    virtual bool compositing() = 0;
};

}  // namespace tilvar
