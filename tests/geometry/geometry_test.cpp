/*
 * Checks the plain geometry value types: Rect measures and edits, overlap and containment,
 * centring within bounds, approximate comparison, text description, and equality and hashing. Each
 * expected value is worked out by hand from the sides, so a change to clamping, rounding or edge
 * rules fails a single line.
 */
#include "geometry/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace tilvar {
namespace {

TEST(RectMeasures, AreaDiagonalAndAspectTreatDegenerateSides) {
    // Negative or NaN sides count as zero, so the area is 0 rather than -50.
    EXPECT_EQ(Rect(0, 0, -5, 10).area(), 0);
    EXPECT_EQ(Rect(0, 0, 3, 4).area(), 12);
    EXPECT_EQ(Rect(0, 0, 3, 4).diagonal(), 5);
    EXPECT_EQ(Rect(0, 0, std::nan(""), 4).area(), 0);
    // Aspect is width over height (20 / 10 = 2). A zero or negative height gives 0 instead of
    // infinity or a negative ratio.
    EXPECT_EQ(Rect(0, 0, 10, 0).aspect(), 0);
    EXPECT_EQ(Rect(0, 0, 10, -2).aspect(), 0);
    EXPECT_EQ(Rect(0, 0, 20, 10).aspect(), 2);
    EXPECT_EQ(Rect(1, 2, 3, 4).length(Axis::horizontal), 3);
    EXPECT_EQ(Rect(1, 2, 3, 4).length(Axis::vertical), 4);
    EXPECT_EQ(flipped(Axis::horizontal), Axis::vertical);
}

TEST(RectInset, ClampsSizeButMovesOrigin) {
    // Insets of 10 would leave a width of 15 - 20 = -5, so the width clamps at 0 while x still
    // moves to 10. The height is 100 - 20 = 80.
    EXPECT_EQ(Rect(0, 0, 15, 100).inset(Insets::all(10)), Rect(10, 10, 0, 80));
    // The brace order is top, left, bottom, right. So x moves by left 2 and y by top 1, the width
    // is 100 - 2 - 4 = 94 and the height is 50 - 1 - 3 = 46.
    EXPECT_EQ(Rect(0, 0, 100, 50).inset({1, 2, 3, 4}), Rect(2, 1, 94, 46));
}

TEST(RectIntersection, TouchingEdgesDoNotCount) {
    const Rect a{0, 0, 10, 10};
    EXPECT_FALSE(a.intersection({10, 0, 10, 10}));
    EXPECT_FALSE(a.overlaps({10, 0, 10, 10}, 0));
    EXPECT_FALSE(a.intersection({10, 10, 5, 5}));
    EXPECT_EQ(a.intersection({5, 5, 10, 10}), Rect(5, 5, 5, 5));
    // The shared square is 5x5 = 25. overlaps is true only when the shared area is strictly above
    // the threshold, so 24.9 passes while 25 and bare edge contact do not.
    EXPECT_TRUE(a.overlaps({5, 5, 10, 10}, 24.9));
    EXPECT_FALSE(a.overlaps({5, 5, 10, 10}, 25));
}

TEST(RectContains, RectWithToleranceAndHalfOpenPoint) {
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.contains(Rect{0, 0, 10, 10}, 0));
    EXPECT_FALSE(a.contains(Rect{-1, 0, 10, 10}, 0));
    EXPECT_TRUE(a.contains(Rect{-1, 0, 11, 11}, 1));
    EXPECT_TRUE(a.contains(0.0, 0.0));
    EXPECT_FALSE(a.contains(10.0, 0.0));
    EXPECT_FALSE(a.contains(0.0, 10.0));
}

TEST(RectFlip, IsItsOwnInverse) {
    const Rect r{0, 100, 50, 200};
    EXPECT_EQ(r.flippedVertically(1000), Rect(0, 700, 50, 200));
    EXPECT_EQ(r.flippedVertically(1000).flippedVertically(1000), r);
}

TEST(RectCentered, ClampsIntoBoundsAndLowerBoundWins) {
    const Rect bounds{0, 0, 1000, 800};
    const Rect nearRight{900, 300, 100, 100};
    // Centred on (950, 350), a 500x300 rect spans x 700..1200, so it shifts left until maxX is
    // 1000. Its y is 350 - 150 = 200.
    const Rect r = nearRight.centered({500, 300}, bounds);
    EXPECT_EQ(r.maxX(), 1000);
    EXPECT_EQ(r.y, 200);
    // A width of 1200 cannot fit in 1000. The width is kept and the left bound is applied last, so
    // x ends at 0.
    const Rect tooWide = nearRight.centered({1200, 100}, bounds);
    EXPECT_EQ(tooWide.x, 0);
    EXPECT_EQ(tooWide.w, 1200);
    EXPECT_EQ(Rect(0, 0, 100, 100).centered({50, 50}, bounds), Rect(25, 25, 50, 50));
}

TEST(RectApproximately, ToleranceIsInclusive) {
    const Rect a{10, 10, 100, 100};
    EXPECT_TRUE(a.isApproximately({12, 8, 102, 98}, 2));
    EXPECT_FALSE(a.isApproximately({12.01, 10, 100, 100}, 2));
    EXPECT_FALSE(a.isApproximately({10, 10, 100, 97.99}, 2));
}

TEST(RectDescription, RoundsToWholePoints) {
    EXPECT_EQ(Rect(0, 25, 1440, 875).description(), "(0, 25 1440x875)");
    // Halves round to even (2.5 to 2, 3.5 to 4), and -0.4 prints as -0.
    EXPECT_EQ(Rect(-0.4, 1.6, 2.5, 3.5).description(), "(-0, 2 2x4)");
    // There is no exponent form and no cap: "(" + 301 digits + ", 0 0x0)" = 310 characters.
    EXPECT_EQ(Rect(1e300, 0, 0, 0).description().size(), 310u);
}

TEST(GeometryEquality, ExactWithZeroSignIgnoredInHash) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(Rect(nan, 0, 0, 0), Rect(nan, 0, 0, 0));
    EXPECT_EQ(Rect(0.0, 0, 0, 0), Rect(-0.0, 0, 0, 0));
    // Since 0.0 == -0.0, the hashes must agree too, or equal keys could land in different buckets.
    EXPECT_EQ(std::hash<Rect>{}(Rect(0.0, 0, 0, 0)), std::hash<Rect>{}(Rect(-0.0, 0, 0, 0)));
    EXPECT_EQ(std::hash<Size>{}(Size(-0.0, 1)), std::hash<Size>{}(Size(0.0, 1)));
    EXPECT_EQ(Insets::all(3), Insets(3, 3, 3, 3));
    std::unordered_set<Rect> set{Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), Rect(4, 3, 2, 1)};
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace tilvar
