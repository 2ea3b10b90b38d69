#pragma once

// Puts windows at target frames through the window manager and reports
// where each one really ended up: the read-back after settling is the truth,
// since window managers round to resize increments and clamp to size hints.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "geometry/geometry.h"
#include "window_kit/discovered_window.h"

namespace tilvar {

class Connection;
class Scheduler;

// What the mover learned about window managers while it ran: those (by
// their _NET_SUPPORTING_WM_CHECK window) that list _NET_MOVERESIZE_WINDOW
// but ignore it, and get ConfigureWindow requests instead; and, for those
// not yet judged, how many runs in a row looked so (see move_run.h).
struct MoveChannelMemory {
    static constexpr int runsToJudge = 2;
    std::set<xcb_window_t> ignoringMoveResize;
    std::map<xcb_window_t, int> unansweredRuns;
};

class WindowMover {
  public:
    struct Outcome {
        WindowID id = 0;
        Rect target;
        std::optional<Rect> actual;  // absent when the window could not be read back
        // The X error that stopped the move: 3 (BadWindow) for a window that
        // was closed.
        std::optional<std::int32_t> error;
        // The window manager kept the window maximized or full screen
        // although asked to take that state off (awesome does).
        bool keptState = false;

        // `actual` within 2 pixels of `target` in every field.
        bool matched() const;
        // "#812 target (0, 25 720x875) actual (0, 25 800x875)  <-- mismatch"
        std::string description() const;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };
    using Completion = std::function<void(std::vector<Outcome>)>;

    // Both must outlive every apply() in progress.
    WindowMover(Connection& connection, Scheduler& scheduler)
        : connection_(connection), scheduler_(scheduler) {}

    // How long the mover waits after the window manager's latest answer for
    // the windows that have not answered yet.
    std::chrono::milliseconds settleDelay{60};
    // The longest wait for a first answer: a window manager that never
    // answers (it kept the window where it was) costs this much.
    std::chrono::milliseconds answerCap{500};
    // Once every moved window has answered, how long no further answer must
    // come before reading back.
    std::chrono::milliseconds quietPeriod{4};
    // Shared by the movers of one connection, so each learns only once.
    std::shared_ptr<MoveChannelMemory> channels = std::make_shared<MoveChannelMemory>();

    // Moves every window of `windows` that has a frame in `frames` and calls
    // `completion` once, later, from the event loop, with one outcome per such
    // window in `windows` order. Returns at once.
    void apply(const std::map<WindowID, Rect>& frames, const std::vector<DiscoveredWindow>& windows,
               Completion completion);
    // Puts windows back where they were: the same as apply().
    void restore(const std::map<WindowID, Rect>& frames,
                 const std::vector<DiscoveredWindow>& windows, Completion completion) {
        apply(frames, windows, std::move(completion));
    }

  private:
    Connection& connection_;
    Scheduler& scheduler_;
};

}  // namespace tilvar
