#pragma once

// The JSON forms of what the arrange commands report, shared by the command
// line, the control socket and the simulation.

#include <map>
#include <nlohmann/json.hpp>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

// {"displayName", "layout", "windowCount", "unplacedCount", "mismatchedIDs", "isFeasible"}
nlohmann::json toJson(const ArrangeCoordinator::Report& report);
// {"id", "name", "visibleFrame"}
nlohmann::json toJson(const DisplaySnapshot& display);
// {"<id>": Rect}; with a read-back, null for a window that could not be read.
nlohmann::json framesJson(const std::map<WindowID, Rect>& frames);
nlohmann::json framesJson(const FrameReadBack& frames);
// {"display", "plan", "windowIDs", "primaryID"}
nlohmann::json toJson(const ArrangeCoordinator::Preview& preview);

}  // namespace tilvar
