#pragma once

// What a settings slider stores and shows: values snap to the slider's step
// and stay inside its range; the text beside it is the rounded value and
// its unit, or the slider's own format.

#include <functional>
#include <string>

#include "app/settings/setting_ranges.h"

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

// The settings' sliders, over the ranges the settings keep to.
inline constexpr SliderRange kGapRange{kGapSettingRange.lower, kGapSettingRange.upper, 2};
inline constexpr SliderRange kMarginRange{kOuterMarginSettingRange.lower,
                                          kOuterMarginSettingRange.upper, 2};
inline constexpr SliderRange kMasterRatioRange{kMasterRatioSettingRange.lower,
                                               kMasterRatioSettingRange.upper, 0.05};
// The windows-per-display stepper.
inline constexpr int kMinWindowsPerDisplay = kFewestWindowsSetting;
inline constexpr int kMaxWindowsPerDisplay = kMostWindowsSetting;

}  // namespace tilvar
