/*
 * Checks how window discovery sorts the clients a window manager lists into windows to arrange,
 * windows skipped with a reason, and windows left out entirely, always asking about the left half
 * of one screen split into two displays. Each test creates its windows through the shared desktop
 * fixture, then builds a WindowDiscovery on the tool's own connection and reads its Result. The
 * tests also check how arranged windows are described (frame, title, app, pid, focus,
 * resizability, minimum size), that they come front to back, and how off-screen or vanished
 * clients are reported.
 */
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "window_kit/displays.h"
#include "window_kit/window_discovery.h"

namespace tilvar::testing {
namespace {

// One 1920x1080 screen, seen as two displays side by side: window managers
// disagree on where they let new windows go on a second monitor (xfwm4 keeps
// them off monitors without an output), and discovery only needs the list.
class Discovery : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop({}); }

    // Both halves have equal frame and visible frame, so no panel cuts into either; ids 1 and 2
    // are fixed, not read from the server.
    static std::vector<DisplayInfo> halves() {
        return {DisplayInfo{1, "left", "left", {0, 0, 960, 1080}, {0, 0, 960, 1080}},
                DisplayInfo{2, "right", "right", {960, 0, 960, 1080}, {960, 0, 960, 1080}}};
    }
    // The first half is both the display asked about and part of the full list, so windows lying
    // on the right half count as on another display rather than off screen.
    WindowDiscovery::Result discoverLeft(const WindowDiscovery& discovery,
                                         std::optional<WindowID> focusedID = std::nullopt) {
        return discovery.windows(halves()[0], halves(), focusedID);
    }
};

enum class Fate { arranged, skipped, absent };

struct Expectation {
    xcb_window_t window;
    std::string name;
    Fate fate;
    std::string reason;
};

// Finds the window in both lists of the result, then checks it sits in exactly the list its fate
// names, or in neither for an absent window.
void expectFate(const WindowDiscovery::Result& result, const Expectation& expected) {
    SCOPED_TRACE(expected.name);
    auto arranged =
        std::find_if(result.windows.begin(), result.windows.end(),
                     [&](const DiscoveredWindow& w) { return w.id == expected.window; });
    auto skipped = std::find_if(result.skipped.begin(), result.skipped.end(),
                                [&](const SkippedWindow& w) { return w.id == expected.window; });
    switch (expected.fate) {
        case Fate::arranged:
            EXPECT_NE(arranged, result.windows.end());
            // Google Test builds the streamed message only when the check fails, which is when
            // `skipped` points at a real entry, so the dereference has something to read.
            EXPECT_EQ(skipped, result.skipped.end()) << skipped->description();
            break;
        case Fate::skipped:
            EXPECT_EQ(arranged, result.windows.end());
            ASSERT_NE(skipped, result.skipped.end());
            // The reason must match word for word, so a change in the wording discovery gives
            // breaks these tests.
            EXPECT_EQ(skipped->reason, expected.reason);
            break;
        case Fate::absent:
            EXPECT_EQ(arranged, result.windows.end());
            EXPECT_EQ(skipped, result.skipped.end()) << skipped->description();
            break;
    }
}

TEST_F(Discovery, SortsEveryKindOfWindow) {
    const std::string normalType = "_NET_WM_WINDOW_TYPE_NORMAL";
    WindowRecipe normal = windowAt("normal", {10, 10, 300, 200});
    normal.types = {normalType};
    xcb_window_t normalWindow = create(normal);

    // The normal window is created first because the transient below names it as its owner.
    std::vector<Expectation> expected{{normalWindow, "normal", Fate::arranged, ""}};
    // Each recipe is created at once, in table order; the reason stays empty for fates that carry
    // none.
    auto add = [&](WindowRecipe recipe, Fate fate, std::string reason = "") {
        expected.push_back({create(recipe), recipe.title, fate, std::move(reason)});
    };
    add(windowAt("no type", {320, 10, 300, 200}), Fate::arranged);
    WindowRecipe privateFirst = windowAt("private type listed first", {630, 10, 300, 200});
    // An unknown private type before the standard one must not hide it: the window is still
    // arranged.
    privateFirst.types = {"_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", normalType};
    add(privateFirst, Fate::arranged);
    WindowRecipe dialog = windowAt("dialog", {10, 260, 300, 200});
    dialog.types = {"_NET_WM_WINDOW_TYPE_DIALOG"};
    add(dialog, Fate::skipped, "not a standard window (dialog)");
    WindowRecipe utility = windowAt("utility", {320, 260, 300, 200});
    utility.types = {"_NET_WM_WINDOW_TYPE_UTILITY"};
    add(utility, Fate::skipped, "not a standard window (utility)");
    WindowRecipe transient = windowAt("transient without a type", {630, 260, 300, 200});
    transient.transientFor = normalWindow;
    // A transient with no type of its own is reported as a dialog, just as a window typed dialog
    // is.
    add(transient, Fate::skipped, "not a standard window (dialog)");
    WindowRecipe minimized = windowAt("minimized", {10, 510, 300, 200});
    minimized.iconic = true;
    add(minimized, Fate::skipped, "minimized");
    WindowRecipe otherDesktop = windowAt("other workspace", {320, 510, 300, 200});
    otherDesktop.desktop = 1;
    // A window on desktop 1 never shows up, not even as skipped.
    add(otherDesktop, Fate::absent);
    WindowRecipe sticky = windowAt("all workspaces", {630, 510, 300, 200});
    // openbox takes the desktop number, xfwm4 the state.
    sticky.desktop = 0xFFFFFFFF;
    sticky.states = {"_NET_WM_STATE_STICKY"};
    add(sticky, Fate::arranged);
    WindowRecipe dock = windowAt("dock", {10, 760, 300, 200});
    dock.types = {"_NET_WM_WINDOW_TYPE_DOCK"};
    add(dock, Fate::absent);
    WindowRecipe transparent = windowAt("opacity 0.01", {320, 760, 300, 200});
    // Opacity 0.01 is left out while 0.02, on the next recipe, is arranged, so the cut lies
    // between the two values.
    transparent.opacity = 42949672;  // 0.01 of 0xFFFFFFFF, rounded down
    add(transparent, Fate::absent);
    WindowRecipe faint = windowAt("opacity 0.02", {630, 760, 300, 200});
    faint.opacity = 85899345;
    add(faint, Fate::arranged);
    WindowRecipe own = windowAt("tilvar's own", {100, 100, 300, 200});
    // A window carrying this test process's own pid counts as the tool's own and is left out
    // without a word.
    own.pid = static_cast<std::int32_t>(::getpid());
    add(own, Fate::absent);
    // At 100x50 the window is below the size discovery arranges and is skipped with a reason.
    add(windowAt("too small", {400, 100, 100, 50}), Fate::skipped, "too small");
    WindowRecipe excluded = windowAt("excluded application", {500, 300, 300, 200});
    excluded.appID = "Excluded";
    add(excluded, Fate::skipped, "excluded");
    // This window lies in the right half, from x 1300, so asking about the left half leaves it
    // out.
    add(windowAt("on the other display", {1300, 100, 400, 300}), Fate::absent);
    WindowRecipe fullScreen = windowAt("full screen", {300, 300, 400, 300});
    fullScreen.states = {"_NET_WM_STATE_FULLSCREEN"};
    add(fullScreen, Fate::skipped, "full screen");

    WindowDiscovery discovery(*kit_);
    // The app id set on the recipe is matched against this list, which turns that window into a
    // skip.
    discovery.excludedBundleIDs = {"Excluded"};
    auto result = discoverLeft(discovery);
    for (const Expectation& row : expected)
        expectFate(result, row);
    // Nothing reported twice, nothing unexpected.
    EXPECT_EQ(result.windows.size() + result.skipped.size(),
              std::size_t(std::count_if(expected.begin(), expected.end(), [](const Expectation& e) {
                  return e.fate != Fate::absent;
              })));
}

TEST_F(Discovery, DescribesArrangeableWindows) {
    WindowRecipe plain = windowAt("plain", {10, 10, 500, 400});
    xcb_window_t plainWindow = create(plain);
    WindowRecipe limited = windowAt("with a minimum size", {200, 200, 500, 400});
    limited.minSize = Size{300, 200};
    xcb_window_t limitedWindow = create(limited);
    WindowRecipe fixed = windowAt("fixed size", {400, 500, 400, 300});
    fixed.minSize = fixed.maxSize = Size{400, 300};
    xcb_window_t fixedWindow = create(fixed);

    WindowDiscovery discovery(*kit_);
    // Only the id "TestApp" gets a name; any other id gets none.
    discovery.appNameFor = [](const std::string& id) -> std::optional<std::string> {
        if (id == "TestApp") return "Test Application";
        return std::nullopt;
    };
    // Passing the plain window as focused is what makes it, and only it, report isFocused.
    auto result = discoverLeft(discovery, plainWindow);
    ASSERT_EQ(result.windows.size(), 3u);
    auto find = [&](xcb_window_t id) {
        return *std::find_if(result.windows.begin(), result.windows.end(),
                             [id](const DiscoveredWindow& w) { return w.id == id; });
    };
    DiscoveredWindow first = find(plainWindow);
    EXPECT_EQ(first.frame, outerFrameOf(*clients_, plainWindow));
    EXPECT_EQ(first.title, "plain");
    EXPECT_EQ(first.bundleID, "TestApp");
    EXPECT_EQ(first.appName, "Test Application");
    // Every window built from a recipe carries the fixture's foreign pid unless the recipe sets
    // one.
    EXPECT_EQ(first.pid, foreignPID);
    EXPECT_TRUE(first.isFocused);
    EXPECT_TRUE(first.isResizable);
    // With no size hints there is no minimum at all, not a zero one.
    EXPECT_FALSE(first.minSize);

    // The minimum grows by the decorations, whatever the window manager draws.
    DiscoveredWindow second = find(limitedWindow);
    EXPECT_FALSE(second.isFocused);
    ASSERT_TRUE(second.minSize);
    Rect frame = second.frame;
    // The client asked for a 300 minimum width in a 500-wide window, so a frame of 504 would give
    // a minimum of 304.
    EXPECT_EQ(second.minSize->w, 300 + frame.w - 500);
    EXPECT_EQ(second.minSize->h, 200 + frame.h - 400);

    // Equal minimum and maximum sizes make a window count as not resizable.
    EXPECT_FALSE(find(fixedWindow).isResizable);
}

TEST_F(Discovery, ListsFrontToBack) {
    xcb_window_t a = create(windowAt("a", {100, 100, 400, 300}));
    xcb_window_t b = create(windowAt("b", {300, 200, 400, 300}));
    xcb_window_t c = create(windowAt("c", {500, 300, 400, 300}));
    // Activating c, then a, then b leaves b in front and c at the back.
    for (xcb_window_t window : {c, a, b})
        ASSERT_TRUE(activate(*clients_, window));

    auto result = discoverLeft(WindowDiscovery(*kit_));
    ASSERT_EQ(result.windows.size(), 3u);
    EXPECT_EQ(result.windows[0].id, b);
    EXPECT_EQ(result.windows[1].id, a);
    EXPECT_EQ(result.windows[2].id, c);
    // zIndex grows toward the back, so the front window holds the smallest value.
    EXPECT_LT(result.windows[0].zIndex, result.windows[1].zIndex);
    EXPECT_LT(result.windows[1].zIndex, result.windows[2].zIndex);
}

TEST_F(Discovery, ReadsARealApplication) {
    ChildProcess* xterm = nullptr;
    // The xterm is started at 80x24 characters at 100,150, so it lands on the left half.
    auto window = startXterm(*desktop_, *clients_, "tilvar xterm", "80x24+100+150", &xterm);
    // The process is handed to the fixture before the check, so a failed start still leaves it in
    // the fixture's list.
    processes_.push_back(xterm);
    ASSERT_TRUE(window);

    auto result = discoverLeft(WindowDiscovery(*kit_));
    // On failure the first skip is printed to show why the xterm was left out.
    ASSERT_EQ(result.windows.size(), 1u)
        << (result.skipped.empty() ? "" : result.skipped[0].description());
    const DiscoveredWindow& found = result.windows[0];
    EXPECT_EQ(found.id, *window);
    // Both the id and the name are expected to be "XTerm" even though no appNameFor is set here.
    EXPECT_EQ(found.bundleID, "XTerm");
    EXPECT_EQ(found.appName, "XTerm");
    EXPECT_EQ(found.title, "tilvar xterm");
    EXPECT_EQ(found.pid, xterm->pid());
    EXPECT_TRUE(found.isResizable);
    // Unlike the test windows, the real client is expected to come with a minimum size.
    EXPECT_TRUE(found.minSize);
    EXPECT_EQ(found.frame, outerFrameOf(*clients_, *window));
}

TEST_F(Discovery, WindowsOnNoListedDisplayAreOffScreen) {
    // The moment after a monitor was unplugged, before the window manager
    // moved its windows: they lie on no display.
    xcb_window_t left = create(windowAt("left", {100, 100, 400, 300}));
    // From x 1300 this window lies in the right half, which is dropped from the list below.
    xcb_window_t right = create(windowAt("right", {1300, 100, 400, 300}));
    auto displays = halves();
    displays.pop_back();

    // The left half is still the display asked about; the right window now lies on no listed
    // display and is skipped, not left out.
    auto result = WindowDiscovery(*kit_).windows(displays[0], displays, std::nullopt);
    ASSERT_EQ(result.windows.size(), 1u);
    EXPECT_EQ(result.windows[0].id, left);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].description(),
              "#" + std::to_string(right) + " TestApp: off screen");

    // No display at all: every window is off screen.
    auto none = WindowDiscovery(*kit_).windows(displays[0], {}, std::nullopt);
    EXPECT_TRUE(none.windows.empty());
    EXPECT_EQ(none.skipped.size(), 2u);
}

TEST_F(Discovery, ListedWindowThatIsGoneIsReported) {
    xcb_window_t window = create(windowAt("listed", {100, 100, 400, 300}));
    // A client the window manager still lists but that no longer exists: the
    // moment between a window's destruction and the list's update, held
    // still by writing the list ourselves (front: the missing window).
    xcb_window_t missing = xcb_generate_id(clients_->xcb());
    // The stacking list runs bottom to top, so appending the unknown id makes it the front entry.
    std::vector<xcb_window_t> stack = managedWindows(*clients_);
    stack.push_back(missing);
    xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, clients_->root(),
                        clients_->atoms()._NET_CLIENT_LIST_STACKING, XCB_ATOM_WINDOW, 32,
                        std::uint32_t(stack.size()), stack.data());
    // Discovery only runs once the server hands back exactly the list written.
    ASSERT_TRUE(waitUntil(*clients_, [&] { return stackingBottomToTop(*clients_) == stack; }));

    auto result = discoverLeft(WindowDiscovery(*kit_));
    ASSERT_EQ(result.windows.size(), 1u);
    EXPECT_EQ(result.windows[0].id, window);
    // The real window is second from the front, so it gets zIndex 1 behind the missing one.
    EXPECT_EQ(result.windows[0].zIndex, 1);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].description(),
              "#" + std::to_string(missing) + " ?: window vanished");
}

}  // namespace
}  // namespace tilvar::testing
