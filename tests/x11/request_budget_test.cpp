#include <cstdio>
#include <optional>
#include <vector>

#include "app/x11/x11_backend.h"
#include "desktop_test.h"
#include "window_kit/desktop_state.h"

namespace tilvar::testing {
namespace {

// X requests of one arrangement of nine windows, as the resident app makes
// it after the first: the display under the pointer and the snapshot (the
// key path up to the first move), then the moves, the wait for the window
// manager and the read-back. Counted exactly by the connection's sequence
// numbers, so the figures do not depend on the machine's load. A budget
// overrun means something on the key path started reading more than it
// needs, such as a walk through every window of the tree; raise a budget
// only for a request the arrangement truly needs.
constexpr unsigned discoveryBudget = 175;
constexpr unsigned applyBudget = 180;

class RequestBudget : public DesktopTest {
  protected:
    static void SetUpTestSuite() {
        DesktopOptions options;
        options.panelMonitor = 1;
        startDesktop(options);
    }

    template <typename Action>
    unsigned requestsOf(Action action) {
        return requestsSentBy(*kit_, action);
    }

    // A 3 x 3 grid of `area`, one cell per window, shifted by `inset` so
    // that a second arrangement moves and resizes every window.
    static FrameTargets grid(const std::vector<WindowID>& ids, const Rect& area, double inset) {
        FrameTargets targets;
        double w = area.w / 3, h = area.h / 3;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            double x = area.x + w * double(i % 3), y = area.y + h * double(i / 3);
            targets.emplace(ids[i], Rect{x + inset, y + inset, w - 2 * inset, h - 2 * inset});
        }
        return targets;
    }

    struct Counts {
        unsigned discovery = 0, apply = 0;
    };

    Counts arrange(X11Backend& backend, double inset) {
        Counts counts;
        std::optional<DisplaySnapshot> display;
        WindowSnapshot snapshot;
        counts.discovery = requestsOf([&] {
            display = backend.targetDisplay();
            if (display) snapshot = backend.snapshot(*display, std::nullopt);
        });
        EXPECT_TRUE(display);
        EXPECT_EQ(snapshot.windows.size(), 9u);
        if (!display) return counts;
        std::vector<WindowID> ids;
        for (const WindowInfo& window : snapshot.windows)
            ids.push_back(window.id);
        std::optional<FrameReadBack> readBack;
        counts.apply = requestsOf([&] {
            backend.apply(grid(ids, display->visibleFrame, inset),
                          [&](FrameReadBack frames) { readBack = std::move(frames); });
            EXPECT_TRUE(runUntil([&] { return readBack.has_value(); }, 5000ms));
        });
        return counts;
    }
};

TEST_F(RequestBudget, OneArrangementOfNineWindows) {
    DesktopState state(*kit_, *loop_, DesktopState::Watch::everything);
    for (int i = 0; i < 9; ++i)
        create(windowAt("budget", {40.0 + 60 * i, 40.0 + 40 * i, 320, 240}));
    X11Backend backend(*kit_, *loop_);
    syncKit();
    // The windows' arrival is read off the key path, before the first
    // press; then a reading costs only the check of the monitors.
    const unsigned quiet = kit_->hasMonitors() ? 1 : 0;
    ASSERT_TRUE(runUntil([&] { return requestsOf([&] { state.displays(); }) == quiet; }));
    arrange(backend, 4);
    syncKit();
    ASSERT_TRUE(runUntil([&] { return requestsOf([&] { state.displays(); }) == quiet; }));

    Counts counts = arrange(backend, 12);
    std::printf("requests of one arrangement of 9 windows: %u discovery, %u apply + read-back\n",
                counts.discovery, counts.apply);
    EXPECT_LE(counts.discovery, discoveryBudget);
    EXPECT_LE(counts.apply, applyBudget);
}

}  // namespace
}  // namespace tilvar::testing
