#pragma once

// The vocabulary of single-window actions: raw values (persisted and used in
// shortcut names), titles, groups and the region of the area each one targets.

#include <array>
#include <optional>
#include <string_view>

#include "geometry/geometry.h"

namespace tilvar {

enum class WindowAction {
    leftHalf,
    rightHalf,
    centerHalf,
    topHalf,
    bottomHalf,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    firstThird,
    centerThird,
    lastThird,
    firstTwoThirds,
    centerTwoThirds,
    lastTwoThirds,
    firstFourth,
    secondFourth,
    thirdFourth,
    lastFourth,
    firstThreeFourths,
    lastThreeFourths,
    topLeftSixth,
    topCenterSixth,
    topRightSixth,
    bottomLeftSixth,
    bottomCenterSixth,
    bottomRightSixth,
    maximize,
    almostMaximize,
    maximizeHeight,
    larger,
    smaller,
    center,
    moveLeft,
    moveRight,
    moveUp,
    moveDown,
    restore,
    nextDisplay,
    previousDisplay,
};

inline constexpr int kWindowActionCount = static_cast<int>(WindowAction::previousDisplay) + 1;

// Declaration order, which every list of actions follows.
inline constexpr std::array<WindowAction, kWindowActionCount> allWindowActions = [] {
    std::array<WindowAction, kWindowActionCount> all{};
    for (int i = 0; i < kWindowActionCount; ++i)
        all[i] = static_cast<WindowAction>(i);
    return all;
}();

// WindowAction.Group.
enum class WindowActionGroup { halves, corners, thirds, fourths, sixths, size, move, display };

inline constexpr std::array<WindowActionGroup, 8> allWindowActionGroups{
    WindowActionGroup::halves,  WindowActionGroup::corners, WindowActionGroup::thirds,
    WindowActionGroup::fourths, WindowActionGroup::sixths,  WindowActionGroup::size,
    WindowActionGroup::move,    WindowActionGroup::display};

// WindowAction.Span: a target region in fractions of the area; 0 is the
// area's left or top edge, 1 its right or bottom edge.
struct WindowActionSpan {
    double minX = 0;
    double maxX = 1;
    double minY = 0;
    double maxY = 1;

    friend bool operator==(const WindowActionSpan&, const WindowActionSpan&) = default;
};

// The raw value is the case name; it is also the action's id.
std::string_view rawValue(WindowAction action);
// Exactly the raw values, case-sensitive.
std::optional<WindowAction> windowActionFromRawValue(std::string_view raw);
std::string_view title(WindowAction action);
WindowActionGroup group(WindowAction action);

std::string_view rawValue(WindowActionGroup group);
std::optional<WindowActionGroup> windowActionGroupFromRawValue(std::string_view raw);

// The halves along an edge cycle 1/2, 2/3, 1/3 with the repeat count (negative
// counts too); every other action up to maximize has a fixed span; the rest none.
std::optional<WindowActionSpan> span(WindowAction action, int repeatCount);
// The span at repeat count 0 as a rectangle; almostMaximize and maximizeHeight
// have a fixed one without a span.
std::optional<Rect> unitRect(WindowAction action);

}  // namespace tilvar
