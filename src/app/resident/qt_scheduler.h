#pragma once

// window_kit's timers on the Qt event loop: each task is a single-shot
// QTimer, cancelled by deleting it.

#include <QObject>
#include <QTimer>
#include <map>

#include "window_kit/scheduler.h"

namespace tilvar {

class QtScheduler final : public Scheduler {
  public:
    QtScheduler() = default;
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    TimerID schedule(std::chrono::milliseconds delay, std::function<void()> task) override;
    void cancel(TimerID timer) override;

  private:
    TimerID nextTimer_ = 1;
    std::map<TimerID, QTimer*> timers_;
};

}  // namespace tilvar
