#include "window_kit/move_run.h"

#include <algorithm>
#include <cmath>

#include "window_kit/client_messages.h"
#include "window_kit/properties.h"

namespace tilvar {
namespace {

constexpr std::int32_t badWindow = 3;
// A resizable window this close to its target size only gets moved.
constexpr double sizeTolerance = 1;
constexpr std::uint32_t watchedEvents =
    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

bool contains(const std::vector<xcb_atom_t>& atoms, xcb_atom_t atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

}  // namespace

void MoveRun::start(Connection& connection, Scheduler& scheduler, Timing timing,
                    std::vector<MoveTarget> targets, WindowMover::Completion completion) {
    auto run = std::make_shared<MoveRun>(connection, scheduler, timing, std::move(completion));
    run->begin(std::move(targets));
}

MoveRun::MoveRun(Connection& connection, Scheduler& scheduler, Timing timing,
                 WindowMover::Completion completion)
    : connection_(connection),
      scheduler_(scheduler),
      timing_(timing),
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

    std::vector<GeometryRequest> geometries;
    std::vector<xcb_get_property_cookie_t> states;
    for (const MovingWindow& window : windows_) {
        geometries.emplace_back(connection_, window.target.id);
        states.push_back(
            requestProperty(connection_, window.target.id, connection_.atoms()._NET_WM_STATE, 32));
    }
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        std::uint8_t errorCode = 0;
        auto geometry = geometries[i].collect(&errorCode);
        auto state = Property::collect(connection_, states[i]).atoms();
        beginWindow(windows_[i], geometry, errorCode, state.value_or(std::vector<xcb_atom_t>{}));
    }
    connection_.flush();
    armDeadline();
    if (!allSettled()) return;
    if (sentAny_) {
        restartQuietTimer();
    } else {
        // Nothing asked of the window manager: nothing to wait for.
        quietTimer_ = scheduler_.schedule(std::chrono::milliseconds(0),
                                          [self = shared_from_this()] { self->finish(); });
    }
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
        sendMove(window, *geometry);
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

void MoveRun::sendMove(MovingWindow& window, const WindowGeometry& geometry) {
    const Rect& target = window.target.frame;
    const Rect outer = geometry.outer();
    bool resize = window.target.isResizable && (std::abs(outer.w - target.w) > sizeTolerance ||
                                                std::abs(outer.h - target.h) > sizeTolerance);
    MoveResizeRequest request = moveResizeRequest(target, geometry.extents, geometry.borderWidth);
    double border = 2.0 * geometry.borderWidth;
    Rect expected{request.x + geometry.extents.left, request.y + geometry.extents.top,
                  resize ? request.w + border : geometry.client.w,
                  resize ? request.h + border : geometry.client.h};
    if (expected == geometry.client) {
        // Already there: some window managers answer such a request with
        // nothing at all, so do not ask.
        window.phase = Phase::settled;
        return;
    }
    auto fields = resize ? MoveResizeFields::positionAndSize : MoveResizeFields::position;
    window.requestSequence =
        requestMoveResize(connection_, window.target.id, request, fields).sequence;
    window.phase = Phase::moving;
    sentAny_ = true;
}

void MoveRun::moveNow(MovingWindow& window) {
    std::uint8_t errorCode = 0;
    auto geometry = GeometryRequest(connection_, window.target.id).collect(&errorCode);
    if (!geometry) {
        window.phase = Phase::gone;
        if (errorCode != 0) window.error = errorCode;
        return;
    }
    sendMove(window, *geometry);
    connection_.flush();
}

// Leaving one state can reveal another (openbox: maximized under full
// screen), so the states just read decide what comes next.
void MoveRun::continueAfterState(MovingWindow& window, const std::vector<xcb_atom_t>& states) {
    std::uint8_t errorCode = 0;
    const auto geometry = GeometryRequest(connection_, window.target.id).collect(&errorCode);
    beginWindow(window, geometry, errorCode, states);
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

bool MoveRun::allSettled() const {
    return std::all_of(windows_.begin(), windows_.end(), [](const MovingWindow& window) {
        return window.phase == Phase::settled || window.phase == Phase::gone;
    });
}

void MoveRun::restartQuietTimer() {
    if (quietTimer_) scheduler_.cancel(*quietTimer_);
    quietTimer_ = scheduler_.schedule(timing_.quietPeriod, [self = shared_from_this()] {
        self->quietTimer_.reset();
        self->finish();
    });
}

void MoveRun::armDeadline() {
    deadline_ = scheduler_.schedule(timing_.settleDelay, [self = shared_from_this()] {
        self->deadline_.reset();
        self->deadlinePassed();
    });
}

void MoveRun::deadlinePassed() {
    bool movedLate = false;
    for (MovingWindow& window : windows_) {
        if (window.phase != Phase::leavingState) continue;
        // Whatever state is left, try the move: the read-back will tell.
        moveNow(window);
        movedLate = true;
    }
    if (movedLate && !secondWait_) {
        // Windows that never showed the end of their state get their move
        // now, and one more wait of the same length.
        secondWait_ = true;
        armDeadline();
        if (allSettled()) restartQuietTimer();
        return;
    }
    finish();
}

void MoveRun::finish() {
    if (finished_) return;
    finished_ = true;
    auto keepAlive = shared_from_this();
    if (deadline_) scheduler_.cancel(*deadline_);
    if (quietTimer_) scheduler_.cancel(*quietTimer_);
    subscription_ = Subscription();

    std::vector<GeometryRequest> readBacks;
    for (const MovingWindow& window : windows_)
        readBacks.emplace_back(connection_, window.target.id);
    std::vector<WindowMover::Outcome> outcomes;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        MovingWindow& window = windows_[i];
        std::uint8_t errorCode = 0;
        auto geometry = readBacks[i].collect(&errorCode);
        WindowMover::Outcome outcome{window.target.id, window.target.frame, std::nullopt,
                                     window.error};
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
