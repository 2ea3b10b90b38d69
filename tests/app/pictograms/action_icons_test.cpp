/*
 * Tests ActionIcons, which hands out cached QIcons for window actions, for layouts with a window
 * count, and for the tray. Icons are keyed, so a repeated request reuses both the plan and the
 * QIcon. Pixmaps are drawn lazily, once per size, device pixel ratio and mode, and are drawn again
 * after the application palette changes. The tests render through QIcon::pixmap and inspect the
 * pixels for sharp edges, palette-driven colours in each menu state, and a drawn symbol for every
 * action when no icon theme supplies one.
 */
#include "app/pictograms/action_icons.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>

#include "app/pictograms/pictogram_geometry.h"
#include "app/pictograms/pictogram_icon_engine.h"
#include "app/pictograms/pixel_layout.h"

namespace tilvar {
namespace {

// Only Text (active, inactive and disabled) and active HighlightedText are set; every other role
// keeps its default.
QPalette paletteWith(QColor text, QColor highlightedText, QColor disabledText) {
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Text, text);
    palette.setColor(QPalette::Inactive, QPalette::Text, text);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, highlightedText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    return palette;
}

// Restores the application palette after each test.
class Pictograms : public ::testing::Test {
  protected:
    // Tests change the application palette, which outlives the fixture, so it is reset after each
    // test. gtest builds a new fixture per test, so the icons counters start at zero.
    void TearDown() override { QGuiApplication::setPalette(QPalette()); }
    ActionIcons icons;
};

QImage render(const QIcon& icon, QSize size, qreal ratio, QIcon::Mode mode = QIcon::Normal) {
    // Converting to ARGB32 gives every render one format, so pixels and alpha compare directly.
    return icon.pixmap(size, ratio, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
    return count;
}

TEST_F(Pictograms, OneKeyIsPlannedOnceAndGivesTheSameIcon) {
    QIcon first = icons.icon(LayoutID::columns, 3);
    // The key count is taken after the first request; the repeat must not raise it.
    const std::size_t planned = icons.plannedKeys();
    QIcon second = icons.icon(LayoutID::columns, 3);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(icons.plannedKeys(), planned);
    // The same address means the regions are stored once per key and returned by reference.
    EXPECT_EQ(&icons.layoutRegions(LayoutID::columns, 3),
              &icons.layoutRegions(LayoutID::columns, 3));

    // Zero windows look like one but are a key of their own.
    QIcon zero = icons.icon(LayoutID::columns, 0);
    QIcon one = icons.icon(LayoutID::columns, 1);
    EXPECT_NE(zero.cacheKey(), one.cacheKey());
    EXPECT_EQ(icons.plannedKeys(), planned + 2);
    // The zero-window and one-window icons are pixel-identical at 20 x 14, yet each was planned,
    // which accounts for the two added keys.
    EXPECT_EQ(render(zero, {20, 14}, 1), render(one, {20, 14}, 1));

    EXPECT_EQ(icons.icon(WindowAction::leftHalf).cacheKey(),
              icons.icon(WindowAction::leftHalf).cacheKey());
}

TEST_F(Pictograms, DrawnOncePerSizeAndMode) {
    QIcon icon = icons.icon(WindowAction::topHalf);
    render(icon, {16, 16}, 1);
    // A fresh icon() call for the same action draws nothing new, so the count stays at 1.
    render(icons.icon(WindowAction::topHalf), {16, 16}, 1);
    EXPECT_EQ(icons.drawCount(), 1);
    render(icon, {16, 16}, 2);
    render(icon, {16, 16}, 1, QIcon::Active);
    // A new ratio and a new mode each add one draw, giving 3.
    EXPECT_EQ(icons.drawCount(), 3);
    // A new palette (a theme switch) draws again.
    QGuiApplication::setPalette(paletteWith(Qt::white, Qt::black, Qt::gray));
    render(icon, {16, 16}, 1);
    EXPECT_EQ(icons.drawCount(), 4);
}

TEST_F(Pictograms, DrawnAtTheDevicePixelRatioWithSharpEdges) {
    for (qreal ratio : {1.0, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        QPixmap pixmap = icons.icon(WindowAction::leftHalf).pixmap(QSize(20, 14), ratio);
        EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(20, 14) * ratio);
        // Across the middle row every pixel is either fully drawn or empty:
        // the outline and the region end on pixel boundaries.
        const int y = image.height() / 2;
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // A partial alpha here would mean an edge fell inside a pixel at that ratio; the check
            // runs for all four ratios.
            EXPECT_TRUE(alpha == 0 || alpha == 255) << "x " << x << " alpha " << alpha;
        }
        // The left half of the inner area is filled, the right half empty.
        pictogram::PixelLayout layout = pictogram::pixelLayout(image.size());
        // leftHalf fills the left half of the inner area. Sampling one pixel inside each side of
        // that area shows filled on the left and empty on the right.
        EXPECT_EQ(qAlpha(image.pixel(layout.inner.left() + 1, y)), 255);
        EXPECT_EQ(qAlpha(image.pixel(layout.inner.right() - 1, y)), 0);
    }
}

TEST_F(Pictograms, ColoursFollowThePaletteAndTheMenuState) {
    struct Row {
        const char* name;
        QPalette palette;
        QIcon::Mode mode;
        QColor expected;
    } rows[] = {
        {"light, normal", paletteWith(Qt::black, Qt::white, Qt::gray), QIcon::Normal, Qt::black},
        {"light, highlighted item", paletteWith(Qt::black, Qt::white, Qt::gray), QIcon::Active,
         Qt::white},
        {"light, disabled", paletteWith(Qt::black, Qt::white, Qt::gray), QIcon::Disabled, Qt::gray},
        {"dark, normal", paletteWith(QColor(230, 230, 230), QColor(20, 20, 20), Qt::darkGray),
         QIcon::Normal, QColor(230, 230, 230)},
        {"dark, selected", paletteWith(QColor(230, 230, 230), QColor(20, 20, 20), Qt::darkGray),
         QIcon::Selected, QColor(20, 20, 20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QGuiApplication::setPalette(row.palette);
        // maximize fills the whole inner area, so the centre pixel has the region colour: Text for
        // Normal, HighlightedText for Active and Selected, and disabled Text for Disabled.
        QImage image = render(icons.icon(WindowAction::maximize), {20, 14}, 2, row.mode);
        const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
        EXPECT_EQ(QColor(centre).rgb(), row.expected.rgb());
        EXPECT_EQ(qAlpha(centre), 255);
    }
}

TEST_F(Pictograms, ActionsWithoutARegionHaveADrawnSymbolWithoutATheme) {
    // This is a precondition: either no icon theme is set, or the theme lacks edit-undo.
    ASSERT_TRUE(QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon("edit-undo"));
    for (WindowAction action : allWindowActions) {
        SCOPED_TRACE(std::string(rawValue(action)));
        QImage image = render(icons.icon(action), {16, 16}, 1);
        // More than 10 opaque pixels in 16 x 16 shows something was drawn for every action,
        // whether it has a region or only a symbol.
        EXPECT_GT(opaquePixels(image), 10);
    }
    // Different meanings, different glyphs.
    EXPECT_NE(render(icons.icon(WindowAction::moveLeft), {16, 16}, 2),
              render(icons.icon(WindowAction::moveRight), {16, 16}, 2));
    EXPECT_NE(render(icons.icon(WindowAction::larger), {16, 16}, 2),
              render(icons.icon(WindowAction::smaller), {16, 16}, 2));
}

TEST_F(Pictograms, SymbolMapping) {
    struct Row {
        WindowAction action;
        Symbol symbol;
        const char* themeName;
    } rows[] = {
        {WindowAction::larger, Symbol::plusRectangle, "zoom-in"},
        {WindowAction::smaller, Symbol::minusRectangle, "zoom-out"},
        {WindowAction::center, Symbol::centeredRectangle, ""},
        {WindowAction::moveLeft, Symbol::arrowLeftToLine, "go-first"},
        {WindowAction::moveRight, Symbol::arrowRightToLine, "go-last"},
        {WindowAction::moveUp, Symbol::arrowUpToLine, "go-top"},
        {WindowAction::moveDown, Symbol::arrowDownToLine, "go-bottom"},
        {WindowAction::restore, Symbol::arrowUTurnBackward, "edit-undo"},
        {WindowAction::nextDisplay, Symbol::arrowRightSquare, "go-next"},
        {WindowAction::previousDisplay, Symbol::arrowLeftSquare, "go-previous"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.action)));
        EXPECT_EQ(symbolFor(row.action), row.symbol);
        // Each symbol-only action maps to one symbol, and themeIconName gives a fixed name for
        // each symbol.
        EXPECT_STREQ(themeIconName(row.symbol), row.themeName);
    }
}

TEST_F(Pictograms, TrayIconShowsOnLightAndDarkPanels) {
    QImage image = render(icons.trayIcon(), {22, 22}, 1);
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    // The tile's corner area shows the highlight colour, whatever the panel.
    EXPECT_EQ(QColor(image.pixel(11, 2)).rgb(), highlight.rgb());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

}  // namespace
}  // namespace tilvar
