#pragma once

// Turns a layout tree, an area and one minimum size per slot into one frame
// per slot. When the minimums cannot all be met every slot is still framed
// (shrunk towards a common floor) and the result says it is infeasible.

#include <utility>
#include <vector>

#include "geometry/geometry.h"
#include "layout_engine/layout_node.h"

namespace tilvar {

class FrameSolver {
  public:
    struct Result {
        std::vector<Rect> frames;  // one per leaf, in leaf order
        bool feasible = true;

        friend bool operator==(const Result&, const Result&) = default;
    };

    // `gap` separates adjacent children of every split.
    explicit FrameSolver(double gap = 0) : gap_(gap) {}
    double gap() const { return gap_; }

    // The smallest extent the subtree can take; `start` is the leaf index of
    // its first leaf. Stops the program when a leaf index is outside `mins`.
    Size minimumSize(const LayoutNode& node, const std::vector<Size>& mins, int start) const;

    // Splits `total` among siblings by weight, respecting their minimums
    // (0.5 points of slack). When they cannot fit, the weights are ignored,
    // every child gets at least min(160, total / n) and the flag is false.
    static std::pair<std::vector<double>, bool> distribute(double total,
                                                           const std::vector<double>& weights,
                                                           const std::vector<double>& mins);

    // Stops the program unless there is one minimum per leaf of `tree`.
    Result solve(const LayoutNode& tree, const Rect& area, const std::vector<Size>& mins) const;

  private:
    void layout(const LayoutNode& node, const Rect& rect, const std::vector<Size>& mins,
                int& cursor, std::vector<Rect>& frames, bool& feasible) const;

    double gap_ = 0;
};

}  // namespace tilvar
