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

std::string sliderText(double value, const std::string& unit, const SliderFormat& format) {
    if (format) return format(value);
    const auto whole = static_cast<long long>(roundHalfAwayFromZero(value));
    return unit.empty() ? std::to_string(whole) : std::to_string(whole) + " " + unit;
}

std::string percentText(double ratio) {
    return std::to_string(static_cast<long long>(roundHalfAwayFromZero(ratio * 100))) + " %";
}

}  // namespace tilvar
