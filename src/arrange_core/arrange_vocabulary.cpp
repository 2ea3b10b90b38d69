#include "arrange_core/arrange_vocabulary.h"

#include <type_traits>
#include <variant>

namespace tilvar {

using Action = ArrangeCoordinator::Action;

std::string_view actionName(Action::Kind kind) {
    switch (kind) {
        case Action::Kind::arrange:
            return "arrange";
        case Action::Kind::nextLayout:
            return "nextLayout";
        case Action::Kind::previousLayout:
            return "previousLayout";
        case Action::Kind::rotate:
            return "rotate";
        case Action::Kind::layout:
            return "layout";
    }
    return "arrange";
}

std::optional<Action> arrangeActionNamed(std::string_view name) {
    for (Action action :
         {Action::arrange(), Action::nextLayout(), Action::previousLayout(), Action::rotate()}) {
        if (actionName(action.kind) == name) return action;
    }
    return std::nullopt;
}

std::string_view outcomeName(const ArrangeCoordinator::Outcome& outcome) {
    return std::visit(
        [](const auto& o) -> std::string_view {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Arranged>) return "arranged";
            if constexpr (std::is_same_v<T, ArrangeCoordinator::NothingToArrange>) {
                return "nothingToArrange";
            }
            if constexpr (std::is_same_v<T, ArrangeCoordinator::NoDisplay>) return "noDisplay";
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Busy>) return "busy";
        },
        outcome);
}

std::string_view outcomeName(const ArrangeCoordinator::UndoResult& result) {
    return std::visit(
        [](const auto& o) -> std::string_view {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Restored>) return "restored";
            if constexpr (std::is_same_v<T, ArrangeCoordinator::NothingToUndo>) {
                return "nothingToUndo";
            }
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Busy>) return "busy";
        },
        result);
}

}  // namespace tilvar
