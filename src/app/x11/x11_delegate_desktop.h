#pragma once

// The delegate's questions answered from the X server.

#include "app/delegate/delegate_desktop.h"

namespace tilvar {

class Connection;
class FrontmostAppTracker;

class X11DelegateDesktop final : public DelegateDesktop {
  public:
    // Both must outlive this object; `tracker` may be null.
    X11DelegateDesktop(Connection& connection, const FrontmostAppTracker* tracker)
        : connection_(connection), tracker_(tracker) {}

    std::string windowAccessProblem() override;
    std::optional<WindowID> focusedWindowID() override;
    std::optional<Rect> focusedWindowFrame() override;
    std::vector<DisplayInfo> displays() override;
    std::optional<Point> pointer() override;

  private:
    Connection& connection_;
    const FrontmostAppTracker* tracker_;
};

}  // namespace tilvar
