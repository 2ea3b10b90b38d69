/*
 * Learns per-window minimum sizes from frames the window manager read back larger than requested,
 * and applies them later as minSize floors. learn updates sizes_ from targets and read-backs.
 * applyTo then drops any learned length that a window's current frame disproves.
 */
#include "arrange_core/learned_min_sizes.h"

#include <algorithm>
#include <cmath>

namespace tilvar {

namespace {

// Tolerances in points: a window must come back more than this larger than
// its target to teach a size (or more than a size step), and must have
// changed by more than kMoved.
constexpr double kRefused = 2.0;
constexpr double kMoved = 1.0;
constexpr double kDisproved = 2.0;

// For example, with target 400, slack 2, readBack 450 and before 500: 450 > 402 counts as refused,
// and |500 − 450| = 50 > 1 counts as reacted, so 450 is learned. With before 450 there was no
// reaction, and current is kept. A missing before counts as a reaction.
double learnedLength(double readBack, double target, double slack, const double* before,
                     double current) {
    const bool refused = readBack > target + slack;
    const bool reacted = before == nullptr || std::abs(*before - readBack) > kMoved;
    return refused && reacted ? readBack : current;
}

}  // namespace

bool LearnedMinSizes::learn(const FrameReadBack& readBack, const FrameTargets& targets,
                            const std::map<WindowID, Rect>& before,
                            const std::map<WindowID, Size>& slack) {
    bool changed = false;
    for (const auto& [id, target] : targets) {
        const auto back = readBack.find(id);
        if (back == readBack.end() || !back->second) continue;
        const Rect& a = *back->second;
        const auto known = sizes_.find(id);
        const Size current = known == sizes_.end() ? Size::zero() : known->second;
        const auto prior = before.find(id);
        const Rect* b = prior == before.end() ? nullptr : &prior->second;
        const auto given = slack.find(id);
        // Windows with no slack given use kRefused on both axes.
        const Size s = given == slack.end() ? Size{kRefused, kRefused} : given->second;
        const Size next{learnedLength(a.w, target.w, s.w, b ? &b->w : nullptr, current.w),
                        learnedLength(a.h, target.h, s.h, b ? &b->h : nullptr, current.h)};
        // Unchanged entries are skipped, so the result is true only when some stored size actually
        // changed.
        if (next == current) continue;
        sizes_[id] = next;
        changed = true;
    }
    return changed;
}

std::vector<WindowInfo> LearnedMinSizes::applyTo(std::vector<WindowInfo> windows) {
    for (WindowInfo& w : windows) {
        const auto entry = sizes_.find(w.id);
        if (entry == sizes_.end()) continue;
        const Size learned = entry->second;
        // A learned length stands only while the window's current frame is at least that length
        // minus kDisproved; for example, learned 450 with a frame of 440 (below 448) drops the
        // width to 0.
        const Size kept{w.frame.w >= learned.w - kDisproved ? learned.w : 0,
                        w.frame.h >= learned.h - kDisproved ? learned.h : 0};
        // When both axes are disproved, the entry is erased rather than stored as zero.
        if (kept == Size::zero())
            sizes_.erase(entry);
        else
            entry->second = kept;
        const Size own = w.minSize.value_or(Size::zero());
        // The window's minimum becomes the larger of its own minimum and the learned size on each
        // axis.
        w.minSize = Size{std::max(own.w, kept.w), std::max(own.h, kept.h)};
    }
    return windows;
}

}  // namespace tilvar
