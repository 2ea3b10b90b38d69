#pragma once

// Where a ConfigureWindow must put a client so that its window manager's
// frame lands at a given top-left. ICCCM 4.1.2.3: the window manager reads
// the requested position through the client's win_gravity. For the
// gravities that name a reference point (NorthWest ... SouthEast, Center)
// the frame's reference point goes where the unframed client's would be;
// for Static the client itself stays where it asked to be (Qt applications
// and LibreOffice set Static). _NET_MOVERESIZE_WINDOW carries its own
// gravity and needs none of this.

#include <cstdint>

#include "geometry/geometry.h"

namespace tilvar {

struct ClientPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const ClientPosition&, const ClientPosition&) = default;
};

// `decorations`: what the window manager's frame adds around the client
// (its X border aside, which frame and client share). An unknown gravity
// is read as NorthWest, the ICCCM default.
ClientPosition configurePosition(std::int32_t frameX, std::int32_t frameY,
                                 const Insets& decorations, std::uint32_t gravity);

}  // namespace tilvar
