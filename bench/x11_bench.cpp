// Times the X11 side of an arrangement on the display in $DISPLAY (a virtual
// desktop started by bench/x11_bench.sh): discovery of many windows, and
// applying frames to nine of them up to the read-back. Prints medians.
//
//   x11_bench [--windows 30] [--moved 9] [--runs 200]
//   x11_bench --hold N     opens N windows and keeps them until killed

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/x11/x11_backend.h"
#include "bench_windows.h"
#include "window_kit/connection.h"
#include "window_kit/desktop_state.h"
#include "window_kit/displays.h"
#include "window_kit/poll_loop.h"
#include "window_kit/properties.h"

namespace {

using namespace tilvar;
using bench::openWindows;
using bench::percentile;
using Clock = std::chrono::steady_clock;

// Defaults: 30 windows discovered, 9 moved and 200 discovery runs. A hold greater than 0 switches
// main to the hold mode.
struct Options {
    int windows = 30;
    int moved = 9;
    int runs = 200;
    int hold = 0;
};

Options parse(int argc, char** argv) {
    Options o;
    // Reads flag/value pairs. Unknown flags are skipped together with their values, and atoi turns
    // a non-number into 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        const int value = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--windows") == 0) {
            o.windows = value;
        } else if (std::strcmp(argv[i], "--moved") == 0) {
            o.moved = value;
        } else if (std::strcmp(argv[i], "--runs") == 0) {
            o.runs = value;
        } else if (std::strcmp(argv[i], "--hold") == 0) {
            o.hold = value;
        }
    }
    return o;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // The middle value, or the mean of the two middle ones for an even count: {1, 2, 4, 9} gives
    // (2 + 4) / 2 = 3. An empty list gives 0.
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Until the window manager lists and frames every one of them (10 s at most).
bool waitUntilManaged(Connection& c, const std::vector<xcb_window_t>& windows) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        auto listed = Property::read(c, c.root(), c.atoms()._NET_CLIENT_LIST)
                          .windows()
                          .value_or(std::vector<xcb_window_t>{});
        // A window passes only if it is in the client list and its _NET_FRAME_EXTENTS reads as
        // cardinals, which makes this stricter than menu_bench's check of the list alone.
        bool all = std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) {
            return std::find(listed.begin(), listed.end(), w) != listed.end() &&
                   Property::read(c, w, c.atoms()._NET_FRAME_EXTENTS).cardinals();
        });
        if (all) return true;
        // Discards the events queued on this connection between checks, then pauses 20 ms before
        // the next one.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c.xcb()))
            std::free(event);
        struct timespec pause {
            0, 20'000'000
        };
        nanosleep(&pause, nullptr);
    }
    return false;
}

// Two sets of frames for the same windows, each differing from the other in
// position and size for every window: a 3-column grid, and the same cells
// with the columns and rows unevenly split.
std::vector<FrameTargets> alternatingPlans(const std::vector<WindowInfo>& windows,
                                           const Rect& area) {
    std::vector<FrameTargets> plans(2);
    const int columns = 3;
    // Rows round up: 9 windows give 3 rows, and 10 give 4.
    const int rows = (int(windows.size()) + columns - 1) / columns;
    const double widths[2][3] = {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.4, 0.25, 0.35}};
    for (int plan = 0; plan < 2; ++plan) {
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const int col = int(i) % columns, row = int(i) / columns;
            double x = area.x;
            // x is the area's left edge plus the widths of all columns to the left.
            for (int c = 0; c < col; ++c)
                x += widths[plan][c] * area.w;
            const double rowHeight = area.h / rows;
            // Worked example on area {0, 0, 1800, 900} with 9 windows: rowHeight is 300. Window 4
            // (column 1, row 1) gets {600, 300, 600, 300} in plan 0 and {720, 300, 450, 270} in
            // plan 1, where the shrink is 20 + 10 * 1 = 30.
            const double shrink = plan == 0 ? 0 : 20 + 10 * row;
            plans[plan][windows[i].id] = {std::round(x), std::round(area.y + row * rowHeight),
                                          std::round(widths[plan][col] * area.w),
                                          std::round(rowHeight - shrink)};
        }
    }
    return plans;
}

// Keeps N managed windows open for another process. It prints "ready" and flushes, so a reader on
// a pipe sees it at once, then blocks on events until the connection ends.
int hold(int count) {
    auto clients = Connection::open();
    if (!clients) return 1;
    auto windows = openWindows(*clients, count);
    if (!waitUntilManaged(*clients, windows)) return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(clients->xcb()))
        std::free(event);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (options.hold > 0) return hold(options.hold);

    auto clients = Connection::open();
    auto kit = Connection::open();
    if (!clients || !kit) {
        std::fprintf(stderr, "x11_bench: no X display in $DISPLAY\n");
        return 1;
    }
    auto windows = openWindows(*clients, options.windows);
    if (!waitUntilManaged(*clients, windows)) {
        std::fprintf(stderr, "x11_bench: the window manager did not manage the windows\n");
        return 1;
    }
    PollLoop loop(*kit);
    // As the resident app keeps them: the displays from memory.
    DesktopState desktop(*kit, loop, DesktopState::Watch::everything);
    X11Backend backend(*kit, loop);
    const auto displays = Displays::all(*kit);
    if (displays.empty()) return 1;
    // Only the first display is used, and its visible frame is the area the plans fill.
    const DisplaySnapshot display = X11Backend::snapshotOf(displays.front());

    // Discovery: what every arrange and every preview starts with.
    std::vector<double> discovery;
    WindowSnapshot snapshot;
    // Each run is a full discovery; the last result is kept for the checks that follow.
    for (int run = 0; run < options.runs; ++run) {
        const auto start = Clock::now();
        snapshot = backend.snapshot(display, std::nullopt);
        discovery.push_back(milliseconds(Clock::now() - start));
    }
    // Counts the requests of one discovery from sequence numbers. If the first no-op gets 100 and
    // discovery sends 40 requests (101 to 140), the second no-op gets 141, and 141 - 100 - 1 = 40.
    const unsigned first = xcb_no_operation(kit->xcb()).sequence;
    snapshot = backend.snapshot(display, std::nullopt);
    const unsigned requests = xcb_no_operation(kit->xcb()).sequence - first - 1;
    // Discovery must return exactly as many windows as were opened; any other count ends the run.
    if (int(snapshot.windows.size()) != options.windows) {
        std::fprintf(stderr, "x11_bench: discovery found %zu windows, expected %d\n",
                     snapshot.windows.size(), options.windows);
        return 1;
    }

    // Apply and read back: the front windows, back and forth between two plans.
    std::vector<WindowInfo> moved(
        snapshot.windows.begin(),
        snapshot.windows.begin() + std::min<std::size_t>(options.moved, snapshot.windows.size()));
    // The moved windows are the first min(--moved, found) windows of the snapshot, in snapshot
    // order.
    const auto plans = alternatingPlans(moved, display.visibleFrame);
    std::vector<double> apply;
    int mismatches = 0;
    // At least two runs, so both plans get applied. Runs alternate between the plans, so each
    // apply asks for frames other than those the previous run left.
    const int applyRuns = std::max(2, options.runs / 2);
    for (int run = 0; run < applyRuns; ++run) {
        const FrameTargets& targets = plans[std::size_t(run % 2)];
        std::optional<FrameReadBack> readBack;
        const auto start = Clock::now();
        backend.apply(targets, [&](FrameReadBack frames) { readBack = std::move(frames); });
        // Waits up to 2 s for the read-back callback. If it never comes, readBack stays empty and
        // every target of that run counts as a mismatch.
        loop.runUntil([&] { return readBack.has_value(); }, std::chrono::seconds(2));
        apply.push_back(milliseconds(Clock::now() - start));
        for (const auto& [id, target] : targets) {
            auto found = readBack ? readBack->find(id) : FrameReadBack::iterator{};
            // A target also counts as a mismatch when its window is missing from the read-back,
            // has no frame read, or has a frame off by more than 2 pixels.
            if (!readBack || found == readBack->end() || !found->second ||
                !found->second->isApproximately(target, 2))
                ++mismatches;
        }
        // Discards the events queued during the run on the sample windows' connection.
        while (xcb_generic_event_t* event = xcb_poll_for_event(clients->xcb()))
            std::free(event);
    }

    std::printf(
        "discovery of %d windows: median %.2f ms, 90th percentile %.2f ms (%d runs, %u requests "
        "each)\n",
        options.windows, median(discovery), percentile(discovery, 0.9), options.runs, requests);
    std::printf(
        "apply + read-back of %zu windows: median %.2f ms, 90th percentile %.2f ms (%d runs, "
        "%d frames off by more than 2 pixels)\n",
        moved.size(), median(apply), percentile(apply, 0.9), applyRuns, mismatches);
    // Any mismatch makes the exit status 1.
    return mismatches == 0 ? 0 : 1;
}
