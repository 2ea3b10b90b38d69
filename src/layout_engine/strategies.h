#pragma once

// Which layouts suit a display shape and window count, best first, and the
// tree each layout uses. The area is the one left after the outer padding.

#include <vector>

#include "geometry/geometry.h"
#include "layout_engine/layout_node.h"
#include "layout_engine/layout_types.h"

namespace tilvar {

struct GridDimensions {
    int cols = 1;
    int rows = 1;

    friend bool operator==(const GridDimensions&, const GridDimensions&) = default;
};

class Strategies {
  public:
    explicit Strategies(const LayoutPreferences& preferences) : preferences_(preferences) {}

    // Empty for a count below 1.
    std::vector<LayoutID> candidates(int count, const Rect& area) const;
    // Stops the program for a count below 1. The tree has `count` leaves.
    LayoutNode tree(LayoutID layout, int count, const Rect& area) const;
    // The rows-by-columns shape whose cells come closest to the target aspect
    // without waste or cramped cells; (1, 1) when no shape has positive cells.
    // Stops the program for a count below 1.
    GridDimensions gridDimensions(int count, const Rect& area) const;
    // Rows hold count / rows cells, the surplus going to the first rows; the
    // column count does not change the tree.
    LayoutNode gridTree(int count, int cols, int rows) const;
    // A spiral: each step halves the remaining space and alternates the axis.
    // Stops the program for a count below 1.
    LayoutNode bspTree(int count, Axis axis) const;

  private:
    LayoutNode centeredTree() const;
    LayoutNode masterStackTree(int count, const Rect& area) const;

    LayoutPreferences preferences_;
};

}  // namespace tilvar
