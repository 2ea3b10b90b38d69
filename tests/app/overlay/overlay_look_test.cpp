/*
 * Checks the overlay's look helpers, which need no screen. They cover the window size that fits a
 * text's size with padding and shadow room, the capsule inside that window and its rounded path,
 * how text from other programs is folded onto one line, and the fill, text and border colours
 * taken from a palette. Readability is measured with a local contrast ratio built from relative
 * luminance.
 */
#include "app/overlay/overlay_look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "overlay_palettes.h"

namespace tilvar {
namespace {

TEST(OverlayLook, WindowFitsTheTextWithPaddingAndShadowRoom) {
    // A 200 x 17 text gets 16 of padding across and 9 down on each side, plus 8 of shadow room on
    // each side: 248 x 51.
    const QSize window = overlayWindowSize({200, 17});
    EXPECT_EQ(window, QSize(200 + 2 * 16 + 2 * 8, 17 + 2 * 9 + 2 * 8));
    // The capsule sits inside the shadow margin at (8, 8) and is the text plus its padding: 232 x
    // 35.
    const QRect capsule = overlayCapsule(window);
    EXPECT_EQ(capsule, QRect(8, 8, 200 + 32, 17 + 18));
    // The text's room inside a window of the widest width fits it exactly.
    EXPECT_EQ(overlayWindowSize({overlayTextMaxWidth(500), 17}).width(), 500);
    // 10 is less than the 48 that padding and shadow room take across, so the result clamps to 1
    // rather than reaching zero or below.
    EXPECT_EQ(overlayTextMaxWidth(10), 1);
}

TEST(OverlayLook, CapsuleEndsAreHalfCircles) {
    // At height 40 each end has radius 20, and (2, 2) is about 25.5 from the left end's centre
    // (20, 20), so it falls outside the half circle.
    const QPainterPath path = capsulePath(QRectF(0, 0, 200, 40));
    EXPECT_TRUE(path.contains(QPointF(100, 20)));
    EXPECT_TRUE(path.contains(QPointF(20, 2)));  // the straight top edge starts at the radius
    EXPECT_FALSE(path.contains(QPointF(2, 2)));  // a square corner would hold this
    EXPECT_FALSE(path.contains(QPointF(198, 38)));
}

TEST(OverlayLook, TextFromOtherProgramsStaysOnOneLine) {
    struct Row {
        const char* name;
        QString text;
        QString expected;
    } rows[] = {
        {"ordinary text", QString::fromUtf8("Left Half · Editor"),
         QString::fromUtf8("Left Half · Editor")},
        {"line feed", "Left · Two\nLines", "Left · Two Lines"},
        {"carriage return and tab", "a\r\tb", "a  b"},
        {"a terminal escape", "\x1b[2JEditor", " [2JEditor"},
        {"delete", QString("x") + QChar(0x7f), "x "},
        {"line separator", QString("a") + QChar(0x2028) + "b", "a b"},
        {"paragraph separator", QString("a") + QChar(0x2029) + "b", "a b"},
        {"markup is text, not a break", "<br>Editor", "<br>Editor"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each control character (line feed, carriage return, tab, ESC, DEL) and each Unicode line
        // or paragraph separator becomes exactly one space, so "\r\t" gives two spaces; markup
        // stays literal text.
        EXPECT_EQ(overlaySingleLine(row.text), row.expected);
    }
}

// This is relative luminance of an sRGB colour: each channel is linearised, then the channels are
// weighted 0.2126, 0.7152 and 0.0722.
double luminance(const QColor& color) {
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The ratio runs from 1 (equal luminance) to 21 (black on white); the lighter colour always goes
// in the numerator, so argument order does not matter.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(OverlayLook, ColoursFollowThePaletteAndStayReadable) {
    struct Row {
        const char* name;
        QPalette palette;
        bool composited;
        double fillAlpha;
    } rows[] = {
        {"light, composited", testing::lightPalette(), true, 0.94},
        {"light, no compositor", testing::lightPalette(), false, 1},
        {"dark, composited", testing::darkPalette(), true, 0.94},
        {"dark, no compositor", testing::darkPalette(), false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const OverlayColors colors = overlayColors(row.palette, row.composited);
        // Only a composited desktop gets a slightly translucent fill (0.94); without a compositor
        // the fill is fully opaque.
        EXPECT_NEAR(colors.fill.alphaF(), row.fillAlpha, 0.01);
        EXPECT_EQ(colors.fill.rgb(), row.palette.color(QPalette::Window).rgb());
        EXPECT_EQ(colors.text.rgb(), row.palette.color(QPalette::WindowText).rgb());
        // Since fill and text take the palette's Window and WindowText colours, each test
        // palette's own pair must reach 7:1.
        EXPECT_GE(contrast(colors.text, colors.fill), 7.0);
        // The edge is faint but not invisible against the fill.
        EXPECT_GT(colors.border.alphaF(), 0.05);
        EXPECT_LT(colors.border.alphaF(), 0.5);
    }
}

}  // namespace
}  // namespace tilvar
