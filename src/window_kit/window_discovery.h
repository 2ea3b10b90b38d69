#pragma once

// Finds the windows an arrangement may move: the normal, visible client
// windows of other programs on one display, front to back, and a reason for
// every other window on that display.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/discovered_window.h"
#include "window_kit/display_info.h"

namespace tilvar {

class Connection;
class FrontmostAppTracker;

class WindowDiscovery {
  public:
    struct Result {
        std::vector<DiscoveredWindow> windows;  // front to back
        // First the windows that are on no display or gone, then those the
        // display holds, each group front to back.
        std::vector<SkippedWindow> skipped;
    };
    // The display name of an application id ("XTerm"), e.g. from its desktop
    // entry; absent to show the id itself.
    using AppNameLookup = std::function<std::optional<std::string>(const std::string& appID)>;

    explicit WindowDiscovery(Connection& connection) : connection_(connection) {}

    Size minimumWindowSize{160, 100};
    std::set<std::string> excludedBundleIDs;
    AppNameLookup appNameFor;

    // The windows of `display`, which should be one of Displays::all().
    Result windows(const DisplayInfo& display, std::optional<WindowID> focusedID) const;
    // The same with the display list already at hand: a window belongs to the
    // display of `displays` holding most of it, and is "off screen" on none.
    Result windows(const DisplayInfo& display, const std::vector<DisplayInfo>& displays,
                   std::optional<WindowID> focusedID) const;

    // The given windows as they are now, whatever discovery would make of
    // them (too small, another display, minimized), in the given order;
    // those that are gone are left out. For putting windows back.
    std::vector<DiscoveredWindow> records(const std::vector<WindowID>& ids) const;

    // The active window, or, while one of this process's windows is active,
    // the last external window the tracker saw.
    std::optional<WindowID> focusedWindowID(const FrontmostAppTracker* tracker) const;
    // That window as a record (zIndex 0, isFocused), whatever its type or
    // state; absent when it is full screen or gone.
    std::optional<DiscoveredWindow> focusedWindow(const FrontmostAppTracker* tracker) const;

  private:
    std::string appName(const std::optional<std::string>& appID, const char* fallback) const;

    Connection& connection_;
};

}  // namespace tilvar
