#pragma once

// The layout planner: a pure function from a context snapshot to a plan.

#include <cstddef>
#include <optional>
#include <vector>

#include "layout_engine/layout_types.h"

namespace tilvar {

// Placing is quadratic beyond a dozen windows; callers that take their windows
// from outside refuse to place more than this many rather than run for seconds.
inline constexpr std::size_t kMaxPlacedWindows = 1000;

class LayoutEngine {
  public:
    // Candidates for the area after outerPadding, with the count unchanged.
    std::vector<LayoutID> candidates(int count, const Rect& area,
                                     const LayoutPreferences& preferences) const;

    // No plan when nothing is to be placed or the padded area is empty.
    std::optional<LayoutPlan> plan(const LayoutContext& context,
                                   std::optional<LayoutID> layout = std::nullopt,
                                   int rotation = 0) const;
};

}  // namespace tilvar
