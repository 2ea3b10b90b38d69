/*
 * Collects application ids by running window discovery on every display and keeping each id once,
 * in the order it was first seen.
 */
#include "app/x11/running_applications.h"

#include <algorithm>

#include "window_kit/displays.h"
#include "window_kit/window_discovery.h"

namespace tilvar {

std::vector<std::string> runningApplicationIDs(Connection& connection) {
    WindowDiscovery discovery(connection);
    // Every window counts, however small.
    discovery.minimumWindowSize = {0, 0};
    std::vector<DisplayInfo> displays = Displays::all(connection);
    std::vector<std::string> ids;
    for (const DisplayInfo& display : displays) {
        for (const DiscoveredWindow& window :
             discovery.windows(display, displays, std::nullopt).windows) {
            // Windows without an id are skipped; the linear find keeps only the first occurrence,
            // so order follows the displays' order and then discovery's order within each.
            if (window.bundleID &&
                std::find(ids.begin(), ids.end(), *window.bundleID) == ids.end()) {
                ids.push_back(*window.bundleID);
            }
        }
    }
    return ids;
}

}  // namespace tilvar
