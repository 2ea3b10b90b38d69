#pragma once

// The delegate's messages on screen in the confirmation overlay, and also on
// the terminal presenter when there is one (tilvar started from a terminal).

#include "app/delegate/message_presenter.h"

namespace tilvar {

class ConfirmationOverlay;

class OverlayPresenter final : public MessagePresenter {
  public:
    // Both must outlive the presenter; `terminal` may be null.
    OverlayPresenter(ConfirmationOverlay& overlay, MessagePresenter* terminal)
        : overlay_(overlay), terminal_(terminal) {}

    void showMessage(const std::string& text, std::chrono::milliseconds duration) override;
    // The overlay says why nothing happened; the terminal gets the whole guide.
    void showWindowAccessGuide(const std::string& problem) override;

  private:
    ConfirmationOverlay& overlay_;
    MessagePresenter* terminal_;
};

}  // namespace tilvar
