#pragma once

// Between outer frames (what the rest of tilvar places: the window with the
// decorations its window manager draws) and client windows (what X knows
// and what _NET_MOVERESIZE_WINDOW sizes). All in root coordinates.

#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/geometry.h"

namespace tilvar {

// _NET_FRAME_EXTENTS is left, right, top, bottom; absent unless four values.
std::optional<Insets> frameExtentsFromValues(const std::vector<std::uint32_t>& values);

// The client rectangle with its X border, grown by the frame extents.
Rect outerFrame(const Rect& client, const Insets& extents);

// What a _NET_MOVERESIZE_WINDOW request carries to put a window's outer frame
// at `target`: the outer top-left (gravity NorthWest) and the client size.
struct MoveResizeRequest {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t w = 1;
    std::uint32_t h = 1;

    friend bool operator==(const MoveResizeRequest&, const MoveResizeRequest&) = default;
};

// Rounds the target's edges, not its size, so neighbours never gain or lose
// a pixel between them; the client is at least 1x1.
MoveResizeRequest moveResizeRequest(const Rect& target, const Insets& extents,
                                    std::uint32_t borderWidth);

}  // namespace tilvar
