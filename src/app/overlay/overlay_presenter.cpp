/*
 * Sends each message to the overlay and also, when one was given, to the terminal presenter; the
 * access guide's problem shows for the overlay's default duration.
 */
#include "app/overlay/overlay_presenter.h"

#include "app/overlay/confirmation_overlay.h"

namespace tilvar {

void OverlayPresenter::showMessage(const std::string& text, std::chrono::milliseconds duration) {
    overlay_.show(text, duration);
    if (terminal_ != nullptr) terminal_->showMessage(text, duration);
}

void OverlayPresenter::showWindowAccessGuide(const std::string& problem) {
    overlay_.show(problem);
    if (terminal_ != nullptr) terminal_->showWindowAccessGuide(problem);
}

}  // namespace tilvar
