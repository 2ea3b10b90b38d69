#pragma once

// An in-memory window system behind the WindowBackend seam, so the arrange
// state machine runs without a display: in unit tests and `tilvar simulate`.
// Windows behave like real applications: they clamp to their true minimum
// size, fixed-size windows only move, frozen ones ignore moves, maximized
// ones may stay so, and windows that have gone cannot be moved or read.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arrange_core/window_backend.h"

namespace tilvar {

struct SimulatedDisplay {
    std::string id;
    std::string name;
    Rect visibleFrame;
};

struct SimulatedWindow {
    WindowID id = 0;
    std::string display;  // the id of the display it is on
    Rect frame;
    std::optional<Size> minSize;  // the application's true minimum, always enforced
    bool isResizable = true;      // false: a move keeps the size
    bool reportsMinSize = false;  // whether snapshots tell minSize
    // The sizes it takes (base + n x step), rounding down as a terminal
    // does; snapshots always tell them, as X does.
    std::optional<SizeSteps> sizeSteps;
    bool frozen = false;  // ignores moves, reads back where it is
    // Maximized, and the window manager keeps it so: ignores moves, and an
    // apply reports it kept maximized.
    bool staysMaximized = false;
    bool gone = false;  // still listed, but cannot be moved or read
    // A window manager too slow for the read-back: this many applies move
    // the window but read it back where it was before.
    int lateApplies = 0;
    std::string appName;
    std::optional<std::string> bundleID;
    std::string title;
};

class SimulatedWindowSystem : public WindowBackend {
  public:
    SimulatedWindowSystem() = default;
    SimulatedWindowSystem(std::vector<SimulatedDisplay> displays,
                          std::vector<SimulatedWindow> windows);

    // Windows are front to back; the first display is the target display.
    void setWorld(std::vector<SimulatedDisplay> displays, std::vector<SimulatedWindow> windows);
    const std::vector<SimulatedDisplay>& displays() const { return displays_; }
    const std::vector<SimulatedWindow>& windows() const { return windows_; }
    // Null when no such window exists.
    const SimulatedWindow* window(WindowID id) const;
    SimulatedWindow* window(WindowID id);

    // The next apply (when none is held already) waits until
    // releaseHeldApply; later ones complete at once.
    void holdNextApply() { holdNext_ = true; }
    bool isHolding() const { return held_.has_value(); }
    // Moves the held windows now and completes the held apply. False when
    // nothing was held.
    bool releaseHeldApply();

    // Every apply request so far, in order (held ones included).
    const std::vector<FrameTargets>& applyRequests() const { return applyRequests_; }

    std::optional<DisplaySnapshot> targetDisplay() override;
    WindowSnapshot snapshot(const DisplaySnapshot& display,
                            std::optional<WindowID> focusedID) override;
    void apply(const FrameTargets& targets, std::function<void(FrameReadBack)> completion) override;
    std::set<WindowID> keptMaximized() const override { return keptMaximized_; }

  private:
    struct HeldApply {
        FrameTargets targets;
        std::function<void(FrameReadBack)> completion;
    };

    FrameReadBack move(const FrameTargets& targets);

    std::vector<SimulatedDisplay> displays_;
    std::vector<SimulatedWindow> windows_;
    bool holdNext_ = false;
    std::optional<HeldApply> held_;
    std::vector<FrameTargets> applyRequests_;
    std::set<WindowID> keptMaximized_;  // of the apply completing
};

// Where a window lands when asked for `target`.
Rect landedFrame(const SimulatedWindow& window, const Rect& target);

}  // namespace tilvar
