/*
 * Builds a layout context of three windows, each framed to the whole preview screen, and lets
 * LayoutEngine plan master + stack for it. Returns the planned frames in window order 1, 2, 3.
 */
#include "app/settings_window/preview_slots.h"

#include "layout_engine/layout_engine.h"

namespace tilvar {

std::vector<Rect> previewSlots(Size screen, double gap, double margin, double ratio) {
    LayoutContext context;
    context.area = Rect{0, 0, screen.w, screen.h};
    for (WindowID id : {1u, 2u, 3u}) {
        WindowInfo window;
        window.id = id;
        window.frame = context.area;
        // Only window 1 is marked focused.
        window.isFocused = id == 1;
        context.windows.push_back(window);
    }
    context.preferences.gap = gap;
    context.preferences.outerPadding = Insets::all(margin);
    context.preferences.masterRatio = ratio;

    auto plan = LayoutEngine().plan(context, LayoutID::masterStack, 0);
    std::vector<Rect> slots;
    // When there is no plan, the list is empty.
    if (!plan) return slots;
    for (WindowID id : {1u, 2u, 3u}) {
        auto frame = plan->frames.find(id);
        // A window the plan leaves out is skipped, so the list can hold fewer than three frames.
        if (frame != plan->frames.end()) slots.push_back(frame->second);
    }
    return slots;
}

}  // namespace tilvar
