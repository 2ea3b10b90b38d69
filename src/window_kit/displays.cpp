/*
 * Answers display questions for a connection. all returns the cached list when a DesktopState is
 * registered for the connection; otherwise it reads the screen, struts and work area afresh. The
 * other methods call all and hand the list to the selection functions.
 */
#include "window_kit/displays.h"

#include "window_kit/connection.h"
#include "window_kit/desktop_facts.h"
#include "window_kit/desktop_state.h"
#include "window_kit/display_selection.h"
#include "window_kit/reply.h"

namespace tilvar {

std::vector<DisplayInfo> Displays::all(Connection& connection) {
    if (DesktopState* state = DesktopState::of(connection)) return state->displays();
    auto screen = readScreen(connection);
    // Without a screen there is no size, and readStruts needs one, so nothing more is read.
    if (!screen) return {};
    return displaysFrom(connection.root(), *screen, readStruts(connection, screen->size),
                        readWorkArea(connection));
}

std::vector<DisplayInfo> Displays::ordered(Connection& connection) {
    return orderedDisplays(all(connection));
}

std::optional<DisplayInfo> Displays::containing(Connection& connection, const Rect& rect) {
    return displayContaining(all(connection), rect);
}

std::optional<DisplayInfo> Displays::underMouse(Connection& connection) {
    auto displays = all(connection);
    auto point = pointer(connection);
    // When the pointer query fails, the first display is used, just as displayAt does for a point
    // outside every frame.
    if (!point) return displays.empty() ? std::nullopt : std::optional(displays.front());
    return displayAt(displays, point->x, point->y);
}

std::optional<Point> Displays::pointer(Connection& connection) {
    auto reply = waitReply(connection.xcb(), xcb_query_pointer_reply,
                           xcb_query_pointer(connection.xcb(), connection.root()));
    if (!reply) return std::nullopt;
    return Point{double(reply->root_x), double(reply->root_y)};
}

}  // namespace tilvar
