/*
 * Builds requests to the window manager as 32-bit EWMH client messages sent to the root window,
 * plus one plain ConfigureWindow request. The three message senders pack their data words and hand
 * them to sendToRoot. requestConfigure instead issues the request itself and drops its error.
 * Every function returns the request's cookie, so callers can compare later event sequences with
 * it.
 */
#include "window_kit/client_messages.h"

#include <cstdint>

#include "window_kit/connection.h"

namespace tilvar {
namespace {

// "Source indication" 2: a pager or other direct user action, which window
// managers honour without focus-stealing checks.
constexpr std::uint32_t sourcePager = 2;
// Gravity in the low byte of the move-resize flags. With NorthWest, x and y name the top-left
// corner.
constexpr std::uint32_t gravityNorthWest = 1;
// Action word of a _NET_WM_STATE message. 0 removes the listed states, while 1 would add and 2
// would toggle them.
constexpr std::uint32_t stateRemove = 0;

xcb_void_cookie_t sendToRoot(Connection& connection, xcb_window_t window, xcb_atom_t type,
                             std::initializer_list<std::uint32_t> data) {
    // Value-initialised, so any data words not filled below stay zero.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    // Data words fill from index 0, in the order the caller lists them.
    int i = 0;
    for (std::uint32_t value : data)
        message.data.data32[i++] = value;
    // Propagate is 0. The two masks make the event reach whichever client selected substructure
    // redirect or notify on the root, which is where a window manager listens.
    return xcb_send_event(connection.xcb(), 0, connection.root(),
                          XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                          reinterpret_cast<const char*>(&message));
}

}  // namespace

xcb_void_cookie_t requestMoveResize(Connection& connection, xcb_window_t window,
                                    const MoveResizeRequest& request, MoveResizeFields fields) {
    // Flag bits 8 to 11 say which of x, y, width, height to use.
    std::uint32_t used = fields == MoveResizeFields::positionAndSize ? 0xF : 0x3;
    // Worked value: positionAndSize gives 1 | 0xF00 | 0x2000 = 0x2F01. Position alone gives 1 |
    // 0x300 | 0x2000 = 0x2301.
    std::uint32_t head = gravityNorthWest | (used << 8) | (sourcePager << 12);
    // Negative x and y travel as their two's-complement bit patterns in the unsigned data words.
    return sendToRoot(connection, window, connection.atoms()._NET_MOVERESIZE_WINDOW,
                      {head, static_cast<std::uint32_t>(request.x),
                       static_cast<std::uint32_t>(request.y), request.w, request.h});
}

xcb_void_cookie_t requestConfigure(Connection& connection, xcb_window_t window,
                                   const MoveResizeRequest& request) {
    // The value order x, y, width, height matches the ascending bit order of the mask below, as
    // ConfigureWindow requires.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(request.x),
                                    static_cast<std::uint32_t>(request.y), request.w, request.h};
    constexpr std::uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                   XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    // Checked and discarded: BadWindow for a closed window must not reach
    // the event queue as a stray error.
    xcb_void_cookie_t cookie = xcb_configure_window_checked(connection.xcb(), window, mask, values);
    xcb_discard_reply(connection.xcb(), cookie.sequence);
    return cookie;
}

xcb_void_cookie_t requestStateRemoval(Connection& connection, xcb_window_t window, xcb_atom_t first,
                                      xcb_atom_t second) {
    // Data words are the action, the two state atoms (the second may be none), the source
    // indication, and a trailing zero.
    return sendToRoot(connection, window, connection.atoms()._NET_WM_STATE,
                      {stateRemove, first, second, sourcePager, 0});
}

xcb_void_cookie_t requestActivation(Connection& connection, xcb_window_t window) {
    // Data words are the source indication, the current time instead of a user timestamp, no
    // currently active window, and two zeros.
    return sendToRoot(connection, window, connection.atoms()._NET_ACTIVE_WINDOW,
                      {sourcePager, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0});
}

}  // namespace tilvar
