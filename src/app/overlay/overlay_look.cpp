#include "app/overlay/overlay_look.h"

#include <algorithm>

namespace tilvar {

QSize overlayWindowSize(QSize textSize) {
    const int chromeX = 2 * (OverlayLook::paddingX + OverlayLook::shadowMargin);
    const int chromeY = 2 * (OverlayLook::paddingY + OverlayLook::shadowMargin);
    return {std::max(0, textSize.width()) + chromeX, std::max(0, textSize.height()) + chromeY};
}

QRect overlayCapsule(QSize windowSize) {
    const int margin = OverlayLook::shadowMargin;
    return QRect(QPoint(0, 0), windowSize).adjusted(margin, margin, -margin, -margin);
}

int overlayTextMaxWidth(int maxWindowWidth) {
    return std::max(1, maxWindowWidth - 2 * (OverlayLook::paddingX + OverlayLook::shadowMargin));
}

QString overlaySingleLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        const bool breaks =
            c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph;
        if (c.category() == QChar::Other_Control || breaks) c = QLatin1Char(' ');
    }
    return line;
}

QPainterPath capsulePath(const QRectF& rect) {
    const double radius = std::min(rect.width(), rect.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

OverlayColors overlayColors(const QPalette& palette, bool composited) {
    OverlayColors colors;
    colors.text = palette.color(QPalette::Active, QPalette::WindowText);
    colors.fill = palette.color(QPalette::Active, QPalette::Window);
    colors.fill.setAlphaF(composited ? 0.94f : 1.0f);
    // An edge in the text's colour keeps the capsule apart from a window of
    // the same colour behind it; without a compositor there is no shadow to
    // do that, so the edge is stronger.
    colors.border = colors.text;
    colors.border.setAlphaF(composited ? 0.14f : 0.3f);
    return colors;
}

}  // namespace tilvar
