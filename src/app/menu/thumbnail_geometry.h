#pragma once

// The thumbnail of an arrangement: the display's visible frame scaled to fit
// the space given and centred in it (letter-boxed), with one slot per window
// that the plan places. Card coordinates: points from the thumbnail's top
// left, y downwards.

#include <string>
#include <vector>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

struct ThumbnailSlot {
    WindowID id = 0;
    Rect frame;  // at least 1 x 1, however small the window's slot
    std::string label;
    bool isPrimary = false;  // drawn stronger; master + stack only
    friend bool operator==(const ThumbnailSlot&, const ThumbnailSlot&) = default;
};

struct ThumbnailGeometry {
    Rect display;                        // the scaled display
    std::vector<ThumbnailSlot> windows;  // ascending window id
    friend bool operator==(const ThumbnailGeometry&, const ThumbnailGeometry&) = default;
};

// Empty (a zero display and no slots) when the display or the space has no
// area.
ThumbnailGeometry thumbnailGeometry(const ArrangeCoordinator::Preview& preview, Size space);

// The slot under a point of the thumbnail, the topmost (last drawn) first.
const ThumbnailSlot* slotAt(const ThumbnailGeometry& geometry, double x, double y);

}  // namespace tilvar
