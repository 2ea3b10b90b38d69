#pragma once

// The layout planner: a pure function from a context snapshot to a plan.

#include <optional>
#include <vector>

#include "layout_engine/layout_types.h"

namespace tilvar {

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
