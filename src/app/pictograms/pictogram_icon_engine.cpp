/*
 * Draws pictogram icons on request and keeps each result. paint and pixmap both go through
 * scaledPixmap, which looks up a pixmap by its pixel size, scale, mode and the palette's cache
 * key. On a miss it runs the shared Paint callback into a transparent pixmap and stores the
 * result. Because the palette's key is part of the lookup key, a palette change leads to fresh
 * drawings in the new colours. A clone shares the Paint callback but starts with an empty pixmap
 * cache.
 */
#include "app/pictograms/pictogram_icon_engine.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace tilvar {

// Active and Selected share the highlighted-text colour. Normal, and any mode the switch does not
// list, falls through to the active text colour.
QColor pictogramColor(const QPalette& palette, QIcon::Mode mode) {
    switch (mode) {
        case QIcon::Disabled:
            return palette.color(QPalette::Disabled, QPalette::Text);
        // Menus draw the item under the pointer in Active mode on the highlight.
        case QIcon::Active:
        case QIcon::Selected:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case QIcon::Normal:
            break;
    }
    return palette.color(QPalette::Active, QPalette::Text);
}

void PictogramIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                                QIcon::State state) {
    // A painter without a device counts as ratio 1. For a 16x16 rect at ratio 1.5, a 24x24 pixmap
    // is drawn, and drawPixmap maps it back onto the rect one device pixel to one.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize pixels(static_cast<int>(std::lround(rect.width() * ratio)),
                       static_cast<int>(std::lround(rect.height() * ratio)));
    QPixmap drawn = scaledPixmap(pixels, mode, state, ratio);
    painter->drawPixmap(rect, drawn);
}

QPixmap PictogramIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // Here there is no device ratio to go on, so the size asked for is drawn at ratio 1.
    return scaledPixmap(size, mode, state, 1.0);
}

// QIcon asks for `pixels` in device pixels already; `scale` only tags the result.
QPixmap PictogramIconEngine::scaledPixmap(const QSize& pixels, QIcon::Mode mode, QIcon::State,
                                          qreal scale) {
    // An empty size gives a null pixmap and adds nothing to the cache.
    if (pixels.isEmpty()) return {};
    const QPalette palette = QGuiApplication::palette();
    const QString cacheKey = QStringLiteral("%1x%2@%3/%4/%5")
                                 .arg(pixels.width())
                                 .arg(pixels.height())
                                 .arg(scale)
                                 .arg(static_cast<int>(mode))
                                 .arg(palette.cacheKey());
    auto found = pixmaps_.constFind(cacheKey);
    if (found != pixmaps_.constEnd()) return *found;
    QPixmap drawn(pixels);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    (*paint_)(painter, pixels, mode);
    painter.end();
    // The ratio is set only after painting, so the callback works in raw device pixels on an
    // unscaled painter.
    drawn.setDevicePixelRatio(scale);
    pixmaps_.insert(cacheKey, drawn);
    return drawn;
}

QIconEngine* PictogramIconEngine::clone() const {
    return new PictogramIconEngine(key_, paint_);
}

QIcon pictogramIcon(QString key, PictogramIconEngine::Paint paint) {
    return QIcon(new PictogramIconEngine(
        std::move(key), std::make_shared<const PictogramIconEngine::Paint>(std::move(paint))));
}

}  // namespace tilvar
