#pragma once

// The overlay's measures and colours, from which OverlayWindow draws: a
// one-line text in a capsule, with room around it for a soft shadow.

#include <QColor>
#include <QPainterPath>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

namespace tilvar {

struct OverlayLook {
    // Between the text and the capsule's edge.
    static constexpr int paddingX = 16;
    static constexpr int paddingY = 9;
    // Transparent room around the capsule, where the shadow falls.
    static constexpr int shadowMargin = 8;
    static constexpr int shadowOffsetY = 2;
    static constexpr double shadowOpacity = 0.15;
};

// The whole window for a text of `textSize`.
QSize overlayWindowSize(QSize textSize);
// The capsule inside a window of `windowSize`.
QRect overlayCapsule(QSize windowSize);
// The room the text has in a window at most `maxWindowWidth` wide; at least 1.
int overlayTextMaxWidth(int maxWindowWidth);
// `text` as one line: every control character and line or paragraph
// separator (application names from other programs may hold any) becomes a
// space, so the capsule never grows a second line it has no room for.
QString overlaySingleLine(const QString& text);
// A capsule: a rectangle whose short sides are half circles.
QPainterPath capsulePath(const QRectF& rect);

struct OverlayColors {
    QColor fill;
    QColor border;
    QColor text;
};

// From the palette, so light and dark themes both read well. Without a
// compositor alpha is ignored, so the fill is opaque then.
OverlayColors overlayColors(const QPalette& palette, bool composited);

}  // namespace tilvar
