/*
 * Converts between a client's own rectangle and the outer frame around it, using the window
 * manager's frame extents and the client's shadow margins. The value parsers turn four-item
 * property values into Insets. outerFrame grows a client rectangle to its visible frame.
 * moveResizeRequest goes back from a target frame to the client position and size to request.
 */
#include "window_kit/frame_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tilvar {
namespace {

std::int64_t edge(double coordinate) {
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    // Non-finite coordinates become 0, and finite ones are clamped to the 32-bit range before
    // rounding so llround cannot overflow: 3.5 gives 4, and 1e12 gives 2147483647.
    if (!std::isfinite(coordinate)) return 0;
    return std::llround(std::clamp(coordinate, -limit, limit));
}

std::uint32_t clientLength(std::int64_t outer, double decorations) {
    // Fractional decoration sizes are truncated, and the length is held to 1..65535: an outer
    // length of 10 with decorations of 30 gives 1.
    std::int64_t length = outer - static_cast<std::int64_t>(decorations);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(length, 1, 65535));
}

}  // namespace

std::optional<Insets> frameExtentsFromValues(const std::vector<std::uint32_t>& values) {
    // Any count other than four is rejected, and the four values are reordered into the Insets
    // fields.
    if (values.size() != 4) return std::nullopt;
    return Insets{static_cast<double>(values[2]), static_cast<double>(values[0]),
                  static_cast<double>(values[3]), static_cast<double>(values[1])};
}

std::optional<Insets> shadowMarginsFromValues(const std::vector<std::uint32_t>& values,
                                              const Size& client) {
    if (values.size() != 4) return std::nullopt;
    // Any margin above mostShadow, or margins that together fill the client's width or height,
    // make the whole set unusable, so it counts as absent.
    if (std::any_of(values.begin(), values.end(), [](std::uint32_t v) { return v > mostShadow; })) {
        return std::nullopt;
    }
    Insets shadow{static_cast<double>(values[2]), static_cast<double>(values[0]),
                  static_cast<double>(values[3]), static_cast<double>(values[1])};
    if (shadow.left + shadow.right >= client.w || shadow.top + shadow.bottom >= client.h) {
        return std::nullopt;
    }
    return shadow;
}

Rect outerFrame(const Rect& client, const Insets& extents, const Insets& shadow) {
    // The shadow lies inside the client, so it shrinks the extents. With a left extent of 0 and a
    // left shadow of 10, the frame's left edge sits 10 px inside the client.
    double left = extents.left - shadow.left, right = extents.right - shadow.right;
    double top = extents.top - shadow.top, bottom = extents.bottom - shadow.bottom;
    return Rect{client.x - left, client.y - top, client.w + left + right, client.h + top + bottom};
}

MoveResizeRequest moveResizeRequest(const Rect& target, const Insets& extents,
                                    std::uint32_t borderWidth, const Insets& shadow) {
    // Shadow margins are whole pixels: rounding after adding them keeps the
    // visible edges where rounding the target alone puts them.
    std::int64_t left = edge(target.minX()) - static_cast<std::int64_t>(shadow.left);
    std::int64_t right = edge(target.maxX()) + static_cast<std::int64_t>(shadow.right);
    std::int64_t top = edge(target.minY()) - static_cast<std::int64_t>(shadow.top);
    std::int64_t bottom = edge(target.maxY()) + static_cast<std::int64_t>(shadow.bottom);
    double border = 2.0 * borderWidth;
    // X positions are 16-bit, so they are clamped to that range. Example: target x 100.4, width
    // 200, shadows of 10 and extents of 2 on each side, border 1: left is 90, right is 310, and
    // width is 220 - 6 = 214.
    return MoveResizeRequest{
        static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT16_MIN, INT16_MAX)),
        static_cast<std::int32_t>(std::clamp<std::int64_t>(top, INT16_MIN, INT16_MAX)),
        clientLength(right - left, extents.left + extents.right + border),
        clientLength(bottom - top, extents.top + extents.bottom + border)};
}

}  // namespace tilvar
