#pragma once

// What `tilvar windows` shows: the windows of one display that an
// arrangement takes now, front to back, and every other one with why it is
// left out. The arranged ones are exactly those of the arrange preview
// (`tilvar arrange --dry-run`), so the two never disagree.
//
//   {"ok": true, "outcome": "windows", "message": "3 windows to arrange · 2 left out",
//    "display": {…}, "windows": [{"id", "frame", "minSize", "isResizable", "isFocused",
//    "appID", "appName", "pid", "title", "zIndex"}, …],
//    "skipped": [{"id", "appName", "reason"}, …]}
//
// Without window access or a display the answer is the preview's own
// ("noWindowAccess", "noDisplay").

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "arrange_core/arrange_coordinator.h"
#include "window_kit/discovered_window.h"
#include "window_kit/window_discovery.h"

namespace tilvar {

class DesktopSession;

namespace left_out {
// An application the settings ignore.
inline constexpr std::string_view ignored = "ignored app";
// A window of the tilvar that lists them (its settings or welcome window).
inline constexpr std::string_view own = "tilvar's own";
// "beyond the 9 windows an arrangement takes"
std::string beyondLimit(int maxWindows);
// Found, but the plan has no place for it.
inline constexpr std::string_view notPlanned = "not in the plan";
}  // namespace left_out

struct WindowListing {
    std::vector<DiscoveredWindow> arranged;  // front to back
    std::vector<SkippedWindow> leftOut;
};

// Sorts what discovery found by the preview: a window the preview places is
// arranged, every other one is left out with its reason; discovery's own
// reasons come first, then the plan's, then tilvar's own windows. Without a
// preview nothing is arranged.
WindowListing listWindows(const WindowDiscovery::Result& found,
                          const std::optional<ArrangeCoordinator::Preview>& preview,
                          const std::vector<SkippedWindow>& ownWindows, int maxWindows);

// The answer above for the display called `displayName` (see
// X11Backend::findDisplay), or the one the arrange commands act on.
nlohmann::json windowListingAnswer(DesktopSession& session,
                                   const std::optional<std::string>& displayName);

}  // namespace tilvar
