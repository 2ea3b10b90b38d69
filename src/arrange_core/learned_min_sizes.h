#pragma once

// Minimum sizes that windows revealed by refusing a smaller frame. X11 apps
// may not publish their true minimum, so a window that comes back clearly
// larger than asked teaches it; a window later seen smaller disproves it.

#include <map>
#include <vector>

#include "arrange_core/window_backend.h"

namespace tilvar {

class LearnedMinSizes {
  public:
    // `before` holds the frames from before the move: a window whose size did
    // not change (frozen, fixed size, failed move) teaches nothing. `slack`
    // is how much larger than its target a window may come back and still
    // have taken it (a size step: sizeSlack); 2 points for a window not in it.
    // True when any learned size changed.
    bool learn(const FrameReadBack& readBack, const FrameTargets& targets,
               const std::map<WindowID, Rect>& before, const std::map<WindowID, Size>& slack = {});

    // Raises each window's minSize to what was learned for it (minSize is then
    // always present), after dropping what its current frame disproves.
    std::vector<WindowInfo> applyTo(std::vector<WindowInfo> windows);

    // A stored size has a non-zero component; zero means nothing learned there.
    const std::map<WindowID, Size>& sizes() const { return sizes_; }

  private:
    std::map<WindowID, Size> sizes_;
};

}  // namespace tilvar
