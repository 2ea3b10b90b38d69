#include "app/delegate/outcome_messages.h"

#include <type_traits>
#include <variant>

namespace tilvar {
namespace {

std::string arrangedText(const ArrangeCoordinator::Report& report,
                         const std::optional<std::string>& undoShortcut) {
    std::string text = "Arranged " + windowCount(report.windowCount);
    text += kMessageSeparator + std::string(title(report.layout));
    if (!report.mismatchedIDs.empty()) {
        text +=
            kMessageSeparator + std::to_string(report.mismatchedIDs.size()) + " didn't fit exactly";
    }
    if (report.unplacedCount > 0) {
        text += kMessageSeparator + std::to_string(report.unplacedCount) + " left as is";
    }
    if (undoShortcut) text += kMessageSeparator + *undoShortcut + " to undo";
    return text;
}

std::string windowActionText(const WindowActionController::Outcome& outcome) {
    using Kind = WindowActionController::Outcome::Kind;
    switch (outcome.kind) {
        case Kind::moved:
            return std::string(title(outcome.action)) + kMessageSeparator + outcome.appName;
        case Kind::ignoredApp:
            return "tilvar ignores " + outcome.appName + kMessageSeparator +
                   "change it in Settings \u203A Apps";
        case Kind::notResizable:
            return outcome.appName + " can't be resized";
        case Kind::noWindow:
            return "No window to move";
        case Kind::nothingToRestore:
            return "Nothing to restore";
        case Kind::onlyOneDisplay:
            return "Only one display is connected";
    }
    return {};
}

std::string outcomeName(WindowActionController::Outcome::Kind kind) {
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
    return {};
}

}  // namespace

std::string windowCount(int count) {
    return std::to_string(count) + (count == 1 ? " window" : " windows");
}

CommandReport arrangeReport(const ArrangeCoordinator::Outcome& outcome, bool showArrangeHUD,
                            const std::optional<std::string>& undoShortcut) {
    return std::visit(
        [&](const auto& o) -> CommandReport {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Arranged>) {
                return {"arranged", arrangedText(o.report, undoShortcut),
                        showArrangeHUD || !o.report.mismatchedIDs.empty()};
            } else if constexpr (std::is_same_v<T, ArrangeCoordinator::NothingToArrange>) {
                return {"nothingToArrange",
                        "No windows to arrange on " + o.displayName +
                            ". Full-screen windows and other workspaces aren't included.",
                        true};
            } else if constexpr (std::is_same_v<T, ArrangeCoordinator::NoDisplay>) {
                return {"noDisplay", "No display found", true};
            } else {
                return {"busy", "", false};
            }
        },
        outcome);
}

CommandReport undoReport(const ArrangeCoordinator::UndoResult& result) {
    return std::visit(
        [](const auto& r) -> CommandReport {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Restored>) {
                return {"restored", "Restored " + windowCount(r.count), true};
            } else if constexpr (std::is_same_v<T, ArrangeCoordinator::NothingToUndo>) {
                return {"nothingToUndo", "Nothing to undo", true};
            } else {
                return {"busy", "", false};
            }
        },
        result);
}

CommandReport windowActionReport(const WindowActionController::Outcome& outcome,
                                 bool showActionHUD) {
    bool moved = outcome.kind == WindowActionController::Outcome::Kind::moved;
    return {outcomeName(outcome.kind), windowActionText(outcome), !moved || showActionHUD};
}

CommandReport noWindowAccessReport(const std::string& problem) {
    return {"noWindowAccess", problem, true};
}

}  // namespace tilvar
