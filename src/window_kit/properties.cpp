/*
 * Decodes GetProperty replies into typed values. requestProperty sends the request, and collect
 * later waits for its reply. Each reader then checks the reply's type atom and format before
 * copying out the value, and gives nothing on any mismatch or failed read. The text readers share
 * bytes(), which accepts STRING or UTF8_STRING in 8-bit format; the number, window and atom
 * readers share items(), which demands 32-bit format and the named type.
 */
#include "window_kit/properties.h"

#include <cstring>

#include "window_kit/connection.h"

namespace tilvar {
namespace {

// Each Latin-1 byte equals its code point, so bytes below 0x80 pass through and the rest become
// two-byte UTF-8 sequences: 0xE9 gives 0xC3 0xA9.
std::string latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    utf8.reserve(latin1.size());
    for (char c : latin1) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

}  // namespace

xcb_get_property_cookie_t requestProperty(Connection& connection, xcb_window_t window,
                                          xcb_atom_t property, std::uint32_t maxItems) {
    // Reads from offset 0 of any type without deleting the property; the readers check the type
    // afterwards.
    return xcb_get_property(connection.xcb(), 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                            maxItems);
}

Property Property::collect(Connection& connection, xcb_get_property_cookie_t cookie) {
    // The UTF8_STRING atom is kept with the reply so that bytes() can recognise it without the
    // connection.
    return Property(waitReply(connection.xcb(), xcb_get_property_reply, cookie),
                    connection.atoms().UTF8_STRING);
}

Property Property::read(Connection& connection, xcb_window_t window, xcb_atom_t property) {
    return collect(connection, requestProperty(connection, window, property));
}

std::optional<std::string> Property::bytes() const {
    if (!reply_ || reply_->format != 8) return std::nullopt;
    if (reply_->type != XCB_ATOM_STRING && reply_->type != utf8_) return std::nullopt;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply_.get()));
    int length = xcb_get_property_value_length(reply_.get());
    if (length < 0) return std::nullopt;
    std::string text(data, static_cast<std::size_t>(length));
    // Only STRING is converted; UTF8_STRING text is kept as it came.
    if (reply_->type == XCB_ATOM_STRING) text = latin1ToUtf8(text);
    return text;
}

std::optional<std::string> Property::string() const {
    auto text = bytes();
    if (!text) return std::nullopt;
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text->substr(0, text->find('\0'));
}

std::optional<std::vector<std::string>> Property::strings() const {
    auto text = bytes();
    if (!text) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // A trailing NUL ends the loop without adding an empty last part, so a\0b\0 gives two parts, a
    // and b. An empty value gives an empty list, and a\0\0b keeps an empty middle part.
    while (start < text->size()) {
        std::size_t end = text->find('\0', start);
        if (end == std::string::npos) end = text->size();
        parts.push_back(text->substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::optional<std::vector<std::uint32_t>> Property::items(xcb_atom_t type) const {
    if (!reply_ || reply_->type != type || reply_->format != 32) return std::nullopt;
    int length = xcb_get_property_value_length(reply_.get());
    if (length < 0) return std::nullopt;
    // The value length is in bytes, so 12 bytes give three 32-bit items.
    std::vector<std::uint32_t> values(static_cast<std::size_t>(length) / 4);
    if (!values.empty()) {
        std::memcpy(values.data(), xcb_get_property_value(reply_.get()), values.size() * 4);
    }
    return values;
}

std::optional<std::uint32_t> Property::cardinal() const {
    auto values = items(XCB_ATOM_CARDINAL);
    // An empty list reads as absent rather than as zero.
    if (!values || values->empty()) return std::nullopt;
    return values->front();
}

std::optional<std::vector<std::uint32_t>> Property::cardinals() const {
    return items(XCB_ATOM_CARDINAL);
}

std::optional<bool> Property::boolean() const {
    auto value = cardinal();
    if (!value) return std::nullopt;
    return *value != 0;
}

std::optional<xcb_window_t> Property::window() const {
    auto values = items(XCB_ATOM_WINDOW);
    if (!values || values->empty()) return std::nullopt;
    return values->front();
}

std::optional<std::vector<xcb_window_t>> Property::windows() const {
    return items(XCB_ATOM_WINDOW);
}

std::optional<std::vector<xcb_atom_t>> Property::atoms() const {
    return items(XCB_ATOM_ATOM);
}

}  // namespace tilvar
