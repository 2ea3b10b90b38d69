#include "app/settings_window/slider_values.h"

#include <algorithm>
#include <cmath>

namespace tilvar {

double roundHalfAwayFromZero(double value) {
    return std::round(value);  // std::round already rounds halves away from zero
}

double snapped(double value, const SliderRange& range) {
    const double stepped = roundHalfAwayFromZero(value / range.step) * range.step;
    return std::min(std::max(stepped, range.lower), range.upper);
}

namespace {

// A whole number as text, without a cast that would be undefined for a
// value beyond long long (or not a number at all).
std::string wholeText(double value) {
    constexpr double limit = 1e15;  // far beyond any slider, well inside long long
    const double rounded = roundHalfAwayFromZero(value);
    if (!std::isfinite(rounded)) return "?";
    return std::to_string(static_cast<long long>(std::clamp(rounded, -limit, limit)));
}

}  // namespace

std::string sliderText(double value, const std::string& unit, const SliderFormat& format) {
    if (format) return format(value);
    const std::string whole = wholeText(value);
    return unit.empty() ? whole : whole + " " + unit;
}

std::string percentText(double ratio) {
    return wholeText(ratio * 100) + " %";
}

}  // namespace tilvar
