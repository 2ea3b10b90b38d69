#include "app/pictograms/pictogram_geometry.h"

#include <algorithm>

#include "layout_engine/layout_engine.h"

namespace tilvar::pictogram {
namespace {

// The planner's screen: 16:10, so a slot's unit rectangle is its frame
// divided by these sides. Large, so that no slot of up to a dozen windows
// comes out below the size the planner gives a window at least.
constexpr double kScreenWidth = 16000;
constexpr double kScreenHeight = 10000;

LayoutContext pictogramContext(int windowCount) {
    const Rect screen{0, 0, kScreenWidth, kScreenHeight};
    LayoutContext context;
    context.area = screen;
    context.preferences.gap = 0.07 * kScreenHeight;
    context.preferences.outerPadding = Insets::zero();
    const int n = std::max(windowCount, 1);
    for (int i = 1; i <= n; ++i) {
        WindowInfo window;
        window.id = static_cast<WindowID>(i);
        window.frame = screen;
        context.windows.push_back(window);
    }
    return context;
}

}  // namespace

Rect place(const Rect& unit) {
    return {kInnerArea.x + unit.x * kInnerArea.w, kInnerArea.y + unit.y * kInnerArea.h,
            unit.w * kInnerArea.w, unit.h * kInnerArea.h};
}

std::string cacheKey(WindowAction action) {
    return std::string(rawValue(action));
}

std::string cacheKey(LayoutID layout, int windowCount) {
    return "layout-" + std::string(rawValue(layout)) + "-" + std::to_string(windowCount);
}

std::optional<Rect> actionRegion(WindowAction action) {
    return unitRect(action);
}

std::vector<Rect> layoutRegions(LayoutID layout, int windowCount) {
    std::optional<LayoutPlan> plan = LayoutEngine().plan(pictogramContext(windowCount), layout, 0);
    std::vector<Rect> regions;
    if (!plan) return regions;
    for (const auto& [id, frame] : plan->frames) {
        regions.push_back({frame.x / kScreenWidth, frame.y / kScreenHeight, frame.w / kScreenWidth,
                           frame.h / kScreenHeight});
    }
    return regions;
}

}  // namespace tilvar::pictogram
