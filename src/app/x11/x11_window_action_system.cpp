/*
 * Serves the window action controller from the X server: focus comes from a long-lived
 * WindowDiscovery with the tracker, displays from Displays, and each move is a one-window apply
 * through the mover.
 */
#include "app/x11/x11_window_action_system.h"

#include <utility>

#include "window_kit/displays.h"

namespace tilvar {

X11WindowActionSystem::X11WindowActionSystem(Connection& connection, Scheduler& scheduler,
                                             const FrontmostAppTracker* tracker)
    : connection_(connection),
      tracker_(tracker),
      discovery_(connection),
      mover_(connection, scheduler) {}

void X11WindowActionSystem::setAppNameLookup(WindowDiscovery::AppNameLookup lookup) {
    discovery_.appNameFor = std::move(lookup);
}

std::optional<DiscoveredWindow> X11WindowActionSystem::focusedWindow() {
    return discovery_.focusedWindow(tracker_);
}

std::vector<DisplayInfo> X11WindowActionSystem::displays() {
    return Displays::all(connection_);
}

void X11WindowActionSystem::move(const DiscoveredWindow& window, const Rect& frame,
                                 MoveCompletion completion) {
    // The flag is written before `completion` runs, so keptMaximized() read inside it describes
    // this move; no outcome means not kept and an absent frame.
    mover_.apply({{window.id, frame}}, {window},
                 [kept = keptMaximized_,
                  completion = std::move(completion)](std::vector<WindowMover::Outcome> outcomes) {
                     *kept = !outcomes.empty() && outcomes.front().keptState;
                     completion(outcomes.empty() ? std::nullopt : outcomes.front().actual);
                 });
}

}  // namespace tilvar
