#pragma once

// The overlay's desk read from the X server through window_kit: the pointer,
// the RandR monitors with their struts-aware visible frames (Qt's
// availableGeometry() is wrong with several monitors), the compositor.

#include "app/overlay/overlay_desk.h"

namespace tilvar {

class Connection;

class X11OverlayDesk final : public OverlayDesk {
  public:
    // `connection` must outlive the desk.
    explicit X11OverlayDesk(Connection& connection) : connection_(connection) {}

    std::optional<Point> pointer() override;
    std::vector<DisplayInfo> displays() override;
    bool compositing() override;

  private:
    Connection& connection_;
};

}  // namespace tilvar
