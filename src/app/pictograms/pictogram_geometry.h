#pragma once

// Where a pictogram's parts lie. A pictogram is a miniature screen outline
// with the action's target region, or the layout's slots, filled in. Its
// design box is 20 x 14 units (y downwards): the outline is the rectangle
// (1, 1.5, 18, 11) with corner radius 2, stroked 1.2 wide; the filled parts
// lie in the inner area (3, 3.5, 14, 7) as rounded rectangles of radius 0.8.
// Regions here are unit rectangles: fractions 0...1 of the inner area.

#include <optional>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "layout_engine/layout_types.h"
#include "layout_engine/window_action.h"

namespace tilvar::pictogram {

inline constexpr Size kDesignSize{20, 14};
inline constexpr Rect kOutline{1, 1.5, 18, 11};
inline constexpr double kOutlineRadius = 2;
inline constexpr double kOutlineWidth = 1.2;
inline constexpr Rect kInnerArea{3, 3.5, 14, 7};
inline constexpr double kRegionRadius = 0.8;

// A unit rectangle in design units: (inner.x + u.x * inner.w, ...).
Rect place(const Rect& unit);

// "leftHalf"; "layout-columns-3". Window counts are written as given, so a
// count of 0 has a key of its own.
std::string cacheKey(WindowAction action);
std::string cacheKey(LayoutID layout, int windowCount);

// The action's target as a unit rectangle; absent for the actions shown by
// a symbol instead.
std::optional<Rect> actionRegion(WindowAction action);

// The slots the planner makes for `layout` and max(windowCount, 1) windows
// on a 16:10 screen with thin gaps and no margin, as unit rectangles in the
// planner's order of window ids. Empty when the planner makes no plan.
std::vector<Rect> layoutRegions(LayoutID layout, int windowCount);

}  // namespace tilvar::pictogram
