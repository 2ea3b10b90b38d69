/*
 * Builds and caches the menu and tray icons. Each public icon() looks its key up in icons_ and, on
 * a miss, plans regions into regions_ and wraps a paint function through drawn() into a pictogram
 * icon. A window action without a region falls back to its symbol's icon. A symbol prefers the
 * icon theme's icon, with the drawn glyph as fallback.
 */
#include "app/pictograms/action_icons.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <algorithm>

#include "app/pictograms/pictogram_geometry.h"
#include "app/pictograms/pictogram_icon_engine.h"
#include "app/pictograms/pictogram_painter.h"

namespace tilvar {
namespace {

// A rounded square centred in the pixmap, in the highlight colour or the disabled Mid colour, with
// the split-rectangle glyph on it in the highlighted-text colour.
void paintTrayIcon(QPainter& painter, QSize pixels, QIcon::Mode mode) {
    const QPalette palette = QGuiApplication::palette();
    const int side = std::min(pixels.width(), pixels.height());
    // E.g. 32x24 pixels: side is 24, so the tile starts at (4, 0).
    const QRectF tile((pixels.width() - side) / 2.0, (pixels.height() - side) / 2.0, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mode == QIcon::Disabled
                         ? palette.color(QPalette::Disabled, QPalette::Mid)
                         : palette.color(QPalette::Active, QPalette::Highlight));
    painter.drawRoundedRect(tile, side * 0.22, side * 0.22);
    painter.restore();
    // The glyph in the middle three quarters of the tile, on whole pixels.
    const int glyphSide = static_cast<int>(side * 0.8);
    // E.g. side 24: glyphSide is 19, and integer division gives an offset of 2, so the corner is
    // at (6, 2) for that tile.
    const QPoint corner(static_cast<int>(tile.x() + (side - glyphSide) / 2),
                        static_cast<int>(tile.y() + (side - glyphSide) / 2));
    painter.save();
    painter.translate(corner);
    paintSymbol(painter, QSize(glyphSide, glyphSide), Symbol::splitRectangle,
                palette.color(QPalette::Active, QPalette::HighlightedText));
    painter.restore();
}

}  // namespace

QIcon ActionIcons::drawn(const std::string& key, PictogramIconEngine::Paint paint) {
    return pictogramIcon(QString::fromStdString(key),
                         [draws = draws_, paint = std::move(paint)](QPainter& painter, QSize pixels,
                                                                    QIcon::Mode mode) {
                             ++*draws;
                             paint(painter, pixels, mode);
                         });
}

QIcon ActionIcons::regionsIcon(const std::string& key, std::vector<Rect> regions,
                               pictogram::RegionSnap snap) {
    return drawn(key, [regions = std::move(regions), snap](QPainter& painter, QSize pixels,
                                                           QIcon::Mode mode) {
        pictogram::paintPictogram(painter, pixels, regions, snap,
                                  pictogramColor(QGuiApplication::palette(), mode));
    });
}

QIcon ActionIcons::drawnSymbol(Symbol symbol) {
    return drawn("symbol-" + std::to_string(static_cast<int>(symbol)),
                 [symbol](QPainter& painter, QSize pixels, QIcon::Mode mode) {
                     paintSymbol(painter, pixels, symbol,
                                 pictogramColor(QGuiApplication::palette(), mode));
                 });
}

const std::vector<Rect>& ActionIcons::layoutRegions(LayoutID layout, int windowCount) {
    // Plans only on a miss. The returned reference into regions_ stays valid after later inserts,
    // because unordered_map never moves its elements.
    const std::string key = pictogram::cacheKey(layout, windowCount);
    auto found = regions_.find(key);
    if (found == regions_.end())
        found = regions_.emplace(key, pictogram::layoutRegions(layout, windowCount)).first;
    return found->second;
}

QIcon ActionIcons::icon(LayoutID layout, int windowCount) {
    const std::string key = pictogram::cacheKey(layout, windowCount);
    auto found = icons_.find(key);
    if (found != icons_.end()) return found->second;
    QIcon made =
        regionsIcon(key, layoutRegions(layout, windowCount), pictogram::RegionSnap::inward);
    icons_.emplace(key, made);
    return made;
}

QIcon ActionIcons::icon(WindowAction action) {
    const std::string key = pictogram::cacheKey(action);
    auto found = icons_.find(key);
    if (found != icons_.end()) return found->second;
    QIcon made;
    if (std::optional<Rect> region = pictogram::actionRegion(action)) {
        // Kept in regions_ as well, so plannedKeys counts window actions with a region alongside
        // layouts.
        regions_.emplace(key, std::vector<Rect>{*region});
        made = regionsIcon(key, {*region}, pictogram::RegionSnap::nearest);
    } else {
        // The symbol's icon, itself cached under its symbol key, is stored again under this
        // action's key.
        made = icon(symbolFor(action));
    }
    icons_.emplace(key, made);
    return made;
}

QIcon ActionIcons::icon(Symbol symbol) {
    // The same key that drawnSymbol gives its drawn icon.
    const std::string key = "symbol-" + std::to_string(static_cast<int>(symbol));
    auto found = icons_.find(key);
    if (found != icons_.end()) return found->second;
    const char* themeName = themeIconName(symbol);
    // An empty name means the theme has no icon of that meaning. Otherwise fromTheme returns the
    // drawn glyph when the current theme lacks the name.
    QIcon made =
        *themeName != '\0' ? QIcon::fromTheme(themeName, drawnSymbol(symbol)) : drawnSymbol(symbol);
    icons_.emplace(key, made);
    return made;
}

QIcon ActionIcons::trayIcon() {
    const std::string key = "tray";
    auto found = icons_.find(key);
    if (found != icons_.end()) return found->second;
    // Always drawn, never taken from the theme, so it follows the palette's highlight colour.
    QIcon made = drawn(key, paintTrayIcon);
    icons_.emplace(key, made);
    return made;
}

}  // namespace tilvar
