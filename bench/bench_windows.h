#pragma once

// What the benchmarks on a virtual desktop share: their sample windows and
// the percentiles they report.

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "window_kit/connection.h"

namespace tilvar::bench {

inline double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return 0;
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// Ordinary application windows on a connection of their own, scattered over
// the first 1920x1050 pixels. They set no _NET_WM_PID, so that discovery
// does not take them for this process's own.
inline std::vector<xcb_window_t> openWindows(Connection& c, int count) {
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < count; ++i) {
        const int w = 300 + (i * 37) % 400, h = 200 + (i * 53) % 300;
        const int x = (i * 61) % (1920 - w), y = (i * 43) % (1050 - h);
        xcb_window_t window = xcb_generate_id(c.xcb());
        const std::uint32_t values[] = {0xD0D8E0};
        xcb_create_window(c.xcb(), XCB_COPY_FROM_PARENT, window, c.root(), std::int16_t(x),
                          std::int16_t(y), std::uint16_t(w), std::uint16_t(h), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          values);
        const std::string title = "bench " + std::to_string(i);
        xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, std::uint32_t(title.size()), title.data());
        xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, 12, "bench\0Bench\0");
        xcb_size_hints_t hints{};
        xcb_icccm_size_hints_set_position(&hints, 1, x, y);
        xcb_icccm_size_hints_set_size(&hints, 1, w, h);
        xcb_icccm_set_wm_normal_hints(c.xcb(), window, &hints);
        xcb_map_window(c.xcb(), window);
        windows.push_back(window);
    }
    c.flush();
    return windows;
}

}  // namespace tilvar::bench
