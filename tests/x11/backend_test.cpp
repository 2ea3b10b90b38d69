// The X11 backend under the arrange coordinator, on a real window manager:
// whole arrangements checked frame by frame, and the backend's own contract
// (which windows it moves, what it answers for the rest).

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/x11/x11_backend.h"
#include "arrange_core/arrange_coordinator.h"
#include "desktop_test.h"
#include "window_kit/displays.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

using Action = ArrangeCoordinator::Action;

// Passes everything on and keeps each apply's targets and read-back.
class Recorder final : public WindowBackend {
  public:
    // The coordinator holds only this wrapper, so every apply it makes passes through and is
    // recorded.
    explicit Recorder(std::shared_ptr<WindowBackend> inner) : inner_(std::move(inner)) {}
    std::optional<DisplaySnapshot> targetDisplay() override { return inner_->targetDisplay(); }
    WindowSnapshot snapshot(const DisplaySnapshot& display,
                            std::optional<WindowID> focusedID) override {
        return inner_->snapshot(display, focusedID);
    }
    void apply(const FrameTargets& targets,
               std::function<void(FrameReadBack)> completion) override {
        // The entry is added before forwarding so a completion running inside inner_->apply
        // already finds it; readBack stays empty until then.
        applies.push_back({targets, {}});
        const std::size_t index = applies.size() - 1;
        // The completion writes by index, not by reference, because later push_back calls can
        // reallocate applies; it captures this, so the Recorder must outlive pending applies.
        inner_->apply(targets, [this, index, completion](FrameReadBack readBack) {
            applies[index].readBack = readBack;
            completion(std::move(readBack));
        });
    }

    // One apply: the frames asked for and the frames the server reported afterwards.
    struct Apply {
        FrameTargets targets;
        FrameReadBack readBack;
    };
    std::vector<Apply> applies;

  private:
    std::shared_ptr<WindowBackend> inner_;
};

// Two monitors side by side, the left one primary with a 30-pixel panel
// along its bottom.
class Backend : public DesktopTest {
  protected:
    // Started once per suite; the left monitor DP-1 is 1920x1080 with 30 pixels taken by the
    // panel.
    static void SetUpTestSuite() { startDesktop(twoMonitorsWithPanel()); }

    void SetUp() override {
        DesktopTest::SetUp();
        // Stops before building a backend when the base setup has already failed fatally.
        if (HasFatalFailure()) return;
        backend_ = std::make_shared<X11Backend>(*kit_, *loop_);
    }
    // The backend was built from *kit_ and *loop_, so it is released before the base tear-down
    // runs.
    void TearDown() override {
        backend_.reset();
        DesktopTest::TearDown();
    }

    // An unknown name records a non-fatal failure and gives a default snapshot, so the test goes
    // on and fails on its comparisons.
    DisplaySnapshot display(const std::string& name) {
        auto found = X11Backend::findDisplay(*kit_, name);
        EXPECT_TRUE(found) << name;
        return found ? X11Backend::snapshotOf(*found) : DisplaySnapshot{};
    }

    // Drives the event loop until the completion fires or two seconds pass; on timeout the
    // read-back is empty.
    FrameReadBack apply(const FrameTargets& targets) {
        std::optional<FrameReadBack> readBack;
        backend_->apply(targets, [&](FrameReadBack frames) { readBack = std::move(frames); });
        EXPECT_TRUE(runUntil([&] { return readBack.has_value(); }, 2000ms));
        return readBack.value_or(FrameReadBack{});
    }

    // The GetInputFocus round trip ensures the server has processed the warp before the next
    // pointer query.
    void warpPointer(int x, int y) {
        xcb_warp_pointer(clients_->xcb(), XCB_WINDOW_NONE, clients_->root(), 0, 0, 0, 0,
                         std::int16_t(x), std::int16_t(y));
        waitReply(clients_->xcb(), xcb_get_input_focus_reply, xcb_get_input_focus(clients_->xcb()));
    }

    std::shared_ptr<X11Backend> backend_;
};

// Frames inside the area, and no two overlapping.
void expectTiled(const std::map<WindowID, Rect>& frames, const Rect& area) {
    // Every pair is compared in both orders, which costs n squared checks; fine for a handful of
    // windows.
    for (const auto& [id, frame] : frames) {
        EXPECT_TRUE(area.contains(frame)) << id << " " << frame.description();
        for (const auto& [other, otherFrame] : frames) {
            if (other != id) {
                EXPECT_FALSE(frame.overlaps(otherFrame)) << id << " and " << other;
            }
        }
    }
}

// Five windows are arranged, one needing at least 700x450; a dialog transient for the first window
// and a window too small to arrange must end where they started.
TEST_F(Backend, ArrangesRealWindowsExactlyAsPlanned) {
    std::vector<xcb_window_t> arranged;
    for (Rect client : {Rect{40, 40, 500, 400}, Rect{600, 60, 640, 480}, Rect{300, 500, 420, 300},
                        Rect{1100, 400, 700, 500}})
        arranged.push_back(create(windowAt("plain", client)));
    WindowRecipe limited = windowAt("minimum 700x450", {200, 200, 760, 500});
    limited.minSize = Size{700, 450};
    arranged.push_back(create(limited));
    WindowRecipe dialog = windowAt("dialog", {800, 300, 300, 200});
    dialog.transientFor = arranged[0];
    const std::vector<xcb_window_t> leftAlone{create(dialog),
                                              create(windowAt("too small", {1500, 50, 120, 80}))};
    std::map<xcb_window_t, Rect> leftAloneBefore;
    for (xcb_window_t w : leftAlone)
        leftAloneBefore[w] = *outerFrameOf(*clients_, w);

    auto recorder = std::make_shared<Recorder>(backend_);
    ArrangeCoordinator coordinator(recorder);
    const DisplaySnapshot dp1 = display("DP-1");
    // 1080 minus the 30-pixel panel.
    ASSERT_EQ(dp1.visibleFrame, (Rect{0, 0, 1920, 1050}));

    const struct {
        const char* name;
        Action action;
    } rows[] = {
        {"the planner's choice", Action::arrange()},
        {"columns", Action::layout(LayoutID::columns)},
        {"grid", Action::layout(LayoutID::grid)},
        {"binary space partition", Action::layout(LayoutID::bsp)},
        {"the same again, rotated", Action::rotate()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The preview is taken first so its plan can be compared with what perform actually
        // applies.
        auto preview = coordinator.preview(std::nullopt, std::nullopt, dp1, row.action);
        ASSERT_TRUE(preview);
        // Cleared after the preview so front() below is perform's first apply.
        recorder->applies.clear();
        std::optional<ArrangeCoordinator::Outcome> outcome;
        coordinator.perform(row.action, std::nullopt, std::nullopt, dp1,
                            [&](ArrangeCoordinator::Outcome o) { outcome = std::move(o); });
        ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }, 3000ms));
        // Outcome is a variant; get_if gives null for any other alternative, failing the next
        // assertion.
        const auto* done = std::get_if<ArrangeCoordinator::Arranged>(&*outcome);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->report.layout, preview->plan.layout);
        EXPECT_EQ(done->report.windowCount, int(arranged.size()));
        EXPECT_TRUE(done->report.mismatchedIDs.empty());

        // What perform applied first is what the preview showed.
        ASSERT_FALSE(recorder->applies.empty());
        // Later applies may correct frames, so only the first must equal the previewed plan.
        EXPECT_EQ(recorder->applies.front().targets, preview->plan.frames);
        // The last apply is what stands; its read-back must be within 2 pixels of each target.
        const Recorder::Apply& last = recorder->applies.back();
        EXPECT_EQ(last.targets.size(), arranged.size());
        std::map<WindowID, Rect> actual;
        for (const auto& [id, target] : last.targets) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(last.readBack.count(id) && last.readBack.at(id));
            const Rect readBack = *last.readBack.at(id);
            EXPECT_TRUE(readBack.isApproximately(target, 2))
                << "planned " << target.description() << " got " << readBack.description();
            // The read-back is what the server says, not what was asked.
            EXPECT_EQ(outerFrameOf(*clients_, id), readBack);
            actual[id] = readBack;
        }
        expectTiled(actual, dp1.visibleFrame);
        // Index 4 is the window with the 700x450 minimum.
        EXPECT_GE(actual[arranged[4]].w, 700);
        EXPECT_GE(actual[arranged[4]].h, 450);
    }
    // After all five arrangements the excluded windows still have their original frames.
    for (xcb_window_t w : leftAlone)
        EXPECT_EQ(outerFrameOf(*clients_, w), leftAloneBefore[w]);
}

TEST_F(Backend, SnapshotCarriesWhatDiscoveryFound) {
    WindowRecipe limited = windowAt("limited", {100, 100, 500, 400});
    limited.minSize = Size{300, 200};
    limited.appID = "Editor";
    const xcb_window_t back = create(limited);
    WindowRecipe ignored = windowAt("ignored", {100, 600, 500, 300});
    ignored.appID = "Ignored";
    const xcb_window_t ignoredWindow = create(ignored);
    const xcb_window_t tiny = create(windowAt("tiny", {900, 600, 100, 60}));
    // New windows open on top.
    const xcb_window_t front = create(windowAt("front", {700, 100, 500, 400}));

    // Excludes by app ID, so the "Ignored" window is skipped with reason excluded.
    backend_->setExcludedBundleIDs({"Ignored"});
    WindowSnapshot snapshot = backend_->snapshot(display("DP-1"), front);
    // Of four windows, the excluded and the tiny one are skipped, leaving two.
    ASSERT_EQ(snapshot.windows.size(), 2u);
    EXPECT_EQ(snapshot.windows[0].id, front);  // front to back
    EXPECT_TRUE(snapshot.windows[0].isFocused);
    EXPECT_EQ(snapshot.windows[1].id, back);
    EXPECT_FALSE(snapshot.windows[1].isFocused);
    EXPECT_EQ(snapshot.windows[1].frame, outerFrameOf(*clients_, back));
    ASSERT_TRUE(snapshot.windows[1].minSize);
    EXPECT_GE(snapshot.windows[1].minSize->w, 300);  // the hint grown by the decorations
    EXPECT_GE(snapshot.windows[1].minSize->h, 200);
    EXPECT_EQ(snapshot.bundleIDs.at(back), "Editor");
    EXPECT_EQ(snapshot.appNames.at(back), "Editor");
    EXPECT_EQ(snapshot.titles.at(back), "limited");
    EXPECT_EQ(snapshot.titles.at(front), "front");

    EXPECT_EQ(snapshot.skippedCount, 2);
    std::vector<std::string> skipped;
    for (const SkippedWindow& w : backend_->lastSkipped())
        skipped.push_back(w.description());
    // Sorted so the comparison does not depend on the order of skipping.
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skipped,
              (std::vector<std::string>{"#" + std::to_string(ignoredWindow) + " Ignored: excluded",
                                        "#" + std::to_string(tiny) + " TestApp: too small"}));
}

TEST_F(Backend, MovesEveryWindowThatStillExists) {
    const xcb_window_t a = create(windowAt("a", {100, 100, 500, 400}));
    const xcb_window_t b = create(windowAt("b", {700, 100, 500, 400}));
    const xcb_window_t stranger = 0x7FFFFF;  // never existed
    const Rect targetA{8, 8, 600, 500}, targetB{620, 8, 600, 500};

    ASSERT_EQ(backend_->snapshot(display("DP-1"), std::nullopt).windows.size(), 2u);
    // A display that is not connected: nothing, and the windows found before
    // stay movable.
    WindowSnapshot gone = backend_->snapshot({"HDMI-9", "HDMI-9", {0, 0, 800, 600}}, std::nullopt);
    EXPECT_TRUE(gone.windows.empty());
    EXPECT_EQ(gone.skippedCount, 0);

    // The stranger still gets a key in the read-back, with no frame, and no outcome entry; only a
    // has an outcome.
    FrameReadBack readBack = apply({{a, targetA}, {stranger, {0, 0, 300, 300}}});
    EXPECT_EQ(readBack.size(), 2u);
    EXPECT_EQ(readBack[a], targetA);
    EXPECT_EQ(readBack.count(stranger), 1u);
    EXPECT_FALSE(readBack[stranger]);
    ASSERT_EQ(backend_->lastOutcomes().size(), 1u);
    EXPECT_EQ(backend_->lastOutcomes()[0].id, a);

    // Windows the latest snapshot left out (another display's, or one that
    // has become too small to arrange) are still put where they are asked
    // to be: undo puts back every window its series moved.
    EXPECT_TRUE(backend_->snapshot(display("DP-2"), std::nullopt).windows.empty());
    // Only the position of a is compared, since its size may come back different from 150x90.
    const Rect tiny{0, 0, 150, 90};
    readBack = apply({{a, tiny}, {b, targetB}});
    EXPECT_EQ(readBack[b], targetB);
    ASSERT_TRUE(readBack[a]);
    EXPECT_EQ(readBack[a]->x, tiny.x);
    EXPECT_EQ(readBack[a]->y, tiny.y);
    // Now that a is this small, the next snapshot skips it as too small.
    const WindowSnapshot small = backend_->snapshot(display("DP-1"), std::nullopt);
    ASSERT_EQ(small.windows.size(), 1u);
    EXPECT_EQ(small.windows[0].id, b);
    ASSERT_EQ(backend_->lastSkipped().size(), 1u);
    EXPECT_EQ(backend_->lastSkipped()[0].reason, skip_reason::tooSmall);
    // A window skipped by the latest snapshot can still be put back.
    readBack = apply({{a, targetA}});
    EXPECT_EQ(readBack, (FrameReadBack{{a, targetA}}));
    EXPECT_EQ(outerFrameOf(*clients_, a), targetA);
}

// The window is destroyed after the snapshot found it, so the apply asks to move a window that is
// gone.
TEST_F(Backend, WindowClosedBeforeApplyComesBackAbsent) {
    const xcb_window_t stays = create(windowAt("stays", {100, 100, 500, 400}));
    const xcb_window_t closes = create(windowAt("closes", {700, 100, 500, 400}));
    ASSERT_EQ(backend_->snapshot(display("DP-1"), std::nullopt).windows.size(), 2u);
    destroyWindow(*clients_, closes);

    const Rect target{8, 8, 900, 700};
    FrameReadBack readBack = apply({{stays, target}, {closes, {920, 8, 900, 700}}});
    // The closed window keeps its key with no frame, rather than being dropped from the read-back.
    EXPECT_EQ(readBack, (FrameReadBack{{stays, target}, {closes, std::nullopt}}));
}

TEST_F(Backend, TargetDisplayFollowsThePointerUnlessSet) {
    // x = 2500 lies in DP-2, which spans 1920 to 3199.
    warpPointer(2500, 500);
    EXPECT_EQ(backend_->targetDisplay(), display("DP-2"));
    warpPointer(100, 100);
    EXPECT_EQ(backend_->targetDisplay(), display("DP-1"));

    backend_->setTargetDisplay("DP-2");
    EXPECT_EQ(backend_->targetDisplay(), display("DP-2"));
    // A named but unconnected display gives no target at all, not the one under the pointer.
    backend_->setTargetDisplay("HDMI-9");  // not connected
    EXPECT_EQ(backend_->targetDisplay(), std::nullopt);
    // Clearing the name returns to following the pointer, still at (100, 100) on DP-1.
    backend_->setTargetDisplay(std::nullopt);
    EXPECT_EQ(backend_->targetDisplay(), display("DP-1"));

    // Displays by name, uuid or number.
    const auto dp2 = X11Backend::findDisplay(*kit_, "DP-2");
    ASSERT_TRUE(dp2);
    // The decimal display id finds the same display as its name.
    EXPECT_EQ(X11Backend::findDisplay(*kit_, std::to_string(dp2->id)), dp2);
    EXPECT_EQ(X11Backend::findDisplay(*kit_, "HDMI-9"), std::nullopt);
}

}  // namespace
}  // namespace tilvar::testing
