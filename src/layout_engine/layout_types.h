#pragma once

// The values that cross the layout engine's boundary: layout identifiers,
// display shapes, slot roles, the planner's input and its output.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/geometry.h"

namespace tilvar {

using WindowID = std::uint32_t;

enum class LayoutID { maximize, centered, columns, rows, masterStack, grid, bsp };

inline constexpr std::array<LayoutID, 7> allLayoutIDs{
    LayoutID::maximize,    LayoutID::centered, LayoutID::columns, LayoutID::rows,
    LayoutID::masterStack, LayoutID::grid,     LayoutID::bsp};

std::string_view rawValue(LayoutID layout);
// Exactly the seven raw values, case-sensitive.
std::optional<LayoutID> layoutFromRawValue(std::string_view raw);
// The user-visible title ("Master + Stack").
std::string_view title(LayoutID layout);
bool supports(LayoutID layout, int count);

enum class DisplayShape { landscape, ultrawide, portrait };

enum class SlotRole { master, stack, cell };

struct WindowInfo {
    WindowID id = 0;
    Rect frame;
    std::optional<Size> minSize;
    bool isResizable = true;
    // The planner pins the first marked window to the master slot.
    bool isFocused = false;
    // Absent: any size from the minimum up.
    std::optional<SizeSteps> sizeSteps = std::nullopt;

    friend bool operator==(const WindowInfo&, const WindowInfo&) = default;
};

struct LayoutPreferences {
    double gap = 8;
    Insets outerPadding = Insets::all(8);
    double masterRatio = 0.55;
    bool focusedIsMaster = true;
    // Values below 1 count as 1.
    int maxWindows = 9;
    double centeredWidthFraction = 0.65;
    double ultrawideAspect = 2.0;
    double portraitAspect = 1.0;
    double targetCellAspect = 1.5;
    Size minComfortableCell{480, 320};
    double ultrawideColumnMinWidth = 800;

    double clampedMasterRatio() const;
    int windowLimit() const { return maxWindows < 1 ? 1 : maxWindows; }
    friend bool operator==(const LayoutPreferences&, const LayoutPreferences&) = default;
};

DisplayShape displayShape(const Rect& area, const LayoutPreferences& preferences);

struct LayoutContext {
    Rect area;                        // the display's usable area, before outerPadding
    std::vector<WindowInfo> windows;  // priority order, most important first
    LayoutPreferences preferences;
};

// Window discovery leaves windows smaller than this out of arrangements, so
// a layout that made a window smaller would lose it from the next one.
inline constexpr Size kSmallestUsableWindow{160, 100};

struct LayoutPlan {
    LayoutID layout = LayoutID::maximize;
    std::vector<LayoutID> candidates;
    std::map<WindowID, Rect> frames;
    std::vector<WindowID> unplaced;
    bool isFeasible = true;
    // Ascending: windows within the limit that no candidate gives a usable
    // size (kSmallestUsableWindow); they have no frame and stay where they are.
    std::vector<WindowID> tooSmall = {};

    LayoutID nextLayout() const;
    LayoutID previousLayout() const;
    friend bool operator==(const LayoutPlan&, const LayoutPlan&) = default;
};

std::size_t hashValue(const WindowInfo& window);
std::size_t hashValue(const LayoutPreferences& preferences);
std::size_t hashValue(const LayoutPlan& plan);

}  // namespace tilvar

template <>
struct std::hash<tilvar::WindowInfo> {
    std::size_t operator()(const tilvar::WindowInfo& v) const { return tilvar::hashValue(v); }
};
template <>
struct std::hash<tilvar::LayoutPreferences> {
    std::size_t operator()(const tilvar::LayoutPreferences& v) const {
        return tilvar::hashValue(v);
    }
};
template <>
struct std::hash<tilvar::LayoutPlan> {
    std::size_t operator()(const tilvar::LayoutPlan& v) const { return tilvar::hashValue(v); }
};
