/*
 * Follows the root window's _NET_ACTIVE_WINDOW. start() selects property changes on the root,
 * subscribes a handler that reacts only to that property, and then seeds once by calling
 * activeWindowChanged() directly. Each change reads the active window's _NET_WM_PID and records
 * both the window and the pid, unless the pid equals this process's own, so tilvar's own windows
 * never overwrite the last external one.
 */
#include "window_kit/frontmost_app_tracker.h"

#include <unistd.h>

#include "window_kit/properties.h"

namespace tilvar {

FrontmostAppTracker::FrontmostAppTracker(Connection& connection)
    : connection_(connection), ownPID_(static_cast<std::int32_t>(::getpid())) {}

void FrontmostAppTracker::start() {
    if (started_) return;
    started_ = true;
    // Select first, then seed: a change between the two is not lost.
    rootSelection_ = connection_.selectInput(connection_.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    subscription_ = connection_.subscribe([this](const xcb_generic_event_t& event) {
        if (eventType(event) != XCB_PROPERTY_NOTIFY) return;
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (notify.window == connection_.root() &&
            notify.atom == connection_.atoms()._NET_ACTIVE_WINDOW) {
            activeWindowChanged();
        }
    });
    activeWindowChanged();
}

void FrontmostAppTracker::activeWindowChanged() {
    auto active =
        Property::read(connection_, connection_.root(), connection_.atoms()._NET_ACTIVE_WINDOW)
            .window();
    // Some window managers pass through None between two windows.
    if (!active || *active == XCB_WINDOW_NONE) return;
    Property pidProperty = Property::read(connection_, *active, connection_.atoms()._NET_WM_PID);
    if (pidProperty.errorCode() != 0) return;  // closed right after activation
    auto pid = pidProperty.cardinal();
    // A window that sets no _NET_WM_PID is still recorded, with its pid cleared, because only a
    // known matching pid marks a window as this process's own.
    if (pid && static_cast<std::int32_t>(*pid) == ownPID_) return;
    lastExternalWindow_ = *active;
    lastExternalPID_ = pid ? std::optional(static_cast<std::int32_t>(*pid)) : std::nullopt;
}

}  // namespace tilvar
