/*
 * Passes messages on unchanged. The window-access guide opens the onboarding window and also goes
 * to the terminal presenter when one is set.
 */
#include "app/resident/onboarding_presenter.h"

#include "app/onboarding/onboarding_controller.h"

namespace tilvar {

void OnboardingPresenter::showMessage(const std::string& text, std::chrono::milliseconds duration) {
    messages_.showMessage(text, duration);
}

void OnboardingPresenter::showWindowAccessGuide(const std::string& problem) {
    onboarding_.show();
    if (terminal_ != nullptr) terminal_->showWindowAccessGuide(problem);
}

}  // namespace tilvar
