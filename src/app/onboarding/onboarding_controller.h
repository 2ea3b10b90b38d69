#pragma once

// Owns the welcome window: shows one window however often it is asked,
// reads window access once a second while the window is shown (so it
// switches groups by itself when a window manager starts or goes away), and
// calls onFinish once each time the window closes. The window is built
// afresh after a close, with its help folded away again.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>

#include "app/onboarding/onboarding_model.h"

namespace tilvar {

class OnboardingWindow;

class OnboardingController : public QObject {
    Q_OBJECT

  public:
    // Why tilvar may not manage windows, empty when it may (cheap: polled).
    using AccessCheck = std::function<std::string()>;
    static constexpr std::chrono::milliseconds kPollInterval{1000};

    OnboardingController(AccessCheck check, std::function<void()> onFinish,
                         QObject* parent = nullptr);
    ~OnboardingController() override;

    // Creates the window if there is none, centres it on the screen under
    // the pointer, brings it to the front and (re)starts the poll.
    void show();
    // What Ctrl+Q does in the window; by default the application quits.
    void setQuit(std::function<void()> quit) { quit_ = std::move(quit); }

    // Null while no window is shown.
    OnboardingWindow* window() const { return window_; }
    const OnboardingModel& model() const { return model_; }
    bool isPolling() const { return timer_.isActive(); }
    // Reads window access into the model now.
    void poll();

  private:
    void createWindow();
    void windowClosed();

    AccessCheck check_;
    std::function<void()> onFinish_;
    std::function<void()> quit_;
    OnboardingModel model_;
    QTimer timer_;
    OnboardingWindow* window_ = nullptr;
};

}  // namespace tilvar
