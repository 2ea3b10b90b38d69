// What a command would do right now: the one planning step behind perform
// and preview.

#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/primary_window.h"

namespace tilvar {

// Fills Planning step by step and returns early with the later fields left empty: with no display
// there is no snapshot or plan, and with no windows there is no resolution or plan. Callers tell
// the cases apart by which fields are set.
ArrangeCoordinator::Planning ArrangeCoordinator::planArrangement(
    Action action, std::optional<WindowID> focusedID, std::optional<WindowID> primaryID,
    std::optional<DisplaySnapshot> display) {
    Planning planning;
    // A display passed in by the caller takes precedence over the backend's target display.
    planning.display = display ? std::move(display) : backend_->targetDisplay();
    if (!planning.display) return planning;
    planning.snapshot = backend_->snapshot(*planning.display, focusedID);
    // The primary is resolved first so markPrimary can flag it; learned minimum sizes are applied
    // after marking.
    planning.primary = resolvePrimary(planning.snapshot, focusedID, primaryID,
                                      preferredPrimaryApps_, preferences_.windowLimit());
    planning.windows = withLearnedSizes(markPrimary(planning.snapshot.windows, planning.primary));
    if (planning.windows.empty()) return planning;

    // The engine's plan is optional, so a resolved layout can still leave planning.plan empty.
    planning.resolution = resolve(action, *planning.display, planning.windows);
    planning.plan =
        engine_.plan(LayoutContext{planning.display->visibleFrame, planning.windows, preferences_},
                     planning.resolution.layout, planning.resolution.rotation);
    return planning;
}

std::optional<ArrangeCoordinator::Preview> ArrangeCoordinator::preview(
    std::optional<WindowID> focusedID, std::optional<WindowID> primaryID,
    std::optional<DisplaySnapshot> display, Action action) {
    // One test covers all three early stops (no display, no windows, no plan), since each leaves
    // the plan empty.
    Planning planning = planArrangement(action, focusedID, primaryID, std::move(display));
    if (!planning.plan) return std::nullopt;

    // placed keeps the snapshot's window order and lists only windows the plan gave a frame.
    std::vector<WindowID> placed;
    for (const WindowInfo& w : planning.windows)
        if (planning.plan->frames.count(w.id)) placed.push_back(w.id);
    const auto& primary = planning.primary;
    // The primary is reported only if the plan actually gave it a frame; otherwise the preview's
    // primaryID is empty.
    const bool primaryPlaced = primary && planning.plan->frames.count(*primary);
    return Preview{std::move(*planning.display),          std::move(*planning.plan),
                   std::move(planning.snapshot.appNames), std::move(planning.snapshot.bundleIDs),
                   std::move(planning.snapshot.titles),   std::move(placed),
                   primaryPlaced ? primary : std::nullopt};
}

}  // namespace tilvar
