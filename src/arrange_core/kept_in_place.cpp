#include "arrange_core/kept_in_place.h"

namespace tilvar {

namespace {

// Tolerances in points, as for mismatches and for learning sizes: a target
// further off than kAsked asked for a change; a read-back within kStayed of
// the old frame shows none.
constexpr double kAsked = 2.0;
constexpr double kStayed = 1.0;

}  // namespace

bool keptEveryWindowInPlace(const FrameTargets& targets, const FrameReadBack& readBack,
                            const std::map<WindowID, Rect>& before) {
    bool askedAny = false;
    for (const auto& [id, target] : targets) {
        const auto back = readBack.find(id);
        const auto old = before.find(id);
        if (back == readBack.end() || !back->second || old == before.end()) continue;
        if (old->second.isApproximately(target, kAsked)) continue;
        if (!back->second->isApproximately(old->second, kStayed)) return false;
        askedAny = true;
    }
    return askedAny;
}

}  // namespace tilvar
