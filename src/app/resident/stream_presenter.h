#pragma once

// Messages as lines on a stream (standard error of a resident app started
// from a terminal), beside the overlay that shows them on screen.

#include <ostream>

#include "app/delegate/message_presenter.h"

namespace tilvar {

class StreamPresenter final : public MessagePresenter {
  public:
    // `stream` must outlive the presenter; null writes nothing.
    explicit StreamPresenter(std::ostream* stream) : stream_(stream) {}

    void showMessage(const std::string& text, std::chrono::milliseconds duration) override;
    void showWindowAccessGuide(const std::string& problem) override;

  private:
    std::ostream* stream_;
};

}  // namespace tilvar
