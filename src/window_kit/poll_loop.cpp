/*
 * Implements Scheduler's timers and a dispatch loop over one X connection. runUntil alternates
 * dispatching queued events with running due timers and checks `done` after both. Otherwise it
 * sleeps in poll() until the connection's descriptor is readable, the earliest timer is due or the
 * deadline passes. Timers live in a map keyed by due time, then id, so its first entry is always
 * the next one to run.
 */
#include "window_kit/poll_loop.h"

#include <poll.h>

#include <algorithm>
#include <vector>

#include "window_kit/connection.h"

namespace tilvar {

Scheduler::TimerID PollLoop::schedule(std::chrono::milliseconds delay, std::function<void()> task) {
    TimerID id = nextTimer_++;
    // Ids only grow, so two timers due at the same instant keep their scheduling order in the map
    // key.
    timers_.emplace(std::make_pair(Clock::now() + delay, id), std::move(task));
    return id;
}

void PollLoop::cancel(TimerID timer) {
    // A linear scan, because the map is keyed by time, not by id; an unknown id leaves the map
    // unchanged.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == timer) {
            timers_.erase(it);
            return;
        }
    }
}

bool PollLoop::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
        connection_.dispatchPending();
        runDueTimers();
        connection_.dispatchPending();
        if (done()) return true;
        if (connection_.isBroken() || Clock::now() >= deadline) return false;
        waitForActivity(deadline);
    }
}

void PollLoop::runDueTimers() {
    const Clock::time_point now = Clock::now();
    // Only the timers due now; one scheduled by a task waits for the next turn.
    std::vector<TimerID> due;
    for (const auto& [key, task] : timers_) {
        if (key.first > now) break;
        due.push_back(key.second);
    }
    for (TimerID id : due) {
        // Earlier tasks may have changed the map, so each id is looked up afresh instead of
        // through a saved iterator.
        auto it = std::find_if(timers_.begin(), timers_.end(),
                               [id](const auto& entry) { return entry.first.second == id; });
        if (it == timers_.end()) continue;  // cancelled by an earlier task
        // The task is moved out and its entry erased before it runs, so the task may schedule or
        // cancel timers freely while it runs.
        std::function<void()> task = std::move(it->second);
        timers_.erase(it);
        task();
    }
}

void PollLoop::waitForActivity(Clock::time_point deadline) {
    // `done` may have waited for replies and queued events on the way.
    if (connection_.dispatchPending() > 0) return;
    connection_.flush();
    Clock::time_point wakeUp = deadline;
    if (!timers_.empty()) wakeUp = std::min(wakeUp, timers_.begin()->first.first);
    // Rounded up so that poll does not wake a fraction of a millisecond early and spin: 2.3 ms
    // left waits 3 ms. A due time already past gives 0, so poll returns at once.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeUp - Clock::now());
    pollfd descriptor{connection_.fileDescriptor(), POLLIN, 0};
    ::poll(&descriptor, 1, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
}

}  // namespace tilvar
