/*
 * Carries one single-window action from the focused window to its settled frame as a chain of
 * asynchronous steps over a shared Run. perform reads the settings and the focused window, and
 * start drops remembered state the window has drifted away from. target or targetOnOtherDisplay
 * computes the goal frame, move asks the window system to apply it, and landed judges the frame
 * read back, possibly issuing one corrective move. finish then records the result and calls the
 * completion. Across runs the controller shares originalFrames_ for restore, lastApplied_ to spot
 * outside moves, lastAction_ for repeats and minimums_ for refused sizes.
 */
#include "app/window_actions/window_action_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "arrange_core/target_fit.h"
#include "window_kit/display_selection.h"

namespace tilvar {
namespace {

// A window found farther than this from where the last action left it was
// moved by something else: its chain and repeat series are over.
constexpr double driftTolerance = 2.0;
// A result may overhang its display's visible frame by this much.
constexpr double clampTolerance = 1.0;

bool isResizeAction(WindowAction action) {
    return action == WindowAction::larger || action == WindowAction::smaller;
}

// A move that should have changed the window (more than the drift tolerance
// in its position, or its size when it can be resized) and left it within
// a point of where it was: the window manager ignored it.
bool ignoredMove(const DiscoveredWindow& window, const Rect& target, const Rect& result) {
    // Stricter than driftTolerance: a target 960 points away whose result sits within 1 point of
    // the old frame counts as ignored.
    constexpr double stayed = 1.0;
    const Rect& before = window.frame;
    const bool moves = std::abs(target.x - before.x) > driftTolerance ||
                       std::abs(target.y - before.y) > driftTolerance;
    // A size change is expected only of a resizable window, so a fixed-size window that stays put
    // counts as ignored only when its position should have changed.
    const bool resizes = window.isResizable && (std::abs(target.w - before.w) > driftTolerance ||
                                                std::abs(target.h - before.h) > driftTolerance);
    return (moves || resizes) && result.isApproximately(before, stayed);
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// One coordinate shifted so that `length` from it lies inside min..min+extent,
// keeping to the start when it does not fit.
double shiftedInside(double origin, double length, double min, double extent) {
    // Worked examples with min 0 and extent 1920. With origin 1900 and length 100 the result is
    // min(1820, 1900) = 1820. With origin -50 it is min(1820, 0) = 0. With length 2000 it is
    // min(0, 1900) = 0, keeping to the start.
    return std::min(std::max(min, min + extent - length), std::max(origin, min));
}

// `result` shifted, never resized, into `visible`; `result` itself when it
// lies inside already.
Rect clampedInto(const Rect& result, const Rect& visible) {
    // The 1-point tolerance leaves results that overhang only by rounding where they are, avoiding
    // a corrective move.
    if (visible.contains(result, clampTolerance)) return result;
    return Rect{shiftedInside(result.x, result.w, visible.x, visible.w),
                shiftedInside(result.y, result.h, visible.y, visible.h), result.w, result.h};
}

}  // namespace

// Held in a shared_ptr captured by every move callback, so it lives until the last step of its
// perform. displays is filled by the targeting step and reused in landed.
struct WindowActionController::Run {
    WindowAction action;
    Completion completion;
    DiscoveredWindow window;
    WindowActionEngine engine;
    Rect target;
    bool isRestore = false;
    std::vector<DisplayInfo> displays;

    WindowID id() const { return window.id; }
    const Rect& frame() const { return window.frame; }
};

WindowActionController::WindowActionController(WindowActionSystem& system, SettingsSource settings,
                                               NowFunction now)
    : system_(system), settings_(std::move(settings)), now_(std::move(now)) {}

WindowActionController::~WindowActionController() = default;

std::optional<Rect> WindowActionController::originalFrame(WindowID window) const {
    auto found = originalFrames_.find(window);
    return found != originalFrames_.end() ? std::optional(found->second) : std::nullopt;
}

// Settings are read afresh on each perform, and the engine is built from their gap and outer
// margin. Ignored apps are matched by bundleID only, so a window without one is never ignored.
// Early outcomes call the completion before returning.
void WindowActionController::perform(WindowAction action, Completion completion) {
    auto focused = system_.focusedWindow();
    if (!focused) return completion(Outcome::simple(Outcome::Kind::noWindow));
    WindowActionSettings settings = settings_();
    if (focused->bundleID && contains(settings.ignoredApps, *focused->bundleID)) {
        return completion(Outcome::ignoredApp(focused->appName));
    }
    auto run =
        std::make_shared<Run>(Run{action,
                                  std::move(completion),
                                  std::move(*focused),
                                  WindowActionEngine::standard(settings.gap, settings.outerMargin),
                                  {},
                                  false,
                                  {}});
    start(run);
}

// A window whose frame differs from the one this controller last applied was moved by something
// else. Dropping its original frame and last-applied frame ends the chain, so restore will next
// remember the current frame and no repeat series continues.
void WindowActionController::start(const std::shared_ptr<Run>& run) {
    auto applied = lastApplied_.find(run->id());
    if (applied != lastApplied_.end() &&
        !applied->second.isApproximately(run->frame(), driftTolerance)) {
        originalFrames_.erase(run->id());
        lastApplied_.erase(applied);
    }
    if (auto early = target(*run)) return run->completion(*early);
    move(run, run->target,
         [this, run](Rect result, bool keptMaximized) { landed(run, result, keptMaximized); });
}

// Display moves and restore are handled before the resizability check, and restore never calls
// repeatCount but clears lastAction_ so the next press starts a new series. For the other actions
// repeatCount runs only after the display is found, so a refused press leaves the series
// untouched. try_emplace records the original frame only for the first action of a chain; later
// actions keep it.
std::optional<WindowActionController::Outcome> WindowActionController::target(Run& run) {
    switch (run.action) {
        case WindowAction::nextDisplay:
        case WindowAction::previousDisplay:
            return targetOnOtherDisplay(run);
        case WindowAction::restore: {
            auto original = originalFrames_.find(run.id());
            if (original == originalFrames_.end()) {
                return Outcome::simple(Outcome::Kind::nothingToRestore);
            }
            run.target = original->second;
            run.isRestore = true;
            lastAction_.reset();
            return std::nullopt;
        }
        default:
            break;
    }
    if (isResizeAction(run.action) && !run.window.isResizable) {
        return Outcome::notResizable(run.window.appName);
    }
    run.displays = system_.displays();
    auto display = displayContaining(run.displays, run.frame());
    if (!display) return Outcome::simple(Outcome::Kind::noWindow);
    int count = repeatCount(run.action, run.id(), run.frame());
    const WindowInfo limits = sizeLimits(run);
    // sizeLimits always fills minSize, so the dereference holds whenever the window has size
    // steps.
    auto frame = run.window.sizeSteps
                     ? run.engine.frame(run.action, run.frame(), display->visibleFrame, count,
                                        *run.window.sizeSteps, *limits.minSize)
                     : run.engine.frame(run.action, run.frame(), display->visibleFrame, count);
    if (!frame) return Outcome::simple(Outcome::Kind::noWindow);
    run.target = *frame;
    originalFrames_.try_emplace(run.id(), run.frame());
    return std::nullopt;
}

// Cycles through orderedDisplays with wrap-around. Previous uses a step of n - 1 so the modulo
// stays non-negative: with 3 displays and the window on index 0, previous gives (0 + 2) % 3 = 2.
// Failing to place the current display in the order is reported as onlyOneDisplay, and the move
// ends any repeat series.
std::optional<WindowActionController::Outcome> WindowActionController::targetOnOtherDisplay(
    Run& run) {
    const auto onlyOne = Outcome::simple(Outcome::Kind::onlyOneDisplay);
    run.displays = system_.displays();
    std::vector<DisplayInfo> ordered = orderedDisplays(run.displays);
    const auto n = static_cast<std::ptrdiff_t>(ordered.size());
    if (n < 2) return onlyOne;
    auto current = displayContaining(run.displays, run.frame());
    if (!current) return onlyOne;
    auto found = std::find_if(ordered.begin(), ordered.end(),
                              [&](const DisplayInfo& d) { return d.id == current->id; });
    if (found == ordered.end()) return onlyOne;
    std::ptrdiff_t i = found - ordered.begin();
    std::ptrdiff_t step = run.action == WindowAction::nextDisplay ? 1 : n - 1;
    const DisplayInfo& destination = ordered[static_cast<std::size_t>((i + step) % n)];
    run.target = run.engine.frame(run.frame(), current->visibleFrame, destination.visibleFrame);
    lastAction_.reset();
    originalFrames_.try_emplace(run.id(), run.frame());
    return std::nullopt;
}

// A press continues the series only when it is the same window and action, comes within
// repeatInterval of the previous press, and the window still sits where it was last put. Each
// press is recorded, so quick presses count 0, 1, 2, and the interval runs from the previous
// press, not the first.
int WindowActionController::repeatCount(WindowAction action, WindowID window, const Rect& frame) {
    const Instant now = now_();
    int count = 0;
    auto applied = lastApplied_.find(window);
    if (lastAction_ && lastAction_->window == window && lastAction_->action == action &&
        now - lastAction_->at <= repeatInterval && applied != lastApplied_.end() &&
        applied->second.isApproximately(frame, driftTolerance)) {
        count = lastAction_->count + 1;
    }
    lastAction_ = LastAction{window, action, now, count};
    return count;
}

void WindowActionController::landed(const std::shared_ptr<Run>& run, Rect result,
                                    bool keptMaximized) {
    // A window kept maximized is reported before any other check, and nothing is recorded for it.
    if (keptMaximized) {
        return run->completion(
            Outcome::refused(Outcome::Kind::stayedMaximized, run->window.appName));
    }
    // Exact equality: a resize action that left both lengths unchanged is undone by moving back to
    // the run's starting frame.
    if (isResizeAction(run->action) && result.w == run->frame().w && result.h == run->frame().h) {
        // Nothing changed size: the window may have moved, so put it back.
        move(run, run->frame(), [this, run](Rect, bool) {
            // Recording the frame put back keeps the next start from mistaking it for an outside
            // move, so the chain and original frame survive.
            lastApplied_[run->id()] = run->frame();
            run->completion(Outcome::notResizable(run->window.appName));
        });
        return;
    }
    // Compared with the frame from the start of this run, not with the original frame of the
    // chain.
    if (ignoredMove(run->window, run->target, result)) {
        // Already as close as it can come (at its minimum, or within a size
        // step): nothing was refused.
        if (run->window.isResizable && !run->isRestore &&
            isClosestFrame(sizeLimits(*run), run->target, run->frame()))
            return finish(*run, result);
        // The window manager refused the move: not a success, and the chain
        // stays as it was, so that restore still knows the old frame.
        return run->completion(Outcome::refused(Outcome::Kind::notMoved, run->window.appName));
    }
    // Restore never fetched the displays, so they are read here when the clamp needs them.
    if (run->displays.empty()) run->displays = system_.displays();
    auto display = displayContaining(run->displays, result);
    if (display) {
        Rect corrected = clampedInto(result, display->visibleFrame);
        if (corrected.x != result.x || corrected.y != result.y) {
            // Only one corrective move is made; whatever it lands on is finished without another
            // check.
            move(run, corrected, [this, run](Rect moved, bool) { finish(*run, moved); });
            return;
        }
    }
    finish(*run, result);
}

// A restore ends the chain by forgetting both the original and the last-applied frame; any other
// result is kept for drift detection. A result larger than the target beyond the size-step slack
// means the window would not shrink that far: with target width 960, zero slack and a result width
// of 1000, width 1000 is learned as a minimum and atMinimumSize is reported instead of moved.
void WindowActionController::finish(Run& run, Rect result) {
    if (run.isRestore) {
        originalFrames_.erase(run.id());
        lastApplied_.erase(run.id());
    } else {
        lastApplied_[run.id()] = result;
    }
    const Size slack = sizeSlack(sizeLimits(run));
    const bool larger = result.w > run.target.w + slack.w || result.h > run.target.h + slack.h;
    if (larger && run.window.isResizable && !run.isRestore) {
        learnMinimum(run, result);
        return run.completion(Outcome::atMinimumSize(run.action, run.window.appName));
    }
    run.completion(Outcome::moved(run.action, run.window.appName));
}

// Not const: the learned entry is pruned as a side effect. With a known width of 1000 and a
// current frame width of 900, 902 < 1000 clears the width, and the entry is erased once both
// lengths are zero. The minimum reported is the larger of the window's own and the learned one for
// each length.
WindowInfo WindowActionController::sizeLimits(const Run& run) {
    const DiscoveredWindow& w = run.window;
    Size minimum = w.minSize.value_or(Size::zero());
    if (auto learned = minimums_.find(w.id); learned != minimums_.end()) {
        // A window seen narrower (or lower) than it once would go has shown
        // that length is no minimum.
        Size& known = learned->second;
        if (w.frame.w + driftTolerance < known.w) known.w = 0;
        if (w.frame.h + driftTolerance < known.h) known.h = 0;
        minimum = {std::max(minimum.w, known.w), std::max(minimum.h, known.h)};
        if (known == Size::zero()) minimums_.erase(learned);
    }
    return WindowInfo{w.id, w.frame, minimum, w.isResizable, false, w.sizeSteps};
}

// Only the lengths that overshot are overwritten; the other keeps its earlier value, or zero in a
// new entry.
void WindowActionController::learnMinimum(const Run& run, const Rect& result) {
    const Size slack = sizeSlack(sizeLimits(run));
    Size& known = minimums_[run.id()];
    if (result.w > run.target.w + slack.w) known.w = result.w;
    if (result.h > run.target.h + slack.h) known.h = result.h;
}

// The callback holds a raw this, so it first checks the weak copy of alive_; once the controller
// is destroyed, late read-backs return without touching it. keptMaximized is asked of the system
// when the read-back arrives.
void WindowActionController::move(const std::shared_ptr<Run>& run, const Rect& frame,
                                  std::function<void(Rect, bool)> then) {
    std::weak_ptr<bool> alive = alive_;
    system_.move(run->window, frame,
                 [this, alive, frame, then = std::move(then)](std::optional<Rect> readBack) {
                     if (!alive.lock()) return;
                     // A frame that cannot be read back counts as landed on its target.
                     then(readBack.value_or(frame), system_.keptMaximized());
                 });
}

}  // namespace tilvar
