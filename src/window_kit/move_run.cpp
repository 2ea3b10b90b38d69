#include "window_kit/move_run.h"

#include <algorithm>
#include <cmath>

#include "window_kit/client_messages.h"
#include "window_kit/properties.h"
#include "window_kit/size_hints.h"
#include "window_kit/window_gravity.h"

namespace tilvar {
namespace {

constexpr std::int32_t badWindow = 3;
// A resizable window this close to its target size only gets moved.
constexpr double sizeTolerance = 1;
// WM_NORMAL_HINTS is 18 32-bit units.
constexpr std::uint32_t sizeHintsLength = 18;
constexpr std::uint32_t watchedEvents =
    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

bool contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

}  // namespace

void MoveRun::start(Connection& connection, Scheduler& scheduler, Timing timing,
                    std::shared_ptr<MoveChannelMemory> channels, std::vector<MoveTarget> targets,
                    WindowMover::Completion completion) {
    auto run = std::make_shared<MoveRun>(connection, scheduler, timing, std::move(channels),
                                         std::move(completion));
    run->begin(std::move(targets));
}

MoveRun::MoveRun(Connection& connection, Scheduler& scheduler, Timing timing,
                 std::shared_ptr<MoveChannelMemory> channels, WindowMover::Completion completion)
    : connection_(connection),
      scheduler_(scheduler),
      timing_(timing),
      channels_(channels ? std::move(channels) : std::make_shared<MoveChannelMemory>()),
      completion_(std::move(completion)) {}

void MoveRun::begin(std::vector<MoveTarget> targets) {
    // Listen before asking anything, so that no answer can slip past.
    windows_.reserve(targets.size());
    for (const MoveTarget& target : targets) {
        MovingWindow window;
        window.target = target;
        window.selection = connection_.selectInput(target.id, watchedEvents);
        windows_.push_back(std::move(window));
    }
    std::weak_ptr<MoveRun> weak = weak_from_this();
    subscription_ = connection_.subscribe([weak](const xcb_generic_event_t& event) {
        if (auto run = weak.lock()) run->handle(event);
    });

    const Atoms& atoms = connection_.atoms();
    auto supported = requestProperty(connection_, connection_.root(), atoms._NET_SUPPORTED);
    auto check =
        requestProperty(connection_, connection_.root(), atoms._NET_SUPPORTING_WM_CHECK, 1);
    std::vector<GeometryRequest> geometries;
    std::vector<xcb_get_property_cookie_t> states, hints;
    for (const MovingWindow& window : windows_) {
        geometries.emplace_back(connection_, window.target.id);
        states.push_back(
            requestProperty(connection_, window.target.id, connection_.atoms()._NET_WM_STATE, 32));
        hints.push_back(requestProperty(connection_, window.target.id, XCB_ATOM_WM_NORMAL_HINTS,
                                        sizeHintsLength));
    }
    readWindowManager(Property::collect(connection_, supported),
                      Property::collect(connection_, check));
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        std::uint8_t errorCode = 0;
        auto geometry = geometries[i].collect(&errorCode);
        auto state = Property::collect(connection_, states[i]).atoms();
        windows_[i].gravity = windowGravity(sizeHints(Property::collect(connection_, hints[i])));
        beginWindow(windows_[i], geometry, errorCode, state.value_or(std::vector<xcb_atom_t>{}));
    }
    connection_.flush();
    beginWait();
    if (!allSettled()) return;
    if (sentAny_) {
        restartQuietTimer();
    } else {
        // Nothing asked of the window manager: nothing to wait for.
        quietTimer_ = scheduler_.schedule(std::chrono::milliseconds(0),
                                          [self = shared_from_this()] { self->finish(); });
    }
}

void MoveRun::readWindowManager(const Property& supported, const Property& check) {
    windowManager_ = check.window().value_or(XCB_WINDOW_NONE);
    auto atoms = supported.atoms().value_or(std::vector<xcb_atom_t>{});
    bool listed = contains(atoms, connection_.atoms()._NET_MOVERESIZE_WINDOW);
    bool ignores = channels_->ignoringMoveResize.count(windowManager_) != 0;
    channel_ = listed && !ignores ? Channel::moveResizeMessage : Channel::configureWindow;
}

void MoveRun::beginWindow(MovingWindow& window, const std::optional<WindowGeometry>& geometry,
                          std::uint8_t errorCode, const std::vector<xcb_atom_t>& states) {
    if (!geometry) {
        window.phase = Phase::gone;
        if (errorCode != 0) window.error = errorCode;
        return;
    }
    auto state = nextStateToLeave(window, states);
    if (state.empty()) {
        sendMove(window, *geometry, channel_);
    } else {
        leaveState(window, *geometry, std::move(state));
    }
}

std::vector<xcb_atom_t> MoveRun::nextStateToLeave(const MovingWindow& window,
                                                  const std::vector<xcb_atom_t>& states) const {
    // A window manager that keeps bringing a state back gets the move anyway.
    constexpr int mostStates = 3;
    if (window.statesLeft >= mostStates) return {};
    const Atoms& atoms = connection_.atoms();
    if (contains(states, atoms._NET_WM_STATE_FULLSCREEN)) return {atoms._NET_WM_STATE_FULLSCREEN};
    if (contains(states, atoms._NET_WM_STATE_MAXIMIZED_VERT) ||
        contains(states, atoms._NET_WM_STATE_MAXIMIZED_HORZ)) {
        return {atoms._NET_WM_STATE_MAXIMIZED_VERT, atoms._NET_WM_STATE_MAXIMIZED_HORZ};
    }
    return {};
}

void MoveRun::leaveState(MovingWindow& window, const WindowGeometry& geometry,
                         std::vector<xcb_atom_t> state) {
    window.phase = Phase::leavingState;
    window.leavingStates = std::move(state);
    window.leavingWidth =
        static_cast<std::uint16_t>(geometry.client.w - 2.0 * geometry.borderWidth);
    window.leavingHeight =
        static_cast<std::uint16_t>(geometry.client.h - 2.0 * geometry.borderWidth);
    window.resized = false;
    ++window.statesLeft;
    xcb_atom_t second =
        window.leavingStates.size() > 1 ? window.leavingStates[1] : xcb_atom_t(XCB_ATOM_NONE);
    window.requestSequence =
        requestStateRemoval(connection_, window.target.id, window.leavingStates[0], second)
            .sequence;
    sentAny_ = true;
}

void MoveRun::sendMove(MovingWindow& window, const WindowGeometry& geometry, Channel channel) {
    const Rect& target = window.target.frame;
    const Rect outer = geometry.outer();
    bool resize = window.target.isResizable && (std::abs(outer.w - target.w) > sizeTolerance ||
                                                std::abs(outer.h - target.h) > sizeTolerance);
    MoveResizeRequest request =
        moveResizeRequest(target, geometry.extents, geometry.borderWidth, geometry.shadow);
    const double border = 2.0 * geometry.borderWidth;
    if (!resize) {
        // Position and size always go together; this size is the current one.
        request.w = static_cast<std::uint32_t>(std::max(geometry.client.w - border, 1.0));
        request.h = static_cast<std::uint32_t>(std::max(geometry.client.h - border, 1.0));
    }
    Rect expected{request.x + geometry.extents.left, request.y + geometry.extents.top,
                  request.w + border, request.h + border};
    if (expected == geometry.client) {
        // Already there: some window managers answer such a request with
        // nothing at all, so do not ask.
        window.phase = Phase::settled;
        return;
    }
    if (channel == Channel::moveResizeMessage && !geometry.extentsMeasured &&
        request.x == geometry.client.x && request.y == geometry.client.y &&
        request.w + border == geometry.client.w && request.h + border == geometry.client.h) {
        // The frame is to go where the client is (a Static window, whose
        // client sits inside its frame): openbox takes a message whose
        // numbers are the client's own for no change at all.
        channel = Channel::configureWindow;
    }
    if (geometry.extentsMeasured) {
        // A manager that publishes no frame extents (i3) puts the client,
        // not its frame, at the requested position.
        request.x += static_cast<std::int32_t>(geometry.extents.left);
        request.y += static_cast<std::int32_t>(geometry.extents.top);
    } else if (channel == Channel::configureWindow) {
        ClientPosition position =
            configurePosition(request.x, request.y, geometry.extents, window.gravity);
        request.x = position.x;
        request.y = position.y;
    }
    window.channel = channel;
    if (channel == Channel::moveResizeMessage) {
        window.requestSequence = requestMoveResize(connection_, window.target.id, request,
                                                   MoveResizeFields::positionAndSize)
                                     .sequence;
    } else {
        window.requestSequence = requestConfigure(connection_, window.target.id, request).sequence;
    }
    window.phase = Phase::moving;
    sentAny_ = true;
}

void MoveRun::moveNow(MovingWindow& window, Channel channel, bool telling) {
    std::uint8_t errorCode = 0;
    auto geometry = GeometryRequest(connection_, window.target.id).collect(&errorCode);
    if (!geometry) {
        window.phase = Phase::gone;
        if (errorCode != 0) window.error = errorCode;
        return;
    }
    window.movedLate = false;
    if (telling && window.phase == Phase::moving && channel != window.channel) {
        window.beforeFallback = geometry->client;
    }
    sendMove(window, *geometry, channel);
    connection_.flush();
}

// Leaving one state can reveal another (openbox: maximized under full
// screen), so the states just read decide what comes next.
void MoveRun::continueAfterState(MovingWindow& window, const std::vector<xcb_atom_t>& states) {
    std::uint8_t errorCode = 0;
    const auto geometry = GeometryRequest(connection_, window.target.id).collect(&errorCode);
    beginWindow(window, geometry, errorCode, states);
    // Sent in the middle of a wait: it has less than a whole wait to answer.
    window.movedLate = window.phase == Phase::moving;
    connection_.flush();
}

void MoveRun::handle(const xcb_generic_event_t& event) {
    if (finished_) return;
    bool answered = false;
    switch (eventType(event)) {
        case XCB_CONFIGURE_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
            for (MovingWindow& window : windows_) {
                if (window.target.id != notify.window ||
                    !isAtOrAfter(notify.sequence, window.requestSequence)) {
                    continue;
                }
                if (window.phase == Phase::moving && window.channel == Channel::moveResizeMessage) {
                    messageAnswered_ = true;
                }
                if (window.phase == Phase::moving || window.phase == Phase::leavingState) {
                    heardAnswer();
                }
                configured(window, notify);
                answered = true;
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (notify.atom != connection_.atoms()._NET_WM_STATE) break;
            for (MovingWindow& window : windows_) {
                if (window.target.id == notify.window && window.phase == Phase::leavingState &&
                    isAtOrAfter(notify.sequence, window.requestSequence)) {
                    heardAnswer();
                    stateChanged(window);
                }
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            for (MovingWindow& window : windows_) {
                if (window.target.id != notify.window) continue;
                window.phase = Phase::gone;
                if (!window.error) window.error = badWindow;
                answered = true;
            }
            break;
        }
        default:
            break;
    }
    if (answered && allSettled()) restartQuietTimer();
}

void MoveRun::configured(MovingWindow& window, const xcb_configure_notify_event_t& notify) {
    switch (window.phase) {
        case Phase::leavingState:
            if (notify.width != window.leavingWidth || notify.height != window.leavingHeight) {
                window.resized = true;
            }
            break;
        case Phase::moving:
            learnFromFallback(window, notify);
            window.phase = Phase::settled;
            break;
        case Phase::settled:
        case Phase::gone:
            break;
    }
}

// openbox, xfwm4 and icewm all write _NET_WM_STATE last when a window leaves
// maximized or full screen (openbox also once before it resizes; the frame
// extents come before or after the resize, or not at all). So the state
// write after the resize marks the end, and what it holds then is final.
void MoveRun::stateChanged(MovingWindow& window) {
    if (!window.resized) return;
    auto states = Property::read(connection_, window.target.id, connection_.atoms()._NET_WM_STATE)
                      .atoms()
                      .value_or(std::vector<xcb_atom_t>{});
    bool cleared = std::none_of(window.leavingStates.begin(), window.leavingStates.end(),
                                [&states](xcb_atom_t state) { return contains(states, state); });
    if (cleared) continueAfterState(window, states);
}

// The fallback answered with a geometry the message, unanswered for a whole
// wait, never brought: evidence that this window manager ignores it. (One
// that merely had nothing to change answers the fallback with the same
// geometry.)
void MoveRun::learnFromFallback(MovingWindow& window, const xcb_configure_notify_event_t& notify) {
    if (!window.beforeFallback || window.channel != Channel::configureWindow) return;
    const Rect& before = *window.beforeFallback;
    bool synthetic = (notify.response_type & 0x80) != 0;
    double border = 2.0 * notify.border_width;
    bool resized = notify.width + border != before.w || notify.height + border != before.h;
    // Only a synthetic notify carries root coordinates.
    bool moved = synthetic && (notify.x - notify.border_width != before.x ||
                               notify.y - notify.border_width != before.y);
    if (resized || moved) fallbackMoved_ = true;
}

// One stall is no evidence: only runs in a row whose messages all went
// unanswered while ConfigureWindow moved windows switch the channel.
void MoveRun::rememberChannel() {
    if (windowManager_ == XCB_WINDOW_NONE) return;
    if (messageAnswered_) {
        channels_->unansweredRuns.erase(windowManager_);
        return;
    }
    if (!fallbackMoved_) return;
    int& runs = channels_->unansweredRuns[windowManager_];
    if (++runs >= MoveChannelMemory::runsToJudge) {
        channels_->unansweredRuns.erase(windowManager_);
        channels_->ignoringMoveResize.insert(windowManager_);
    }
}

bool MoveRun::allSettled() const {
    return std::all_of(windows_.begin(), windows_.end(), [](const MovingWindow& window) {
        return window.phase == Phase::settled || window.phase == Phase::gone;
    });
}

void MoveRun::heardAnswer() {
    if (settleTimer_) scheduler_.cancel(*settleTimer_);
    settleTimer_ = scheduler_.schedule(timing_.settleDelay, [self = shared_from_this()] {
        self->settleTimer_.reset();
        self->waitEnded(false);
    });
}

void MoveRun::restartQuietTimer() {
    if (quietTimer_) scheduler_.cancel(*quietTimer_);
    quietTimer_ = scheduler_.schedule(timing_.quietPeriod, [self = shared_from_this()] {
        self->quietTimer_.reset();
        self->finish();
    });
}

void MoveRun::cancelWaitTimers() {
    if (settleTimer_) scheduler_.cancel(*settleTimer_);
    if (capTimer_) scheduler_.cancel(*capTimer_);
    settleTimer_.reset();
    capTimer_.reset();
}

void MoveRun::beginWait() {
    cancelWaitTimers();
    capTimer_ = scheduler_.schedule(timing_.answerCap, [self = shared_from_this()] {
        self->capTimer_.reset();
        self->waitEnded(true);
    });
}

void MoveRun::waitEnded(bool capped) {
    cancelWaitTimers();
    bool waitAgain = false;
    for (MovingWindow& window : windows_) {
        if (window.phase == Phase::leavingState) {
            // Whatever state is left, try the move: the read-back will tell.
            moveNow(window, channel_);
            waitAgain = true;
        } else if (window.phase == Phase::moving && window.movedLate) {
            window.movedLate = false;
            waitAgain = true;
        } else if (window.phase == Phase::moving && window.channel == Channel::moveResizeMessage) {
            // No answer: the manager may ignore the message, or only this
            // window's. Only a whole wait in which no message was answered
            // tells something about the manager.
            moveNow(window, Channel::configureWindow, capped && !messageAnswered_);
            waitAgain = true;
        } else if (window.phase == Phase::moving) {
            // A ConfigureWindow unanswered for a whole wait: a busy manager
            // (awesome runs Lua) answers late, and reading back now would
            // report the old frame as where the window landed.
            waitAgain = true;
        }
    }
    if (waitAgain && extraWaits_ < mostExtraWaits) {
        ++extraWaits_;
        beginWait();
        if (allSettled()) restartQuietTimer();
        return;
    }
    finish();
}

void MoveRun::finish() {
    if (finished_) return;
    finished_ = true;
    auto keepAlive = shared_from_this();
    cancelWaitTimers();
    if (quietTimer_) scheduler_.cancel(*quietTimer_);
    subscription_ = Subscription();
    rememberChannel();

    std::vector<GeometryRequest> readBacks;
    std::vector<xcb_get_property_cookie_t> states;
    for (const MovingWindow& window : windows_) {
        readBacks.emplace_back(connection_, window.target.id);
        states.push_back(
            requestProperty(connection_, window.target.id, connection_.atoms()._NET_WM_STATE, 32));
    }
    std::vector<WindowMover::Outcome> outcomes;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        MovingWindow& window = windows_[i];
        std::uint8_t errorCode = 0;
        auto geometry = readBacks[i].collect(&errorCode);
        auto stateNow = Property::collect(connection_, states[i]).atoms();
        WindowMover::Outcome outcome{window.target.id, window.target.frame, std::nullopt,
                                     window.error};
        outcome.keptState =
            window.statesLeft > 0 && stateNow &&
            std::any_of(window.leavingStates.begin(), window.leavingStates.end(),
                        [&](xcb_atom_t state) { return contains(*stateNow, state); });
        if (geometry) {
            outcome.actual = geometry->outer();
        } else if (!outcome.error && errorCode != 0) {
            outcome.error = errorCode;
        }
        outcomes.push_back(outcome);
        window.selection = InputSelection();
    }
    connection_.flush();
    WindowMover::Completion completion = std::move(completion_);
    completion(std::move(outcomes));
}

}  // namespace tilvar
