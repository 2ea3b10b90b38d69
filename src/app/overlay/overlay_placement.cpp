/*
 * Turns the desk's displays and pointer into the overlay's place: overlayDisplay picks the
 * display, overlayMaxWidth bounds the window's width, and overlayFrame centres the measured window
 * below the visible top.
 */
#include "app/overlay/overlay_placement.h"

#include <algorithm>
#include <cmath>

#include "window_kit/display_selection.h"

namespace tilvar {

std::optional<DisplayInfo> overlayDisplay(const std::vector<DisplayInfo>& displays,
                                          std::optional<Point> pointer) {
    if (displays.empty()) return std::nullopt;
    if (!pointer) return displays.front();
    return displayAt(displays, pointer->x, pointer->y);
}

QRect overlayFrame(const DisplayInfo& display, QSize size, double scale) {
    // Written negated so that NaN, which fails every comparison, falls back to 1 like zero or a
    // negative scale.
    if (!(scale > 0)) scale = 1;
    const Rect& frame = display.frame;
    const Rect& visible = display.visibleFrame;
    // Logical coordinates of the visible area's centre line and top edge.
    const double centreX = frame.x + (visible.midX() - frame.x) / scale;
    const double top = frame.y + (visible.y - frame.y) / scale;
    const auto x = static_cast<int>(std::lround(centreX - size.width() / 2.0));
    const auto y = static_cast<int>(std::lround(top)) + OverlayPlacement::topGap;
    return {x, y, size.width(), size.height()};
}

int overlayMaxWidth(const DisplayInfo& display, double scale) {
    if (!(scale > 0)) scale = 1;
    // Floored, so a fractional logical width never rounds up past the visible area.
    const auto width = static_cast<int>(std::floor(display.visibleFrame.w / scale));
    return std::max(1, width - 2 * OverlayPlacement::sideGap);
}

}  // namespace tilvar
