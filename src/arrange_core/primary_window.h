#pragma once

// The primary window gets the large slot: the user's pick, else a window of
// the first preferred application that has one, else the focused window.

#include <optional>
#include <string>
#include <vector>

#include "arrange_core/window_backend.h"

namespace tilvar {

// Only the first `windowLimit` windows (those a plan can place) are eligible;
// an ineligible pick or focus is ignored.
std::optional<WindowID> resolvePrimary(const WindowSnapshot& snapshot,
                                       std::optional<WindowID> focusedID,
                                       std::optional<WindowID> explicitID,
                                       const std::vector<std::string>& preferredPrimaryApps,
                                       int windowLimit);

// Exactly the primary carries isFocused afterwards; the planner reads the mark.
std::vector<WindowInfo> markPrimary(std::vector<WindowInfo> windows,
                                    std::optional<WindowID> primary);

}  // namespace tilvar
