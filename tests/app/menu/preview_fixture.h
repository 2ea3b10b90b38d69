/*
 * Builds ArrangeCoordinator::Preview values for tests from a display name, visible area, layout
 * and a short list of PreviewWindow entries, copying each window's id, planned frame and optional
 * labels into the preview's per-window maps.
 */
#pragma once

// Previews written out in a line or two.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar::testing {

struct PreviewWindow {
    PreviewWindow(WindowID id, Rect frame = {}, std::optional<std::string> appName = {},
                  std::string title = {}, std::string bundleID = {})
        : id(id),
          frame(frame),
          appName(std::move(appName)),
          title(std::move(title)),
          bundleID(std::move(bundleID)) {}
    WindowID id;
    Rect frame;
    std::optional<std::string> appName;
    std::string title;
    std::string bundleID;
};

inline ArrangeCoordinator::Preview makePreview(const std::string& displayName, Rect visible,
                                               LayoutID layout, std::vector<PreviewWindow> windows,
                                               std::optional<WindowID> primary = std::nullopt,
                                               std::vector<LayoutID> candidates = {}) {
    ArrangeCoordinator::Preview preview;
    // displayName fills both of the first two display fields.
    preview.display = {displayName, displayName, visible};
    preview.plan.layout = layout;
    // An empty candidate list becomes just the chosen layout, so the plan always lists at least
    // the layout it uses.
    preview.plan.candidates = candidates.empty() ? std::vector<LayoutID>{layout} : candidates;
    for (const PreviewWindow& window : windows) {
        preview.plan.frames[window.id] = window.frame;
        // windowIDs keeps the order the windows were given; a repeated id appears twice here,
        // while the maps keep only its last values.
        preview.windowIDs.push_back(window.id);
        // appName is optional, so an empty name can still be recorded; title and bundleID are left
        // out of their maps when empty.
        if (window.appName) preview.appNames[window.id] = *window.appName;
        if (!window.title.empty()) preview.titles[window.id] = window.title;
        if (!window.bundleID.empty()) preview.bundleIDs[window.id] = window.bundleID;
    }
    preview.primaryID = primary;
    return preview;
}

}  // namespace tilvar::testing
