/*
 * Implements the Rect measurements, overlap and containment tests and placement helpers, plus
 * hashes for Rect, Size and Insets built by mixing each component's std::hash into a running seed.
 */
#include "geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

namespace tilvar {

namespace {

double nonNegative(double v) {
    return v > 0 ? v : 0;
}  // NaN fails the test and gives 0

// Positive and negative zero must hash alike, as they compare equal.
std::size_t hashDoubles(std::initializer_list<double> values) {
    std::size_t seed = 0;
    for (double v : values) {
        const double normal = v == 0 ? 0.0 : v;
        seed ^= std::hash<double>{}(normal) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

}  // namespace

double Rect::area() const {
    return nonNegative(w) * nonNegative(h);
}

double Rect::diagonal() const {
    // Uses the raw sides, so a negative side gives the same length as its positive counterpart.
    return std::sqrt(w * w + h * h);
}

double Rect::aspect() const {
    return h > 0 ? w / h : 0;
}

Rect Rect::inset(const Insets& i) const {
    return {x + i.left, y + i.top, std::max(0.0, w - i.left - i.right),
            std::max(0.0, h - i.top - i.bottom)};
}

std::optional<Rect> Rect::intersection(const Rect& o) const {
    const double left = std::max(minX(), o.minX());
    const double top = std::max(minY(), o.minY());
    const double right = std::min(maxX(), o.maxX());
    const double bottom = std::min(maxY(), o.maxY());
    // The strict comparisons turn edge contact into no result; (0, 0 10x10) and (10, 0 5x5) give
    // left = right = 10.
    if (left < right && top < bottom) return Rect{left, top, right - left, bottom - top};
    return std::nullopt;
}

bool Rect::overlaps(const Rect& o, double tolerance) const {
    const double dx = std::min(maxX(), o.maxX()) - std::max(minX(), o.minX());
    const double dy = std::min(maxY(), o.maxY()) - std::max(minY(), o.minY());
    // For disjoint rectangles dx and dy can both be negative, and their product would be positive,
    // so each is tested before multiplying.
    const double overlap = dx > 0 && dy > 0 ? dx * dy : 0;
    return overlap > tolerance;
}

bool Rect::contains(const Rect& o, double tolerance) const {
    return o.minX() >= minX() - tolerance && o.minY() >= minY() - tolerance &&
           o.maxX() <= maxX() + tolerance && o.maxY() <= maxY() + tolerance;
}

bool Rect::contains(double pointX, double pointY) const {
    return x <= pointX && pointX < x + w && y <= pointY && pointY < y + h;
}

Rect Rect::flippedVertically(double primaryHeight) const {
    // Measures y from the other end of a span of primaryHeight; with height 1000, y 100 and h 200
    // the new y is 1000 - 100 - 200 = 700.
    return {x, primaryHeight - y - h, w, h};
}

Rect Rect::centered(const Size& s, const Rect& c) const {
    auto place = [](double wanted, double lo, double hi) {
        // Clamps wanted into [lo, hi]; when hi is below lo, max(lo, hi) is lo, so wanted 50, lo 0,
        // hi -20 gives 0.
        return std::min(std::max(wanted, lo), std::max(lo, hi));
    };
    return {place(midX() - s.w * 0.5, c.minX(), c.maxX() - s.w),
            place(midY() - s.h * 0.5, c.minY(), c.maxY() - s.h), s.w, s.h};
}

bool Rect::isApproximately(const Rect& o, double tolerance) const {
    return std::abs(x - o.x) <= tolerance && std::abs(y - o.y) <= tolerance &&
           std::abs(w - o.w) <= tolerance && std::abs(h - o.h) <= tolerance;
}

std::string Rect::description() const {
    // Huge values print hundreds of digits: measure first.
    const int length = std::snprintf(nullptr, 0, "(%.0f, %.0f %.0fx%.0f)", x, y, w, h);
    std::string text(static_cast<std::size_t>(length), '\0');
    // The size + 1 covers the terminator snprintf writes, which lands on the '\0' std::string
    // already keeps after its last character.
    std::snprintf(text.data(), text.size() + 1, "(%.0f, %.0f %.0fx%.0f)", x, y, w, h);
    return text;
}

std::size_t hashValue(const Rect& r) {
    return hashDoubles({r.x, r.y, r.w, r.h});
}
std::size_t hashValue(const Size& s) {
    return hashDoubles({s.w, s.h});
}
std::size_t hashValue(const Insets& i) {
    return hashDoubles({i.top, i.left, i.bottom, i.right});
}

}  // namespace tilvar
