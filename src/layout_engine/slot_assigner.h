#pragma once

// Decides which window goes into which slot, disturbing the windows least:
// near where they are, of a similar shape, large enough for their minimum
// size. Up to 12 windows are matched exactly; beyond that a greedy pass runs.

#include <utility>
#include <vector>

#include "geometry/geometry.h"
#include "layout_engine/layout_types.h"

namespace tilvar {

class SlotAssigner {
  public:
    // Most windows matched exactly; the search grows with 2^k * k.
    static constexpr int exactLimit = 12;

    explicit SlotAssigner(bool pinFocusedToMaster = false)
        : pinFocusedToMaster_(pinFocusedToMaster) {}
    bool pinFocusedToMaster() const { return pinFocusedToMaster_; }

    // Entry s of the result is the index into `windows` of the window placed
    // in slot s. `area` is the padded layout area. Stops the program unless
    // the three lists have the same length.
    std::vector<int> assign(const std::vector<WindowInfo>& windows, const std::vector<Rect>& slots,
                            const std::vector<SlotRole>& roles, const Rect& area) const;

    // The disturbance of moving `window` into `slot` of the padded `area`:
    // centre distance relative to the area's diagonal, aspect mismatch, and
    // a penalty for a slot smaller than the window's minimum size.
    static double cost(const WindowInfo& window, const Rect& slot, const Rect& area);

  private:
    // Exact minimum-cost matching of `windows` (positions in window order)
    // to `slots`, both of length k; `costs` holds k * k entries, row = window
    // position. Returns (window, slot) pairs, last window first; empty when
    // no finite total exists.
    static std::vector<std::pair<int, int>> optimalMatching(const std::vector<int>& windows,
                                                            const std::vector<int>& slots,
                                                            const std::vector<double>& costs);

    bool pinFocusedToMaster_ = false;
};

}  // namespace tilvar
