/*
 * Tests WindowActionController moving real windows through X11WindowActionSystem, on a shared
 * desktop with two monitors and a panel under whichever manager TILVAR_TEST_WM selects. SetUp
 * builds the system and then the controller on top of it, and TearDown destroys them in the
 * reverse order before the base class tears down. Each test creates a focused window, performs
 * actions through act and compares the frames the window manager applied with frames computed by
 * WindowActionEngine::standard(8, 8) for the same display.
 */
#include <optional>
#include <string>

#include "app/window_actions/window_action_controller.h"
#include "app/x11/x11_window_action_system.h"
#include "arrange_core/manual_clock.h"
#include "desktop_test.h"
#include "window_kit/client_messages.h"
#include "window_kit/displays.h"

namespace tilvar::testing {
namespace {

using Outcome = WindowActionController::Outcome;

// Two monitors side by side and a 30-pixel panel along the bottom of the left one.
class WindowActionsX11 : public DesktopTest {
  protected:
    // One desktop serves every test in the suite.
    static void SetUpTestSuite() { startDesktop(twoMonitorsWithPanel()); }

    void SetUp() override {
        DesktopTest::SetUp();
        // Stops if the base SetUp failed, so no system is built without a working kit.
        if (HasFatalFailure()) return;
        system_ = std::make_unique<X11WindowActionSystem>(*kit_, *loop_, nullptr);
        controller_ = std::make_unique<WindowActionController>(
            *system_,
            [] {
                // These 8 and 8 must stay equal to the values given to
                // WindowActionEngine::standard in target, or the expected frames will not match.
                return WindowActionSettings{8, 8, {}};
            },
            clock_.function());
    }
    void TearDown() override {
        controller_.reset();
        system_.reset();
        DesktopTest::TearDown();
    }

    // A 500x400 window at (200, 150), active.
    xcb_window_t focusedWindow(std::optional<Size> minSize = std::nullopt,
                               std::optional<Size> maxSize = std::nullopt) {
        // A 500x400 client area at (200, 150).
        WindowRecipe recipe;
        recipe.client = {200, 150, 500, 400};
        recipe.minSize = minSize;
        recipe.maxSize = maxSize;
        xcb_window_t window = create(recipe);
        // Not activate(): the panel stays above every window, and only focus matters here.
        auto rootSelection =
            clients_->selectInput(clients_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        // Activation is requested as a client would ask for it, and the wait below checks that the
        // manager granted it.
        requestActivation(*clients_, window);
        clients_->flush();
        EXPECT_TRUE(waitUntil(*clients_, [&] { return activeWindow(*clients_) == window; }));
        return window;
    }

    // Waits through runUntil for the controller's callback. It then advances the manual clock by
    // 100 ms, so the next action is seen 100 ms later on the controller's clock.
    Outcome act(WindowAction action) {
        std::optional<Outcome> outcome;
        controller_->perform(action, [&](Outcome o) { outcome = o; });
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); })) << rawValue(action);
        clock_.advance(std::chrono::milliseconds(100));
        // A default Outcome when no callback arrived, after the expectation above has already
        // failed.
        return outcome.value_or(Outcome{});
    }

    // An empty Rect when the outer frame cannot be read.
    Rect frameOf(xcb_window_t window) { return outerFrameOf(*clients_, window).value_or(Rect{}); }
    DisplayInfo displayNamed(const std::string& name) {
        for (const DisplayInfo& display : Displays::all(*kit_)) {
            if (display.name == name) return display;
        }
        ADD_FAILURE() << "no display " << name;
        return {};
    }
    // The expected frame for the `count`-th repeat of `action` on the display's visible frame. It
    // dereferences the engine's result, so the action must yield a frame.
    Rect target(WindowAction action, int count, const std::string& display = "DP-1") {
        return *WindowActionEngine::standard(8, 8).frame(action, {},
                                                         displayNamed(display).visibleFrame, count);
    }

    ManualClock clock_;
    std::unique_ptr<X11WindowActionSystem> system_;
    std::unique_ptr<WindowActionController> controller_;
};

// Window managers place whole pixels.
void expectNear(const Rect& actual, const Rect& expected) {
    // A tolerance of 1 pixel on each value.
    EXPECT_TRUE(actual.isApproximately(expected, 1))
        << actual.description() << " instead of " << expected.description();
}

TEST_F(WindowActionsX11, RepeatedHalvesCycleAndRestoreEndsTheChain) {
    xcb_window_t window = focusedWindow();
    const Rect original = frameOf(window);
    // Counts 0, 1, 2 and then 0 again: a fourth press returns to the first size.
    for (int count : {0, 1, 2, 0}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(act(WindowAction::rightHalf).kind, Outcome::Kind::moved);
        expectNear(frameOf(window), target(WindowAction::rightHalf, count));
    }
    // Maximizing is a fresh action, so its target uses count 0.
    act(WindowAction::maximize);
    expectNear(frameOf(window), target(WindowAction::maximize, 0));
    EXPECT_EQ(act(WindowAction::restore).kind, Outcome::Kind::moved);
    // Restore returns exactly the frame from before the chain, not an approximation.
    EXPECT_EQ(frameOf(window), original);
    // The first restore used up the saved frame, so a second one has nothing left to restore.
    EXPECT_EQ(act(WindowAction::restore).kind, Outcome::Kind::nothingToRestore);
}

TEST_F(WindowActionsX11, NextDisplayCarriesTheWindowAcrossAndBack) {
    // Only plain xfwm4 is skipped, while xfwm4-compositor still runs this test.
    if (testWindowManager() == "xfwm4") {
        GTEST_SKIP() << "xfwm4 keeps windows on the RandR outputs, and on Xvfb only the first "
                        "monitor has one";
    }
    xcb_window_t window = focusedWindow();
    const Rect original = frameOf(window);
    EXPECT_EQ(act(WindowAction::nextDisplay).kind, Outcome::Kind::moved);
    const Rect moved = frameOf(window);
    // visibleFrame is used rather than the full monitor, so the window must also stay clear of
    // DP-2's reserved areas.
    EXPECT_TRUE(displayNamed("DP-2").visibleFrame.contains(moved)) << moved.description();
    // DP-2 is shorter, so the window keeps its place relative to the padded areas, scaled.
    EXPECT_LT(moved.h, original.h);
    act(WindowAction::nextDisplay);  // wraps around to DP-1
    EXPECT_TRUE(displayNamed("DP-1").visibleFrame.contains(frameOf(window)));
    act(WindowAction::restore);
    // Scaling there and back rounds the width up by a pixel, and the mover
    // leaves sizes within a pixel alone.
    expectNear(frameOf(window), original);
}

TEST_F(WindowActionsX11, AWindowTooTallForTheHalfIsPushedAboveThePanel) {
    // A minimum height of 700, which exceeds half of DP-1's height above the 30-pixel panel.
    xcb_window_t window = focusedWindow(Size{300, 700});
    EXPECT_EQ(act(WindowAction::bottomHalf).kind, Outcome::Kind::atMinimumSize)
        << "the message says why it is taller than the half";
    const Rect frame = frameOf(window);
    const Rect visible = displayNamed("DP-1").visibleFrame;
    EXPECT_GE(frame.h, 700);
    EXPECT_NEAR(frame.maxY(), visible.maxY(), 1) << frame.description();
    // The horizontal position still follows the half's target, even though the height could not.
    EXPECT_EQ(frame.x, target(WindowAction::bottomHalf, 0).x);
}

TEST_F(WindowActionsX11, AFixedSizeWindowIsNotResizable) {
    // Equal minimum and maximum sizes fix the window at 500x400.
    xcb_window_t window = focusedWindow(Size{500, 400}, Size{500, 400});
    const Rect original = frameOf(window);
    EXPECT_EQ(act(WindowAction::larger).kind, Outcome::Kind::notResizable);
    EXPECT_EQ(frameOf(window), original);
}

}  // namespace
}  // namespace tilvar::testing
