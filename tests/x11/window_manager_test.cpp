// What differs from one window manager to the next, checked on each: the
// space its own panels take, a maximized window among those arranged, and
// moves that keep a window's size. One plain 1920x1080 screen, no tint2:
// icewm, fluxbox and jwm show their own taskbars.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/x11/x11_backend.h"
#include "arrange_core/arrange_coordinator.h"
#include "desktop_test.h"
#include "window_kit/displays.h"
#include "window_kit/properties.h"
#include "window_kit/window_discovery.h"
#include "window_kit/window_mover.h"

namespace tilvar::testing {
namespace {

class WindowManager : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop({}); }

    Rect visibleFrame() {
        auto displays = Displays::all(*kit_);
        EXPECT_EQ(displays.size(), 1u);
        return displays.empty() ? Rect{} : displays[0].visibleFrame;
    }

    // _NET_WORKAREA of the current desktop, read here without window_kit's help.
    std::optional<Rect> workArea() {
        auto values = Property::read(*clients_, clients_->root(), clients_->atoms()._NET_WORKAREA)
                          .cardinals();
        auto desktop =
            Property::read(*clients_, clients_->root(), clients_->atoms()._NET_CURRENT_DESKTOP)
                .cardinal()
                .value_or(0);
        if (!values || values->size() < 4 * (desktop + 1)) return std::nullopt;
        const std::uint32_t* box = values->data() + 4 * desktop;
        return Rect{double(box[0]), double(box[1]), double(box[2]), double(box[3])};
    }

    // A panel nothing manages (override-redirect, like awesome's bar or a
    // dock a tiling manager leaves alone) reserving `strut`.
    xcb_window_t unmanagedPanel(Rect frame, const std::vector<std::uint32_t>& strut) {
        xcb_window_t window = xcb_generate_id(clients_->xcb());
        const std::uint32_t values[] = {0x333333, 1};
        xcb_create_window(clients_->xcb(), XCB_COPY_FROM_PARENT, window, clients_->root(),
                          std::int16_t(frame.x), std::int16_t(frame.y), std::uint16_t(frame.w),
                          std::uint16_t(frame.h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                          values);
        xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, window,
                            clients_->atoms()._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(strut.size()), strut.data());
        xcb_map_window(clients_->xcb(), window);
        // Mapped before window_kit looks.
        Property::read(*clients_, window, XCB_ATOM_WM_NAME);
        return window;
    }

    std::vector<WindowMover::Outcome> move(const std::map<WindowID, Rect>& frames,
                                           const std::vector<DiscoveredWindow>& windows,
                                           std::shared_ptr<MoveChannelMemory> channels = nullptr) {
        WindowMover mover(*kit_, *loop_);
        if (channels) mover.channels = std::move(channels);
        std::optional<std::vector<WindowMover::Outcome>> outcomes;
        mover.apply(frames, windows, [&](std::vector<WindowMover::Outcome> result) {
            outcomes = std::move(result);
        });
        EXPECT_TRUE(runUntil([&] { return outcomes.has_value(); }, 2000ms));
        return outcomes.value_or(std::vector<WindowMover::Outcome>{});
    }
};

TEST_F(WindowManager, VisibleFrameLeavesOutEveryPanel) {
    // Without panels of its own the work area is the screen; with them
    // (icewm, fluxbox, jwm) only the work area tells where they are.
    // icewm publishes its work area a moment after it starts. i3,
    // herbstluftwm and awesome publish none, and kwin_x11 leaves it unset
    // here: there only struts count.
    auto rootSelection = kit_->selectInput(kit_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    auto supported =
        Property::read(*clients_, clients_->root(), clients_->atoms()._NET_SUPPORTED).atoms();
    const bool publishesWorkArea =
        desktop_->windowManager() != "kwin_x11" && supported &&
        std::count(supported->begin(), supported->end(), clients_->atoms()._NET_WORKAREA) != 0;
    if (publishesWorkArea) {
        EXPECT_TRUE(runUntil([&] { return workArea() && visibleFrame() == *workArea(); }))
            << desktop_->windowManager();
    }
    auto area = publishesWorkArea ? workArea() : workArea().value_or(Rect{0, 0, 1920, 1080});
    ASSERT_TRUE(area) << desktop_->windowManager() << " lists _NET_WORKAREA but sets none";

    struct Row {
        const char* name;
        Rect frame;
        std::vector<std::uint32_t> strut;
        Insets cut;  // what the panel takes at least, from the screen's edges
    };
    const Row rows[] = {
        {"unmanaged top bar",
         {0, 0, 1920, 40},
         {0, 0, 40, 0, 0, 0, 0, 0, 0, 1919, 0, 0},
         {40, 0, 0, 0}},
        {"unmanaged left dock",
         {0, 100, 50, 600},
         {50, 0, 0, 0, 100, 699, 0, 0, 0, 0, 0, 0},
         {40, 50, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unmanagedPanel(row.frame, row.strut);
        const Rect visible = visibleFrame();
        EXPECT_GE(visible.minY(), row.cut.top);
        EXPECT_GE(visible.minX(), row.cut.left);
        // The window manager's own panels still count.
        EXPECT_LE(visible.maxY(), area->maxY());
        EXPECT_LE(visible.maxX(), area->maxX());
    }
}

TEST_F(WindowManager, ArrangesAroundAMaximizedWindow) {
    std::vector<xcb_window_t> windows;
    for (Rect client : {Rect{40, 40, 500, 400}, Rect{600, 60, 640, 480}, Rect{300, 500, 420, 300},
                        Rect{1100, 400, 700, 500}, Rect{200, 200, 600, 400}})
        windows.push_back(create(windowAt("plain", client)));
    const xcb_window_t maximized = windows[2];
    ASSERT_TRUE(addStates(*clients_, maximized,
                          {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}));

    // xfwm4 and marco take resizing off while a window is maximized; it is
    // resizable all the same.
    auto displays = Displays::all(*kit_);
    ASSERT_EQ(displays.size(), 1u);
    auto found = WindowDiscovery(*kit_).windows(displays[0], std::nullopt).windows;
    ASSERT_EQ(found.size(), windows.size());
    for (const DiscoveredWindow& window : found)
        EXPECT_TRUE(window.isResizable) << window.id;

    auto backend = std::make_shared<X11Backend>(*kit_, *loop_);
    ArrangeCoordinator coordinator(backend);
    const DisplaySnapshot display = X11Backend::snapshotOf(displays[0]);
    for (auto action : {ArrangeCoordinator::Action::layout(LayoutID::grid),
                        ArrangeCoordinator::Action::layout(LayoutID::columns)}) {
        std::optional<ArrangeCoordinator::Outcome> outcome;
        coordinator.perform(action, std::nullopt, std::nullopt, display,
                            [&](ArrangeCoordinator::Outcome o) { outcome = std::move(o); });
        ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }, 3000ms));
        const auto* done = std::get_if<ArrangeCoordinator::Arranged>(&*outcome);
        ASSERT_TRUE(done);
        EXPECT_TRUE(done->report.isFeasible);
        EXPECT_TRUE(done->report.mismatchedIDs.empty());
        EXPECT_EQ(done->report.windowCount, int(windows.size()));
        ASSERT_EQ(backend->lastOutcomes().size(), windows.size());
        for (const WindowMover::Outcome& moved : backend->lastOutcomes()) {
            SCOPED_TRACE(moved.description());
            EXPECT_TRUE(moved.matched());
            EXPECT_FALSE(moved.keptState);
            ASSERT_TRUE(moved.actual);
            EXPECT_TRUE(display.visibleFrame.contains(*moved.actual));
            EXPECT_EQ(outerFrameOf(*clients_, moved.id), moved.actual);
        }
    }
    EXPECT_FALSE(hasState(*clients_, maximized, "_NET_WM_STATE_MAXIMIZED_VERT"));
}

TEST_F(WindowManager, MovesKeepTheSizeExact) {
    // A window whose size does not change: fluxbox once grew such a window
    // by its title bar and handle on every move.
    const xcb_window_t window = create(windowAt("kept size", {300, 300, 400, 300}));
    const Rect before = *outerFrameOf(*clients_, window);
    const Rect visible = visibleFrame();
    DiscoveredWindow record;
    record.id = window;
    record.isResizable = false;
    for (double x : {visible.x + 100, visible.x + 700, visible.x + 100}) {
        const Rect target{x, visible.y + 50, before.w, before.h};
        auto outcomes = move({{window, target}}, {record});
        ASSERT_EQ(outcomes.size(), 1u);
        SCOPED_TRACE(outcomes[0].description());
        EXPECT_TRUE(outcomes[0].matched());
        EXPECT_EQ(outerFrameOf(*clients_, window), (Rect{x, visible.y + 50, before.w, before.h}));
    }
    // A resizable window asked only to move, too.
    record.isResizable = true;
    const Rect target{visible.x + 400, visible.y + 200, before.w, before.h};
    auto outcomes = move({{window, target}}, {record});
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].actual, target);
}

TEST_F(WindowManager, ConfigureWindowPlacesAsTheMessageDoes) {
    // What a window manager that ignores _NET_MOVERESIZE_WINDOW gets
    // (awesome, herbstluftwm): here every manager is taken for one.
    auto check =
        Property::read(*kit_, kit_->root(), kit_->atoms()._NET_SUPPORTING_WM_CHECK).window();
    ASSERT_TRUE(check);
    auto channels = std::make_shared<MoveChannelMemory>();
    channels->ignoringMoveResize.insert(*check);

    std::vector<xcb_window_t> windows;
    std::vector<DiscoveredWindow> records;
    for (Rect client : {Rect{100, 100, 400, 300}, Rect{700, 200, 500, 400}}) {
        windows.push_back(create(windowAt("configured", client)));
        DiscoveredWindow record;
        record.id = windows.back();
        records.push_back(record);
    }
    const Rect visible = visibleFrame();
    const double half = std::floor(visible.w / 2);
    const std::map<WindowID, Rect> frames{
        {windows[0], {visible.x, visible.y, half, visible.h}},
        {windows[1], {visible.x + half, visible.y + 40, visible.w - half, visible.h - 40}}};
    auto outcomes = move(frames, records, channels);
    ASSERT_EQ(outcomes.size(), 2u);
    for (const WindowMover::Outcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.description());
        EXPECT_TRUE(outcome.matched());
        EXPECT_EQ(outerFrameOf(*clients_, outcome.id), outcome.actual);
    }
}

}  // namespace
}  // namespace tilvar::testing
