#pragma once

// The frames the Layouts pane's diagram draws: three windows in master +
// stack on a 1440 x 900 screen, planned by the real planner with the
// pane's gap, margin and master ratio, the focused window (1) first.

#include <vector>

#include "geometry/geometry.h"

namespace tilvar {

inline constexpr Size kPreviewScreen{1440, 900};

// Empty when the planner has no plan (for instance a margin that leaves no room).
std::vector<Rect> previewSlots(Size screen, double gap, double margin, double ratio);

}  // namespace tilvar
