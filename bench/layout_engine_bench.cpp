// Cost of one LayoutEngine::plan on a 1920x1080 area with default
// preferences, for window counts on both sides of the exact-matching limit.

#include <benchmark/benchmark.h>

#include <vector>

#include "layout_engine/layout_engine.h"

namespace {

using tilvar::LayoutContext;
using tilvar::Rect;
using tilvar::WindowID;
using tilvar::WindowInfo;

// Deterministic, scattered, overlapping frames of assorted sizes.
std::vector<WindowInfo> scattered(int count) {
    std::vector<WindowInfo> windows;
    unsigned state = 12345;
    auto next = [&state](unsigned range) {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 16) % range);
    };
    for (int i = 0; i < count; ++i) {
        WindowInfo w;
        w.id = static_cast<WindowID>(0x3a00001 + 7 * i);
        w.frame = Rect{next(1400), 20 + next(700), 400 + next(900), 300 + next(600)};
        windows.push_back(w);
    }
    return windows;
}

void planWindows(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    LayoutContext context{Rect{0, 0, 1920, 1080}, scattered(count), {}};
    if (count > context.preferences.maxWindows) context.preferences.maxWindows = count;
    const tilvar::LayoutEngine engine;
    for (auto _ : state) {
        auto plan = engine.plan(context);
        benchmark::DoNotOptimize(plan);
    }
}

}  // namespace

BENCHMARK(planWindows)->Arg(1)->Arg(4)->Arg(9)->Arg(12)->Arg(13)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
