/*
 * Turns a context of area, windows and preferences into a LayoutPlan with a frame for each window.
 * The public entry points cut the window list to the preference limit and inset the area by the
 * outer padding. framed then takes the layout tree from Strategies and runs refine, which
 * alternates SlotAssigner and FrameSolver to match windows with slots. It applies any rotation and
 * fits each window into its slot. plan tries the other candidate layouts when a window would end
 * up too small, and drops the frames of windows that stay too small.
 */
#include "layout_engine/layout_engine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "layout_engine/frame_solver.h"
#include "layout_engine/invariant.h"
#include "layout_engine/layout_node.h"
#include "layout_engine/size_step_fit.h"
#include "layout_engine/slot_assigner.h"
#include "layout_engine/strategies.h"

namespace tilvar {

namespace {

// Assignment and solving alternate so slots are sized for the windows that
// land in them; a few passes settle it.
constexpr int refinementPasses = 4;
// A later pass must move windows less by more than this to win.
constexpr double movementMargin = 1e-9;

using Assignment = std::vector<int>;

// a[slot] is the index into `windows` of the window that sits in that slot.
const WindowInfo& windowIn(const std::vector<WindowInfo>& windows, const Assignment& a,
                           std::size_t slot) {
    return windows[static_cast<std::size_t>(a[slot])];
}

// A window that cannot be resized needs its own size as its minimum.
std::vector<Size> minimumsFor(const std::vector<WindowInfo>& windows, const Assignment& a) {
    // Indexed by slot, not by window, matching the order the solver takes minimums in.
    std::vector<Size> mins(a.size());
    for (std::size_t s = 0; s < a.size(); ++s) {
        const WindowInfo& w = windowIn(windows, a, s);
        if (!w.isResizable)
            mins[s] = w.frame.size();
        else
            mins[s] = w.minSize.value_or(Size::zero());
    }
    return mins;
}

// Sums the absolute changes of x, y, w and h over all slots. For example, a window at
// (0,0,100,100) given (10,0,90,100) adds 20.
double movement(const std::vector<WindowInfo>& windows, const Assignment& a,
                const std::vector<Rect>& frames) {
    double total = 0;
    for (std::size_t s = 0; s < a.size(); ++s) {
        const Rect& from = windowIn(windows, a, s).frame;
        const Rect& to = frames[s];
        total += std::abs(from.x - to.x) + std::abs(from.y - to.y) + std::abs(from.w - to.w) +
                 std::abs(from.h - to.h);
    }
    return total;
}

struct Refined {
    Assignment assignment;
    FrameSolver::Result solved;
};

Refined refine(const LayoutNode& tree, const std::vector<SlotRole>& roles,
               const std::vector<WindowInfo>& windows, const Rect& area, const FrameSolver& solver,
               const SlotAssigner& assigner) {
    // The first solve uses zero minimums, so the slots come only from the tree and the area,
    // before any window is assigned.
    std::vector<Rect> slots =
        solver.solve(tree, area, std::vector<Size>(windows.size(), Size::zero())).frames;
    std::vector<Assignment> seen;
    Refined best;
    double bestMovement = 0;
    for (int pass = 0; pass < refinementPasses; ++pass) {
        Assignment a = assigner.assign(windows, slots, roles, area);
        // A repeated assignment means later passes would only cycle, so the loop stops.
        if (std::find(seen.begin(), seen.end(), a) != seen.end()) break;
        FrameSolver::Result solved = solver.solve(tree, area, minimumsFor(windows, a));
        const double moved = movement(windows, a, solved.frames);
        // The next pass assigns windows against slots sized for this assignment's minimums.
        slots = solved.frames;
        // Pass 0 always sets `best`. A later pass replaces it only when it moves windows less by
        // more than the margin, so near-ties keep the earlier result.
        if (pass == 0 || moved < bestMovement - movementMargin) {
            bestMovement = moved;
            best = {a, std::move(solved)};
        }
        seen.push_back(std::move(a));
    }
    return best;
}

// Every window moves `shift` slots forward in leaf order.
Assignment rotated(const Assignment& a, int shift) {
    // For example, with n=3 and shift=1, the window in slot 0 goes to slot 1 and the one in slot 2
    // goes to slot 0. n must be above zero.
    const std::size_t n = a.size();
    Assignment result(n);
    for (std::size_t s = 0; s < n; ++s)
        result[(s + static_cast<std::size_t>(shift)) % n] = a[s];
    return result;
}

// A fixed-size window keeps its size, centred on its slot; one that takes
// only certain sizes gets the largest that fits.
Rect windowFrame(const WindowInfo& w, const Rect& slot, const Rect& area) {
    // A resizable window without size steps fills its slot exactly.
    if (!w.isResizable) return slot.centered(w.frame.size(), area);
    if (!w.sizeSteps) return slot;
    return fitToSizeSteps(slot, *w.sizeSteps, w.minSize.value_or(Size::zero()), area);
}

// Whether the window would end up smaller than tilvar arranges: its frame,
// unless its own minimum keeps it larger. Half a point of slack: frames
// become whole pixels at the window system.
bool isTooSmall(const Rect& frame, const std::optional<Size>& minimum) {
    // The half point lets a frame just under the usable size, by up to 0.5, still count, because
    // rounding to whole pixels may bring it up. A minimum larger than the frame counts instead of
    // the frame.
    constexpr double rounding = 0.5;
    const Size least = minimum.value_or(Size::zero());
    return std::max(frame.w, least.w) + rounding < kSmallestUsableWindow.w ||
           std::max(frame.h, least.h) + rounding < kSmallestUsableWindow.h;
}

}  // namespace

std::vector<LayoutID> LayoutEngine::candidates(int count, const Rect& area,
                                               const LayoutPreferences& preferences) const {
    // Uses the padded area, as plan does, so both list the same candidates.
    return Strategies(preferences).candidates(count, area.inset(preferences.outerPadding));
}

std::optional<LayoutPlan> LayoutEngine::plan(const LayoutContext& context,
                                             std::optional<LayoutID> layout, int rotation) const {
    const auto placed = placedWindows(context);
    const Rect area = context.area.inset(context.preferences.outerPadding);
    // No plan when there are no windows, or when the padding leaves no positive width or height.
    if (placed.empty() || area.w <= 0 || area.h <= 0) return std::nullopt;
    const Strategies strategies(context.preferences);
    const int n = static_cast<int>(placed.size());
    const std::vector<LayoutID> candidates = strategies.candidates(n, area);
    TILVAR_INVARIANT(!candidates.empty(), "every window count has a candidate layout");
    // A requested layout is used only when it supports n windows; otherwise the first candidate is
    // used.
    const LayoutID chosen = layout && supports(*layout, n) ? *layout : candidates.front();

    LayoutPlan plan = framed(context, placed, chosen, rotation);
    // When the chosen layout leaves some window too small, the other candidates are tried in order
    // with the same rotation, and the first one without such a window is returned.
    if (plan.tooSmall.empty()) return plan;
    for (LayoutID other : candidates) {
        if (other == chosen) continue;
        LayoutPlan alternative = framed(context, placed, other, rotation);
        if (alternative.tooSmall.empty()) return alternative;
    }
    // No layout gives them a usable size: they stay where they are, whole.
    for (WindowID id : plan.tooSmall)
        plan.frames.erase(id);
    return plan;
}

std::vector<LayoutID> LayoutEngine::usableCandidates(const LayoutContext& context) const {
    const auto placed = placedWindows(context);
    const Rect area = context.area.inset(context.preferences.outerPadding);
    if (placed.empty() || area.w <= 0 || area.h <= 0) return {};
    std::vector<LayoutID> usable;
    for (LayoutID candidate :
         Strategies(context.preferences).candidates(static_cast<int>(placed.size()), area))
        if (framed(context, placed, candidate, 0).tooSmall.empty()) usable.push_back(candidate);
    return usable;
}

std::vector<WindowInfo> LayoutEngine::placedWindows(const LayoutContext& context) {
    // The windows kept are the first ones in context order; framed lists the rest as unplaced.
    const std::size_t limit = static_cast<std::size_t>(context.preferences.windowLimit());
    const std::size_t count = std::min(context.windows.size(), limit);
    return {context.windows.begin(), context.windows.begin() + static_cast<std::ptrdiff_t>(count)};
}

LayoutPlan LayoutEngine::framed(const LayoutContext& context, const std::vector<WindowInfo>& placed,
                                LayoutID layout, int rotation) {
    const LayoutPreferences& prefs = context.preferences;
    const Rect area = context.area.inset(prefs.outerPadding);
    const std::size_t placedCount = placed.size();
    LayoutPlan plan;
    // Windows beyond the placed count are listed as unplaced, in context order.
    for (std::size_t i = placedCount; i < context.windows.size(); ++i)
        plan.unplaced.push_back(context.windows[i].id);
    const int n = static_cast<int>(placedCount);
    const Strategies strategies(prefs);
    plan.candidates = strategies.candidates(n, area);
    plan.layout = layout;

    const LayoutNode tree = strategies.tree(plan.layout, n, area);
    const std::vector<SlotRole> roles = tree.leafRoles();
    TILVAR_INVARIANT(roles.size() == placedCount, "a layout tree has one leaf per window");
    const FrameSolver solver(prefs.gap);
    // A rotation asks for other slots than the natural ones, so pinning would undo it.
    const SlotAssigner assigner(rotation == 0 && prefs.focusedIsMaster);
    Refined best = refine(tree, roles, placed, area, solver, assigner);

    // Reduces any rotation to 0..n-1, so rotation -1 with n=3 gives shift 2 and rotation 4 gives
    // 1. n is above zero because the callers return early when no window is placed.
    const int shift = ((rotation % n) + n) % n;
    if (shift != 0) {
        best.assignment = rotated(best.assignment, shift);
        // Solved again because the minimums follow their windows into the new slots.
        best.solved = solver.solve(tree, area, minimumsFor(placed, best.assignment));
    }

    for (std::size_t s = 0; s < placedCount; ++s) {
        const WindowInfo& w = windowIn(placed, best.assignment, s);
        const Rect frame = windowFrame(w, best.solved.frames[s], area);
        plan.frames[w.id] = frame;
        // A window that cannot be resized is never counted as too small.
        if (w.isResizable && isTooSmall(frame, w.minSize)) plan.tooSmall.push_back(w.id);
    }
    // Sorted so that the ids come out ascending whatever their slot order.
    std::sort(plan.tooSmall.begin(), plan.tooSmall.end());
    plan.isFeasible = best.solved.feasible;
    return plan;
}

}  // namespace tilvar
