#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "desktop_test.h"
#include "window_kit/displays.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"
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

// Exact visible frames on a desktop as Xfce runs it (xfwm4 with its
// compositor) and on openbox: windows that draw their own frame and shadow,
// Static gravity as Qt sets it, size steps, and a window manager that
// answers late.
class ExactFrames : public DesktopTest {
  protected:
    static void SetUpTestSuite() {
        DesktopOptions options;
        options.compositor = true;
        startDesktop(options);
    }

    Rect area() {
        auto displays = Displays::all(*kit_);
        EXPECT_FALSE(displays.empty());
        return displays.empty() ? Rect{} : displays[0].visibleFrame;
    }

    // The windows people run, as test windows: a GTK header-bar window
    // (gedit's shadow), a Qt window (Static gravity) and a plain one.
    std::vector<xcb_window_t> applications() {
        WindowRecipe headerBar = windowAt("header bar", {100, 100, 652, 552});
        headerBar.ownShadow = Insets{23, 26, 29, 26};
        WindowRecipe qt = windowAt("qt", {800, 120, 500, 400});
        qt.gravity = XCB_GRAVITY_STATIC;
        return {create(headerBar), create(qt), create(windowAt("plain", {300, 600, 500, 300}))};
    }

    // Three columns with 8-pixel gaps, one fractional edge among them.
    std::map<WindowID, Rect> columns(const std::vector<xcb_window_t>& windows) {
        const Rect free = area();
        const double width = (free.w - 32) / 3.0;
        std::map<WindowID, Rect> frames;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            frames[windows[i]] = Rect{free.x + 8 + i * (width + 8), free.y + 8, width,
                                      free.h - 16 - 40.0 * double(i)};
        }
        return frames;
    }

    std::vector<DiscoveredWindow> discovered() {
        auto displays = Displays::all(*kit_);
        if (displays.empty()) return {};
        return WindowDiscovery(*kit_).windows(displays[0], std::nullopt).windows;
    }

    // Runs one apply to its end with `mover`; `meanwhile` runs once it started.
    std::vector<WindowMover::Outcome> apply(WindowMover& mover,
                                            const std::map<WindowID, Rect>& frames,
                                            const std::vector<DiscoveredWindow>& windows) {
        std::optional<std::vector<WindowMover::Outcome>> outcomes;
        mover.apply(frames, windows, [&](std::vector<WindowMover::Outcome> result) {
            outcomes = std::move(result);
        });
        EXPECT_TRUE(runUntil([&] { return outcomes.has_value(); }, 4000ms));
        return outcomes.value_or(std::vector<WindowMover::Outcome>{});
    }

    // Every window's visible frame, read here independently, is its target
    // with the edges rounded, and is what the mover read back.
    void expectExact(const std::vector<WindowMover::Outcome>& outcomes,
                     const std::map<WindowID, Rect>& frames) {
        ASSERT_EQ(outcomes.size(), frames.size());
        for (const WindowMover::Outcome& outcome : outcomes) {
            SCOPED_TRACE(outcome.description());
            auto visible = visibleFrameOf(*clients_, outcome.id);
            ASSERT_TRUE(visible);
            const Rect& target = frames.at(outcome.id);
            EXPECT_EQ(visible->minX(), std::round(target.minX()));
            EXPECT_EQ(visible->maxX(), std::round(target.maxX()));
            EXPECT_EQ(visible->minY(), std::round(target.minY()));
            EXPECT_EQ(visible->maxY(), std::round(target.maxY()));
            EXPECT_EQ(outcome.actual, visible);
        }
    }

    // Whether the window manager is back in its event loop, with every server
    // grab released (openbox grabs the server while it manages a window, and
    // stopping it then would stall every client): it answers
    // _NET_REQUEST_FRAME_EXTENTS for a window nobody mapped from there.
    bool windowManagerIsIdle() {
        Connection& c = *clients_;
        xcb_window_t probe = xcb_generate_id(c.xcb());
        const std::uint32_t values[] = {XCB_EVENT_MASK_PROPERTY_CHANGE};
        xcb_create_window(c.xcb(), XCB_COPY_FROM_PARENT, probe, c.root(), 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          values);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = probe;
        message.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(c.xcb(), 0, c.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        c.flush();
        bool answered = waitUntil(c, [&] {
            return Property::read(c, probe, c.atoms()._NET_FRAME_EXTENTS).cardinals().has_value();
        });
        xcb_destroy_window(c.xcb(), probe);
        c.flush();
        return answered;
    }

    std::shared_ptr<MoveChannelMemory> channels_ = std::make_shared<MoveChannelMemory>();
};

TEST_F(ExactFrames, DiscoverySeesWhatTheUserSees) {
    const std::vector<xcb_window_t> windows = applications();
    WindowRecipe terminal = windowAt("cells", {900, 600, 490, 308});
    terminal.baseSize = Size{10, 4};
    terminal.resizeIncrements = Size{8, 16};
    const xcb_window_t cells = create(terminal);
    WindowRecipe video = windowAt("video", {200, 650, 480, 270});
    video.aspect = Size{16, 9};
    const xcb_window_t player = create(video);

    // Shadow margins nobody could mean are no shadow: the whole client shows.
    struct Malformed {
        const char* name;
        std::uint8_t format;
        std::vector<std::uint32_t> values;
    };
    const Malformed malformed[] = {{"three margins", 32, {10, 10, 10}},
                                   {"five margins", 32, {10, 10, 10, 10, 10}},
                                   {"16-bit margins", 16, {0x000A000A, 0x000A000A}},
                                   {"margins wider than the window", 32, {300, 300, 10, 10}}};
    std::vector<xcb_window_t> broken;
    for (const Malformed& row : malformed) {
        broken.push_back(create(windowAt(row.name, {400 + 40.0 * broken.size(), 200, 500, 300})));
        const std::uint32_t count = row.format == 16 ? 4 : std::uint32_t(row.values.size());
        xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, broken.back(),
                            atom(*clients_, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, row.format,
                            count, row.values.data());
    }
    Property::read(*clients_, clients_->root(), XCB_ATOM_WM_NAME);  // set before discovery

    std::map<WindowID, DiscoveredWindow> found;
    for (DiscoveredWindow& window : discovered())
        found.emplace(window.id, window);
    ASSERT_EQ(found.size(), 9u);
    for (xcb_window_t window : broken) {
        SCOPED_TRACE(found.at(window).title);
        EXPECT_EQ(found.at(window).frame, outerFrameOf(*clients_, window));
    }
    for (const xcb_window_t id : {windows[0], windows[1], windows[2], cells, player}) {
        SCOPED_TRACE(found.at(id).title);
        EXPECT_EQ(found.at(id).frame, visibleFrameOf(*clients_, id));
    }
    // The header-bar window shows 600x500 of its 652x552 client.
    EXPECT_EQ(found.at(windows[0]).frame.size(), (Size{600, 500}));

    const Rect outer = *outerFrameOf(*clients_, cells);
    const Size decorations{outer.w - 490, outer.h - 308};
    EXPECT_EQ(found.at(cells).sizeSteps,
              (SizeSteps{{10 + decorations.w, 4 + decorations.h}, {8, 16}, decorations}));
    ASSERT_TRUE(found.at(player).sizeSteps);
    EXPECT_DOUBLE_EQ(found.at(player).sizeSteps->minAspect, 16.0 / 9);
    EXPECT_DOUBLE_EQ(found.at(player).sizeSteps->maxAspect, 16.0 / 9);
    EXPECT_FALSE(found.at(windows[1]).sizeSteps);
}

TEST_F(ExactFrames, EveryGravityAndShadowLandsOnItsSlot) {
    const std::vector<xcb_window_t> windows = applications();
    auto check =
        Property::read(*kit_, kit_->root(), kit_->atoms()._NET_SUPPORTING_WM_CHECK).window();
    ASSERT_TRUE(check);
    struct Row {
        const char* name;
        bool configureWindow;  // as for a manager that ignores the message
    };
    for (const Row& row : {Row{"_NET_MOVERESIZE_WINDOW", false}, Row{"ConfigureWindow", true}}) {
        SCOPED_TRACE(row.name);
        WindowMover mover(*kit_, *loop_);
        if (row.configureWindow) mover.channels->ignoringMoveResize.insert(*check);
        std::map<WindowID, Rect> frames = columns(windows);
        if (row.configureWindow) {
            // Other slots, so that every window has to move again.
            for (auto& [id, frame] : frames)
                frame = Rect{frame.x + 4, frame.y + 30, frame.w - 8, frame.h - 60};
        }
        expectExact(apply(mover, frames, discovered()), frames);
    }

    // The Qt window's frame to where its client is now, at the same size:
    // openbox ignores a message whose numbers are the client's own.
    auto client =
        waitReply(clients_->xcb(), xcb_translate_coordinates_reply,
                  xcb_translate_coordinates(clients_->xcb(), windows[1], clients_->root(), 0, 0));
    ASSERT_TRUE(client);
    const Rect before = *visibleFrameOf(*clients_, windows[1]);
    const std::map<WindowID, Rect> frames{
        {windows[1], {double(client->dst_x), double(client->dst_y), before.w, before.h}}};
    WindowMover mover(*kit_, *loop_);
    expectExact(apply(mover, frames, discovered()), frames);
}

TEST_F(ExactFrames, ALateAnswerIsWaitedForAndChangesNothing) {
    ChildProcess* manager = desktop_->windowManagerProcess();
    ASSERT_NE(manager, nullptr);
    const std::vector<xcb_window_t> windows = applications();
    WindowMover mover(*kit_, *loop_);
    mover.channels = channels_;
    struct Row {
        const char* name;
        std::optional<std::chrono::milliseconds> stall;
        Rect shift;
    };
    // A stall shorter than the cap on waiting for a first answer, one
    // longer (the mover then asks with ConfigureWindow too), and none. (The
    // shadow keeps inside the screen: openbox pushes a window that grows
    // beyond the screen's bottom edge back to its top.)
    const Row rows[] = {
        {"the manager stalls 250 ms", 250ms, {0, 20, 0, -40}},
        {"the manager stalls 800 ms", 800ms, {6, 0, -12, -20}},
        {"the manager answers at once", std::nullopt, {0, 40, 0, -80}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<WindowID, Rect> frames = columns(windows);
        for (auto& [id, frame] : frames) {
            frame = Rect{frame.x + row.shift.x, frame.y + row.shift.y, frame.w + row.shift.w,
                         frame.h + row.shift.h};
        }
        const std::vector<DiscoveredWindow> records = discovered();
        std::thread waker;
        if (row.stall) {
            ASSERT_TRUE(windowManagerIsIdle());
            manager->pause();
            // From a thread of its own: should the stop catch the window
            // manager holding a server grab after all, the requests of this
            // process wait until it goes on.
            waker = std::thread([manager, stall = *row.stall] {
                std::this_thread::sleep_for(stall);
                manager->resume();
            });
        }
        expectExact(apply(mover, frames, records), frames);
        if (waker.joinable()) waker.join();
        // One late answer is no evidence that the manager ignores the message.
        EXPECT_TRUE(channels_->ignoringMoveResize.empty());
    }
    // And a run with the message answered clears what the stall suggested.
    EXPECT_TRUE(channels_->unansweredRuns.empty());
}

}  // namespace
}  // namespace tilvar::testing
