#pragma once

// The short confirmation after a command: one reused window near the top of
// the display under the pointer, shown for a while and then faded out, and
// announced to assistive technology.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/overlay/overlay_timeline.h"

class QWidget;

namespace tilvar {

class OverlayDesk;
class OverlayWindow;

// Asks assistive technology to speak the accessible name of `label` at once,
// interrupting what it says (an Alert event).
void announceAlert(QWidget* label);

class ConfirmationOverlay {
  public:
    static constexpr std::chrono::milliseconds defaultDuration{1800};
    // Told the label of every message once it is on screen.
    using Announce = std::function<void(QWidget* label)>;

    // `desk` and `scheduler` must outlive the overlay.
    ConfirmationOverlay(OverlayDesk& desk, Scheduler& scheduler, NowFunction now = BootClock::now,
                        Announce announce = announceAlert);
    ~ConfirmationOverlay();
    ConfirmationOverlay(const ConfirmationOverlay&) = delete;
    ConfirmationOverlay& operator=(const ConfirmationOverlay&) = delete;

    // Shows `text` now, replacing any earlier message completely, and hides
    // it `duration` later.
    void show(const std::string& text, std::chrono::milliseconds duration = defaultDuration);

    // Absent until the first message creates it; then reused.
    OverlayWindow* window() const { return window_.get(); }
    std::int64_t generation() const { return timeline_.generation(); }

  private:
    void render(double opacity);

    OverlayDesk& desk_;
    Announce announce_;
    std::unique_ptr<OverlayWindow> window_;
    OverlayTimeline timeline_;
};

}  // namespace tilvar
