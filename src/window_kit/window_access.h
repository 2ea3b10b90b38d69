#pragma once

// Whether tilvar may manage windows here: an X display is open and a window
// manager that follows EWMH runs on it and publishes the stacking order.
// Cheap enough to poll.

#include <optional>
#include <string>
#include <string_view>

namespace tilvar {

class Connection;

struct WindowAccessState {
    bool isTrusted = false;
    // _NET_WM_NAME of the window manager's check window, when one runs.
    std::optional<std::string> windowManagerName;
};

struct WindowAccess {
    WindowAccess() = delete;

    // `connection` is null when no display could be opened.
    static WindowAccessState check(Connection* connection);
    static bool isTrusted(Connection* connection) { return check(connection).isTrusted; }
    // No system prompt exists on X11: checks again and answers.
    static bool requestWithPrompt(Connection* connection) { return isTrusted(connection); }

    // Why access is missing, in the words the user sees; empty when trusted.
    static std::string diagnosis(Connection* connection);

    static constexpr std::string_view noDisplayText =
        "No X11 display found. Wayland sessions can't be arranged by other programs.";
    // "No EWMH window manager is running on :0."
    static std::string noWindowManagerText(std::string_view displayName);
    static constexpr std::string_view helpTitle = "It's running but tilvar still can't see it";
    static constexpr std::string_view helpText =
        "Some minimal window managers don't publish the EWMH properties tilvar reads. Check "
        "that yours lists _NET_CLIENT_LIST_STACKING with: xprop -root _NET_SUPPORTED";
};

}  // namespace tilvar
