/*
 * Picks the window that takes the primary slot and marks it. resolvePrimary limits the candidates
 * to the first windowLimit windows of the snapshot, then tries the explicit pick, then the
 * preferred applications in list order, then the focus. markPrimary rewrites isFocused on every
 * window, so only the chosen one keeps it.
 */
#include "arrange_core/primary_window.h"

#include <algorithm>

namespace tilvar {

namespace {

// Scans only the eligible prefix, front to back, so the frontmost window of the app wins; a window
// with no bundle ID never matches.
std::optional<WindowID> firstOfApp(const WindowSnapshot& snapshot, std::size_t eligible,
                                   const std::string& bundleID) {
    for (std::size_t i = 0; i < eligible; ++i) {
        const WindowID id = snapshot.windows[i].id;
        const auto found = snapshot.bundleIDs.find(id);
        if (found != snapshot.bundleIDs.end() && found->second == bundleID) return id;
    }
    return std::nullopt;
}

}  // namespace

std::optional<WindowID> resolvePrimary(const WindowSnapshot& snapshot,
                                       std::optional<WindowID> focusedID,
                                       std::optional<WindowID> explicitID,
                                       const std::vector<std::string>& preferredPrimaryApps,
                                       int windowLimit) {
    // A windowLimit of zero or below still leaves one window eligible: with limit 0 and three
    // windows, eligible is 1.
    const std::size_t eligible =
        std::min(snapshot.windows.size(), static_cast<std::size_t>(std::max(1, windowLimit)));
    auto isEligible = [&](std::optional<WindowID> id) {
        if (!id) return false;
        const auto end = snapshot.windows.begin() + static_cast<std::ptrdiff_t>(eligible);
        return std::any_of(snapshot.windows.begin(), end,
                           [&](const WindowInfo& w) { return w.id == *id; });
    };
    if (isEligible(explicitID)) return explicitID;
    // The order of the list decides, not the order of the windows.
    for (const std::string& app : preferredPrimaryApps)
        if (auto id = firstOfApp(snapshot, eligible, app)) return id;
    if (isEligible(focusedID)) return focusedID;
    return std::nullopt;
}

std::vector<WindowInfo> markPrimary(std::vector<WindowInfo> windows,
                                    std::optional<WindowID> primary) {
    for (WindowInfo& w : windows)
        w.isFocused = primary && w.id == *primary;
    return windows;
}

}  // namespace tilvar
