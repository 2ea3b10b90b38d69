#pragma once

// Runs the single-window actions on the focused window: computes the target
// on the display holding the window, moves it, and checks where it landed
// (a window that would not resize is put back; one sticking out of its
// display is pushed inside). It remembers each window's frame from before a
// chain of actions for `restore`, and counts quick repeats of one action so
// that halves cycle through their sizes.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_actions/window_action_system.h"
#include "arrange_core/monotonic_clock.h"
#include "layout_engine/layout_types.h"
#include "layout_engine/window_action.h"
#include "layout_engine/window_action_engine.h"

namespace tilvar {

// The settings an action reads when it starts.
struct WindowActionSettings {
    double gap = 8;
    double outerMargin = 8;
    std::vector<std::string> ignoredApps;  // application ids
};

class WindowActionController {
  public:
    struct Outcome {
        enum class Kind {
            moved,
            ignoredApp,
            notResizable,
            noWindow,
            nothingToRestore,
            onlyOneDisplay,
            // The window manager left the window where it was.
            notMoved,
            // The window manager kept the window maximized.
            stayedMaximized,
            // The window ended larger than the action's frame, at its
            // minimum size (also when it was there already).
            atMinimumSize
        };
        Kind kind = Kind::noWindow;
        WindowAction action = WindowAction::leftHalf;  // moved and atMinimumSize only
        // moved, ignoredApp, notResizable, notMoved, stayedMaximized and atMinimumSize
        std::string appName;

        static Outcome moved(WindowAction action, std::string appName) {
            return {Kind::moved, action, std::move(appName)};
        }
        static Outcome atMinimumSize(WindowAction action, std::string appName) {
            return {Kind::atMinimumSize, action, std::move(appName)};
        }
        static Outcome ignoredApp(std::string appName) {
            return {Kind::ignoredApp, WindowAction::leftHalf, std::move(appName)};
        }
        static Outcome notResizable(std::string appName) {
            return {Kind::notResizable, WindowAction::leftHalf, std::move(appName)};
        }
        static Outcome refused(Kind kind, std::string appName) {
            return {kind, WindowAction::leftHalf, std::move(appName)};
        }
        static Outcome simple(Kind kind) { return {kind, WindowAction::leftHalf, {}}; }
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };
    using Completion = std::function<void(Outcome)>;
    using SettingsSource = std::function<WindowActionSettings()>;

    // The longest pause between two presses that still counts as a repeat.
    static constexpr Duration repeatInterval = std::chrono::milliseconds(1500);

    // `system` must outlive every perform in progress.
    WindowActionController(WindowActionSystem& system, SettingsSource settings,
                           NowFunction now = BootClock::now);
    ~WindowActionController();
    WindowActionController(const WindowActionController&) = delete;
    WindowActionController& operator=(const WindowActionController&) = delete;

    // Completes once the window has settled, possibly before returning. A
    // second perform may start meanwhile; both work on the same memory. A
    // controller destroyed in between never calls its completion.
    void perform(WindowAction action, Completion completion);

    // The frame a window had before its current chain of actions.
    std::optional<Rect> originalFrame(WindowID window) const;

  private:
    struct LastAction {
        WindowID window = 0;
        WindowAction action = WindowAction::leftHalf;
        Instant at;
        int count = 0;
    };
    struct Run;  // one perform between its moves

    void start(const std::shared_ptr<Run>& run);
    std::optional<Outcome> target(Run& run);
    std::optional<Outcome> targetOnOtherDisplay(Run& run);
    int repeatCount(WindowAction action, WindowID window, const Rect& frame);
    void landed(const std::shared_ptr<Run>& run, Rect result, bool keptMaximized);
    void finish(Run& run, Rect result);
    // The window as the size rules see it: its minimum raised to what it
    // showed before (dropping what its frame now disproves).
    WindowInfo sizeLimits(const Run& run);
    // Remembers the lengths in which `result` is larger than the target.
    void learnMinimum(const Run& run, const Rect& result);
    // `then` gets the frame read back (the target when it cannot be read) and
    // whether the window manager kept the window maximized.
    void move(const std::shared_ptr<Run>& run, const Rect& frame,
              std::function<void(Rect, bool)> then);

    WindowActionSystem& system_;
    SettingsSource settings_;
    NowFunction now_;
    std::map<WindowID, Rect> originalFrames_;
    std::map<WindowID, Rect> lastApplied_;
    // Sizes windows would not shrink below, seen when they ended larger than
    // asked; a zero length knows nothing.
    std::map<WindowID, Size> minimums_;
    std::optional<LastAction> lastAction_;
    // Completions check this to learn whether the controller still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tilvar
