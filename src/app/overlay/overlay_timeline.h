#pragma once

// The life of the overlay's messages on screen. A message shows at once at
// full opacity; when its time is up it fades out (where a compositor shows
// opacity) or goes at once. Every timer carries the generation of the
// message that set it and does nothing once a newer message came, so a newer
// message supersedes an older one completely and stays its own full time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>

#include "arrange_core/monotonic_clock.h"
#include "window_kit/scheduler.h"

namespace tilvar {

// The opacity `elapsed` into a fade of `length`: from 1 down to 0, linearly.
double fadeOpacity(Duration elapsed, Duration length);

class OverlayTimeline {
  public:
    static constexpr std::chrono::milliseconds fadeLength{250};
    // About one frame at 60 Hz.
    static constexpr std::chrono::milliseconds fadeStep{16};

    // Told the opacity to show: 1 when a message starts, falling values while
    // it fades, 0 when the overlay must go.
    using Render = std::function<void(double opacity)>;

    // `scheduler` must outlive the timeline; pending timers are cancelled
    // when it is destroyed.
    OverlayTimeline(Scheduler& scheduler, NowFunction now, Render render);
    ~OverlayTimeline();
    OverlayTimeline(const OverlayTimeline&) = delete;
    OverlayTimeline& operator=(const OverlayTimeline&) = delete;

    // Starts a message that stays `duration`, then fades out over fadeLength
    // when `fades`, else goes at once. Renders 1 before returning.
    void start(std::chrono::milliseconds duration, bool fades);

    // Counts start() calls; the token of the current message.
    std::int64_t generation() const { return generation_; }

  private:
    using Step = void (OverlayTimeline::*)(std::int64_t token);
    void expire(std::int64_t token);
    void fade(std::int64_t token);
    void later(Duration delay, Step step, std::int64_t token);

    Scheduler& scheduler_;
    NowFunction now_;
    Render render_;
    std::int64_t generation_ = 0;
    bool fades_ = false;
    Instant shownAt_{};
    Duration duration_{};
    std::set<Scheduler::TimerID> pending_;
};

}  // namespace tilvar
