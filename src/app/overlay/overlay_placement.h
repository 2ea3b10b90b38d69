#pragma once

// Where the overlay goes: on the display under the pointer, centred, its top
// a fixed gap below the top of that display's visible area (so below a top
// panel). Displays come in device pixels (X root coordinates); the answers
// are in Qt's logical pixels, which is what a widget's geometry takes.

#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

#include "window_kit/display_info.h"
#include "window_kit/displays.h"

namespace tilvar {

struct OverlayPlacement {
    // Logical pixels from the top of the visible area to the overlay's top,
    // and the least room kept free on its left and right.
    static constexpr int topGap = 24;
    static constexpr int sideGap = 24;
};

// The display under the pointer; the first one (the primary) when the pointer
// is on none or unknown. Absent without displays.
std::optional<DisplayInfo> overlayDisplay(const std::vector<DisplayInfo>& displays,
                                          std::optional<Point> pointer);

// The overlay's frame for a window of logical `size` on `display`, whose
// device pixel ratio is `scale`. Qt keeps each screen's top-left corner the
// same in both coordinate systems and divides only the distances from it.
QRect overlayFrame(const DisplayInfo& display, QSize size, double scale);

// The widest overlay (logical pixels) that stays inside the visible area with
// the side gap on either side; never below 1.
int overlayMaxWidth(const DisplayInfo& display, double scale);

}  // namespace tilvar
