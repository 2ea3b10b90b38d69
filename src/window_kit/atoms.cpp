/*
 * Interns the fixed set of X atoms the program uses and maps window-type atoms to short names. A
 * macro-built table pairs each atom name with a pointer to the Atoms member that receives its
 * value. intern uses it to send every request first, then collect the replies and write each one
 * through its member pointer. A second table lets windowTypeName compare an atom against the
 * interned type members.
 */
#include "window_kit/atoms.h"

#include <array>
#include <cstring>
#include <utility>

#include "window_kit/reply.h"

namespace tilvar {
namespace {

// The name string is the member's own identifier, stringified by the macro below, so the request
// name and the field it fills come from one token.
struct AtomName {
    const char* name;
    xcb_atom_t Atoms::*member;
};

// #name turns the identifier into the atom name string sent to the server.
#define TILVAR_ATOM(name)   \
    AtomName {              \
#name, &Atoms::name \
    }
constexpr std::array atomNames{
    TILVAR_ATOM(UTF8_STRING),
    TILVAR_ATOM(EDID),
    TILVAR_ATOM(_NET_SUPPORTED),
    TILVAR_ATOM(_NET_SUPPORTING_WM_CHECK),
    TILVAR_ATOM(_NET_CLIENT_LIST),
    TILVAR_ATOM(_NET_CLIENT_LIST_STACKING),
    TILVAR_ATOM(_NET_CURRENT_DESKTOP),
    TILVAR_ATOM(_NET_WORKAREA),
    TILVAR_ATOM(_NET_ACTIVE_WINDOW),
    TILVAR_ATOM(_NET_MOVERESIZE_WINDOW),
    TILVAR_ATOM(_NET_FRAME_EXTENTS),
    TILVAR_ATOM(_GTK_FRAME_EXTENTS),
    TILVAR_ATOM(_NET_WM_NAME),
    TILVAR_ATOM(_NET_WM_PID),
    TILVAR_ATOM(_NET_WM_DESKTOP),
    TILVAR_ATOM(_NET_WM_WINDOW_OPACITY),
    TILVAR_ATOM(_NET_WM_STRUT),
    TILVAR_ATOM(_NET_WM_STRUT_PARTIAL),
    TILVAR_ATOM(_NET_WM_ALLOWED_ACTIONS),
    TILVAR_ATOM(_NET_WM_ACTION_RESIZE),
    TILVAR_ATOM(_NET_WM_STATE),
    TILVAR_ATOM(_NET_WM_STATE_HIDDEN),
    TILVAR_ATOM(_NET_WM_STATE_FULLSCREEN),
    TILVAR_ATOM(_NET_WM_STATE_MAXIMIZED_VERT),
    TILVAR_ATOM(_NET_WM_STATE_MAXIMIZED_HORZ),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_NORMAL),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_DIALOG),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_UTILITY),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_TOOLBAR),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_SPLASH),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_MENU),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_DROPDOWN_MENU),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_POPUP_MENU),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_TOOLTIP),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_NOTIFICATION),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_COMBO),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_DND),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_DOCK),
    TILVAR_ATOM(_NET_WM_WINDOW_TYPE_DESKTOP),
};
#undef TILVAR_ATOM

// Covers the fourteen window-type atoms in atomNames. windowTypeName checks them in this order and
// returns the first match.
constexpr std::array<std::pair<xcb_atom_t Atoms::*, std::string_view>, 14> windowTypes{{
    {&Atoms::_NET_WM_WINDOW_TYPE_NORMAL, "normal"},
    {&Atoms::_NET_WM_WINDOW_TYPE_DIALOG, "dialog"},
    {&Atoms::_NET_WM_WINDOW_TYPE_UTILITY, "utility"},
    {&Atoms::_NET_WM_WINDOW_TYPE_TOOLBAR, "toolbar"},
    {&Atoms::_NET_WM_WINDOW_TYPE_SPLASH, "splash"},
    {&Atoms::_NET_WM_WINDOW_TYPE_MENU, "menu"},
    {&Atoms::_NET_WM_WINDOW_TYPE_DROPDOWN_MENU, "dropdown_menu"},
    {&Atoms::_NET_WM_WINDOW_TYPE_POPUP_MENU, "popup_menu"},
    {&Atoms::_NET_WM_WINDOW_TYPE_TOOLTIP, "tooltip"},
    {&Atoms::_NET_WM_WINDOW_TYPE_NOTIFICATION, "notification"},
    {&Atoms::_NET_WM_WINDOW_TYPE_COMBO, "combo"},
    {&Atoms::_NET_WM_WINDOW_TYPE_DND, "dnd"},
    {&Atoms::_NET_WM_WINDOW_TYPE_DOCK, "dock"},
    {&Atoms::_NET_WM_WINDOW_TYPE_DESKTOP, "desktop"},
}};

}  // namespace

std::optional<Atoms> Atoms::intern(xcb_connection_t* connection) {
    // All requests go out before any reply is awaited, so the round trips overlap instead of
    // running one per atom.
    std::array<xcb_intern_atom_cookie_t, atomNames.size()> cookies{};
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        const char* name = atomNames[i].name;
        // With only_if_exists set to 0, the server creates any atom that does not exist yet.
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    }
    Atoms atoms;
    bool complete = true;
    for (std::size_t i = 0; i < atomNames.size(); ++i) {
        auto reply = waitReply(connection, xcb_intern_atom_reply, cookies[i]);
        if (reply) {
            atoms.*atomNames[i].member = reply->atom;
        } else {
            // The loop carries on after a failed reply, so every cookie's reply is still
            // collected.
            complete = false;
        }
    }
    // A partial set is discarded; callers get every atom or none.
    if (!complete) return std::nullopt;
    return atoms;
}

std::optional<std::string_view> Atoms::windowTypeName(xcb_atom_t type) const {
    // No type set means no name, returned without scanning the table.
    if (type == XCB_ATOM_NONE) return std::nullopt;
    for (const auto& [member, name] : windowTypes) {
        if (this->*member == type) return name;
    }
    // An atom outside the fourteen types has no name.
    return std::nullopt;
}

}  // namespace tilvar
