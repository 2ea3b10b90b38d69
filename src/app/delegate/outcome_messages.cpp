#include "app/delegate/outcome_messages.h"

#include <type_traits>
#include <variant>

#include "app/delegate/outcome_text.h"

namespace tilvar {
namespace {

template <class Variant>
const char* outcomeName(const Variant& outcome) {
    return std::visit(
        [](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Arranged>) return "arranged";
            if constexpr (std::is_same_v<T, ArrangeCoordinator::NothingToArrange>) {
                return "nothingToArrange";
            }
            if constexpr (std::is_same_v<T, ArrangeCoordinator::NoDisplay>) return "noDisplay";
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Restored>) return "restored";
            if constexpr (std::is_same_v<T, ArrangeCoordinator::NothingToUndo>) {
                return "nothingToUndo";
            }
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Busy>) return "busy";
        },
        outcome);
}

const char* outcomeName(WindowActionController::Outcome::Kind kind) {
    using Kind = WindowActionController::Outcome::Kind;
    switch (kind) {
        case Kind::moved:
            return "moved";
        case Kind::ignoredApp:
            return "ignoredApp";
        case Kind::notResizable:
            return "notResizable";
        case Kind::noWindow:
            return "noWindow";
        case Kind::nothingToRestore:
            return "nothingToRestore";
        case Kind::onlyOneDisplay:
            return "onlyOneDisplay";
    }
    return "noWindow";
}

}  // namespace

CommandReport arrangeReport(const ArrangeCoordinator::Outcome& outcome, bool showArrangeHUD,
                            const std::optional<std::string>& undoShortcut) {
    return {outcomeName(outcome), arrangeOutcomeText(outcome, undoShortcut).value_or(""),
            overlayShowsArrangeOutcome(outcome, showArrangeHUD)};
}

CommandReport undoReport(const ArrangeCoordinator::UndoResult& result) {
    auto text = undoResultText(result);
    return {outcomeName(result), text.value_or(""), text.has_value()};
}

CommandReport windowActionReport(const WindowActionController::Outcome& outcome,
                                 bool showActionHUD) {
    return {outcomeName(outcome.kind), windowActionOutcomeText(outcome),
            overlayShowsWindowActionOutcome(outcome, showActionHUD)};
}

CommandReport noWindowAccessReport(const std::string& problem) {
    return {"noWindowAccess", problem, true};
}

}  // namespace tilvar
