#pragma once

// What WM_NORMAL_HINTS says about the sizes a client can take, in outer-frame
// terms: the planner places visible frames, not clients.

#include <xcb/xcb_icccm.h>

#include <optional>

#include "geometry/geometry.h"

namespace tilvar {

class Property;

// WM_NORMAL_HINTS decoded; absent when the property is missing or malformed.
std::optional<xcb_size_hints_t> sizeHints(const Property& property);

// Steps longer than this, and aspect bounds beyond this ratio either way,
// are nonsense no real client sets.
inline constexpr int mostSizeStep = 1000;
inline constexpr double mostAspect = 100;

// The resize increments on their base (ICCCM: the minimum size stands in for
// a missing base size) and the aspect bounds, with `decorations` (visible
// outer size minus client size; negative where a client draws its own
// shadow) added to the base. Steps of 1 or less and unusable aspect bounds
// count as none; absent when nothing is left.
std::optional<SizeSteps> sizeStepsFromHints(const xcb_size_hints_t& hints, const Size& decorations);

// The win_gravity of the hints; NorthWest when they set none.
std::uint32_t windowGravity(const std::optional<xcb_size_hints_t>& hints);

}  // namespace tilvar
