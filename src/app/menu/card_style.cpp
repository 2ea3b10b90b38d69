/*
 * Turns the widget palette and base font into the card's colours and fonts. Each function works on
 * its own copy and returns it, so the caller's palette and font stay unchanged.
 */
#include "app/menu/card_style.h"

namespace tilvar::card_style {

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Highlight);
}

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QColor secondary(const QPalette& palette) {
    QColor placeholder = palette.color(QPalette::Active, QPalette::PlaceholderText);
    // Some styles leave it equal to the text colour; soften it then.
    if (placeholder == primary(palette)) return faded(placeholder, 0.6);
    return placeholder;
}

QColor faded(QColor color, double opacity) {
    // Scales the existing alpha instead of replacing it: opaque faded by 0.25 ends at 0.25, while
    // alpha 0.5 faded by 0.25 ends at 0.125.
    color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return color;
}

QFont headline(const QFont& base) {
    QFont font = base;
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont callout(const QFont& base) {
    QFont font = base;
    // pointSizeF() is -1 for fonts sized in pixels, so those keep their size; a 10-point base
    // becomes 9.2 points.
    if (base.pointSizeF() > 0) font.setPointSizeF(base.pointSizeF() * 0.92);
    return font;
}

QFont caption(const QFont& base) {
    QFont font = base;
    if (base.pointSizeF() > 0) font.setPointSizeF(base.pointSizeF() * 0.8);
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace tilvar::card_style
