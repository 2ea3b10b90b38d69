#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "geometry/geometry.h"

namespace tilvar {

// One monitor, in root coordinates (top-left origin, pixels).
struct DisplayInfo {
    // The RandR monitor's name atom: stable while the X server runs.
    std::uint32_t id = 0;
    // Stable across sessions: the monitor's EDID identity, else its name.
    std::string uuid;
    // The EDID display name, else the monitor name ("DP-1").
    std::string name;
    Rect frame;
    // The frame less what panels reserve: struts, and the window manager's own
    // panels as far as its work area tells.
    Rect visibleFrame;

    // "DP-1 [412] frame (0, 0 1920x1080) visible (0, 0 1920x1050)"
    std::string description() const;
    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

std::size_t hashValue(const DisplayInfo& display);

}  // namespace tilvar

template <>
struct std::hash<tilvar::DisplayInfo> {
    std::size_t operator()(const tilvar::DisplayInfo& d) const { return tilvar::hashValue(d); }
};
