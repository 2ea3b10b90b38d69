#pragma once

// The records window discovery hands out.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/geometry.h"

namespace tilvar {

// The client window's XID (the same alias the layout engine uses).
using WindowID = std::uint32_t;

struct DiscoveredWindow {
    WindowID id = 0;
    Rect frame;  // the outer frame, decorations included, root coordinates
    // WM_NORMAL_HINTS' minimum grown by the decorations; absent without hints.
    std::optional<Size> minSize;
    bool isResizable = true;
    bool isFocused = false;
    std::optional<std::int32_t> pid;  // _NET_WM_PID; absent when the client sets none
    std::string appName;
    std::optional<std::string> bundleID;  // the application id: WM_CLASS's class part
    std::string title;
    int zIndex = 0;  // 0 is frontmost; counts every client of the stacking list
    std::optional<SizeSteps> sizeSteps = std::nullopt;  // WM_NORMAL_HINTS' increments and aspect

    friend bool operator==(const DiscoveredWindow&, const DiscoveredWindow&) = default;
};

struct SkippedWindow {
    WindowID id = 0;
    std::string appName;
    std::string reason;  // one of skip_reason below

    // "#4711 XTerm: too small"
    std::string description() const;
    friend bool operator==(const SkippedWindow&, const SkippedWindow&) = default;
};

namespace skip_reason {
inline constexpr std::string_view offScreen = "off screen";
inline constexpr std::string_view excluded = "excluded";
inline constexpr std::string_view tooSmall = "too small";
inline constexpr std::string_view vanished = "window vanished";
inline constexpr std::string_view minimized = "minimized";
inline constexpr std::string_view fullScreen = "full screen";
// "not a standard window (dialog)"
std::string notStandard(std::string_view typeName);
}  // namespace skip_reason

}  // namespace tilvar
