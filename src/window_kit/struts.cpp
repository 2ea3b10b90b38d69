/*
 * Parses raw X property values into struts and work areas, and cuts a monitor's rectangle down to
 * what panels leave free. The three-argument visibleFrame applies each strut side whose edge
 * reaches into the monitor. The five-argument one starts from that result and can only tighten it
 * further with the work area. Both clamp the width and height they return at zero.
 */
#include "window_kit/struts.h"

#include <algorithm>

namespace tilvar {
namespace {

// [start, end] holds its last pixel; the monitor's span [low, high) does not.
bool stretchOverlaps(double start, double end, double low, double high) {
    // A stretch ending on the pixel just before the monitor does not touch it: stretch [0, 1079]
    // against span [1080, 2160) gives 1079 >= 1080, which is false.
    return start < high && end >= low;
}

// An edge lying on the monitor's own border reserves nothing inside it. A left strut 1920 thick
// against a monitor spanning [1920, 3840) gives 1920 > 1920, which is false, so a panel filling
// the left monitor leaves the right one whole.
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
        // The older form covers its whole edge, from the first pixel to the last: a 1920x1080
        // screen gives 1079 and 1919, and max keeps an empty screen from giving -1.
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
        // Thickness counts from the screen's left border, so it is also the x of the strut's inner
        // edge; max keeps the deepest of several struts.
        if (spansY && strictlyInside(strut.left, monitor.minX(), monitor.maxX())) {
            minX = std::max(minX, strut.left);
        }
        // Right thickness counts from the screen's right border. On a 3840-wide screen a 40-pixel
        // strut gives edge 3800, which cuts a monitor spanning [1920, 3840) to maxX 3800 and
        // leaves one spanning [0, 1920) alone.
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
    // Two struts can cross, as when a left edge lies past a right one, so width and height are
    // clamped at zero.
    return Rect{minX, minY, std::max(maxX - minX, 0.0), std::max(maxY - minY, 0.0)};
}

Rect visibleFrame(const Rect& monitor, Size screen, const std::vector<Strut>& struts,
                  const std::optional<Rect>& workArea, const std::vector<Rect>& monitors) {
    Rect visible = visibleFrame(monitor, screen, struts);
    // Without a usable work area the struts alone decide.
    if (!workArea || workArea->w <= 0 || workArea->h <= 0) return visible;
    // What the struts reserve at each border of the screen, whatever their stretch.
    Insets reserved;
    for (const Strut& strut : struts) {
        reserved.left = std::max(reserved.left, strut.left);
        reserved.right = std::max(reserved.right, strut.right);
        reserved.top = std::max(reserved.top, strut.top);
        reserved.bottom = std::max(reserved.bottom, strut.bottom);
    }
    double minX = visible.minX(), maxX = visible.maxX();
    double minY = visible.minY(), maxY = visible.maxY();
    auto within = [](double edge, double low, double high) { return edge > low && edge < high; };
    // Some monitor that ends short of the border holds the work area's edge.
    auto ambiguous = [&monitors](auto endsShort, auto holds) {
        return std::any_of(monitors.begin(), monitors.end(),
                           [&](const Rect& other) { return endsShort(other) && holds(other); });
    };
    const Rect& area = *workArea;
    // The edge is cut only where the monitor touches the left border, the work area reserves more
    // there than any strut, and no monitor starting right of 0 also holds the edge. With monitor A
    // at x 0, monitor B at x 100 and a work area starting at 150, B holds 150, so A keeps its
    // strut-only edge.
    if (monitor.minX() <= 0 && area.minX() > reserved.left &&
        within(area.minX(), monitor.minX(), monitor.maxX()) &&
        !ambiguous([](const Rect& m) { return m.minX() > 0; },
                   [&](const Rect& m) { return m.minX() < area.minX(); })) {
        minX = std::max(minX, area.minX());
    }
    // screen.w - area.maxX() is what the work area leaves at the right border: a 1920-wide screen
    // with maxX 1880 leaves 40, which must exceed the widest right strut.
    if (monitor.maxX() >= screen.w && screen.w - area.maxX() > reserved.right &&
        within(area.maxX(), monitor.minX(), monitor.maxX()) &&
        !ambiguous([&](const Rect& m) { return m.maxX() < screen.w; },
                   [&](const Rect& m) { return m.maxX() > area.maxX(); })) {
        maxX = std::min(maxX, area.maxX());
    }
    if (monitor.minY() <= 0 && area.minY() > reserved.top &&
        within(area.minY(), monitor.minY(), monitor.maxY()) &&
        !ambiguous([](const Rect& m) { return m.minY() > 0; },
                   [&](const Rect& m) { return m.minY() < area.minY(); })) {
        minY = std::max(minY, area.minY());
    }
    if (monitor.maxY() >= screen.h && screen.h - area.maxY() > reserved.bottom &&
        within(area.maxY(), monitor.minY(), monitor.maxY()) &&
        !ambiguous([&](const Rect& m) { return m.maxY() < screen.h; },
                   [&](const Rect& m) { return m.maxY() > area.maxY(); })) {
        maxY = std::min(maxY, area.maxY());
    }
    return Rect{minX, minY, std::max(maxX - minX, 0.0), std::max(maxY - minY, 0.0)};
}

std::optional<Rect> workAreaFromValues(const std::vector<std::uint32_t>& values,
                                       std::uint32_t desktop) {
    // Four values per desktop: desktop 2 reads values 8 to 11 and needs at least 12.
    std::size_t first = std::size_t(desktop) * 4;
    if (values.size() < first + 4) return std::nullopt;
    auto at = [&values, first](std::size_t i) { return static_cast<double>(values[first + i]); };
    return Rect{at(0), at(1), at(2), at(3)};
}

}  // namespace tilvar
