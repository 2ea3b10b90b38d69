/*
 * Tests decodeWindowIcon on _NET_WM_ICON data: a run of images, each a width, a height, then width
 * × height ARGB words. It checks which image is picked for a wanted size, and that damaged data
 * gives no image or keeps the intact images before the damage.
 */
#include "app/app_icons/window_icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace tilvar {
namespace {

// An image of `width` × `height` pixels all of `argb`, as _NET_WM_ICON holds it.
std::vector<std::uint32_t> image(std::uint32_t width, std::uint32_t height, std::uint32_t argb) {
    // The two size words come first. std::size_t{width} widens before the multiply, so a large
    // width times height does not wrap in 32 bits.
    std::vector<std::uint32_t> data{width, height};
    data.insert(data.end(), std::size_t{width} * height, argb);
    return data;
}

std::vector<std::uint32_t> join(std::initializer_list<std::vector<std::uint32_t>> parts) {
    std::vector<std::uint32_t> data;
    for (const auto& part : parts)
        data.insert(data.end(), part.begin(), part.end());
    return data;
}

constexpr std::uint32_t red = 0xFFFF0000;
constexpr std::uint32_t green = 0xFF00FF00;
// Alpha 0x80. KeepsRowsInOrderAndAlphaUnpremultiplied expects this pixel back unchanged.
constexpr std::uint32_t blue = 0x800000FF;  // half transparent

TEST(WindowIcon, PicksTheSmallestImageAtLeastAsLargeAsWanted) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> data;
        int wanted;
        QSize size;  // empty: no image
        std::uint32_t pixel;
    };
    // The images are not in size order (16, 48, 32), so the choice cannot rest on their order.
    // Wanting 20 must give the 32 pixel blue image, which comes after the 48 pixel one.
    const auto three = join({image(16, 16, red), image(48, 48, green), image(32, 32, blue)});
    // In the damaged tail, the second header claims 64 × 64 but carries one pixel. The intact 16
    // pixel image is still returned although 32 is wanted.
    const Case cases[] = {
        {"exactly the wanted size", three, 16, {16, 16}, red},
        {"the next larger one", three, 20, {32, 32}, blue},
        {"none large enough: the largest", three, 64, {48, 48}, green},
        {"a single image", image(2, 3, green), 16, {2, 3}, green},
        {"empty", {}, 16, {}, 0},
        {"a size without pixels", {16, 16}, 16, {}, 0},
        {"fewer pixels than the size says", {2, 2, red, red, red}, 16, {}, 0},
        {"a zero width", {0, 4}, 16, {}, 0},
        {"an absurd size", {0x7FFFFFFF, 0x7FFFFFFF, red}, 16, {}, 0},
        {"a damaged tail keeps the images before it",
         join({image(16, 16, red), {64, 64, green}}),
         32,
         {16, 16},
         red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage decoded = decodeWindowIcon(c.data, c.wanted);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(decoded.isNull());
            continue;
        }
        ASSERT_FALSE(decoded.isNull());
        EXPECT_EQ(decoded.size(), c.size);
        // The first and last pixels together catch an image of the wrong size or shifted data.
        EXPECT_EQ(decoded.pixel(0, 0), c.pixel);
        EXPECT_EQ(decoded.pixel(c.size.width() - 1, c.size.height() - 1), c.pixel);
    }
}

TEST(WindowIcon, KeepsRowsInOrderAndAlphaUnpremultiplied) {
    // 2 × 2: the first row red and green, the second blue and clear.
    const std::vector<std::uint32_t> data{2, 2, red, green, blue, 0x00000000};
    QImage decoded = decodeWindowIcon(data, 2);
    ASSERT_EQ(decoded.size(), QSize(2, 2));
    EXPECT_EQ(decoded.pixel(0, 0), red);
    EXPECT_EQ(decoded.pixel(1, 0), green);
    EXPECT_EQ(decoded.pixel(0, 1), blue);
    // A fully clear pixel's colour channels carry nothing, so only its alpha is compared.
    EXPECT_EQ(qAlpha(decoded.pixel(1, 1)), 0);
}

}  // namespace
}  // namespace tilvar
