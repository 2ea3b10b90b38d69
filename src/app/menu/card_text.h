#pragma once

// The texts of the menu card and of the menu's window items, computed from
// an arrangement preview.

#include <string>
#include <utility>
#include <vector>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

using Preview = ArrangeCoordinator::Preview;

// "Built-in Display · 3 windows · Master + Stack · Firefox primary": the
// display, the window count, the layout and, for master + stack with a
// named primary window, that application.
std::string subtitle(const Preview& preview);

// The thumbnail's accessible label: the layout, the primary (master + stack
// only) and the application names in reading order, e.g.
// "Columns layout preview. XTerm, Firefox, Files".
std::string describe(const Preview& preview);

// The application name of a window, or "Window".
std::string appNameOr(const Preview& preview, WindowID id, const char* fallback = "Window");

// "XTerm – vim notes.txt": the application name and the window's title (cut
// after 40 characters), or the name alone when the title is empty or the
// same.
std::string windowLabel(WindowID id, const Preview& preview);

// The application of the automatic primary window, or "active window".
std::string autoPrimaryName(const Preview& preview);

// "Arrange as Grid".
std::string arrangeAsName(LayoutID layout);

// A slot's tooltip in master + stack: "Make XTerm the primary window".
std::string makePrimaryToolTip(const Preview& preview, WindowID id);

// The thumbnail's accessibility actions in master + stack, one per window
// in the preview's order: "Make XTerm primary". None for other layouts.
std::vector<std::pair<WindowID, std::string>> primaryActions(const Preview& preview);

}  // namespace tilvar
