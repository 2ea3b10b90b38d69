#pragma once

// Whether the window manager kept every window where it was. A tiling
// window manager answers every move by leaving its tiles as they are; that
// is one refusal of the whole arrangement, not a window too large for its
// slot, and teaches no minimum sizes.

#include <map>

#include "arrange_core/window_backend.h"

namespace tilvar {

// True when some window was asked to change by more than 2 points, and every
// window asked so was read back within 1 point of its frame from `before`.
// Windows without a read-back or without a frame from before say nothing.
bool keptEveryWindowInPlace(const FrameTargets& targets, const FrameReadBack& readBack,
                            const std::map<WindowID, Rect>& before);

}  // namespace tilvar
