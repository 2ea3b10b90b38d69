#pragma once

// Space that panels reserve along the screen edges (_NET_WM_STRUT_PARTIAL).
// Struts are measured from the edges of the whole X screen, not of a
// monitor, which is why _NET_WORKAREA is wrong with several monitors.

#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/geometry.h"

namespace tilvar {

struct Strut {
    // Thickness reserved from each screen edge.
    double left = 0, right = 0, top = 0, bottom = 0;
    // The stretch of that edge each side covers, first and last pixel included.
    double leftStartY = 0, leftEndY = 0;
    double rightStartY = 0, rightEndY = 0;
    double topStartX = 0, topEndX = 0;
    double bottomStartX = 0, bottomEndX = 0;

    friend bool operator==(const Strut&, const Strut&) = default;
};

// From the 12 values of _NET_WM_STRUT_PARTIAL, or the 4 of the older
// _NET_WM_STRUT (which cover their whole edge). Absent for any other count.
std::optional<Strut> strutFromValues(const std::vector<std::uint32_t>& values, Size screen);

// `monitor` less every strut side whose edge lies strictly inside the
// monitor and whose stretch overlaps the monitor's span on that edge.
Rect visibleFrame(const Rect& monitor, Size screen, const std::vector<Strut>& struts);

// The same, then cut further by the window manager's _NET_WORKAREA where it
// reserves more than the struts at the screen's border: icewm's, fluxbox's
// and jwm's own panels are there and nowhere else. The work area is one
// bounding box over every monitor, so only monitor edges that lie on the
// screen's border are cut by it, never an edge between two monitors; and
// not at all where its edge also falls inside a monitor of `monitors` that
// ends short of that border, since the panel may be on either.
Rect visibleFrame(const Rect& monitor, Size screen, const std::vector<Strut>& struts,
                  const std::optional<Rect>& workArea, const std::vector<Rect>& monitors);

// The current desktop's box of the _NET_WORKAREA values (x, y, w, h per
// desktop); absent when they do not hold one.
std::optional<Rect> workAreaFromValues(const std::vector<std::uint32_t>& values,
                                       std::uint32_t desktop);

}  // namespace tilvar
