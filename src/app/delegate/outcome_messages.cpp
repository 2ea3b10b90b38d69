/*
 * Turns coordinator and window-action outcomes into CommandReports. Each report carries a stable
 * outcome name, the user text from the outcome_text functions (empty when there is none) and
 * whether the overlay shows it. Arrange reports also copy the arrangement and the display name.
 * Previews carry their plan and are never marked shown. Access refusals are always shown, with the
 * problem as their text.
 */
#include "app/delegate/outcome_messages.h"

#include "app/delegate/outcome_text.h"
#include "arrange_core/arrange_vocabulary.h"

namespace tilvar {
namespace {

// The names of the window-action kinds. The final return is reached only for a value outside the
// enumerators.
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
        case Kind::notMoved:
            return "notMoved";
        case Kind::stayedMaximized:
            return "stayedMaximized";
        case Kind::atMinimumSize:
            return "atMinimumSize";
    }
    return "noWindow";
}

}  // namespace

CommandReport arrangeReport(const ArrangeCoordinator::Outcome& outcome, bool showArrangeHUD,
                            const std::optional<std::string>& undoShortcut) {
    // An outcome without text gets an empty string. The overlay flag is computed on its own, so
    // Busy comes back with empty text and not shown.
    CommandReport report{std::string(outcomeName(outcome)),
                         arrangeOutcomeText(outcome, undoShortcut).value_or(""),
                         overlayShowsArrangeOutcome(outcome, showArrangeHUD)};
    // Only Arranged and NothingToArrange name a display; every other outcome leaves displayName
    // empty.
    if (const auto* arranged = std::get_if<ArrangeCoordinator::Arranged>(&outcome)) {
        report.arrangement = arranged->report;
        report.displayName = arranged->report.displayName;
    } else if (const auto* nothing = std::get_if<ArrangeCoordinator::NothingToArrange>(&outcome)) {
        report.displayName = nothing->displayName;
    }
    return report;
}

CommandReport undoReport(const ArrangeCoordinator::UndoResult& result) {
    auto text = undoResultText(result);
    // Presented exactly when there is text: Restored and NothingToUndo are shown, and any other
    // result is silent with empty text.
    return {std::string(outcomeName(result)), text.value_or(""), text.has_value()};
}

CommandReport previewReport(const ArrangeCoordinator::Preview& preview) {
    CommandReport report{"preview", previewText(preview), false};
    report.displayName = preview.display.name;
    report.preview = preview;
    return report;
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
