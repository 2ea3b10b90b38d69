/*
 * Tests the overlay's show-and-fade timing. fadeOpacity is a pure linear ramp. OverlayTimeline
 * runs on a ManualScheduler over a ManualClock, so each test moves time explicitly and then reads
 * back every opacity that was rendered. Each start shows a message at full opacity for its time,
 * then either fades it frame by frame or, without a compositor, drops it straight to zero; a later
 * start replaces whatever is running.
 */
#include "app/overlay/overlay_timeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "manual_scheduler.h"

namespace tilvar {
namespace {

using namespace std::chrono_literals;
using testing::ManualScheduler;

TEST(FadeOpacity, FallsLinearlyAndClamps) {
    struct Row {
        const char* name;
        Duration elapsed;
        Duration length;
        double expected;
    } rows[] = {
        {"before the fade", -5ms, 250ms, 1},
        {"at its start", 0ms, 250ms, 1},
        {"halfway", 125ms, 250ms, 0.5},
        {"one step in", 16ms, 250ms, 0.936},
        {"one millisecond before the end", 249ms, 250ms, 0.004},
        {"at the end", 250ms, 250ms, 0},
        {"after it", 400ms, 250ms, 0},
        {"no fade at all", 0ms, 0ms, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Opacity is 1 - elapsed / length, clamped to [0, 1]: 16 ms of 250 gives 0.936. A zero
        // length gives 0 at once instead of dividing by zero.
        EXPECT_NEAR(fadeOpacity(row.elapsed, row.length), row.expected, 1e-9);
    }
}

// A timeline on a manual clock, recording every opacity it renders with the
// time (milliseconds since the start) it rendered it.
struct Recorded {
    // Member order matters. The scheduler needs the clock, start reads the clock, and the render
    // callback writes into renders, so all of them exist before timeline. Being declared last,
    // timeline is destroyed first and can cancel its timers while the scheduler still exists.
    ManualClock clock;
    ManualScheduler scheduler{clock};
    Instant start = clock.now();
    std::vector<std::pair<int, double>> renders;
    std::unique_ptr<OverlayTimeline> timeline = std::make_unique<OverlayTimeline>(
        scheduler, clock.function(),
        [this](double opacity) { renders.emplace_back(ms(), opacity); });

    int ms() const {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start).count());
    }
    // Runs every timer due by start + ms. A late task can leave the clock past that time, because
    // the clock never moves back.
    void runTo(int ms) { scheduler.runUntil(start + std::chrono::milliseconds(ms)); }
    // The opacity last rendered at or before `ms`; absent when none was.
    std::optional<double> opacityAt(int ms) const {
        std::optional<double> last;
        for (const auto& [time, opacity] : renders) {
            // Renders are appended in time order, so the last match is the most recent one at or
            // before ms.
            if (time <= ms) last = opacity;
        }
        return last;
    }
    // Lists the times of renders at zero or below, which is when the overlay was told to go.
    std::vector<int> zeros() const {
        std::vector<int> times;
        for (const auto& [time, opacity] : renders) {
            if (opacity <= 0) times.push_back(time);
        }
        return times;
    }
};

TEST(OverlayTimeline, MessagesShowFadeAndSupersedeEachOther) {
    struct Probe {
        int ms;
        double opacity;
    };
    struct Row {
        const char* name;
        bool fades;
        std::vector<int> showsAt;
        Duration lateness;
        std::vector<Probe> probes;
        // Every moment the overlay was told to go.
        std::vector<int> goneAt;
    } rows[] = {
        {"one message, shown its time, then faded",
         true,
         {0},
         0ms,
         {{0, 1}, {1799, 1}, {1900, 0.6}, {2049, 0.05}},
         {2050}},
        {"without a compositor it goes at once", false, {0}, 0ms, {{0, 1}, {1799, 1}}, {1800}},
        {"a second message 1 s later stays its own time",
         true,
         {0, 1000},
         0ms,
         {{1000, 1}, {1900, 1}, {2799, 1}, {2900, 0.6}},
         {3050}},
        {"the same without a compositor", false, {0, 1000}, 0ms, {{2799, 1}}, {2800}},
        {"a message during the fade restores full opacity",
         true,
         {0, 1900},
         0ms,
         {{1899, 0.62}, {1900, 1}, {3699, 1}},
         {3950}},
        {"a message after the last one went shows again",
         true,
         {0, 2500},
         0ms,
         {{2400, 0}, {2500, 1}},
         {2050, 4550}},
        // The fade is measured on the clock: late steps shorten it rather
        // than add their lateness up, so it ends one lateness after time.
        {"a late event loop ends the fade one lateness late",
         true,
         {0},
         5ms,
         {{1799, 1}, {1925, 0.5}},
         {2055}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Recorded recorded;
        // With 5 ms of lateness the hold timer fires at 1805, and the fade, measured on the clock
        // from there, ends at 2055. At 1925 it reads about 1 - 120/250 = 0.52.
        recorded.scheduler.lateness = row.lateness;
        for (int at : row.showsAt) {
            recorded.runTo(at);
            // Each start holds full opacity for 1800 ms. With a fade, 250 ms more passes, so the
            // overlay goes 2050 ms after the latest start: 1000 gives 3050 and 1900 gives 3950.
            // Alone, the fade reads 1 - 100/250 = 0.6 at 1900.
            recorded.timeline->start(1800ms, row.fades);
        }
        // 10 s is past every row's last fade, so all timers have run before the checks.
        recorded.runTo(10000);
        for (const Probe& probe : row.probes) {
            SCOPED_TRACE(probe.ms);
            ASSERT_TRUE(recorded.opacityAt(probe.ms));
            // The 0.07 tolerance allows the last frame before a probe to be up to one step old.
            // For example, near 2049 the reading may be about 0.05 while the ramp itself is at
            // 0.004.
            EXPECT_NEAR(*recorded.opacityAt(probe.ms), probe.opacity, 0.07);
        }
        EXPECT_EQ(recorded.zeros(), row.goneAt);
        EXPECT_EQ(recorded.scheduler.pending(), 0u);
        // Each start call raises the generation by exactly one.
        EXPECT_EQ(recorded.timeline->generation(), static_cast<std::int64_t>(row.showsAt.size()));
    }
}

TEST(OverlayTimeline, FadeNeverBrightensAndStepsAboutEveryFrame) {
    Recorded recorded;
    recorded.timeline->start(1800ms, true);
    recorded.runTo(3000);
    std::vector<std::pair<int, double>> fade;
    for (const auto& render : recorded.renders) {
        if (render.first >= 1800) fade.push_back(render);
    }
    // The fade spans 250 ms, so ten or more renders shows it is animated and not a single jump.
    ASSERT_GE(fade.size(), 10u);
    for (std::size_t i = 1; i < fade.size(); ++i) {
        EXPECT_LE(fade[i].second, fade[i - 1].second);
        // No gap between renders is longer than 16 ms, about one frame at 60 Hz.
        EXPECT_LE(fade[i].first - fade[i - 1].first, 16);
    }
}

TEST(OverlayTimeline, DestroyedTimelineLeavesNoTimerBehind) {
    Recorded recorded;
    recorded.timeline->start(1800ms, true);
    recorded.runTo(1900);  // in the middle of the fade
    // In the middle of the fade, the only pending timer is the next fade step.
    ASSERT_EQ(recorded.scheduler.pending(), 1u);
    recorded.timeline.reset();
    EXPECT_EQ(recorded.scheduler.pending(), 0u);
}

}  // namespace
}  // namespace tilvar
