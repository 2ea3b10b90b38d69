#pragma once

// One WindowMover::apply in progress: the requests, the wait for the window
// manager's answers, the read-back. It keeps itself alive through its
// timers until it has called its completion.
//
// Per window: a maximized or full-screen window first leaves those states,
// full screen first, one at a time (the window manager ignores moves until
// then; openbox hides maximized while full screen and brings it back
// after), then gets one _NET_MOVERESIZE_WINDOW. A window has settled when a ConfigureNotify caused
// by its request arrives, or at once when the request changes nothing. Once
// all have settled and `quietPeriod` passes without another ConfigureNotify
// (window managers send a real and a synthetic one, some milliseconds
// apart), every window is read back. `settleDelay` bounds each of the two
// waits.

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

#include "geometry/geometry.h"
#include "window_kit/connection.h"
#include "window_kit/scheduler.h"
#include "window_kit/window_facts.h"
#include "window_kit/window_mover.h"

namespace tilvar {

struct MoveTarget {
    WindowID id = 0;
    Rect frame;
    bool isResizable = true;
};

class MoveRun : public std::enable_shared_from_this<MoveRun> {
  public:
    struct Timing {
        std::chrono::milliseconds settleDelay;
        std::chrono::milliseconds quietPeriod;
    };

    static void start(Connection& connection, Scheduler& scheduler, Timing timing,
                      std::vector<MoveTarget> targets, WindowMover::Completion completion);

    MoveRun(Connection& connection, Scheduler& scheduler, Timing timing,
            WindowMover::Completion completion);

  private:
    enum class Phase { leavingState, moving, settled, gone };

    struct MovingWindow {
        MoveTarget target;
        Phase phase = Phase::settled;
        InputSelection selection;
        std::optional<std::int32_t> error;
        // Events caused by our latest request to the window manager carry
        // this sequence number or a later one.
        unsigned int requestSequence = 0;
        // While leaving a state: what is being removed, how many states it
        // left before, and what was seen.
        std::vector<xcb_atom_t> leavingStates;
        int statesLeft = 0;
        std::uint16_t leavingWidth = 0, leavingHeight = 0;
        bool resized = false;
    };

    void begin(std::vector<MoveTarget> targets);
    void beginWindow(MovingWindow& window, const std::optional<WindowGeometry>& geometry,
                     std::uint8_t errorCode, const std::vector<xcb_atom_t>& states);
    std::vector<xcb_atom_t> nextStateToLeave(const MovingWindow& window,
                                             const std::vector<xcb_atom_t>& states) const;
    void leaveState(MovingWindow& window, const WindowGeometry& geometry,
                    std::vector<xcb_atom_t> state);
    void sendMove(MovingWindow& window, const WindowGeometry& geometry);
    void moveNow(MovingWindow& window);

    void handle(const xcb_generic_event_t& event);
    void configured(MovingWindow& window, const xcb_configure_notify_event_t& notify);
    void stateChanged(MovingWindow& window);
    void continueAfterState(MovingWindow& window, const std::vector<xcb_atom_t>& states);

    bool allSettled() const;
    void restartQuietTimer();
    void deadlinePassed();
    void armDeadline();
    void finish();

    Connection& connection_;
    Scheduler& scheduler_;
    Timing timing_;
    WindowMover::Completion completion_;
    std::vector<MovingWindow> windows_;
    Subscription subscription_;
    std::optional<Scheduler::TimerID> deadline_;
    std::optional<Scheduler::TimerID> quietTimer_;
    bool secondWait_ = false;
    bool sentAny_ = false;
    bool finished_ = false;
};

}  // namespace tilvar
