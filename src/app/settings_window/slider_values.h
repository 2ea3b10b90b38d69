#pragma once

// What a settings slider stores and shows: values snap to the slider's step
// and stay inside its range; the text beside it is the rounded value and
// its unit, or the slider's own format.

#include <functional>
#include <string>

namespace tilvar {

struct SliderRange {
    double lower = 0;
    double upper = 1;
    double step = 1;
};

// 2.5 -> 3, -2.5 -> -3.
double roundHalfAwayFromZero(double value);
// (value / step) rounded half away from zero, times step, then kept inside
// the range: 7.2 in 0...32 by 2 is 8, and 33 is 32.
double snapped(double value, const SliderRange& range);

using SliderFormat = std::function<std::string(double)>;
// format(value) when there is a format, else "8 pt".
std::string sliderText(double value, const std::string& unit, const SliderFormat& format);
// The master ratio as the Layouts pane shows it: 0.625 -> "63 %".
std::string percentText(double ratio);

// The settings' sliders.
inline constexpr SliderRange kGapRange{0, 32, 2};
inline constexpr SliderRange kMarginRange{0, 48, 2};
inline constexpr SliderRange kMasterRatioRange{0.3, 0.8, 0.05};
// The windows-per-display stepper.
inline constexpr int kMinWindowsPerDisplay = 2;
inline constexpr int kMaxWindowsPerDisplay = 16;

}  // namespace tilvar
