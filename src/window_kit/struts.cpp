#include "window_kit/struts.h"

#include <algorithm>

namespace tilvar {
namespace {

// [start, end] holds its last pixel; the monitor's span [low, high) does not.
bool stretchOverlaps(double start, double end, double low, double high) {
    return start < high && end >= low;
}

bool strictlyInside(double edge, double low, double high) {
    return edge > low && edge < high;
}

}  // namespace

std::optional<Strut> strutFromValues(const std::vector<std::uint32_t>& values, Size screen) {
    auto at = [&values](std::size_t i) { return static_cast<double>(values[i]); };
    if (values.size() == 12) {
        return Strut{at(0), at(1), at(2), at(3), at(4),  at(5),
                     at(6), at(7), at(8), at(9), at(10), at(11)};
    }
    if (values.size() == 4) {
        double lastY = std::max(screen.h - 1, 0.0);
        double lastX = std::max(screen.w - 1, 0.0);
        return Strut{at(0), at(1), at(2), at(3), 0, lastY, 0, lastY, 0, lastX, 0, lastX};
    }
    return std::nullopt;
}

Rect visibleFrame(const Rect& monitor, Size screen, const std::vector<Strut>& struts) {
    double minX = monitor.minX(), maxX = monitor.maxX();
    double minY = monitor.minY(), maxY = monitor.maxY();
    for (const Strut& strut : struts) {
        bool spansY = strut.left > 0 && stretchOverlaps(strut.leftStartY, strut.leftEndY,
                                                        monitor.minY(), monitor.maxY());
        if (spansY && strictlyInside(strut.left, monitor.minX(), monitor.maxX())) {
            minX = std::max(minX, strut.left);
        }
        double rightEdge = screen.w - strut.right;
        spansY = strut.right > 0 && stretchOverlaps(strut.rightStartY, strut.rightEndY,
                                                    monitor.minY(), monitor.maxY());
        if (spansY && strictlyInside(rightEdge, monitor.minX(), monitor.maxX())) {
            maxX = std::min(maxX, rightEdge);
        }
        bool spansX = strut.top > 0 && stretchOverlaps(strut.topStartX, strut.topEndX,
                                                       monitor.minX(), monitor.maxX());
        if (spansX && strictlyInside(strut.top, monitor.minY(), monitor.maxY())) {
            minY = std::max(minY, strut.top);
        }
        double bottomEdge = screen.h - strut.bottom;
        spansX = strut.bottom > 0 && stretchOverlaps(strut.bottomStartX, strut.bottomEndX,
                                                     monitor.minX(), monitor.maxX());
        if (spansX && strictlyInside(bottomEdge, monitor.minY(), monitor.maxY())) {
            maxY = std::min(maxY, bottomEdge);
        }
    }
    return Rect{minX, minY, std::max(maxX - minX, 0.0), std::max(maxY - minY, 0.0)};
}

}  // namespace tilvar
