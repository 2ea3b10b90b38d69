#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "desktop_test.h"
#include "window_kit/displays.h"
#include "window_kit/properties.h"
#include "window_kit/window_discovery.h"
#include "window_kit/window_mover.h"

namespace tilvar::testing {
namespace {

class Mover : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop({}); }

    // Targets stay inside the part panels leave free, and off the bottom 60
    // pixels (icewm's taskbar reserves them without a strut).
    Rect area() {
        auto displays = Displays::all(*kit_);
        EXPECT_FALSE(displays.empty());
        return displays.empty() ? Rect{} : displays[0].visibleFrame;
    }

    WindowRecipe plain(const char* title, Rect client) {
        WindowRecipe recipe;
        recipe.title = title;
        recipe.client = client;
        return recipe;
    }

    // The mover needs only the id and whether the window may be resized.
    static DiscoveredWindow record(xcb_window_t id, bool resizable = true) {
        DiscoveredWindow window;
        window.id = id;
        window.isResizable = resizable;
        return window;
    }

    // Runs one apply to its end; fails the test when the completion never comes.
    std::vector<WindowMover::Outcome> apply(const std::map<WindowID, Rect>& frames,
                                            const std::vector<DiscoveredWindow>& windows,
                                            const std::function<void()>& meanwhile = {}) {
        WindowMover mover(*kit_, *loop_);
        std::optional<std::vector<WindowMover::Outcome>> outcomes;
        auto start = std::chrono::steady_clock::now();
        mover.apply(frames, windows, [&](std::vector<WindowMover::Outcome> result) {
            outcomes = std::move(result);
        });
        EXPECT_FALSE(outcomes) << "the completion must come from the event loop";
        if (meanwhile) meanwhile();
        EXPECT_TRUE(runUntil([&] { return outcomes.has_value(); }, 2000ms));
        lastDuration_ = std::chrono::steady_clock::now() - start;
        return outcomes.value_or(std::vector<WindowMover::Outcome>{});
    }

    std::chrono::steady_clock::duration lastDuration_{};
};

TEST_F(Mover, PutsWindowsExactlyWhereAsked) {
    std::vector<xcb_window_t> windows;
    for (int i = 0; i < 4; ++i)
        windows.push_back(create(plain("w", {100.0 + 50 * i, 100, 400, 300})));
    xcb_window_t untouched = create(plain("no target", {900, 600, 300, 200}));
    Rect untouchedBefore = *outerFrameOf(*clients_, untouched);
    // Three columns with fractional edges over the top, the fourth window
    // below them.
    const Rect free = area();
    const double column = (free.w - 16) / 3.0;
    const double top = free.y + 8;
    std::map<WindowID, Rect> frames{
        {windows[0], {free.x + 8, top, column, 600}},
        {windows[1], {free.x + 8 + column, top, column, 600}},
        {windows[2], {free.x + 8 + 2 * column, top, column, 600}},
        {windows[3], {free.x + 300, top + 600, 900, 300.5}},
        {0xDEAD, {0, 0, 100, 100}},  // a window nobody listed: ignored
    };
    std::vector<DiscoveredWindow> records;
    for (xcb_window_t window : {windows[2], untouched, windows[0], windows[3], windows[1]}) {
        records.push_back(record(window));
    }

    auto outcomes = apply(frames, records);
    RecordProperty(
        "apply_ms",
        std::to_string(std::chrono::duration<double, std::milli>(lastDuration_).count()));
    ASSERT_EQ(outcomes.size(), 4u);
    const xcb_window_t order[] = {windows[2], windows[0], windows[3], windows[1]};
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(outcomes[i].description());
        EXPECT_EQ(outcomes[i].id, order[i]);
        EXPECT_TRUE(outcomes[i].matched());
        EXPECT_FALSE(outcomes[i].error);
        // Edges are rounded, not sizes, so neighbours stay flush.
        ASSERT_TRUE(outcomes[i].actual);
        const Rect& target = outcomes[i].target;
        EXPECT_EQ(outcomes[i].actual->minX(), std::round(target.minX()));
        EXPECT_EQ(outcomes[i].actual->maxX(), std::round(target.maxX()));
        EXPECT_EQ(outcomes[i].actual->minY(), std::round(target.minY()));
        EXPECT_EQ(outcomes[i].actual->maxY(), std::round(target.maxY()));
        EXPECT_EQ(outcomes[i].actual, outerFrameOf(*clients_, order[i]));
    }
    EXPECT_EQ(outcomes[0].actual->minX(), outcomes[3].actual->maxX());
    EXPECT_EQ(outerFrameOf(*clients_, untouched), untouchedBefore);

    // The same targets again: nothing to ask, still a full report.
    auto again = apply(frames, records);
    ASSERT_EQ(again.size(), 4u);
    for (const auto& outcome : again)
        EXPECT_TRUE(outcome.matched()) << outcome.description();
}

TEST_F(Mover, LeavesMaximizedAndFullScreenFirst) {
    xcb_window_t maximized = create(plain("maximized", {100, 100, 500, 400}));
    xcb_window_t fullScreen = create(plain("full screen", {700, 100, 500, 400}));
    ASSERT_TRUE(addStates(*clients_, maximized,
                          {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}));
    ASSERT_TRUE(addStates(*clients_, fullScreen, {"_NET_WM_STATE_FULLSCREEN"}));
    // Both at once (openbox then shows only full screen, and maximized again
    // once that is gone).
    WindowRecipe bothSpec = plain("maximized and full screen", {300, 500, 500, 400});
    bothSpec.states = {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                       "_NET_WM_STATE_FULLSCREEN"};
    xcb_window_t both = create(bothSpec);

    const Rect free = area();
    const double w = free.w / 2, h = 480;
    std::map<WindowID, Rect> frames{{maximized, {free.x, free.y, w, h}},
                                    {fullScreen, {free.x + w, free.y, w, h}},
                                    {both, {free.x + w / 2, free.y + h, w, h}}};
    auto outcomes = apply(frames, {record(maximized), record(fullScreen), record(both)});
    RecordProperty(
        "apply_ms",
        std::to_string(std::chrono::duration<double, std::milli>(lastDuration_).count()));
    ASSERT_EQ(outcomes.size(), 3u);
    for (const auto& outcome : outcomes) {
        SCOPED_TRACE(outcome.description());
        EXPECT_TRUE(outcome.matched());
        EXPECT_FALSE(outcome.error);
        for (const char* state : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                  "_NET_WM_STATE_FULLSCREEN"}) {
            EXPECT_FALSE(hasState(*clients_, outcome.id, state)) << state;
        }
    }
}

TEST_F(Mover, ReadBackShowsWhatTheWindowManagerAllowed) {
    WindowRecipe limited = plain("minimum 600x500", {100, 100, 700, 600});
    limited.minSize = Size{600, 500};
    xcb_window_t limitedWindow = create(limited);
    WindowRecipe fixed = plain("fixed 400x300", {900, 100, 400, 300});
    fixed.minSize = fixed.maxSize = Size{400, 300};
    xcb_window_t fixedWindow = create(fixed);
    ChildProcess* process = nullptr;
    auto xterm = startXterm(*desktop_, *clients_, "mover xterm", "80x24+300+500", &process);
    processes_.push_back(process);
    ASSERT_TRUE(xterm);

    auto displays = Displays::all(*kit_);
    ASSERT_FALSE(displays.empty());
    auto found = WindowDiscovery(*kit_).windows(displays[0], std::nullopt).windows;
    ASSERT_EQ(found.size(), 3u);
    const Rect free = area();
    const Rect limitedTarget{free.x + 50, free.y + 50, 300, 200};
    const Rect fixedTarget{free.x + 1000, free.y + 50, 800, 600};
    const Rect xtermTarget{free.x + 200, free.y + 500, 701, 401};
    auto outcomes = apply(
        {{limitedWindow, limitedTarget}, {fixedWindow, fixedTarget}, {*xterm, xtermTarget}}, found);
    ASSERT_EQ(outcomes.size(), 3u);
    for (const auto& outcome : outcomes) {
        SCOPED_TRACE(outcome.description());
        ASSERT_TRUE(outcome.actual);
        EXPECT_FALSE(outcome.error);
        // Every window gets to its place; only sizes are negotiated.
        EXPECT_EQ(outcome.actual->x, outcome.target.x);
        EXPECT_EQ(outcome.actual->y, outcome.target.y);
        EXPECT_EQ(outcome.actual, outerFrameOf(*clients_, outcome.id));
        if (outcome.id == limitedWindow) {
            // icewm, fluxbox and i3 let other programs shrink windows below
            // their minimum.
            const std::string& manager = desktop_->windowManager();
            if (manager == "icewm" || manager == "fluxbox" || manager == "i3") continue;
            EXPECT_FALSE(outcome.matched());
            EXPECT_GE(outcome.actual->w, 600);
            EXPECT_GE(outcome.actual->h, 500);
        } else if (outcome.id == fixedWindow) {
            EXPECT_FALSE(outcome.matched());
            EXPECT_EQ(outcome.actual->size(), outerFrameOf(*clients_, fixedWindow)->size());
            EXPECT_LT(outcome.actual->w, 500);
        } else {
            // xterm rounds to whole character cells (6x13 pixels with its default font).
            EXPECT_LE(std::abs(outcome.actual->w - outcome.target.w), 6);
            EXPECT_LE(std::abs(outcome.actual->h - outcome.target.h), 13);
        }
    }
}

TEST_F(Mover, ClosedWindowsAreOrdinary) {
    xcb_window_t closedBefore = create(plain("closed before", {100, 100, 400, 300}));
    xcb_window_t closedDuring = create(plain("closed during", {600, 100, 400, 300}));
    xcb_window_t survivor = create(plain("survivor", {1100, 100, 400, 300}));
    auto records =
        std::vector<DiscoveredWindow>{record(closedBefore), record(closedDuring), record(survivor)};
    xcb_destroy_window(clients_->xcb(), closedBefore);
    Property::read(*clients_, clients_->root(), XCB_ATOM_WM_NAME);  // processed before we go on

    const Rect free = area();
    std::map<WindowID, Rect> frames{{closedBefore, {free.x, free.y, 600, 500}},
                                    {closedDuring, {free.x + 600, free.y, 600, 500}},
                                    {survivor, {free.x + 1200, free.y, 600, 500}}};
    auto outcomes = apply(frames, records, [&] {
        xcb_destroy_window(clients_->xcb(), closedDuring);
        clients_->flush();
    });
    ASSERT_EQ(outcomes.size(), 3u);
    for (int i : {0, 1}) {
        SCOPED_TRACE(outcomes[i].description());
        EXPECT_FALSE(outcomes[i].actual);
        EXPECT_EQ(outcomes[i].error, 3);  // BadWindow
    }
    EXPECT_TRUE(outcomes[2].matched()) << outcomes[2].description();
}

TEST_F(Mover, NothingToMoveStillCompletesLater) {
    auto outcomes = apply({{0xDEAD, {0, 0, 10, 10}}}, {});
    EXPECT_TRUE(outcomes.empty());
}

}  // namespace
}  // namespace tilvar::testing
