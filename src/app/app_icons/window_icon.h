#pragma once

// A window's own icon, _NET_WM_ICON: one or more images, each as width,
// height, then width × height pixels of 32-bit non-premultiplied ARGB,
// row by row. Clients write what they like there, so every size is checked
// against the data that is really present.

#include <xcb/xcb.h>

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tilvar {

class Connection;

// Larger images are ignored: no client needs them for an icon, and a bogus
// size must not make tilvar allocate gigabytes.
inline constexpr std::uint32_t kLargestWindowIcon = 1024;

// The image of `data` best for showing at `wanted` pixels: the smallest one
// at least that large, else the largest. Null when no image in the data is
// whole and sane; a damaged tail leaves the images before it usable.
QImage decodeWindowIcon(std::span<const std::uint32_t> data, int wanted);

// The decoded _NET_WM_ICON of `window`; null when it has none or is gone.
QImage readWindowIcon(Connection& connection, xcb_window_t window, int wanted);

// A managed window whose application id (WM_CLASS class) is `appID`, the
// first in the window manager's client list; absent when none runs.
std::optional<xcb_window_t> windowOfApp(Connection& connection, const std::string& appID);

}  // namespace tilvar
