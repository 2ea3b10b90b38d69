#pragma once

// The resident app's presenter: messages go on to the overlay (and the
// terminal), while the window-access guide opens the welcome window and is
// printed to the terminal as well.

#include "app/delegate/message_presenter.h"

namespace tilvar {

class OnboardingController;

class OnboardingPresenter final : public MessagePresenter {
  public:
    // All must outlive the presenter; `terminal` may be null.
    OnboardingPresenter(MessagePresenter& messages, MessagePresenter* terminal,
                        OnboardingController& onboarding)
        : messages_(messages), terminal_(terminal), onboarding_(onboarding) {}

    void showMessage(const std::string& text, std::chrono::milliseconds duration) override;
    void showWindowAccessGuide(const std::string& problem) override;

  private:
    MessagePresenter& messages_;
    MessagePresenter* terminal_;
    OnboardingController& onboarding_;
};

}  // namespace tilvar
