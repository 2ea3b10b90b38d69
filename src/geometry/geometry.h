#pragma once

// Screen geometry in top-left-origin points, y growing downwards. Everything
// stays in doubles; integer conversion happens only at the window-system edge.

#include <cstddef>
#include <optional>
#include <string>

namespace tilvar {

enum class Axis { horizontal, vertical };

constexpr Axis flipped(Axis axis) {
    return axis == Axis::horizontal ? Axis::vertical : Axis::horizontal;
}

struct Size {
    double w = 0;
    double h = 0;

    static constexpr Size zero() { return {}; }
    friend bool operator==(const Size&, const Size&) = default;
};

struct Insets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    static constexpr Insets all(double value) { return {value, value, value, value}; }
    static constexpr Insets zero() { return {}; }
    friend bool operator==(const Insets&, const Insets&) = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    static constexpr Rect zero() { return {}; }
    friend bool operator==(const Rect&, const Rect&) = default;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + w; }
    double maxY() const { return y + h; }
    double midX() const { return x + w * 0.5; }
    double midY() const { return y + h * 0.5; }
    Size size() const { return {w, h}; }
    double length(Axis axis) const { return axis == Axis::horizontal ? w : h; }

    // A negative or NaN side counts as zero.
    double area() const;
    double diagonal() const;
    // Zero, not infinity, when the height is not positive.
    double aspect() const;

    // Width and height clamp at zero; the origin still moves.
    Rect inset(const Insets& insets) const;
    // Rectangles that only touch along an edge or a corner do not intersect.
    std::optional<Rect> intersection(const Rect& other) const;
    // True when the overlap area is strictly greater than `tolerance` (square points).
    bool overlaps(const Rect& other, double tolerance = 0) const;
    // True when `other` lies inside this rectangle widened by `tolerance` on every side.
    bool contains(const Rect& other, double tolerance = 0) const;
    // Half-open on both axes.
    bool contains(double pointX, double pointY) const;
    Rect flippedVertically(double primaryHeight) const;
    // A rectangle of `size` centred on this one, kept inside `bounds` per axis
    // as far as possible; when `size` exceeds `bounds` the lower bound wins.
    Rect centered(const Size& size, const Rect& bounds) const;
    // Each component differs by at most `tolerance` (inclusive).
    bool isApproximately(const Rect& other, double tolerance) const;
    // "(x, y wxh)" with every number printed as "%.0f".
    std::string description() const;
};

// The sizes a window can take besides its minimum, from an X client's size
// hints: base + n x step in each dimension (terminals), and bounds on the
// client's aspect ratio (video players). In outer-frame terms: `base`
// includes what surrounds the client (`decorations`), which no aspect bound
// covers.
struct SizeSteps {
    Size base;
    Size step;  // 0: any length in that dimension
    Size decorations;
    double minAspect = 0;  // client width / height; 0: no bound
    double maxAspect = 0;

    friend bool operator==(const SizeSteps&, const SizeSteps&) = default;
};

std::size_t hashValue(const Rect& rect);
std::size_t hashValue(const Size& size);
std::size_t hashValue(const Insets& insets);

}  // namespace tilvar

template <>
struct std::hash<tilvar::Rect> {
    std::size_t operator()(const tilvar::Rect& r) const { return tilvar::hashValue(r); }
};
template <>
struct std::hash<tilvar::Size> {
    std::size_t operator()(const tilvar::Size& s) const { return tilvar::hashValue(s); }
};
template <>
struct std::hash<tilvar::Insets> {
    std::size_t operator()(const tilvar::Insets& i) const { return tilvar::hashValue(i); }
};
