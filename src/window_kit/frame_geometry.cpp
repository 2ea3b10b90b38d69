#include "window_kit/frame_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tilvar {
namespace {

std::int64_t edge(double coordinate) {
    constexpr double limit = std::numeric_limits<std::int32_t>::max();
    if (!std::isfinite(coordinate)) return 0;
    return std::llround(std::clamp(coordinate, -limit, limit));
}

std::uint32_t clientLength(std::int64_t outer, double decorations) {
    std::int64_t length = outer - static_cast<std::int64_t>(decorations);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(length, 1, 65535));
}

}  // namespace

std::optional<Insets> frameExtentsFromValues(const std::vector<std::uint32_t>& values) {
    if (values.size() != 4) return std::nullopt;
    return Insets{static_cast<double>(values[2]), static_cast<double>(values[0]),
                  static_cast<double>(values[3]), static_cast<double>(values[1])};
}

Rect outerFrame(const Rect& client, const Insets& extents) {
    return Rect{client.x - extents.left, client.y - extents.top,
                client.w + extents.left + extents.right, client.h + extents.top + extents.bottom};
}

MoveResizeRequest moveResizeRequest(const Rect& target, const Insets& extents,
                                    std::uint32_t borderWidth) {
    std::int64_t left = edge(target.minX()), right = edge(target.maxX());
    std::int64_t top = edge(target.minY()), bottom = edge(target.maxY());
    double border = 2.0 * borderWidth;
    return MoveResizeRequest{
        static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT16_MIN, INT16_MAX)),
        static_cast<std::int32_t>(std::clamp<std::int64_t>(top, INT16_MIN, INT16_MAX)),
        clientLength(right - left, extents.left + extents.right + border),
        clientLength(bottom - top, extents.top + extents.bottom + border)};
}

}  // namespace tilvar
