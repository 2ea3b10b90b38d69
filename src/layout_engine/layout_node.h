#pragma once

// A layout as a tree of weighted splits whose leaves are window slots.
// Leaves are numbered depth-first, children in list order; that number is
// the slot index used by the solver, the assigner and the planner alike.

#include <cstddef>
#include <memory>
#include <vector>

#include "geometry/geometry.h"
#include "layout_engine/layout_types.h"

namespace tilvar {

class LayoutNode {
  public:
    enum class Kind { leaf, split, spacer };

    static LayoutNode leaf(SlotRole role);
    // Stops the program unless there is exactly one weight per child.
    // A negative weight counts as 0 when the extent is shared out.
    static LayoutNode split(Axis axis, std::vector<LayoutNode> children,
                            std::vector<double> weights);
    // Takes a share of its parent's extent but holds no slot.
    static LayoutNode spacer();
    // A bare leaf for count 1, otherwise a split of count equal leaves.
    static LayoutNode even(Axis axis, int count, SlotRole role);

    Kind kind() const { return kind_; }
    // The leaf's role; meaningless for other kinds.
    SlotRole role() const { return role_; }
    // For a split; other kinds answer horizontal and empty lists.
    Axis axis() const;
    const std::vector<LayoutNode>& children() const;
    const std::vector<double>& weights() const;

    std::vector<SlotRole> leafRoles() const;
    int leafCount() const;

    friend bool operator==(const LayoutNode& a, const LayoutNode& b);

  private:
    struct Split;
    LayoutNode(Kind kind, SlotRole role, std::shared_ptr<const Split> split);
    void appendRoles(std::vector<SlotRole>& roles) const;

    Kind kind_ = Kind::spacer;
    SlotRole role_ = SlotRole::cell;
    // Shared and immutable, so copying a tree copies one pointer.
    std::shared_ptr<const Split> split_;
};

std::size_t hashValue(const LayoutNode& node);

}  // namespace tilvar

template <>
struct std::hash<tilvar::LayoutNode> {
    std::size_t operator()(const tilvar::LayoutNode& n) const { return tilvar::hashValue(n); }
};
