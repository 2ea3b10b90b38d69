#pragma once

// Choosing among displays, on a list already read. Displays (displays.h)
// reads the list from the X server and calls these.

#include <cstddef>
#include <optional>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/display_info.h"

namespace tilvar {

// Left to right, then top to bottom; equal origins keep their order.
std::vector<DisplayInfo> orderedDisplays(std::vector<DisplayInfo> displays);

// The index of the display whose frame shares the most area with `rect`;
// ties go to the earlier display; absent when no display overlaps it.
std::optional<std::size_t> largestOverlap(const std::vector<DisplayInfo>& displays,
                                          const Rect& rect);

// The display holding most of `rect`, else the one whose centre is nearest
// to its centre; absent only for an empty list.
std::optional<DisplayInfo> displayContaining(const std::vector<DisplayInfo>& displays,
                                             const Rect& rect);

// The first display whose frame holds the point (right and bottom edges
// excluded), else the first display; absent only for an empty list.
std::optional<DisplayInfo> displayAt(const std::vector<DisplayInfo>& displays, double x, double y);

// Two displays with the same EDID identity (identical models without serial
// numbers) would be one display to everything keyed by uuid: each of those
// gets its monitor name appended, "DEL-A0C4@DP-2".
void disambiguateUUIDs(std::vector<DisplayInfo>& displays,
                       const std::vector<std::string>& monitorNames);

}  // namespace tilvar
