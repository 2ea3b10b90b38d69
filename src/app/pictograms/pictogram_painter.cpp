/*
 * Paints pictogram parts in device pixels, from a PixelLayout computed on each call for the pixel
 * box. The outline is a filled ring and each region a filled rounded rectangle, all in one colour.
 * paintPictogram draws the outline first and then the regions. Each function saves and restores
 * the painter, so its render hints, pen and brush do not leak to the caller.
 */
#include "app/pictograms/pictogram_painter.h"

#include <QPainterPath>
#include <algorithm>

#include "app/pictograms/pictogram_geometry.h"

namespace tilvar::pictogram {

void paintOutline(QPainter& painter, QSize pixels, const QColor& color) {
    const PixelLayout layout = pixelLayout(pixels);
    const double radius = kOutlineRadius * layout.scale;
    const double stroke = layout.stroke;
    // A ring between two rounded rectangles whose straight edges lie on pixel
    // boundaries, rather than a centred pen that would straddle them.
    QPainterPath ring;
    ring.addRoundedRect(QRectF(layout.outline), radius, radius);
    // Clamped at 0, so a stroke wider than the corner radius gives a square inner corner rather
    // than a negative radius.
    const double innerRadius = std::max(0.0, radius - stroke);
    ring.addRoundedRect(QRectF(layout.outline).adjusted(stroke, stroke, -stroke, -stroke),
                        innerRadius, innerRadius);
    // Odd-even fill leaves the inner rectangle hollow, so only the band one stroke wide is filled.
    ring.setFillRule(Qt::OddEvenFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(ring, color);
    painter.restore();
}

void paintRegions(QPainter& painter, QSize pixels, const std::vector<Rect>& units, RegionSnap snap,
                  const QColor& color) {
    const PixelLayout layout = pixelLayout(pixels);
    const double radius = kRegionRadius * layout.scale;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // No pen, since a stroke would widen each region past its snapped pixel edges.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const Rect& unit : units)
        painter.drawRoundedRect(QRectF(regionPixels(layout.inner, unit, snap)), radius, radius);
    painter.restore();
}

void paintPictogram(QPainter& painter, QSize pixels, const std::vector<Rect>& units,
                    RegionSnap snap, const QColor& color) {
    paintOutline(painter, pixels, color);
    paintRegions(painter, pixels, units, snap, color);
}

}  // namespace tilvar::pictogram
