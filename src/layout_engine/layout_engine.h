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

    // No plan when nothing is to be placed or the padded area is empty. A
    // layout that would make a window smaller than kSmallestUsableWindow
    // gives way to the first candidate that does not; when every candidate
    // would, the requested (or first) one is used without those windows,
    // which the plan lists as tooSmall.
    std::optional<LayoutPlan> plan(const LayoutContext& context,
                                   std::optional<LayoutID> layout = std::nullopt,
                                   int rotation = 0) const;

    // The candidates, in order, whose plan gives every window a usable size:
    // the ones cycling steps through. Empty when none does.
    std::vector<LayoutID> usableCandidates(const LayoutContext& context) const;

  private:
    // The windows within the limit, most important first.
    static std::vector<WindowInfo> placedWindows(const LayoutContext& context);
    // The plan of exactly `layout` (which supports the count), every placed
    // window framed; tooSmall names those framed below the usable size.
    static LayoutPlan framed(const LayoutContext& context, const std::vector<WindowInfo>& placed,
                             LayoutID layout, int rotation);
};

}  // namespace tilvar
