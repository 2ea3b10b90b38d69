#pragma once

// The one seam between the arrange state machine and a window system.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/geometry.h"
#include "layout_engine/layout_types.h"

namespace tilvar {

struct DisplaySnapshot {
    std::string id;  // stable while the display stays connected
    std::string name;
    Rect visibleFrame;  // top-left-origin global points, panels excluded

    friend bool operator==(const DisplaySnapshot&, const DisplaySnapshot&) = default;
};

std::size_t hashValue(const DisplaySnapshot& display);

struct WindowSnapshot {
    std::vector<WindowInfo> windows;  // front to back
    std::unordered_map<WindowID, std::string> appNames;
    std::unordered_map<WindowID, std::string> bundleIDs;  // absent when the app has no id
    std::unordered_map<WindowID, std::string> titles;
    int skippedCount = 0;
};

using FrameTargets = std::map<WindowID, Rect>;
// Absent (or missing) when a window could not be moved or read back.
using FrameReadBack = std::map<WindowID, std::optional<Rect>>;

// Everything runs on one thread; `apply` returns at once and calls its
// completion later, once the windows have settled.
class WindowBackend {
  public:
    virtual ~WindowBackend() = default;

    virtual std::optional<DisplaySnapshot> targetDisplay() = 0;
    // An unknown display gives an empty snapshot.
    virtual WindowSnapshot snapshot(const DisplaySnapshot& display,
                                    std::optional<WindowID> focusedID) = 0;
    virtual void apply(const FrameTargets& targets,
                       std::function<void(FrameReadBack)> completion) = 0;
    // The windows of the apply that is completing that the window manager
    // kept maximized or full screen although asked to take that state off
    // (read inside the completion). They stay on their old frames.
    virtual std::set<WindowID> keptMaximized() const { return {}; }
};

}  // namespace tilvar

template <>
struct std::hash<tilvar::DisplaySnapshot> {
    std::size_t operator()(const tilvar::DisplaySnapshot& d) const { return tilvar::hashValue(d); }
};
