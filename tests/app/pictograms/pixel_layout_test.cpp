#include "app/pictograms/pixel_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "app/pictograms/pictogram_geometry.h"

namespace tilvar::pictogram {
namespace {

std::string text(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Menu sizes (16 x 16 at 1x, 1.5x, 2x), the design size at 1x to 3x, and the
// card's button frame.
const QSize kSizes[] = {{16, 16}, {24, 24}, {32, 32}, {20, 14}, {30, 21},
                        {40, 28}, {60, 42}, {46, 30}, {92, 60}};

TEST(PixelLayout, OutlineAndInnerAreaAreCentredOnWholePixels) {
    for (QSize size : kSizes) {
        SCOPED_TRACE(text(size));
        PixelLayout layout = pixelLayout(size);
        const QRect& outline = layout.outline;
        // Mirrored margins: the same on the left and right, top and bottom.
        EXPECT_EQ(outline.left(), size.width() - 1 - outline.right());
        EXPECT_EQ(outline.top(), size.height() - 1 - outline.bottom());
        EXPECT_GE(outline.left(), 0);
        EXPECT_GE(outline.top(), 0);
        EXPECT_GE(layout.stroke, 1);
        // The inner area keeps clear of the stroke by at least a pixel.
        QRect insideStroke =
            outline.adjusted(layout.stroke, layout.stroke, -layout.stroke, -layout.stroke);
        EXPECT_TRUE(insideStroke.adjusted(1, 1, -1, -1).contains(layout.inner));
        EXPECT_EQ(layout.inner.center(), outline.center());
        EXPECT_GT(layout.inner.width(), layout.inner.height());
    }
}

TEST(PixelLayout, DesignSizeKeepsTheDesignProportions) {
    // At 2x the design's 14 x 7 inner area is 28 x 14 pixels, give or take
    // a pixel of rounding on each side.
    PixelLayout layout = pixelLayout({40, 28});
    EXPECT_DOUBLE_EQ(layout.scale, 2);
    EXPECT_NEAR(layout.inner.width(), 28, 2);
    EXPECT_NEAR(layout.inner.height(), 14, 2);
    EXPECT_EQ(layout.stroke, 2);  // 1.2 units
}

// Wherever every slot is at least a pixel on each side (nine rows in a
// 16-pixel menu icon are not), slots keep at least a pixel apart; all of
// them stay in the inner area in any case.
TEST(PixelLayout, LayoutSlotsStayApartAtEverySize) {
    int checkedApart = 0;
    for (QSize size : kSizes) {
        PixelLayout layout = pixelLayout(size);
        for (LayoutID id : allLayoutIDs) {
            for (int count = 1; count <= 9; ++count) {
                if (!supports(id, count)) continue;
                SCOPED_TRACE(text(size) + " " + cacheKey(id, count));
                std::vector<QRect> boxes;
                bool roomy = true;
                for (const Rect& unit : layoutRegions(id, count)) {
                    boxes.push_back(regionPixels(layout.inner, unit, RegionSnap::inward));
                    roomy = roomy && unit.w * layout.inner.width() >= 1 &&
                            unit.h * layout.inner.height() >= 1;
                }
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(layout.inner.contains(boxes[i]));
                    EXPECT_GE(boxes[i].width(), 1);
                    EXPECT_GE(boxes[i].height(), 1);
                    if (!roomy) continue;
                    for (std::size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(boxes[i].intersects(boxes[j]));
                }
                if (roomy) ++checkedApart;
            }
        }
    }
    // Nearly every case has the room.
    EXPECT_GT(checkedApart, 340);  // of 396
}

TEST(PixelLayout, RegionSnapping) {
    const QRect inner(2, 3, 16, 8);
    struct Row {
        const char* name;
        Rect unit;
        RegionSnap snap;
        QRect expected;
    } rows[] = {
        {"halves meet exactly", {0, 0, 0.5, 1}, RegionSnap::nearest, {2, 3, 8, 8}},
        {"a third rounds to the nearest edges",
         {1.0 / 3, 0, 1.0 / 3, 1},
         RegionSnap::nearest,
         {2 + 5, 3, 6, 8}},
        {"a third inward loses the partial pixels",
         {1.0 / 3, 0, 1.0 / 3, 1},
         RegionSnap::inward,
         {2 + 6, 3, 4, 8}},
        {"planner rounding is not a partial pixel",
         {0, 0, 0.4999999999, 1},
         RegionSnap::inward,
         {2, 3, 8, 8}},
        {"a sliver keeps one pixel",
         {0.5, 0.5, 0.001, 0.001},
         RegionSnap::inward,
         {2 + 8, 3 + 4, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(regionPixels(inner, row.unit, row.snap), row.expected);
    }
}

}  // namespace
}  // namespace tilvar::pictogram
