#pragma once

// Whether a window took the frame it was sent to, and which frame it could
// have taken at best. A window that takes only certain sizes lands within
// one size step of its target; one asked for less than its minimum (known,
// or learned from an earlier refusal) lands at that minimum. Neither is a
// window that refused its target.

#include <map>
#include <vector>

#include "arrange_core/window_backend.h"

namespace tilvar {

// Points a read-back may be off and still be the target, per dimension of
// the size: 2, or one size step where the window has larger ones.
Size sizeSlack(const WindowInfo& window);

// The slack of every window of `windows`, by id.
std::map<WindowID, Size> sizeSlacks(const std::vector<WindowInfo>& windows);

// The slack of `id` in `slacks`, 2 points where it has none.
Size slackOf(const std::map<WindowID, Size>& slacks, WindowID id);

// Within 2 points of the target's position and within `slack` of its size.
bool tookTarget(const Rect& readBack, const Rect& target, const Size& slack);

// Whether `frame` is as close to `target` as `window` can come: its size is
// the target's grown to the window's minimum (a fixed-size window keeps its
// own), and in a dimension where that is larger than the target any
// position that covers the target's span is as close as any other (window
// managers keep an oversized window on screen their own way).
bool isClosestFrame(const WindowInfo& window, const Rect& target, const Rect& frame);

}  // namespace tilvar
