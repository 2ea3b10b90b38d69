/*
 * Simulates a window system in memory. setWorld stores displays and windows, and snapshot reports
 * the windows of one known display. apply logs each request, then either holds it or moves the
 * windows at once through move. move lands each window with landedFrame, which enforces the
 * minimum and rounds to size steps, and reads back the new frame, or the old one while lateApplies
 * lasts.
 */
#include "arrange_core/simulated_window_system.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "layout_engine/invariant.h"

namespace tilvar {

namespace {

// Down to base + n x step, but up again to the first step at or above the
// minimum.
double stepped(double length, double base, double step, double minimum) {
    // slack absorbs floating-point error, so a length exactly on a step is not dropped one step
    // lower: base 10, step 5, length 25 gives (25-10)/5 = 3 steps, landing at 25.
    constexpr double slack = 1e-6;
    // A zero, negative or NaN step, or a length below base, leaves the length unchanged.
    if (!(step > 0) || length < base) return length;
    const double down = base + std::floor((length - base) / step + slack) * step;
    // If rounding down fell below the minimum, the length rounds up instead: base 0, step 10,
    // minimum 35, length 38 gives down 30, then ceil(3.5) = 4 steps, so 40.
    if (down + slack >= minimum) return down;
    return base + std::ceil((minimum - base) / step - slack) * step;
}

}  // namespace

Rect landedFrame(const SimulatedWindow& window, const Rect& target) {
    if (window.frozen || window.staysMaximized) return window.frame;
    // A fixed-size window takes the target position but keeps its own size.
    Rect landed{target.x, target.y, window.frame.w, window.frame.h};
    if (!window.isResizable) return landed;
    const Size min = window.minSize.value_or(Size::zero());
    landed.w = std::max(target.w, min.w);
    landed.h = std::max(target.h, min.h);
    if (const auto& steps = window.sizeSteps) {
        landed.w = stepped(landed.w, steps->base.w, steps->step.w, min.w);
        landed.h = stepped(landed.h, steps->base.h, steps->step.h, min.h);
    }
    return landed;
}

SimulatedWindowSystem::SimulatedWindowSystem(std::vector<SimulatedDisplay> displays,
                                             std::vector<SimulatedWindow> windows) {
    setWorld(std::move(displays), std::move(windows));
}

void SimulatedWindowSystem::setWorld(std::vector<SimulatedDisplay> displays,
                                     std::vector<SimulatedWindow> windows) {
    std::set<WindowID> ids;
    for (const SimulatedWindow& w : windows)
        TILVAR_INVARIANT(ids.insert(w.id).second, "simulated window ids must be unique");
    displays_ = std::move(displays);
    windows_ = std::move(windows);
}

const SimulatedWindow* SimulatedWindowSystem::window(WindowID id) const {
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [id](const SimulatedWindow& w) { return w.id == id; });
    return found == windows_.end() ? nullptr : &*found;
}

SimulatedWindow* SimulatedWindowSystem::window(WindowID id) {
    return const_cast<SimulatedWindow*>(std::as_const(*this).window(id));
}

std::optional<DisplaySnapshot> SimulatedWindowSystem::targetDisplay() {
    if (displays_.empty()) return std::nullopt;
    const SimulatedDisplay& d = displays_.front();
    return DisplaySnapshot{d.id, d.name, d.visibleFrame};
}

WindowSnapshot SimulatedWindowSystem::snapshot(const DisplaySnapshot& display,
                                               std::optional<WindowID> focusedID) {
    WindowSnapshot snapshot;
    const bool known = std::any_of(displays_.begin(), displays_.end(),
                                   [&](const SimulatedDisplay& d) { return d.id == display.id; });
    if (!known) return snapshot;
    for (const SimulatedWindow& w : windows_) {
        if (w.display != display.id) continue;
        snapshot.windows.push_back(WindowInfo{w.id, w.frame,
                                              w.reportsMinSize ? w.minSize : std::nullopt,
                                              w.isResizable, focusedID == w.id, w.sizeSteps});
        snapshot.appNames[w.id] = w.appName;
        if (w.bundleID) snapshot.bundleIDs[w.id] = *w.bundleID;
        snapshot.titles[w.id] = w.title;
    }
    return snapshot;
}

void SimulatedWindowSystem::apply(const FrameTargets& targets,
                                  std::function<void(FrameReadBack)> completion) {
    // Every request is logged before the hold check, so held applies appear in applyRequests too.
    applyRequests_.push_back(targets);
    if (holdNext_ && !held_) {  // one held apply at a time; a later hold waits for the next
        holdNext_ = false;
        held_ = HeldApply{targets, std::move(completion)};
        return;
    }
    FrameReadBack readBack = move(targets);
    // Nothing of this object is touched after the completion: it may start
    // the next apply or drop the last owner of this backend.
    completion(std::move(readBack));
}

bool SimulatedWindowSystem::releaseHeldApply() {
    if (!held_) return false;
    // Moves the held apply out and clears held_ before completing, so the completion can hold or
    // start another apply.
    HeldApply held = std::move(*held_);
    held_.reset();
    FrameReadBack readBack = move(held.targets);
    held.completion(std::move(readBack));
    return true;
}

FrameReadBack SimulatedWindowSystem::move(const FrameTargets& targets) {
    FrameReadBack readBack;
    // Reset on each move, so it describes only the apply now completing.
    keptMaximized_.clear();
    for (const auto& [id, target] : targets) {
        SimulatedWindow* w = window(id);
        if (w == nullptr || w->gone) {
            readBack[id] = std::nullopt;
            continue;
        }
        if (w->staysMaximized) keptMaximized_.insert(id);
        const Rect before = w->frame;
        w->frame = landedFrame(*w, target);
        // The window has moved, yet the old frame is read back while lateApplies lasts: with
        // lateApplies 1, the first apply reads back the old frame and the second reads back the
        // new one.
        readBack[id] = w->lateApplies > 0 ? before : w->frame;
        if (w->lateApplies > 0) --w->lateApplies;
    }
    return readBack;
}

}  // namespace tilvar
