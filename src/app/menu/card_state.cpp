/*
 * Resolves which preview a CardState displays, which one feeds the layout buttons and which button
 * is lit, then builds the button models from that. The hover preview wins for display, while the
 * buttons come from the real preview whenever there is one.
 */
#include "app/menu/card_state.h"

#include "app/menu/card_text.h"

namespace tilvar {

const ArrangeCoordinator::Preview* CardState::shown() const {
    if (hoverPreview) return &*hoverPreview;
    return preview ? &*preview : nullptr;
}

// Falls back to shown() only when no real preview is set, so a lone hover preview can still supply
// the row.
const ArrangeCoordinator::Preview* CardState::buttonSource() const {
    return preview ? &*preview : shown();
}

std::optional<LayoutID> CardState::highlighted() const {
    if (hoveredLayout) return hoveredLayout;
    const ArrangeCoordinator::Preview* source = buttonSource();
    return source ? std::optional(source->plan.layout) : std::nullopt;
}

void CardState::clearHover() {
    hoveredLayout.reset();
    hoverPreview.reset();
}

// Each button gets the same window count, taken from the button source, for drawing its pictogram.
std::vector<LayoutButton> layoutButtons(const CardState& state) {
    std::vector<LayoutButton> buttons;
    const ArrangeCoordinator::Preview* source = state.buttonSource();
    if (!source) return buttons;
    const std::optional<LayoutID> highlighted = state.highlighted();
    for (LayoutID layout : source->plan.candidates) {
        buttons.push_back({layout, static_cast<int>(source->windowIDs.size()),
                           highlighted == layout, std::string(title(layout)),
                           arrangeAsName(layout)});
    }
    return buttons;
}

}  // namespace tilvar
