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
// A wait ends `settleDelay` after the latest answer, or, while nothing has
// answered, `answerCap` after it began: on a loaded machine window managers
// answer after more than 60 ms (openbox, xfwm4 at a load of 10 on two
// cores), and reading back then would take a late window for one that did
// not fit. When a wait ends, a window still leaving a state gets its move
// anyway, one moved late in the wait (its state went late) gets a wait of
// its own, one whose _NET_MOVERESIZE_WINDOW went unanswered is asked again
// with ConfigureWindow, and one whose ConfigureWindow went unanswered is
// waited for once more (awesome runs Lua and answers late); each of these
// adds one more wait, at most `mostExtraWaits` in all.
//
// A window manager is taken for one that ignores _NET_MOVERESIZE_WINDOW
// (awesome, herbstluftwm) only when, in two runs, none of the messages was
// answered within a whole `answerCap` while the ConfigureWindow after them
// moved a window; a run in which a message is answered clears that. A
// window manager that once answers late (a stall of openbox under load) so
// keeps getting the message, which places windows of every gravity alike.
//
// ConfigureWindow positions are read through the window's own win_gravity
// (ICCCM), so the fallback converts the frame's top-left into the position
// that gravity means; the message says NorthWest itself.

#include <chrono>
#include <cstdint>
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
        std::chrono::milliseconds answerCap;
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
        // WM_NORMAL_HINTS' win_gravity, for ConfigureWindow positions.
        std::uint32_t gravity = XCB_GRAVITY_NORTH_WEST;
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
        // Where the client was when a ConfigureWindow fallback went out that
        // tells whether the message is ignored (see learnFromFallback).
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
    void moveNow(MovingWindow& window, Channel channel, bool telling = false);
    void readWindowManager(const Property& supported, const Property& check);
    void learnFromFallback(MovingWindow& window, const xcb_configure_notify_event_t& notify);
    void rememberChannel();

    void handle(const xcb_generic_event_t& event);
    void configured(MovingWindow& window, const xcb_configure_notify_event_t& notify);
    void stateChanged(MovingWindow& window);
    void continueAfterState(MovingWindow& window, const std::vector<xcb_atom_t>& states);

    bool allSettled() const;
    void heardAnswer();
    void restartQuietTimer();
    void beginWait();
    void waitEnded(bool capped);
    void cancelWaitTimers();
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
    // The end of the current wait: `settleDelay` after the latest answer,
    // else `answerCap` after the wait began.
    std::optional<Scheduler::TimerID> settleTimer_;
    std::optional<Scheduler::TimerID> capTimer_;
    std::optional<Scheduler::TimerID> quietTimer_;
    int extraWaits_ = 0;
    bool sentAny_ = false;
    bool finished_ = false;
    // Evidence about the message, for MoveChannelMemory: it was answered in
    // this run; a fallback after a whole unanswered wait moved a window.
    bool messageAnswered_ = false;
    bool fallbackMoved_ = false;
};

}  // namespace tilvar
