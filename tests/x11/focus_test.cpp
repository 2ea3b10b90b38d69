/*
 * Checks, on a running test desktop, how the frontmost-app tracker and window discovery report
 * focus. The fixture creates client windows from a title, an optional process id and a client
 * rectangle. Each test activates windows through the clients connection, then reads back what the
 * tracker remembers and what discovery names as focused, with and without the tracker. The tracker
 * passes over windows of this test's own process, and a full-screen window yields an id but no
 * record.
 */
#include <unistd.h>

#include <optional>

#include "desktop_test.h"
#include "window_kit/frontmost_app_tracker.h"
#include "window_kit/window_discovery.h"

namespace tilvar::testing {
namespace {

class Focus : public DesktopTest {
  protected:
    // The desktop is started once for the whole suite with default options, so every test in it
    // shares the same desktop.
    static void SetUpTestSuite() { startDesktop({}); }

    xcb_window_t window(const char* title, std::optional<std::int32_t> pid, Rect client) {
        WindowRecipe recipe;
        recipe.title = title;
        recipe.pid = pid;
        recipe.client = client;
        return create(recipe);
    }
};

TEST_F(Focus, FollowsActivationsOfOtherProgramsOnly) {
    // Windows tagged with this process's id count as the program's own; the settings window below
    // is one of them.
    const auto ownPID = static_cast<std::int32_t>(::getpid());
    xcb_window_t editor = window("editor", 5001, {100, 100, 500, 400});
    xcb_window_t browser = window("browser", 5002, {700, 100, 500, 400});
    xcb_window_t settings = window("tilvar settings", ownPID, {400, 500, 400, 300});
    xcb_window_t anonymous = window("no pid", std::nullopt, {1300, 500, 400, 300});
    // The editor is already active when the tracker starts, so start() has to pick up the current
    // window instead of waiting for a change.
    ASSERT_TRUE(activate(*clients_, editor));

    FrontmostAppTracker tracker(*kit_);
    tracker.start();
    tracker.start();  // a second start changes nothing
    EXPECT_EQ(tracker.lastExternalWindow(), editor);
    EXPECT_EQ(tracker.lastExternalPID(), 5001);

    WindowDiscovery discovery(*kit_);
    struct Step {
        const char* name;
        xcb_window_t activate;
        std::optional<xcb_window_t> remembered;
        std::optional<std::int32_t> rememberedPID;
        std::optional<xcb_window_t> focusedWithTracker;
        std::optional<xcb_window_t> focusedWithout;
    };
    // Rows run in order and each depends on the one before. Activating our own window leaves the
    // tracker on the browser, and discovery without a tracker then reports no focused window. A
    // window without a pid is still remembered, with no pid.
    const Step steps[] = {
        {"another program", browser, browser, 5002, browser, browser},
        {"our own settings window", settings, browser, 5002, browser, std::nullopt},
        {"back to the editor", editor, editor, 5001, editor, editor},
        {"a window without a process id", anonymous, anonymous, std::nullopt, anonymous, anonymous},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(activate(*clients_, step.activate));
        // Lets the kit's connection take in the activation before the tracker and discovery are
        // read.
        syncKit();
        EXPECT_EQ(tracker.lastExternalWindow(), step.remembered);
        EXPECT_EQ(tracker.lastExternalPID(), step.rememberedPID);
        EXPECT_EQ(discovery.focusedWindowID(&tracker), step.focusedWithTracker);
        EXPECT_EQ(discovery.focusedWindowID(nullptr), step.focusedWithout);
    }
}

TEST_F(Focus, FocusedWindowAsARecord) {
    xcb_window_t dialogOwner = window("owner", 5001, {100, 100, 500, 400});
    WindowRecipe dialogSpec;
    dialogSpec.title = "a dialog";
    dialogSpec.types = {"_NET_WM_WINDOW_TYPE_DIALOG"};
    dialogSpec.client = {700, 100, 400, 300};
    dialogSpec.transientFor = dialogOwner;
    xcb_window_t dialog = create(dialogSpec);
    ASSERT_TRUE(activate(*clients_, dialog));

    // Single-window actions work on dialogs too: no type test here.
    auto focused = WindowDiscovery(*kit_).focusedWindow(nullptr);
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->id, dialog);
    // The frame is compared with the outer frame read over the clients connection.
    EXPECT_EQ(focused->frame, outerFrameOf(*clients_, dialog));
    EXPECT_EQ(focused->title, "a dialog");
    EXPECT_EQ(focused->bundleID, "TestApp");
    EXPECT_TRUE(focused->isFocused);
    // The focused window is reported as frontmost, at index 0.
    EXPECT_EQ(focused->zIndex, 0);

    // A full-screen window is no window to move.
    xcb_window_t video = window("video", 5003, {300, 300, 400, 300});
    ASSERT_TRUE(addStates(*clients_, video, {"_NET_WM_STATE_FULLSCREEN"}));
    ASSERT_TRUE(activate(*clients_, video));
    EXPECT_EQ(WindowDiscovery(*kit_).focusedWindowID(nullptr), video);
    // Discovery still reports its id, but focusedWindow gives no record for it.
    EXPECT_FALSE(WindowDiscovery(*kit_).focusedWindow(nullptr));
}

}  // namespace
}  // namespace tilvar::testing
