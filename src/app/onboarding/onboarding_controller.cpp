/*
 * Drives the welcome window from a polled access check. show() polls once, builds the window on
 * demand, centres and raises it and starts the timer, whose ticks feed fresh readings to the
 * model. On close, polling stops, the window is released and onFinish runs.
 */
#include "app/onboarding/onboarding_controller.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "app/onboarding/onboarding_window.h"

namespace tilvar {

OnboardingController::OnboardingController(AccessCheck check, std::function<void()> onFinish,
                                           QObject* parent)
    : QObject(parent),
      check_(std::move(check)),
      onFinish_(std::move(onFinish)),
      quit_([] { QCoreApplication::quit(); }),
      model_(WindowAccessReading{check_()}) {
    timer_.setInterval(kPollInterval);
    connect(&timer_, &QTimer::timeout, this, &OnboardingController::poll);
}

OnboardingController::~OnboardingController() {
    if (window_ == nullptr) return;
    // Going away with the process: no one is left to tell.
    disconnect(window_, nullptr, this, nullptr);
    delete window_;
}

void OnboardingController::show() {
    poll();
    if (window_ == nullptr) createWindow();
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame(QPoint(), window_->size());
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    window_->showNormal();
    window_->raise();
    window_->activateWindow();
    timer_.start();
}

void OnboardingController::poll() {
    model_.set(WindowAccessReading{check_()});
}

void OnboardingController::createWindow() {
    // The quit lambda reads quit_ only when pressed, so a setQuit after the window exists still
    // takes effect.
    window_ = new OnboardingWindow(model_, {[this] { poll(); },
                                            [this] {
                                                if (quit_) quit_();
                                            }});
    connect(window_, &OnboardingWindow::closed, this, &OnboardingController::windowClosed);
}

void OnboardingController::windowClosed() {
    if (window_ == nullptr) return;
    timer_.stop();
    // The window is released with deleteLater because closed() is emitted from inside its own
    // closeEvent. Clearing window_ makes the next show() build a fresh one.
    window_->deleteLater();
    window_ = nullptr;
    if (onFinish_) onFinish_();
}

}  // namespace tilvar
