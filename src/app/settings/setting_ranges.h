#pragma once

// The values the layout settings can take: what the Layouts pane offers. A
// stored value outside is brought to the nearest end when it is loaded, so
// that nothing downstream meets a gap of 1e300 or a negative window count.

namespace tilvar {

struct SettingRange {
    double lower = 0;
    double upper = 0;
};

inline constexpr SettingRange kGapSettingRange{0, 32};
inline constexpr SettingRange kOuterMarginSettingRange{0, 48};
inline constexpr SettingRange kMasterRatioSettingRange{0.3, 0.8};
inline constexpr int kFewestWindowsSetting = 2;
inline constexpr int kMostWindowsSetting = 16;

}  // namespace tilvar
