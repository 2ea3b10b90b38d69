#pragma once

// The names of the arrange actions and of the arrange and undo outcomes, as
// commands, the control socket and JSON answers spell them. Layouts and
// window actions keep their own names (rawValue in layout_engine).

#include <array>
#include <optional>
#include <string_view>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

// "layout", "arrange", "nextLayout", "previousLayout" or "rotate".
std::string_view actionName(ArrangeCoordinator::Action::Kind kind);

// The actions that take no layout, by name; "layout" and anything else is
// absent, since a layout action needs its layout.
std::optional<ArrangeCoordinator::Action> arrangeActionNamed(std::string_view name);

// The names arrangeActionNamed knows, in the order help texts list them.
inline constexpr std::array<std::string_view, 4> kArrangeActionNames{"arrange", "nextLayout",
                                                                     "previousLayout", "rotate"};

// "arranged", "notMoved" (the window manager kept every window where it
// was), "nothingToArrange", "noDisplay" or "busy".
std::string_view outcomeName(const ArrangeCoordinator::Outcome& outcome);
// "restored", "nothingToUndo" or "busy".
std::string_view outcomeName(const ArrangeCoordinator::UndoResult& result);

}  // namespace tilvar
