/*
 * Paints the sidebar's tile icons. tile fills a transparent pixmap with a rounded square whose
 * vertical gradient runs from a lighter shade of the pane's tileColor down to that colour. It then
 * sets a 1.5-wide white round-capped pen with no brush and passes the painter to the pane's glyph
 * function. Each glyph draws in the 22 x 22 tile space and changes the brush or pen itself where
 * it needs fills. paneTileIcon bundles a 1x and a 2x pixmap into one icon.
 */
#include "app/settings_window/pane_tile.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <numbers>

namespace tilvar {
namespace {

// Glyphs are drawn in a 22 x 22 box; the pen is the glyph's white stroke.
void gear(QPainter& p) {
    // Eight dots placed 45° apart on a ring of radius 6.2; for example, i = 2 puts a dot at (11,
    // 17.2). simplified merges them into one path before the white fill.
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        const QPointF centre(11 + 6.2 * std::cos(angle), 11 + 6.2 * std::sin(angle));
        teeth.addEllipse(centre, 1.6, 1.6);
    }
    p.setBrush(Qt::white);
    p.drawPath(teeth.simplified());
    // The two rings are stroked with the white pen only.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(11, 11), 4.6, 4.6);
    p.drawEllipse(QPointF(11, 11), 1.6, 1.6);
}

void splitRectangle(QPainter& p) {
    p.drawRoundedRect(QRectF(4.5, 5.5, 13, 11), 1.5, 1.5);
    p.drawLine(QPointF(11, 5.5), QPointF(11, 16.5));
    p.drawLine(QPointF(4.5, 11), QPointF(17.5, 11));
}

void keyboard(QPainter& p) {
    p.drawRoundedRect(QRectF(3.5, 6.5, 15, 10), 1.8, 1.8);
    // Two rows of keys, then the space bar.
    p.setBrush(Qt::white);
    // The keys are filled squares; dropping the pen keeps the stroke from thickening them.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
        for (int key = 0; key < 5; ++key)
            p.drawRect(QRectF(5.4 + key * 2.4, 8.4 + row * 2.5, 1.5, 1.5));
    }
    p.drawRect(QRectF(7.8, 13.4, 6.4, 1.5));
}

void appCheck(QPainter& p) {
    p.drawRoundedRect(QRectF(4.5, 4.5, 11, 11), 3, 3);
    p.setBrush(Qt::white);
    // A filled white badge over the lower right corner, with a translucent dark tick drawn on it.
    p.drawEllipse(QPointF(15.5, 15.5), 3.6, 3.6);
    QPen tick(QColor(0, 0, 0, 120), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(13.8, 15.6), QPointF(15.1, 16.9), QPointF(17.3, 14.3)}));
}

void arrowDownCircle(QPainter& p) {
    p.drawEllipse(QPointF(11, 11), 6.5, 6.5);
    p.drawLine(QPointF(11, 7), QPointF(11, 14.5));
    p.drawPolyline(QPolygonF({QPointF(8, 11.8), QPointF(11, 14.8), QPointF(14, 11.8)}));
}

void infoCircle(QPainter& p) {
    p.drawEllipse(QPointF(11, 11), 6.5, 6.5);
    p.drawLine(QPointF(11, 10), QPointF(11, 14.5));
    p.setBrush(Qt::white);
    // The dot of the i, filled white above the stem.
    p.drawEllipse(QPointF(11, 7.6), 0.6, 0.6);
}

void glyph(QPainter& p, SettingsPane pane) {
    // Each case returns; a value outside the six enumerators draws no glyph.
    switch (pane) {
        case SettingsPane::general:
            return gear(p);
        case SettingsPane::layouts:
            return splitRectangle(p);
        case SettingsPane::shortcuts:
            return keyboard(p);
        case SettingsPane::apps:
            return appCheck(p);
        case SettingsPane::updates:
            return arrowDownCircle(p);
        case SettingsPane::about:
            return infoCircle(p);
    }
}

QPixmap tile(SettingsPane pane, const QPalette& palette, qreal ratio) {
    // The pixel size scales by ratio while setDevicePixelRatio keeps painting coordinates at 22 x
    // 22; at ratio 2 the pixmap is 44 x 44.
    QPixmap pixmap(QSize(kPaneTileSize, kPaneTileSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The palette's PlaceholderText colour serves as the secondary colour that the About tile
    // takes.
    const QColor base = tileColor(pane, palette.color(QPalette::PlaceholderText));
    QLinearGradient gradient(0, 0, 0, kPaneTileSize);
    // lighter(118) makes the top of the gradient 18% brighter than the base.
    gradient.setColorAt(0, base.lighter(118));
    gradient.setColorAt(1, base);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawRoundedRect(QRectF(0, 0, kPaneTileSize, kPaneTileSize), 6, 6);
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    glyph(p, pane);
    return pixmap;
}

}  // namespace

QIcon paneTileIcon(SettingsPane pane, const QPalette& palette) {
    QIcon icon;
    // QIcon picks the pixmap that matches the screen's device pixel ratio.
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(tile(pane, palette, ratio));
    return icon;
}

}  // namespace tilvar
