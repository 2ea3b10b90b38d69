#pragma once

// The window action controller's view of an X server through window_kit.

#include "app/window_actions/window_action_system.h"
#include "window_kit/window_discovery.h"
#include "window_kit/window_mover.h"

namespace tilvar {

class Connection;
class FrontmostAppTracker;
class Scheduler;

class X11WindowActionSystem final : public WindowActionSystem {
  public:
    // All three must outlive this object; `tracker` may be null. The focused
    // window is the active one, or, while one of this process's windows is
    // active, the last external window the tracker saw.
    X11WindowActionSystem(Connection& connection, Scheduler& scheduler,
                          const FrontmostAppTracker* tracker);

    // Names applications in outcomes; see WindowDiscovery::appNameFor.
    void setAppNameLookup(WindowDiscovery::AppNameLookup lookup);

    std::optional<DiscoveredWindow> focusedWindow() override;
    std::vector<DisplayInfo> displays() override;
    void move(const DiscoveredWindow& window, const Rect& frame,
              MoveCompletion completion) override;
    bool keptMaximized() const override { return *keptMaximized_; }

  private:
    Connection& connection_;
    const FrontmostAppTracker* tracker_;
    WindowDiscovery discovery_;
    WindowMover mover_;
    // Of the move completing; shared with the mover's completion.
    std::shared_ptr<bool> keptMaximized_ = std::make_shared<bool>(false);
};

}  // namespace tilvar
