/*
 * Decides whether a live EWMH window manager publishes the stacking order, and turns that answer
 * into text the user sees. check sends both root property requests before collecting either reply.
 * It then confirms the check window through liveCheckWindow, and only after that looks for
 * _NET_CLIENT_LIST_STACKING in _NET_SUPPORTED. isTrusted and diagnosis each run check again.
 */
#include "window_kit/window_access.h"

#include <algorithm>

#include "window_kit/connection.h"
#include "window_kit/properties.h"

namespace tilvar {
namespace {

// The root names a check window, and that window names itself: a stale
// property left by a window manager that has exited fails the second test.
// The window manager's name comes in the same round trip.
std::optional<xcb_window_t> liveCheckWindow(Connection& connection, const Property& rootCheck,
                                            std::optional<std::string>& name) {
    auto window = rootCheck.window();
    if (!window || *window == XCB_WINDOW_NONE) return std::nullopt;
    const Atoms& atoms = connection.atoms();
    auto itselfCookie = requestProperty(connection, *window, atoms._NET_SUPPORTING_WM_CHECK, 1);
    auto nameCookie = requestProperty(connection, *window, atoms._NET_WM_NAME, 256);
    auto itself = Property::collect(connection, itselfCookie).window();
    auto wmName = Property::collect(connection, nameCookie).string();
    // A missing property on the check window also fails, since an absent optional never equals the
    // root's value.
    if (itself != window) return std::nullopt;
    // Set only after the test passes, so a stale manager's name is never reported.
    name = wmName;
    return window;
}

}  // namespace

WindowAccessState WindowAccess::check(Connection* connection) {
    // The default state: not trusted, with no name.
    if (connection == nullptr || connection->isBroken()) return {};
    const Atoms& atoms = connection->atoms();
    auto rootCheck =
        requestProperty(*connection, connection->root(), atoms._NET_SUPPORTING_WM_CHECK, 1);
    auto supported = requestProperty(*connection, connection->root(), atoms._NET_SUPPORTED);
    Property checkProperty = Property::collect(*connection, rootCheck);
    auto supportedAtoms = Property::collect(*connection, supported).atoms();

    WindowAccessState state;
    // A stale or missing check window leaves isTrusted false even when _NET_SUPPORTED lists the
    // atom.
    if (!liveCheckWindow(*connection, checkProperty, state.windowManagerName)) return state;
    state.isTrusted =
        supportedAtoms && std::find(supportedAtoms->begin(), supportedAtoms->end(),
                                    atoms._NET_CLIENT_LIST_STACKING) != supportedAtoms->end();
    return state;
}

std::string WindowAccess::diagnosis(Connection* connection) {
    if (connection == nullptr || connection->isBroken()) return std::string(noDisplayText);
    if (isTrusted(connection)) return {};
    return noWindowManagerText(connection->displayName());
}

std::string WindowAccess::noWindowManagerText(std::string_view displayName) {
    return "No EWMH window manager is running on " + std::string(displayName) + ".";
}

}  // namespace tilvar
