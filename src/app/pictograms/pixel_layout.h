#pragma once

// A pictogram laid out on whole device pixels. The design box is scaled
// uniformly into the pixel box and centred; every edge of the outline, the
// inner area and each region is then rounded to a pixel boundary, so the
// drawing is sharp at any size and device pixel ratio, and symmetric.

#include <QRect>
#include <QSize>

#include "geometry/geometry.h"

namespace tilvar::pictogram {

struct PixelLayout {
    double scale = 1;  // device pixels per design unit
    QRect outline;     // the outer edge of the outline's stroke
    int stroke = 1;    // the stroke's width, inside `outline`
    QRect inner;       // the inner area that regions are placed in
};

PixelLayout pixelLayout(QSize pixels);

// How a region's edges meet the pixel grid. `nearest` rounds each edge;
// `inward` rounds the left and top edges up and the right and bottom edges
// down, so that regions the planner keeps apart by any gap stay apart by at
// least one pixel. Either way a region is at least one pixel on each side.
enum class RegionSnap { nearest, inward };

QRect regionPixels(const QRect& inner, const Rect& unit, RegionSnap snap);

}  // namespace tilvar::pictogram
