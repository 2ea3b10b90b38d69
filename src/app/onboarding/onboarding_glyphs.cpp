/*
 * Paints the welcome window's square pixmaps at device resolution. blank() allocates side × ratio
 * pixels cleared to transparent, and the painters draw at that pixel size. The ratio is set only
 * afterwards, so the pixmap reports its logical side.
 */
#include "app/onboarding/onboarding_glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include "app/pictograms/symbol.h"

namespace tilvar {
namespace {

QPixmap blank(int side, qreal devicePixelRatio) {
    // For side 18 at ratio 1.5, this gives 27 pixels.
    const int pixels = qRound(side * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QPixmap symbolPixmap(int side, const QColor& color, qreal devicePixelRatio) {
    QPixmap pixmap = blank(side, devicePixelRatio);
    QPainter painter(&pixmap);
    paintSymbol(painter, pixmap.size(), Symbol::splitRectangle, color);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap checkmarkPixmap(int side, qreal devicePixelRatio) {
    QPixmap pixmap = blank(side, devicePixelRatio);
    const qreal s = pixmap.width();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Green on light and dark windows alike; the tick is cut out in white.
    painter.setBrush(QColor(0x2e, 0xa0, 0x43));
    painter.drawEllipse(QRectF(0, 0, s, s));
    QPainterPath tick;
    // The tick is laid out as fractions of the pixel width, so it keeps its shape at any ratio.
    tick.moveTo(s * 0.28, s * 0.52);
    tick.lineTo(s * 0.44, s * 0.68);
    tick.lineTo(s * 0.73, s * 0.36);
    painter.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace tilvar
