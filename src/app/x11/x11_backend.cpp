/*
 * Adapts the X server to the coordinator's backend: displays come from Displays, snapshot() runs
 * discovery on one display and caches the found windows by id, and apply() hands targets to the
 * mover, taking cached windows and looking the others up again. The mover's completion fills a
 * read-back keyed by every requested id and records the windows the window manager kept maximized
 * in a set shared with the completion. lastSkipped_ and lastOutcomes_ keep what the latest
 * snapshot and the latest completed apply reported.
 */
#include "app/x11/x11_backend.h"

#include <utility>

#include "window_kit/connection.h"
#include "window_kit/displays.h"
#include "window_kit/scheduler.h"

namespace tilvar {

X11Backend::X11Backend(Connection& connection, Scheduler& scheduler)
    : connection_(connection), discovery_(connection), mover_(connection, scheduler) {}

X11Backend::~X11Backend() = default;

// Keeps only the uuid, name and visible frame that the coordinator plans with.
DisplaySnapshot X11Backend::snapshotOf(const DisplayInfo& display) {
    return DisplaySnapshot{display.uuid, display.name, display.visibleFrame};
}

std::optional<DisplaySnapshot> X11Backend::targetDisplay() {
    std::optional<DisplayInfo> display;
    // A set target uuid that is no longer connected yields nullopt; it does not fall back to the
    // display under the pointer.
    if (targetUUID_) {
        for (const DisplayInfo& d : Displays::all(connection_)) {
            if (d.uuid == *targetUUID_) {
                display = d;
                break;
            }
        }
    } else {
        display = Displays::underMouse(connection_);
    }
    if (!display) return std::nullopt;
    return snapshotOf(*display);
}

WindowSnapshot X11Backend::snapshot(const DisplaySnapshot& display,
                                    std::optional<WindowID> focusedID) {
    const std::vector<DisplayInfo> displays = Displays::all(connection_);
    const DisplayInfo* found = nullptr;
    for (const DisplayInfo& d : displays) {
        if (d.uuid == display.id) {
            found = &d;
            break;
        }
    }
    // A display that went away: nothing to arrange, and the windows of the
    // previous snapshot stay movable.
    if (found == nullptr) return {};

    WindowDiscovery::Result result = discovery_.windows(*found, displays, focusedID);
    // Cleared before filling, so apply() finds only this snapshot's windows without asking
    // discovery again.
    current_.clear();
    WindowSnapshot snapshot;
    for (DiscoveredWindow& window : result.windows) {
        // Should an id come twice, the first (frontmost) one counts.
        if (current_.count(window.id) != 0) continue;
        snapshot.windows.push_back(WindowInfo{window.id, window.frame, window.minSize,
                                              window.isResizable, window.isFocused,
                                              window.sizeSteps});
        snapshot.appNames.emplace(window.id, window.appName);
        if (window.bundleID) snapshot.bundleIDs.emplace(window.id, *window.bundleID);
        snapshot.titles.emplace(window.id, window.title);
        current_.emplace(window.id, std::move(window));
    }
    snapshot.skippedCount = static_cast<int>(result.skipped.size());
    lastSkipped_ = std::move(result.skipped);
    return snapshot;
}

void X11Backend::apply(const FrameTargets& targets, std::function<void(FrameReadBack)> completion) {
    std::vector<DiscoveredWindow> windows;
    std::vector<WindowID> unknown;
    for (const auto& [id, frame] : targets) {
        auto known = current_.find(id);
        if (known != current_.end()) {
            windows.push_back(known->second);
        } else {
            unknown.push_back(id);
        }
    }
    // Ids outside the latest snapshot are looked up again through discovery_.records before
    // moving.
    if (!unknown.empty()) {
        for (DiscoveredWindow& window : discovery_.records(unknown))
            windows.push_back(std::move(window));
    }
    // Every requested id starts absent, so an id the mover reports no outcome for comes back as
    // nullopt; e.g. targets {5, 9} with an outcome only for 5 yield {5: its frame, 9: nullopt}.
    FrameReadBack readBack;
    for (const auto& [id, frame] : targets)
        readBack.emplace(id, std::nullopt);

    // The lambda captures `this` but touches lastOutcomes_ only after checking `alive`; the kept
    // set is captured as its own shared_ptr, so it survives the backend.
    std::weak_ptr<bool> alive = alive_;
    mover_.apply(
        targets, windows,
        [this, alive, kept = keptMaximized_, readBack = std::move(readBack),
         completion = std::move(completion)](std::vector<WindowMover::Outcome> outcomes) mutable {
            // Cleared on every completion, so keptMaximized() reflects only the apply completing
            // now.
            kept->clear();
            for (const WindowMover::Outcome& outcome : outcomes) {
                readBack[outcome.id] = outcome.actual;
                if (outcome.keptState) kept->insert(outcome.id);
            }
            // The backend may be gone by now (its owner quit mid-move);
            // the caller's completion still hears the answer.
            if (!alive.expired()) lastOutcomes_ = std::move(outcomes);
            if (completion) completion(std::move(readBack));
        });
}

void X11Backend::setExcludedBundleIDs(std::set<std::string> appIDs) {
    discovery_.excludedBundleIDs = std::move(appIDs);
}

void X11Backend::setAppNameLookup(WindowDiscovery::AppNameLookup lookup) {
    discovery_.appNameFor = std::move(lookup);
}

std::optional<WindowID> X11Backend::focusedWindowID(const FrontmostAppTracker* tracker) const {
    return discovery_.focusedWindowID(tracker);
}

std::optional<DisplayInfo> X11Backend::findDisplay(Connection& connection,
                                                   const std::string& nameOrID) {
    const std::vector<DisplayInfo> displays = Displays::all(connection);
    // Names first: they are what people type; uuids and numbers are for scripts.
    for (const DisplayInfo& d : displays)
        if (d.name == nameOrID) return d;
    // A name equal to another display's uuid or number still resolves to the named display, since
    // names are checked in a full pass first.
    for (const DisplayInfo& d : displays)
        if (d.uuid == nameOrID || std::to_string(d.id) == nameOrID) return d;
    return std::nullopt;
}

}  // namespace tilvar
