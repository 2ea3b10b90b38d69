/*
 * Answers the delegate's questions by asking the X server anew on each call: window questions
 * through a WindowDiscovery built per call with the tracker, displays and pointer through
 * Displays.
 */
#include "app/x11/x11_delegate_desktop.h"

#include "window_kit/connection.h"
#include "window_kit/displays.h"
#include "window_kit/window_access.h"
#include "window_kit/window_discovery.h"

namespace tilvar {

std::string X11DelegateDesktop::windowAccessProblem() {
    return WindowAccess::diagnosis(&connection_);
}

std::optional<WindowID> X11DelegateDesktop::focusedWindowID() {
    return WindowDiscovery(connection_).focusedWindowID(tracker_);
}

std::optional<Rect> X11DelegateDesktop::focusedWindowFrame() {
    auto window = WindowDiscovery(connection_).focusedWindow(tracker_);
    // Absent when no focused window is found; only its frame is passed on.
    return window ? std::optional(window->frame) : std::nullopt;
}

std::vector<DisplayInfo> X11DelegateDesktop::displays() {
    return Displays::all(connection_);
}

std::optional<Point> X11DelegateDesktop::pointer() {
    return Displays::pointer(connection_);
}

}  // namespace tilvar
