#pragma once

// What the menu card shows: the preview of arranging now, and while the
// pointer rests on a layout button, that layout's preview. The card is drawn
// from this value alone; the menu controller writes it.

#include <optional>
#include <string>
#include <vector>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

struct CardState {
    std::optional<ArrangeCoordinator::Preview> preview;
    std::optional<LayoutID> hoveredLayout;
    std::optional<ArrangeCoordinator::Preview> hoverPreview;

    // The preview drawn in the title, subtitle and thumbnail: the hovered
    // layout's while there is one. Null in the empty state.
    const ArrangeCoordinator::Preview* shown() const;
    // The preview whose candidates make the button row: the real one, so the
    // row stays put while a hover preview is shown.
    const ArrangeCoordinator::Preview* buttonSource() const;
    // The layout whose button is highlighted: the hovered one, else the
    // button source's layout.
    std::optional<LayoutID> highlighted() const;
    void clearHover();
};

struct LayoutButton {
    LayoutID layout = LayoutID::maximize;
    int windowCount = 0;  // for the pictogram
    bool highlighted = false;
    std::string toolTip;         // the layout's title
    std::string accessibleName;  // "Arrange as …"
    friend bool operator==(const LayoutButton&, const LayoutButton&) = default;
};

// One button per candidate of the button source, in order; none in the
// empty state.
std::vector<LayoutButton> layoutButtons(const CardState& state);

}  // namespace tilvar
