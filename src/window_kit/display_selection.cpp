/*
 * Picks and orders displays from a list already read, using frame geometry alone. orderedDisplays
 * sorts by origin. displayContaining first asks largestOverlap for the display that shares the
 * most area, then falls back to the nearest centre. displayAt tests a point against each frame.
 * disambiguateUUIDs appends monitor names to uuids that repeat.
 */
#include "window_kit/display_selection.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace tilvar {

std::vector<DisplayInfo> orderedDisplays(std::vector<DisplayInfo> displays) {
    // stable_sort keeps the incoming order among displays whose x and y are both equal.
    std::stable_sort(displays.begin(), displays.end(),
                     [](const DisplayInfo& a, const DisplayInfo& b) {
                         if (a.frame.x != b.frame.x) return a.frame.x < b.frame.x;
                         return a.frame.y < b.frame.y;
                     });
    return displays;
}

std::optional<std::size_t> largestOverlap(const std::vector<DisplayInfo>& displays,
                                          const Rect& rect) {
    std::optional<std::size_t> best;
    // Starting at zero and requiring a strictly larger area means an empty overlap never wins, and
    // ties keep the earlier index: two displays each sharing 100 px² leave best at the first.
    double bestArea = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        auto overlap = rect.intersection(displays[i].frame);
        double area = overlap ? overlap->area() : 0;
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

std::optional<DisplayInfo> displayContaining(const std::vector<DisplayInfo>& displays,
                                             const Rect& rect) {
    if (displays.empty()) return std::nullopt;
    if (auto index = largestOverlap(displays, rect)) return displays[*index];
    std::size_t nearest = 0;
    // Strict < keeps the first of equally distant displays. Example: a rect centred at (100, 100)
    // against centres (960, 540) and (-960, 540) gives distances of about 966 and 1148, so the
    // first display wins.
    double nearestDistance = INFINITY;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const Rect& frame = displays[i].frame;
        double distance = std::hypot(rect.midX() - frame.midX(), rect.midY() - frame.midY());
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    }
    return displays[nearest];
}

std::optional<DisplayInfo> displayAt(const std::vector<DisplayInfo>& displays, double x, double y) {
    if (displays.empty()) return std::nullopt;
    for (const DisplayInfo& display : displays) {
        if (display.frame.contains(x, y)) return display;
    }
    // A point outside every frame, such as one in a gap between monitors, falls back to the first
    // display.
    return displays.front();
}

void disambiguateUUIDs(std::vector<DisplayInfo>& displays,
                       const std::vector<std::string>& monitorNames) {
    std::map<std::string, int> uses;
    // Every uuid is counted before any is renamed, so all copies of a duplicate get the suffix,
    // not just the later ones.
    for (const DisplayInfo& display : displays)
        ++uses[display.uuid];
    // monitorNames is matched by index. Displays past its end keep their uuid even when it
    // repeats.
    for (std::size_t i = 0; i < displays.size() && i < monitorNames.size(); ++i) {
        if (uses[displays[i].uuid] > 1) displays[i].uuid += "@" + monitorNames[i];
    }
}

}  // namespace tilvar
