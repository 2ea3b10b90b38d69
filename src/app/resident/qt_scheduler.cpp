#include "app/resident/qt_scheduler.h"

#include <utility>

namespace tilvar {

QtScheduler::~QtScheduler() {
    for (auto& [id, timer] : timers_)
        delete timer;
}

Scheduler::TimerID QtScheduler::schedule(std::chrono::milliseconds delay,
                                         std::function<void()> task) {
    const TimerID id = nextTimer_++;
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, task = std::move(task)] {
        // Forget the timer first: the task may schedule or cancel others.
        auto found = timers_.find(id);
        if (found == timers_.end()) return;
        found->second->deleteLater();
        timers_.erase(found);
        task();
    });
    timers_[id] = timer;
    // Zero still waits for the event loop, as the scheduler promises.
    timer->start(delay);
    return id;
}

void QtScheduler::cancel(TimerID timer) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

}  // namespace tilvar
