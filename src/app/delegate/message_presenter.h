#pragma once

// Where the delegate's messages go: the confirmation overlay, and the
// window-access guide when tilvar may not manage windows.

#include <chrono>
#include <string>

namespace tilvar {

class MessagePresenter {
  public:
    virtual ~MessagePresenter() = default;
    virtual void showMessage(const std::string& text, std::chrono::milliseconds duration) = 0;
    // `problem` says why tilvar may not manage windows here.
    virtual void showWindowAccessGuide(const std::string& problem) = 0;
};

}  // namespace tilvar
