// The confirmation overlay as a real X11 window on a virtual desktop: where
// it appears, that it leaves focus and clicks alone, and how long it stays,
// with and without a compositor. Qt runs in this process on the test's server.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/overlay/confirmation_overlay.h"
#include "app/overlay/overlay_window.h"
#include "app/overlay/x11_overlay_desk.h"
#include "app/resident/qt_scheduler.h"
#include "desktop_test.h"
#include "window_kit/client_messages.h"
#include "window_kit/compositor.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

using Clock = std::chrono::steady_clock;

class OverlayOnX : public DesktopTest {
  protected:
    // Two monitors: the primary on the left with a panel along its bottom,
    // DP-2 (1920, 0 1280x1024) on the right.
    static void SetUpTestSuite() {
        startDesktop(twoMonitorsWithPanel());
        if (!desktop_) return;
        display_ = desktop_->display();
        // Qt on the xcb platform, on this server and no other.
        static char program[] = "x11_tests", platformFlag[] = "-platform", platform[] = "xcb",
                    displayFlag[] = "-display";
        static char* argv[] = {program,     platformFlag,    platform,
                               displayFlag, display_.data(), nullptr};
        static int argc = 5;
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() {
        application_.reset();
        DesktopTest::TearDownTestSuite();
    }

    void SetUp() override {
        DesktopTest::SetUp();
        if (!kit_ || !application_) return;
        desk_ = std::make_unique<X11OverlayDesk>(*kit_);
        overlay_ = std::make_unique<ConfirmationOverlay>(*desk_, scheduler_);
    }
    void TearDown() override {
        overlay_.reset();
        QApplication::processEvents();
        DesktopTest::TearDown();
    }

    // Runs Qt's event loop, where the overlay's timers fire, until
    // `condition` holds; false after `timeout`. The condition is checked
    // after every event and at least every 5 ms.
    bool runQtUntil(const std::function<bool()>& condition,
                    std::chrono::milliseconds timeout = 5000ms) {
        QTimer tick;
        tick.start(5);
        QSocketNotifier clientEvents(clients_->fileDescriptor(), QSocketNotifier::Read);
        const auto deadline = Clock::now() + timeout;
        while (!condition()) {
            if (Clock::now() >= deadline) return false;
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            clients_->dispatchPending();
        }
        return true;
    }

    xcb_window_t overlayWindow() const {
        return static_cast<xcb_window_t>(overlay_->window()->winId());
    }
    // Whether the overlay's X window is mapped and viewable, read from the server.
    bool overlayViewable() {
        if (overlay_->window() == nullptr) return false;
        auto attributes = waitReply(clients_->xcb(), xcb_get_window_attributes_reply,
                                    xcb_get_window_attributes(clients_->xcb(), overlayWindow()));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    std::optional<Rect> overlayGeometry() {
        auto geometry = waitReply(clients_->xcb(), xcb_get_geometry_reply,
                                  xcb_get_geometry(clients_->xcb(), overlayWindow()));
        if (!geometry) return std::nullopt;
        return Rect{double(geometry->x), double(geometry->y), double(geometry->width),
                    double(geometry->height)};
    }
    void movePointer(int x, int y) {
        xcb_warp_pointer(clients_->xcb(), XCB_WINDOW_NONE, clients_->root(), 0, 0, 0, 0,
                         static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
        focusedWindow();  // a round trip: the pointer has moved once it returns
    }
    // Shows a message and waits until the server shows its window.
    void showAndWait(const std::string& text) {
        overlay_->show(text);
        ASSERT_TRUE(runQtUntil([&] { return overlayViewable(); })) << "the overlay never appeared";
    }
    // Shows a message, another one 1 s later, and measures from the second
    // one until the server no longer shows the window.
    struct Timing;
    Timing measure();

    xcb_window_t focusedWindow() {
        auto focus = waitReply(clients_->xcb(), xcb_get_input_focus_reply,
                               xcb_get_input_focus(clients_->xcb()));
        return focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    }

    static inline std::string display_;
    static inline std::unique_ptr<QApplication> application_;
    QtScheduler scheduler_;
    std::unique_ptr<X11OverlayDesk> desk_;
    std::unique_ptr<ConfirmationOverlay> overlay_;
};

TEST_F(OverlayOnX, AppearsOnTheMonitorUnderThePointerBelowItsVisibleTop) {
    // A 40-pixel dock along the top of DP-2.
    WindowRecipe dock;
    dock.title = "top dock";
    dock.types = {"_NET_WM_WINDOW_TYPE_DOCK"};
    dock.client = {1920, 0, 1280, 40};
    dock.strutPartial = {0, 0, 40, 0, 0, 0, 0, 0, 1920, 3199, 0, 0};
    create(dock);

    struct Row {
        const char* name;
        int pointerX, pointerY;
        double centreX;  // of the monitor's visible area
        double top;      // of the monitor's visible area
    } rows[] = {
        {"right monitor, below its dock", 2500, 700, 1920 + 640, 40},
        {"left monitor, whose panel is at the bottom", 300, 300, 960, 0},
        {"on the seam the right monitor begins", 1920, 10, 1920 + 640, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        movePointer(row.pointerX, row.pointerY);
        showAndWait(std::string("Arranged 3 windows · Columns · ") + row.name);
        auto frame = overlayGeometry();
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->midX(), row.centreX, 1);
        EXPECT_EQ(frame->y, row.top + 24);
        EXPECT_GT(frame->w, 200);
        EXPECT_LT(frame->h, 80);
    }
    // Not a managed window: no window manager places it, lists it or keeps
    // it to one workspace.
    auto attributes = waitReply(clients_->xcb(), xcb_get_window_attributes_reply,
                                xcb_get_window_attributes(clients_->xcb(), overlayWindow()));
    ASSERT_TRUE(attributes);
    EXPECT_TRUE(attributes->override_redirect);
    for (xcb_window_t managed : managedWindows(*clients_))
        EXPECT_NE(managed, overlayWindow());
}

TEST_F(OverlayOnX, LeavesTheActiveWindowAndLetsClicksThrough) {
    // A window right under where the overlay appears on the left monitor.
    xcb_window_t editor = create(windowAt("editor", {400, 0, 1100, 500}));
    {
        // Not activate(): the panel stays above every window; focus is what matters.
        auto rootSelection =
            clients_->selectInput(clients_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        requestActivation(*clients_, editor);
        clients_->flush();
        ASSERT_TRUE(waitUntil(*clients_, [&] { return activeWindow(*clients_) == editor; }));
    }
    const xcb_window_t focusBefore = focusedWindow();
    auto clicks = clients_->selectInput(editor, XCB_EVENT_MASK_BUTTON_PRESS);
    int pressed = 0;
    Subscription presses = clients_->subscribe([&](const xcb_generic_event_t& event) {
        if (eventType(event) != XCB_BUTTON_PRESS) return;
        if (reinterpret_cast<const xcb_button_press_event_t&>(event).event == editor) ++pressed;
    });

    movePointer(300, 600);
    showAndWait("Left Half · Editor");
    EXPECT_EQ(activeWindow(*clients_), editor);
    EXPECT_EQ(focusedWindow(), focusBefore);

    // The overlay lies above the editor there, so the click passes through it.
    auto frame = overlayGeometry();
    ASSERT_TRUE(frame);
    const auto x = static_cast<std::int16_t>(frame->midX());
    const auto y = static_cast<std::int16_t>(frame->midY());
    auto tree = waitReply(clients_->xcb(), xcb_query_tree_reply,
                          xcb_query_tree(clients_->xcb(), clients_->root()));
    ASSERT_TRUE(tree);
    std::vector<xcb_window_t> children(
        xcb_query_tree_children(tree.get()),
        xcb_query_tree_children(tree.get()) + xcb_query_tree_children_length(tree.get()));
    EXPECT_EQ(children.back(), overlayWindow()) << "the overlay is not on top";

    xcb_test_fake_input(clients_->xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, clients_->root(),
                        x, y, 0);
    xcb_test_fake_input(clients_->xcb(), XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0,
                        0, 0);
    xcb_test_fake_input(clients_->xcb(), XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE,
                        0, 0, 0);
    clients_->flush();
    EXPECT_TRUE(runQtUntil([&] { return pressed > 0; })) << "the click did not reach the editor";
    EXPECT_TRUE(overlayViewable());
    EXPECT_EQ(activeWindow(*clients_), editor);
}

struct OverlayOnX::Timing {
    std::chrono::milliseconds goneAfterSecond{-1};
    bool goneBeforeSecond = false;
    double lowestOpacity = 1;  // as the window's _NET_WM_WINDOW_OPACITY said
};

OverlayOnX::Timing OverlayOnX::measure() {
    Timing timing;
    movePointer(500, 500);
    showAndWait("Arranged 2 windows · Rows");
    Clock::time_point second{};
    QTimer::singleShot(1000, [&] {
        timing.goneBeforeSecond = !overlayViewable();
        overlay_->show("Restored 2 windows");
        second = Clock::now();
    });
    const xcb_atom_t opacity = clients_->atoms()._NET_WM_WINDOW_OPACITY;
    bool gone = runQtUntil(
        [&] {
            if (second == Clock::time_point{}) return false;
            if (auto value = Property::read(*clients_, overlayWindow(), opacity).cardinal()) {
                timing.lowestOpacity = std::min(timing.lowestOpacity, *value / 4294967295.0);
            }
            return !overlayViewable();
        },
        6000ms);
    EXPECT_TRUE(gone) << "the overlay stayed";
    timing.goneAfterSecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - second);
    return timing;
}

TEST_F(OverlayOnX, WithoutACompositorGoesAtOnceAfterItsTime) {
    ASSERT_FALSE(compositorRunning(*kit_));
    const Timing timing = measure();
    EXPECT_FALSE(timing.goneBeforeSecond);
    EXPECT_GE(timing.goneAfterSecond, 1790ms);
    EXPECT_LE(timing.goneAfterSecond, 2050ms + 150ms);
    EXPECT_EQ(timing.lowestOpacity, 1);
}

TEST_F(OverlayOnX, WithACompositorFadesOutByTwoPointZeroFiveSeconds) {
    ChildProcess* compositor = desktop_->spawn({"xcompmgr"}, "xcompmgr");
    ASSERT_NE(compositor, nullptr);
    processes_.push_back(compositor);
    ASSERT_TRUE(runQtUntil([&] { return compositorRunning(*kit_); }))
        << "xcompmgr did not start; is it installed?";
    const Timing timing = measure();
    EXPECT_FALSE(timing.goneBeforeSecond);
    EXPECT_GE(timing.goneAfterSecond, 2040ms);
    EXPECT_LE(timing.goneAfterSecond, 2050ms + 150ms);
    // It faded rather than vanished.
    EXPECT_LT(timing.lowestOpacity, 0.5);
    EXPECT_GT(timing.lowestOpacity, 0);
}

}  // namespace
}  // namespace tilvar::testing
