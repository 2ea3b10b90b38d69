/*
 * Decides whether the window manager left every window it was asked to move where it already was,
 * comparing read-backs with the windows' frames before the move.
 */
#include "arrange_core/kept_in_place.h"

#include "arrange_core/target_fit.h"

namespace tilvar {

namespace {

// Points: a read-back within this of the old frame shows no change.
constexpr double kStayed = 1.0;

}  // namespace

// Skips windows with no target or no read-back, and windows already as close to their target as
// they can come. Any remaining window read back more than 1 point away means false. With no window
// left to judge, the result is false, not true.
bool keptEveryWindowInPlace(const std::vector<WindowInfo>& windows, const FrameTargets& targets,
                            const FrameReadBack& readBack) {
    bool askedAny = false;
    for (const WindowInfo& w : windows) {
        const auto target = targets.find(w.id);
        const auto back = readBack.find(w.id);
        if (target == targets.end() || back == readBack.end() || !back->second) continue;
        if (isClosestFrame(w, target->second, w.frame)) continue;
        if (!back->second->isApproximately(w.frame, kStayed)) return false;
        askedAny = true;
    }
    return askedAny;
}

}  // namespace tilvar
