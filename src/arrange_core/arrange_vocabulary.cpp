/*
 * Spells the arrange action kinds and the arrange and undo outcome variants as fixed names, and
 * finds a no-layout action from its name. Outcomes are named with std::visit, so each variant
 * alternative needs an overload in the local Names struct.
 */
#include "arrange_core/arrange_vocabulary.h"

#include <variant>

namespace tilvar {

using Action = ArrangeCoordinator::Action;

std::string_view actionName(Action::Kind kind) {
    switch (kind) {
        case Action::Kind::layout:
            return "layout";
        case Action::Kind::arrange:
            return "arrange";
        case Action::Kind::nextLayout:
            return "nextLayout";
        case Action::Kind::previousLayout:
            return "previousLayout";
        case Action::Kind::rotate:
            return "rotate";
    }
    // Every enumerator returns inside the switch; this line only gives the function a return on
    // all paths.
    return "arrange";  // not reached: the switch names every kind
}

// Only the four no-layout actions are searched, so "layout" and any unknown name give nullopt.
std::optional<Action> arrangeActionNamed(std::string_view name) {
    for (const Action action :
         {Action::arrange(), Action::nextLayout(), Action::previousLayout(), Action::rotate()})
        if (actionName(action.kind) == name) return action;
    return std::nullopt;
}

std::string_view outcomeName(const ArrangeCoordinator::Outcome& outcome) {
    struct Names {
        std::string_view operator()(const ArrangeCoordinator::Arranged& arranged) const {
            // An arrangement the window manager left entirely in place reports as "notMoved"
            // rather than "arranged".
            return arranged.report.keptInPlace ? "notMoved" : "arranged";
        }
        std::string_view operator()(const ArrangeCoordinator::NothingToArrange&) const {
            return "nothingToArrange";
        }
        std::string_view operator()(const ArrangeCoordinator::NoDisplay&) const {
            return "noDisplay";
        }
        std::string_view operator()(const ArrangeCoordinator::Busy&) const { return "busy"; }
    };
    return std::visit(Names{}, outcome);
}

std::string_view outcomeName(const ArrangeCoordinator::UndoResult& result) {
    struct Names {
        std::string_view operator()(const ArrangeCoordinator::Restored&) const {
            return "restored";
        }
        std::string_view operator()(const ArrangeCoordinator::NothingToUndo&) const {
            return "nothingToUndo";
        }
        std::string_view operator()(const ArrangeCoordinator::Busy&) const { return "busy"; }
    };
    return std::visit(Names{}, result);
}

}  // namespace tilvar
