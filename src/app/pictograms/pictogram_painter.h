#pragma once

// Paints a pictogram in one colour straight in device pixels (the painter
// must not be scaled): the screen outline and the filled regions.

#include <QColor>
#include <QPainter>
#include <QSize>
#include <vector>

#include "app/pictograms/pixel_layout.h"
#include "geometry/geometry.h"

namespace tilvar::pictogram {

// The outline's stroke, filled with `color`.
void paintOutline(QPainter& painter, QSize pixels, const QColor& color);
// One rounded rectangle per unit rectangle of the inner area.
void paintRegions(QPainter& painter, QSize pixels, const std::vector<Rect>& units, RegionSnap snap,
                  const QColor& color);
// Both.
void paintPictogram(QPainter& painter, QSize pixels, const std::vector<Rect>& units,
                    RegionSnap snap, const QColor& color);

}  // namespace tilvar::pictogram
