#pragma once

// The glyphs of the actions that have no fixed target region, and of a few
// other menu items. Each is looked up in the icon theme under a freedesktop
// name first; a drawn glyph of the same meaning stands in when the theme has
// none (or there is no theme at all).

#include <QColor>
#include <QPainter>
#include <QSize>

#include "layout_engine/window_action.h"

namespace tilvar {

enum class Symbol {
    plusRectangle,       // larger
    minusRectangle,      // smaller
    centeredRectangle,   // center
    arrowLeftToLine,     // moveLeft
    arrowRightToLine,    // moveRight
    arrowUpToLine,       // moveUp
    arrowDownToLine,     // moveDown
    arrowUTurnBackward,  // restore
    arrowRightSquare,    // nextDisplay
    arrowLeftSquare,     // previousDisplay
    rectangle,           // any other action without a region
    splitRectangle,      // the tray icon: a screen in four
    warningTriangle,     // the window-access item
};

Symbol symbolFor(WindowAction action);

// The freedesktop icon name with the same meaning; empty when no standard
// name fits and the drawn glyph always serves.
const char* themeIconName(Symbol symbol);

// Draws the glyph in `color` into a box of `pixels` device pixels.
void paintSymbol(QPainter& painter, QSize pixels, Symbol symbol, const QColor& color);

}  // namespace tilvar
