/*
 * Builds immutable layout trees of leaves, spacers and weighted splits. Each split keeps its axis,
 * children, weights and leaf total in one shared record, so copying a node copies a pointer and
 * subtrees can be shared. The leaf total is summed once in split(), which lets leafCount answer
 * without walking the tree. leafRoles walks the tree depth-first, children in list order. Equality
 * and hashValue compare structure, so trees built separately but shaped alike are equal and hash
 * alike.
 */
#include "layout_engine/layout_node.h"

#include <functional>
#include <utility>

#include "layout_engine/invariant.h"

namespace tilvar {

struct LayoutNode::Split {
    Axis axis;
    std::vector<LayoutNode> children;
    std::vector<double> weights;
    int leafCount;
};

namespace {

// Gives leaves and spacers an empty list to return by reference, with nothing allocated and no
// dangling reference.
const std::vector<LayoutNode>& noChildren() {
    static const std::vector<LayoutNode> empty;
    return empty;
}

const std::vector<double>& noWeights() {
    static const std::vector<double> empty;
    return empty;
}

// Order-sensitive, so the same children in another order generally hash differently.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

LayoutNode::LayoutNode(Kind kind, SlotRole role, std::shared_ptr<const Split> split)
    : kind_(kind), role_(role), split_(std::move(split)) {}

LayoutNode LayoutNode::leaf(SlotRole role) {
    return LayoutNode(Kind::leaf, role, nullptr);
}

LayoutNode LayoutNode::spacer() {
    return LayoutNode(Kind::spacer, SlotRole::cell, nullptr);
}

LayoutNode LayoutNode::split(Axis axis, std::vector<LayoutNode> children,
                             std::vector<double> weights) {
    TILVAR_INVARIANT(children.size() == weights.size(),
                     "a split needs exactly one weight per child");
    // Spacers add 0, so children {leaf, spacer, split of 3 leaves} give 1 + 0 + 3 = 4.
    int leaves = 0;
    for (const LayoutNode& child : children)
        leaves += child.leafCount();
    auto data =
        std::make_shared<const Split>(Split{axis, std::move(children), std::move(weights), leaves});
    return LayoutNode(Kind::split, SlotRole::cell, std::move(data));
}

LayoutNode LayoutNode::even(Axis axis, int count, SlotRole role) {
    TILVAR_INVARIANT(count >= 0, "an even split needs a count of at least 0");
    // A count of 0 yields a split with no children and leafCount 0; a count of 3 yields three role
    // leaves, each with weight 1.0.
    if (count == 1) return leaf(role);
    const auto n = static_cast<std::size_t>(count);
    return split(axis, std::vector<LayoutNode>(n, leaf(role)), std::vector<double>(n, 1.0));
}

Axis LayoutNode::axis() const {
    return split_ ? split_->axis : Axis::horizontal;
}

const std::vector<LayoutNode>& LayoutNode::children() const {
    return split_ ? split_->children : noChildren();
}

const std::vector<double>& LayoutNode::weights() const {
    return split_ ? split_->weights : noWeights();
}

int LayoutNode::leafCount() const {
    switch (kind_) {
        case Kind::leaf:
            return 1;
        case Kind::spacer:
            return 0;
        case Kind::split:
            // Only split() makes this kind, and it always sets split_, so the dereference has a
            // record to read.
            return split_->leafCount;
    }
    // Reached only by a Kind value outside the enumerators.
    return 0;
}

std::vector<SlotRole> LayoutNode::leafRoles() const {
    std::vector<SlotRole> roles;
    // The reserve is exact, because appendRoles pushes one role per counted leaf and none for
    // spacers.
    roles.reserve(static_cast<std::size_t>(leafCount()));
    appendRoles(roles);
    return roles;
}

void LayoutNode::appendRoles(std::vector<SlotRole>& roles) const {
    // Leaves and spacers have empty children(), so the recursion stops at them.
    if (kind_ == Kind::leaf) roles.push_back(role_);
    for (const LayoutNode& child : children())
        child.appendRoles(roles);
}

bool operator==(const LayoutNode& a, const LayoutNode& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case LayoutNode::Kind::leaf:
            // A leaf's role is compared, but a split's role_ is not, since it is always cell.
            return a.role_ == b.role_;
        case LayoutNode::Kind::spacer:
            return true;
        case LayoutNode::Kind::split:
            // Weights are compared with double ==, so 0.0 equals -0.0.
            return a.split_->axis == b.split_->axis && a.split_->weights == b.split_->weights &&
                   a.split_->children == b.split_->children;
    }
    return false;
}

std::size_t hashValue(const LayoutNode& node) {
    std::size_t seed = static_cast<std::size_t>(node.kind());
    switch (node.kind()) {
        case LayoutNode::Kind::leaf:
            combine(seed, static_cast<std::size_t>(node.role()));
            break;
        case LayoutNode::Kind::spacer:
            break;
        case LayoutNode::Kind::split:
            combine(seed, static_cast<std::size_t>(node.axis()));
            for (double w : node.weights())
                combine(seed, std::hash<double>{}(w == 0 ? 0.0 : w));
            for (const LayoutNode& child : node.children())
                combine(seed, hashValue(child));
            break;
    }
    return seed;
}

}  // namespace tilvar
