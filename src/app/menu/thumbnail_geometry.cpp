/*
 * Fits a preview's visible frame into the given space, centred, and maps each planned window frame
 * into those card coordinates. slotAt then hit-tests the resulting slots from last to first.
 */
#include "app/menu/thumbnail_geometry.h"

#include <algorithm>

#include "app/menu/card_text.h"

namespace tilvar {

ThumbnailGeometry thumbnailGeometry(const ArrangeCoordinator::Preview& preview, Size space) {
    ThumbnailGeometry geometry;
    const Rect& visible = preview.display.visibleFrame;
    if (!(visible.w > 0 && visible.h > 0 && space.w > 0 && space.h > 0)) return geometry;
    // The smaller ratio keeps the whole display inside the space: a 1920 × 1080 frame in 200 × 200
    // gives scale 0.104, a 200 × 112.5 display and offsetY 43.75.
    const double scale = std::min(space.w / visible.w, space.h / visible.h);
    const Size scaled{visible.w * scale, visible.h * scale};
    const double offsetX = (space.w - scaled.w) / 2;
    const double offsetY = (space.h - scaled.h) / 2;
    geometry.display = {offsetX, offsetY, scaled.w, scaled.h};

    const bool masterStack = preview.plan.layout == LayoutID::masterStack;
    // The plan's frames are keyed, so already in ascending window id.
    for (const auto& [id, frame] : preview.plan.frames) {
        ThumbnailSlot slot;
        slot.id = id;
        // Each frame is shifted by the visible origin before scaling, so a window at the visible
        // frame's corner lands on the scaled display's corner.
        slot.frame = {offsetX + (frame.x - visible.x) * scale,
                      offsetY + (frame.y - visible.y) * scale, std::max(frame.w * scale, 1.0),
                      std::max(frame.h * scale, 1.0)};
        slot.label = appNameOr(preview, id);
        slot.isPrimary = masterStack && preview.primaryID == id;
        geometry.windows.push_back(std::move(slot));
    }
    return geometry;
}

const ThumbnailSlot* slotAt(const ThumbnailGeometry& geometry, double x, double y) {
    for (auto it = geometry.windows.rbegin(); it != geometry.windows.rend(); ++it) {
        if (it->frame.contains(x, y)) return &*it;
    }
    return nullptr;
}

}  // namespace tilvar
