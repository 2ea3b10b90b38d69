#pragma once

// Typed readers over window properties. Send the requests first
// (requestProperty), then collect them, so that many reads share one round
// trip. Every reader gives an absent result when the property is missing,
// the window is gone, or the value has another type or format.

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window_kit/reply.h"

namespace tilvar {

class Connection;

// Reads up to `maxItems` 32-bit units (or 4 * maxItems bytes).
xcb_get_property_cookie_t requestProperty(Connection& connection, xcb_window_t window,
                                          xcb_atom_t property, std::uint32_t maxItems = 4096);

class Property {
  public:
    Property() = default;
    static Property collect(Connection& connection, xcb_get_property_cookie_t cookie);
    // requestProperty and collect in one round trip of its own.
    static Property read(Connection& connection, xcb_window_t window, xcb_atom_t property);

    // STRING (Latin-1, converted to UTF-8) or UTF8_STRING, up to the first NUL.
    std::optional<std::string> string() const;
    // The NUL-separated parts of a STRING or UTF8_STRING (WM_CLASS).
    std::optional<std::vector<std::string>> strings() const;
    // The first CARDINAL.
    std::optional<std::uint32_t> cardinal() const;
    std::optional<std::vector<std::uint32_t>> cardinals() const;
    // A CARDINAL read as a flag: any non-zero value is true.
    std::optional<bool> boolean() const;
    std::optional<xcb_window_t> window() const;
    std::optional<std::vector<xcb_window_t>> windows() const;
    std::optional<std::vector<xcb_atom_t>> atoms() const;

    // The raw reply, for decoders of structured properties (WM_SIZE_HINTS).
    const xcb_get_property_reply_t* reply() const { return reply_.get(); }
    // The X error of the read: 3 (BadWindow) when the window is gone.
    std::uint8_t errorCode() const { return reply_.errorCode(); }

  private:
    Property(Reply<xcb_get_property_reply_t> reply, xcb_atom_t utf8)
        : reply_(std::move(reply)), utf8_(utf8) {}
    std::optional<std::vector<std::uint32_t>> items(xcb_atom_t type) const;
    std::optional<std::string> bytes() const;

    Reply<xcb_get_property_reply_t> reply_;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
};

}  // namespace tilvar
