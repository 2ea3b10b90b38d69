#pragma once

// Timers that run only when the test moves time on, each at its due time on
// a ManualClock, or a fixed lateness after it as on a busy event loop.

#include <chrono>
#include <functional>
#include <map>
#include <utility>

#include "arrange_core/manual_clock.h"
#include "window_kit/scheduler.h"

namespace tilvar::testing {

class ManualScheduler final : public Scheduler {
  public:
    explicit ManualScheduler(ManualClock& clock) : clock_(clock) {}

    TimerID schedule(std::chrono::milliseconds delay, std::function<void()> task) override {
        const TimerID id = nextID_++;
        tasks_[id] = {clock_.now() + delay, std::move(task)};
        return id;
    }
    void cancel(TimerID timer) override { tasks_.erase(timer); }

    // Runs every task due by `time`, earliest first (ties in order of
    // scheduling), then leaves the clock at `time` or later.
    void runUntil(Instant time) {
        for (;;) {
            auto next = tasks_.end();
            for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
                if (it->second.due <= time &&
                    (next == tasks_.end() || it->second.due < next->second.due))
                    next = it;
            }
            if (next == tasks_.end()) break;
            auto task = std::move(next->second);
            tasks_.erase(next);
            moveClockTo(task.due + lateness);
            task.run();
        }
        moveClockTo(time);
    }

    std::size_t pending() const { return tasks_.size(); }
    Duration lateness{0};

  private:
    struct Task {
        Instant due;
        std::function<void()> run;
    };
    void moveClockTo(Instant time) {
        if (time > clock_.now()) clock_.advance(time - clock_.now());
    }

    ManualClock& clock_;
    TimerID nextID_ = 1;
    std::map<TimerID, Task> tasks_;
};

}  // namespace tilvar::testing
