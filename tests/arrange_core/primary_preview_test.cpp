// The primary window rules, and previews that match what a command would do.

#include <gtest/gtest.h>

#include "arrange_scenario.h"

namespace tilvar::scenario {
namespace {

using PrimaryAndPreview = ArrangeScenario;

// Ten windows on the main display (the tenth beyond the default limit of 9)
// and one on another display.
std::vector<SimulatedWindow> crowdedWorld() {
    std::vector<SimulatedWindow> windows;
    for (WindowID id = 1; id <= 11; ++id) {
        SimulatedWindow w = window(id, {20.0 * id, 15.0 * id, 500, 400});
        // Windows 4 to 9 share org.c.
        w.bundleID = id == 1 ? "org.a" : id == 2 ? "org.b" : id == 10 ? "org.late" : "org.c";
        if (id == 3) w.bundleID.reset();
        // Window 11 sits on D2, so it is never among the main display's windows.
        if (id == 11) w.display = "D2";
        windows.push_back(w);
    }
    return windows;
}

// The rows check the order of priority: an explicit choice, then the first listed app that has a
// window within the limit, then the focused window. For example, with org.x and org.c listed,
// org.x has no window, and window 4 is org.c's first because window 3 has no bundle ID.
TEST_F(PrimaryAndPreview, PrimaryWindowRules) {
    struct Row {
        const char* name;
        std::vector<std::string> preferredApps;
        std::optional<WindowID> focused;
        std::optional<WindowID> chosen;
        std::optional<WindowID> primary;
    } rows[] = {
        {"the user's choice first", {"org.a"}, 4, 5, 5},
        {"preferred apps in list order", {"org.b", "org.a"}, 4, {}, 2},
        {"list order, not window order", {"org.a", "org.b"}, 4, {}, 1},
        {"first listed app that has a window", {"org.x", "org.c"}, {}, {}, 4},
        {"then the focused window", {"org.x"}, 7, {}, 7},
        {"a choice beyond the limit is ignored", {}, 6, 10, 6},
        {"an app only beyond the limit is ignored", {"org.late"}, 7, {}, 7},
        {"focus on another display", {}, 11, {}, {}},
        {"a window without an id matches no app", {""}, {}, {}, {}},
    };
    setWorld(crowdedWorld(), {mainDisplay(), {"D2", "Side", {1920, 0, 1280, 1024}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same coordinator serves every row; only its preferred apps change between rows.
        coordinator->setPreferredPrimaryApps(row.preferredApps);
        const auto preview = coordinator->preview(row.focused, row.chosen, std::nullopt,
                                                  Action::layout(LayoutID::masterStack));
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->primaryID, row.primary);
        // Rows with no primary have no master slot to check.
        if (!row.primary) continue;
        // The primary takes the master slot, the largest.
        const Rect master = preview->plan.frames.at(*row.primary);
        for (const auto& [id, frame] : preview->plan.frames) {
            if (id == *row.primary) continue;
            EXPECT_GT(master.area(), frame.area()) << "window " << id;
        }
    }
}

TEST_F(PrimaryAndPreview, ArrangementPutsThePrimaryInTheMasterSlot) {
    // Window 3 is passed third, after window 1, and must come out larger than windows 1 and 2.
    arranged(Action::layout(LayoutID::masterStack), WindowID{1}, WindowID{3});
    for (WindowID id : {1u, 2u})
        EXPECT_GT(win(3).frame.area(), win(id).frame.area());
}

TEST_F(PrimaryAndPreview, PreviewListsWhatThePlanPlaces) {
    // This time only the main display is known.
    setWorld(crowdedWorld(), {mainDisplay()});
    const auto preview =
        coordinator->preview(WindowID{2}, std::nullopt, std::nullopt, Action::arrange());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->display, (DisplaySnapshot{"D1", "Main", {0, 0, 1920, 1080}}));
    // Only nine windows are planned; the tenth is reported as unplaced rather than dropped.
    EXPECT_EQ(preview->windowIDs, (std::vector<WindowID>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(preview->plan.unplaced, (std::vector<WindowID>{10}));
    EXPECT_EQ(preview->primaryID, WindowID{2});
    // Names are listed for unplaced window 10 as well.
    EXPECT_EQ(preview->appNames.at(10), "App 10");
    EXPECT_EQ(preview->titles.at(4), "Window 4");
    // Window 3 has no bundle ID, so it has no entry at all rather than an empty one.
    EXPECT_EQ(preview->bundleIDs.count(3), 0u);
}

// Each step previews and then performs the same action at the same instant. Quick repeats and
// pauses make the coordinator cycle to another layout or fall back to a remembered one, and the
// preview must predict both.
TEST_F(PrimaryAndPreview, PreviewIsWhatPerformDoesAtThatInstant) {
    struct Step {
        double pause;
        Action action;
    } steps[] = {
        {0, Action::arrange()},
        {0.5, Action::arrange()},  // a quick repeat: the next candidate
        {0.5, Action::nextLayout()},
        {0.5, Action::rotate()},
        {3, Action::arrange()},  // after a pause: the remembered layout
        {0.5, Action::previousLayout()},
        {3, Action::rotate()},
        {0, Action::layout(LayoutID::grid)},
    };
    coordinator->setPreferredPrimaryApps({"org.example.app2"});
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // The pause runs before both the preview and the perform, so both see the same elapsed
        // time.
        later(step.pause);
        const auto preview =
            coordinator->preview(WindowID{3}, std::nullopt, std::nullopt, step.action);
        ASSERT_TRUE(preview);
        const Report report = arranged(step.action, WindowID{3});
        EXPECT_EQ(preview->plan.layout, report.layout);
        // The last apply request is the one this perform made.
        EXPECT_EQ(preview->plan.frames, system->applyRequests().back());
    }
}

TEST_F(PrimaryAndPreview, PreviewRecordsNothing) {
    const auto first = coordinator->preview(std::nullopt, std::nullopt, std::nullopt,
                                            Action::layout(LayoutID::rows));
    const auto second = coordinator->preview(std::nullopt, std::nullopt, std::nullopt,
                                             Action::layout(LayoutID::rows));
    ASSERT_TRUE(first && second);
    // Both previews give the same plan, so the first preview changed nothing that the second one
    // reads.
    EXPECT_EQ(first->plan, second->plan);
    EXPECT_TRUE(system->applyRequests().empty());
    EXPECT_TRUE(coordinator->preferredLayouts().empty());
    // No undo entry means the preview touched no frames.
    EXPECT_FALSE(coordinator->canUndo());
    // Nor does it start a series: the next press is a first press.
    EXPECT_EQ(arranged().layout, LayoutID::masterStack);
    later(0.5);
    coordinator->preview(std::nullopt, std::nullopt, std::nullopt, Action::nextLayout());
    later(0.5);
    EXPECT_EQ(arranged().layout, LayoutID::columns) << "still continuing the first press";
}

TEST_F(PrimaryAndPreview, NoPreviewWithoutDisplayOrWindows) {
    // There are windows but no display.
    setWorld(threeWindows(), {});
    EXPECT_FALSE(coordinator->preview(std::nullopt, std::nullopt, std::nullopt, Action::arrange()));
    // There is a display but no windows.
    setWorld({}, {mainDisplay()});
    EXPECT_FALSE(coordinator->preview(std::nullopt, std::nullopt, std::nullopt, Action::arrange()));
}

}  // namespace
}  // namespace tilvar::scenario
