/*
 * Reads and decodes the _NET_WM_ICON property of X windows. iconSpans walks the flat array of
 * 32-bit items into sized images, stopping at the first bad header or short image. better() ranks
 * those images against the wanted size, and decodeWindowIcon copies the chosen one's pixels into a
 * QImage. readWindowIcon interns the atom and fetches the property on each call. windowOfApp finds
 * a client window by its WM_CLASS class, sending all WM_CLASS requests before it collects any
 * reply.
 */
#include "app/app_icons/window_icon.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "window_kit/connection.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"

namespace tilvar {
namespace {

// One image of the property: its size, and where its pixels start in the item array.
struct IconSpan {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t offset = 0;  // of the first pixel
};

// The whole, sane images of the data, in order.
std::vector<IconSpan> iconSpans(std::span<const std::uint32_t> data) {
    std::vector<IconSpan> spans;
    std::size_t at = 0;
    // Written as a difference so that `at` never passes data.size(); a header needs two items.
    // E.g. 5 items holding a 1×2 image: at 0 the header reads 1 and 2, the 2 pixels fit in the 3
    // items left, `at` becomes 4, one item remains and the loop ends.
    while (data.size() - at >= 2) {
        const std::uint32_t width = data[at];
        const std::uint32_t height = data[at + 1];
        if (width == 0 || height == 0 || width > kLargestWindowIcon ||
            height > kLargestWindowIcon) {
            break;
        }
        // Both sides are at most kLargestWindowIcon, so this product and the comparison below
        // cannot overflow.
        const std::size_t pixels = std::size_t{width} * height;
        // A truncated image ends the walk, and the images before it are kept.
        if (data.size() - at - 2 < pixels) break;
        spans.push_back({width, height, at + 2});
        at += 2 + pixels;
    }
    return spans;
}

// How well an image of this size shows at `wanted`: any large enough one
// beats every smaller one, and among them the smallest wins.
bool better(const IconSpan& a, const IconSpan& b, std::uint32_t wanted) {
    const std::uint32_t sideA = std::max(a.width, a.height);
    const std::uint32_t sideB = std::max(b.width, b.height);
    const bool largeA = sideA >= wanted;
    const bool largeB = sideB >= wanted;
    // With wanted 32: 48 beats 16 because it is large enough; of 48 and 64 the smaller, 48, wins;
    // of 16 and 24 the larger, 24, wins.
    if (largeA != largeB) return largeA;
    return largeA ? sideA < sideB : sideA > sideB;
}

xcb_atom_t internAtom(Connection& connection, const char* name) {
    const std::string_view text(name);
    auto cookie =
        xcb_intern_atom(connection.xcb(), 0, static_cast<std::uint16_t>(text.size()), text.data());
    auto reply = waitReply(connection.xcb(), xcb_intern_atom_reply, cookie);
    // Without a reply the atom is NONE, which readWindowIcon treats as no icon.
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

}  // namespace

QImage decodeWindowIcon(std::span<const std::uint32_t> data, int wanted) {
    const std::vector<IconSpan> spans = iconSpans(data);
    if (spans.empty()) return {};
    // A wanted size of zero or less becomes 1, so every image counts as large enough and the
    // smallest one wins.
    const std::uint32_t side = wanted > 0 ? static_cast<std::uint32_t>(wanted) : 1;
    // better() is strict, so of two equally good images the earlier one is kept.
    const IconSpan* best = &spans.front();
    for (const IconSpan& span : spans) {
        if (better(span, *best, side)) best = &span;
    }
    QImage image(static_cast<int>(best->width), static_cast<int>(best->height),
                 QImage::Format_ARGB32);
    for (std::uint32_t y = 0; y < best->height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        for (std::uint32_t x = 0; x < best->width; ++x)
            line[x] = data[best->offset + std::size_t{y} * best->width + x];
    }
    return image;
}

QImage readWindowIcon(Connection& connection, xcb_window_t window, int wanted) {
    const xcb_atom_t icon = internAtom(connection, "_NET_WM_ICON");
    if (icon == XCB_ATOM_NONE) return {};
    // Room for the usual sizes up to 256 × 256 and a few smaller ones.
    constexpr std::uint32_t maxItems = 2 + 256 * 256 + 4 * (2 + 64 * 64);
    auto cookie = requestProperty(connection, window, icon, maxItems);
    auto pixels = Property::collect(connection, cookie).cardinals();
    // An absent result gives a null image.
    if (!pixels) return {};
    return decodeWindowIcon(*pixels, wanted);
}

std::optional<xcb_window_t> windowOfApp(Connection& connection, const std::string& appID) {
    if (appID.empty()) return std::nullopt;
    auto clients =
        Property::read(connection, connection.root(), connection.atoms()._NET_CLIENT_LIST)
            .windows();
    if (!clients) return std::nullopt;
    // Every WM_CLASS request goes out before the first reply is awaited, so the lookup costs one
    // round trip rather than one per client.
    std::vector<xcb_get_property_cookie_t> classes;
    classes.reserve(clients->size());
    for (xcb_window_t window : *clients)
        classes.push_back(requestProperty(connection, window, XCB_ATOM_WM_CLASS, 256));
    std::optional<xcb_window_t> found;
    for (std::size_t i = 0; i < classes.size(); ++i) {
        // Every reply is collected, found or not, so none is left pending.
        auto parts = Property::collect(connection, classes[i]).strings();
        // WM_CLASS holds the instance and then the class. The class must equal appID exactly,
        // letter case included, and only the first match in client-list order is kept.
        if (!found && parts && parts->size() >= 2 && (*parts)[1] == appID) found = (*clients)[i];
    }
    return found;
}

}  // namespace tilvar
