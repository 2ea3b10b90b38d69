// What a command would do right now, without moving or recording anything.

#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/primary_window.h"

namespace tilvar {

// Marks the primary before applying learned minimum sizes, so markPrimary sees the snapshot's own
// windows.
std::vector<WindowInfo> ArrangeCoordinator::arrangementWindows(const WindowSnapshot& snapshot,
                                                               std::optional<WindowID> primary) {
    return withLearnedSizes(markPrimary(snapshot.windows, primary));
}

// Runs the planning steps inline and returns nullopt at each of three stops: no display, no
// windows, or no plan from the engine. Nothing is moved or recorded.
std::optional<ArrangeCoordinator::Preview> ArrangeCoordinator::preview(
    std::optional<WindowID> focusedID, std::optional<WindowID> primaryID,
    std::optional<DisplaySnapshot> display, Action action) {
    if (!display) display = backend_->targetDisplay();
    if (!display) return std::nullopt;
    WindowSnapshot snapshot = backend_->snapshot(*display, focusedID);
    const auto primary = resolvePrimary(snapshot, focusedID, primaryID, preferredPrimaryApps_,
                                        preferences_.windowLimit());
    const std::vector<WindowInfo> windows = arrangementWindows(snapshot, primary);
    if (windows.empty()) return std::nullopt;

    const Resolution resolution = resolve(action, *display, windows);
    auto plan = engine_.plan(LayoutContext{display->visibleFrame, windows, preferences_},
                             resolution.layout, resolution.rotation);
    if (!plan) return std::nullopt;

    // Placed ids follow the snapshot's window order, skipping windows left without a frame.
    std::vector<WindowID> placed;
    for (const WindowInfo& w : windows)
        if (plan->frames.count(w.id)) placed.push_back(w.id);
    // A primary that received no frame is reported as none.
    const bool primaryPlaced = primary && plan->frames.count(*primary);
    return Preview{*display,
                   std::move(*plan),
                   std::move(snapshot.appNames),
                   std::move(snapshot.bundleIDs),
                   std::move(snapshot.titles),
                   std::move(placed),
                   primaryPlaced ? primary : std::nullopt};
}

}  // namespace tilvar
