/*
 * Frames a layout tree top-down: each split measures its children with minimumSize, lets
 * distribute divide the length left after gaps, and recurses into each strip, while each leaf
 * takes its strip at the next index of a shared cursor. Any minimum that is not met clears the
 * feasible flag.
 */
#include "layout_engine/frame_solver.h"

#include <algorithm>
#include <cstddef>

#include "layout_engine/invariant.h"

namespace tilvar {

namespace {

// Slack for minimums that miss by rounding, and the smallest size a child
// keeps when minimums do not fit.
constexpr double fitSlack = 0.5;
constexpr double infeasibleFloor = 160;
constexpr double shareTolerance = 1e-9;

double along(const Size& size, Axis axis) {
    return axis == Axis::horizontal ? size.w : size.h;
}

double across(const Size& size, Axis axis) {
    return axis == Axis::horizontal ? size.h : size.w;
}

// Shares what pinned children leave among the free ones by weight, pinning to its minimum any
// child whose share falls short, until a pass pins none. For total 300, weights 1, 1, 1 and mins
// 0, 0, 150, the first pass gives 100 each and pins the third; the second splits the remaining 150
// as 75 and 75.
std::vector<double> distributeFeasibly(double total, const std::vector<double>& weights,
                                       const std::vector<double>& mins) {
    const std::size_t n = weights.size();
    std::vector<double> sizes(n, 0);
    std::vector<bool> free(n, true);
    std::size_t freeCount = n;
    bool changed = true;
    while (changed && freeCount > 0) {
        // Every share of one pass uses the remainder and weight sum from its start.
        double fixed = 0;
        double weightSum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!free[i])
                fixed += mins[i];
            else
                weightSum += std::max(weights[i], 0.0);
        }
        const double remaining = total - fixed;
        const double passFree = static_cast<double>(freeCount);
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!free[i]) continue;
            // Negative weights count as zero; when every free weight is zero, the remainder is
            // split evenly.
            const double share = weightSum > 0 ? std::max(weights[i], 0.0) * remaining / weightSum
                                               : remaining / passFree;
            // The tiny tolerance keeps a share that meets its minimum up to rounding from being
            // pinned.
            if (share < mins[i] - shareTolerance) {
                free[i] = false;
                --freeCount;
                changed = true;
            } else {
                sizes[i] = share;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (!free[i]) sizes[i] = mins[i];
    return sizes;
}

// Gives each child floor = min(160, total / n) plus its minimum's excess over that floor, scaled
// so the sizes sum to total. For total 400 and mins 300, 300: floor 160, excess 280, scale 80 /
// 280, so each gets 140 x 2/7 + 160 = 200.
std::vector<double> distributeInfeasibly(double total, const std::vector<double>& mins) {
    const std::size_t n = mins.size();
    const double count = static_cast<double>(n);
    const double floor = std::min(infeasibleFloor, total / count);
    std::vector<double> floored(n);
    double flooredSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        floored[i] = std::max(mins[i], floor);
        flooredSum += floored[i];
    }
    const double excess = flooredSum - count * floor;
    const double scale = excess > 0 ? std::max(total - count * floor, 0.0) / excess : 0;
    std::vector<double> sizes(n);
    for (std::size_t i = 0; i < n; ++i)
        sizes[i] = (floored[i] - floor) * scale + floor;
    return sizes;
}

}  // namespace

// Sums the children's minimums along the split's axis plus one gap per adjacent pair, and takes
// the largest across it; a spacer adds nothing itself but still takes a gap.
Size FrameSolver::minimumSize(const LayoutNode& node, const std::vector<Size>& mins,
                              int start) const {
    switch (node.kind()) {
        case LayoutNode::Kind::leaf:
            TILVAR_INVARIANT(start >= 0 && static_cast<std::size_t>(start) < mins.size(),
                             "leaf index outside the minimum sizes");
            return mins[static_cast<std::size_t>(start)];
        case LayoutNode::Kind::spacer:
            return Size::zero();
        case LayoutNode::Kind::split:
            break;
    }
    const Axis axis = node.axis();
    double alongSum = 0;
    double acrossMax = 0;
    int childStart = start;
    for (const LayoutNode& child : node.children()) {
        const Size size = minimumSize(child, mins, childStart);
        alongSum += along(size, axis);
        acrossMax = std::max(acrossMax, across(size, axis));
        childStart += child.leafCount();
    }
    alongSum += gap_ * static_cast<double>(static_cast<int>(node.children().size()) - 1);
    return axis == Axis::horizontal ? Size{alongSum, acrossMax} : Size{acrossMax, alongSum};
}

std::pair<std::vector<double>, bool> FrameSolver::distribute(double total,
                                                             const std::vector<double>& weights,
                                                             const std::vector<double>& mins) {
    TILVAR_INVARIANT(weights.size() == mins.size(), "distribute needs one minimum per weight");
    if (weights.empty()) return {{}, true};
    double minSum = 0;
    for (double m : mins)
        minSum += m;
    // Minimums up to half a point over total still count as fitting; the weighted pass then pins
    // them, so the sizes slightly exceed total.
    if (minSum <= total + fitSlack) return {distributeFeasibly(total, weights, mins), true};
    return {distributeInfeasibly(total, mins), false};
}

FrameSolver::Result FrameSolver::solve(const LayoutNode& tree, const Rect& area,
                                       const std::vector<Size>& mins) const {
    TILVAR_INVARIANT(mins.size() == static_cast<std::size_t>(tree.leafCount()),
                     "solve needs exactly one minimum size per leaf");
    Result result{std::vector<Rect>(mins.size(), Rect::zero()), true};
    int cursor = 0;
    layout(tree, area, mins, cursor, result.frames, result.feasible);
    return result;
}

void FrameSolver::layout(const LayoutNode& node, const Rect& rect, const std::vector<Size>& mins,
                         int& cursor, std::vector<Rect>& frames, bool& feasible) const {
    // A spacer frames nothing and leaves the cursor alone, as it has no leaf index.
    if (node.kind() == LayoutNode::Kind::spacer) return;
    if (node.kind() == LayoutNode::Kind::leaf) {
        const auto i = static_cast<std::size_t>(cursor);
        TILVAR_INVARIANT(cursor >= 0 && i < mins.size() && i < frames.size(),
                         "leaf index outside the minimums or frames");
        // distribute checks only the split's axis, so the across-axis minimum is checked here,
        // with the same half-point slack.
        if (rect.w + fitSlack < mins[i].w || rect.h + fitSlack < mins[i].h) feasible = false;
        frames[i] = rect;
        ++cursor;
        return;
    }
    const Axis axis = node.axis();
    const std::vector<LayoutNode>& children = node.children();
    const int k = static_cast<int>(children.size());
    std::vector<double> childMins;
    childMins.reserve(children.size());
    int childStart = cursor;
    for (const LayoutNode& child : children) {
        // childStart begins at cursor, this split's first leaf index, so each child's minimumSize
        // reads its own slice of mins.
        childMins.push_back(along(minimumSize(child, mins, childStart), axis));
        childStart += child.leafCount();
    }
    const double available = std::max(0.0, rect.length(axis) - static_cast<double>(k - 1) * gap_);
    const auto [sizes, ok] = distribute(available, node.weights(), childMins);
    if (!ok) feasible = false;
    double position = axis == Axis::horizontal ? rect.minX() : rect.minY();
    for (std::size_t j = 0; j < children.size(); ++j) {
        const Rect child = axis == Axis::horizontal ? Rect{position, rect.y, sizes[j], rect.h}
                                                    : Rect{rect.x, position, rect.w, sizes[j]};
        layout(children[j], child, mins, cursor, frames, feasible);
        position += sizes[j] + gap_;
    }
}

}  // namespace tilvar
