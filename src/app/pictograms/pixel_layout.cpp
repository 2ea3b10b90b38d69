#include "app/pictograms/pixel_layout.h"

#include <algorithm>
#include <cmath>

#include "app/pictograms/pictogram_geometry.h"

namespace tilvar::pictogram {
namespace {

// Tolerates the planner's rounding: 0.9999999 is a whole pixel.
constexpr double kEpsilon = 1e-6;

int atLeastOne(double value) {
    return std::max(1, static_cast<int>(std::lround(value)));
}

// One axis of a region, in pixels from the inner area's start, inside
// [0, length].
std::pair<int, int> snapSpan(double start, double end, int length, RegionSnap snap) {
    int a = snap == RegionSnap::inward ? static_cast<int>(std::ceil(start - kEpsilon))
                                       : static_cast<int>(std::lround(start));
    int b = snap == RegionSnap::inward ? static_cast<int>(std::floor(end + kEpsilon))
                                       : static_cast<int>(std::lround(end));
    if (b <= a) {
        // Narrower than a pixel: the pixel its middle falls in.
        a = std::clamp(static_cast<int>(std::floor((start + end) / 2)), 0, std::max(length - 1, 0));
        b = a + 1;
    }
    return {a, b};
}

}  // namespace

PixelLayout pixelLayout(QSize pixels) {
    PixelLayout layout;
    const double w = std::max(pixels.width(), 1);
    const double h = std::max(pixels.height(), 1);
    layout.scale = std::min(w / kDesignSize.w, h / kDesignSize.h);
    const double s = layout.scale;
    const double offsetX = (w - kDesignSize.w * s) / 2;
    const double offsetY = (h - kDesignSize.h * s) / 2;

    // The stroke is centred on the design outline; margins are mirrored so
    // that both sides lose the same to rounding.
    const double halfStroke = kOutlineWidth / 2;
    const int left = static_cast<int>(std::lround(offsetX + (kOutline.x - halfStroke) * s));
    const int top = static_cast<int>(std::lround(offsetY + (kOutline.y - halfStroke) * s));
    layout.outline = QRect(left, top, pixels.width() - 2 * left, pixels.height() - 2 * top);
    layout.stroke = atLeastOne(kOutlineWidth * s);

    // Between the stroke's inside and the inner area, as designed.
    const int gapX = atLeastOne((kInnerArea.x - kOutline.x - halfStroke) * s);
    const int gapY = atLeastOne((kInnerArea.y - kOutline.y - halfStroke) * s);
    const int insetX = layout.stroke + gapX;
    const int insetY = layout.stroke + gapY;
    layout.inner = layout.outline.adjusted(insetX, insetY, -insetX, -insetY);
    return layout;
}

QRect regionPixels(const QRect& inner, const Rect& unit, RegionSnap snap) {
    const double w = inner.width();
    const double h = inner.height();
    auto [x0, x1] = snapSpan(unit.x * w, (unit.x + unit.w) * w, inner.width(), snap);
    auto [y0, y1] = snapSpan(unit.y * h, (unit.y + unit.h) * h, inner.height(), snap);
    return QRect(inner.x() + x0, inner.y() + y0, x1 - x0, y1 - y0);
}

}  // namespace tilvar::pictogram
