#include "app/overlay/overlay_timeline.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tilvar {

double fadeOpacity(Duration elapsed, Duration length) {
    if (length <= Duration::zero() || elapsed >= length) return 0;
    if (elapsed <= Duration::zero()) return 1;
    return 1 - static_cast<double>(elapsed.count()) / static_cast<double>(length.count());
}

OverlayTimeline::OverlayTimeline(Scheduler& scheduler, NowFunction now, Render render)
    : scheduler_(scheduler), now_(std::move(now)), render_(std::move(render)) {}

OverlayTimeline::~OverlayTimeline() {
    for (Scheduler::TimerID timer : pending_)
        scheduler_.cancel(timer);
}

void OverlayTimeline::start(std::chrono::milliseconds duration, bool fades) {
    const std::int64_t token = ++generation_;
    fades_ = fades;
    shownAt_ = now_();
    duration_ = duration;
    render_(1);
    later(duration, &OverlayTimeline::expire, token);
}

void OverlayTimeline::expire(std::int64_t token) {
    if (token != generation_) return;
    if (!fades_) return render_(0);
    fade(token);
}

void OverlayTimeline::fade(std::int64_t token) {
    if (token != generation_) return;
    // Measured from when the fade was due, not from when a late timer ran,
    // so the message is gone on time even on a busy event loop.
    const Duration elapsed = now_() - (shownAt_ + duration_);
    const double opacity = fadeOpacity(elapsed, fadeLength);
    render_(opacity);
    if (opacity <= 0) return;
    later(std::min<Duration>(fadeStep, fadeLength - elapsed), &OverlayTimeline::fade, token);
}

void OverlayTimeline::later(Duration delay, Step step, std::int64_t token) {
    // Whole milliseconds, rounded up, so the last fade step lands at or after
    // the end of the fade, never just before it.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(delay);
    auto timer = std::make_shared<Scheduler::TimerID>(0);
    *timer = scheduler_.schedule(wait, [this, timer, step, token] {
        pending_.erase(*timer);
        (this->*step)(token);
    });
    pending_.insert(*timer);
}

}  // namespace tilvar
