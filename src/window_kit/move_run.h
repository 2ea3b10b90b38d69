#pragma once

// One WindowMover::apply in progress: the requests, the wait for the window
// manager's answers, the read-back. It keeps itself alive through its
// timers until it has called its completion.
//
// Per window: a maximized or full-screen window first leaves those states,
// full screen first, one at a time (the window manager ignores moves until
// then; openbox hides maximized while full screen and brings it back
// after), then gets one move, position and size together: a
// _NET_MOVERESIZE_WINDOW, or a ConfigureWindow where the window manager
// does not list that message or was seen ignoring it. A window has settled
// when a ConfigureNotify caused by its move arrives, or at once when the
// move changes nothing. Once all have settled and `quietPeriod` passes
// without another ConfigureNotify (window managers send a real and a
// synthetic one, some milliseconds apart), every window is read back.
//
// `settleDelay` bounds each wait. When it passes, a window still leaving a
// state gets its move anyway, one moved late in the wait (its state went
// late) gets a wait of its own, one whose _NET_MOVERESIZE_WINDOW went
// unanswered for a whole wait is asked again with ConfigureWindow, and one
// whose ConfigureWindow went unanswered is waited for once more; each of
// these adds one more wait, at most `mostExtraWaits` in all.

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <xcb/xcb.h>

#include "geometry/geometry.h"
#include "window_kit/connection.h"
#include "window_kit/properties.h"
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

    static constexpr int mostExtraWaits = 2;

    static void start(Connection& connection, Scheduler& scheduler, Timing timing,
                      std::shared_ptr<MoveChannelMemory> channels, std::vector<MoveTarget> targets,
                      WindowMover::Completion completion);

    MoveRun(Connection& connection, Scheduler& scheduler, Timing timing,
            std::shared_ptr<MoveChannelMemory> channels, WindowMover::Completion completion);

  private:
    enum class Phase { leavingState, moving, settled, gone };
    enum class Channel { moveResizeMessage, configureWindow };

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
        // How the latest move went out, and whether it went out during a
        // wait rather than at its start.
        Channel channel = Channel::moveResizeMessage;
        bool movedLate = false;
        // Where the client was when the ConfigureWindow fallback went out.
        std::optional<Rect> beforeFallback;
    };

    void begin(std::vector<MoveTarget> targets);
    void beginWindow(MovingWindow& window, const std::optional<WindowGeometry>& geometry,
                     std::uint8_t errorCode, const std::vector<xcb_atom_t>& states);
    std::vector<xcb_atom_t> nextStateToLeave(const MovingWindow& window,
                                             const std::vector<xcb_atom_t>& states) const;
    void leaveState(MovingWindow& window, const WindowGeometry& geometry,
                    std::vector<xcb_atom_t> state);
    void sendMove(MovingWindow& window, const WindowGeometry& geometry, Channel channel);
    void moveNow(MovingWindow& window, Channel channel);
    void readWindowManager(const Property& supported, const Property& check);
    void learnFromFallback(MovingWindow& window, const xcb_configure_notify_event_t& notify);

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
    std::shared_ptr<MoveChannelMemory> channels_;
    // The running window manager's check window, and the channel it heeds.
    xcb_window_t windowManager_ = XCB_WINDOW_NONE;
    Channel channel_ = Channel::moveResizeMessage;
    WindowMover::Completion completion_;
    std::vector<MovingWindow> windows_;
    Subscription subscription_;
    std::optional<Scheduler::TimerID> deadline_;
    std::optional<Scheduler::TimerID> quietTimer_;
    int extraWaits_ = 0;
    bool sentAny_ = false;
    bool finished_ = false;
};

}  // namespace tilvar
