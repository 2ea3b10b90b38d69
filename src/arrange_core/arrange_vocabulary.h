#pragma once

// The names of the arrange actions and of their outcomes, as the command
// line, the control socket and the simulation spell them.

#include <optional>
#include <string_view>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

// "arrange", "nextLayout", "previousLayout", "rotate" or "layout".
std::string_view actionName(ArrangeCoordinator::Action::Kind kind);
// The action of a name other than "layout" (which needs its layout).
std::optional<ArrangeCoordinator::Action> arrangeActionNamed(std::string_view name);

// "arranged", "nothingToArrange", "noDisplay" or "busy".
std::string_view outcomeName(const ArrangeCoordinator::Outcome& outcome);
// "restored", "nothingToUndo" or "busy".
std::string_view outcomeName(const ArrangeCoordinator::UndoResult& result);

}  // namespace tilvar
