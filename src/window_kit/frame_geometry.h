#pragma once

// Between outer frames (what the rest of tilvar places: the window as the
// user sees it, with the decorations its window manager draws) and client
// windows (what X knows and what _NET_MOVERESIZE_WINDOW sizes). All in root
// coordinates.
//
// A window that draws its own frame and shadow (GTK header bars, libadwaita,
// Chromium) publishes _GTK_FRAME_EXTENTS: margins of its client that are
// invisible shadow. They are no part of the outer frame, so the client is
// larger than the frame there, on every side that has a margin.

#include <cstdint>
#include <optional>
#include <vector>

#include "geometry/geometry.h"

namespace tilvar {

// _NET_FRAME_EXTENTS is left, right, top, bottom; absent unless four values.
std::optional<Insets> frameExtentsFromValues(const std::vector<std::uint32_t>& values);

// _GTK_FRAME_EXTENTS (left, right, top, bottom) of a client of `client`
// size; absent unless four values that leave something of the client
// visible, each at most `mostShadow`: anything else is no shadow to trust.
inline constexpr std::uint32_t mostShadow = 512;
std::optional<Insets> shadowMarginsFromValues(const std::vector<std::uint32_t>& values,
                                              const Size& client);

// The client rectangle with its X border, grown by the frame extents (and
// shrunk by the shadow margins).
Rect outerFrame(const Rect& client, const Insets& extents, const Insets& shadow = Insets::zero());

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
// a pixel between them; the client is at least 1x1. The shadow margins go
// around the target: what is visible of the window lands on it.
MoveResizeRequest moveResizeRequest(const Rect& target, const Insets& extents,
                                    std::uint32_t borderWidth,
                                    const Insets& shadow = Insets::zero());

}  // namespace tilvar
