#pragma once

// Whether the window manager kept every window where it was. A tiling
// window manager answers every move by leaving its tiles as they are; that
// is one refusal of the whole arrangement, not a window too large for its
// slot, and teaches no minimum sizes.

#include <vector>

#include "arrange_core/window_backend.h"

namespace tilvar {

// True when some window could have come closer to its target and every such
// window was read back within 1 point of where it was (its frame in
// `windows`). A window already as close to its target as it can come (at
// its minimum, within a size step: isClosestFrame) was asked for nothing;
// windows without a target or a read-back say nothing.
bool keptEveryWindowInPlace(const std::vector<WindowInfo>& windows, const FrameTargets& targets,
                            const FrameReadBack& readBack);

}  // namespace tilvar
