/*
 * Builds the user-facing strings for command outcomes: arrange results, undo, window actions and
 * dry-run previews, with the parts joined by kTextSeparator. The overlay predicates beside them
 * decide which of these strings still appear when the confirmation settings are off: problems do,
 * plain successes do not. Every function here only formats the values passed in and keeps no
 * state.
 */
#include "app/delegate/outcome_text.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <variant>

namespace tilvar {

std::string windowCountText(int count) {
    // Singular for exactly one; nothing takes the plural.
    return std::to_string(count) + (count == 1 ? " window" : " windows");
}

// Names at most three, then counts the rest as one more item, with commas between and "and" before
// the last. For example, [a, b, c, d, e] gives "a, b, c and 2 more", [a, b] gives "a and b", and
// an empty list gives "".
std::string namesText(const std::vector<std::string>& names) {
    constexpr std::size_t kNamed = 3;  // the rest are counted
    std::vector<std::string> shown(
        names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kNamed)));
    if (names.size() > kNamed) shown.push_back(std::to_string(names.size() - kNamed) + " more");
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) text += i + 1 == shown.size() ? " and " : ", ";
        text += shown[i];
    }
    return text;
}

std::string arrangedText(const ArrangeCoordinator::Report& report,
                         const std::optional<std::string>& undoShortcut) {
    // A kept-in-place arrangement gets its fixed text and none of the details below.
    if (report.keptInPlace) return std::string(kKeptInPlaceText);
    const std::string separator(kTextSeparator);
    std::string text = "Arranged " + windowCountText(report.windowCount);
    text += separator + std::string(title(report.layout));
    // A window kept maximized did not fit for that reason alone.
    const auto& kept = report.stayedMaximizedIDs;
    // Mismatched windows that are also in the kept list are left out, so each window is reported
    // once. For example, mismatched {1, 2, 3} with kept {2} gives "2 didn't fit exactly" and then
    // "1 stayed maximized".
    const auto misfits = std::count_if(
        report.mismatchedIDs.begin(), report.mismatchedIDs.end(),
        [&kept](WindowID id) { return std::find(kept.begin(), kept.end(), id) == kept.end(); });
    if (misfits > 0) text += separator + std::to_string(misfits) + " didn't fit exactly";
    if (!kept.empty()) text += separator + std::to_string(kept.size()) + " stayed maximized";
    if (!report.tooSmall.empty()) {
        std::vector<std::string> names;
        for (const auto& [id, name] : report.tooSmall)
            names.push_back(name.empty() ? "window " + std::to_string(id) : name);
        text += separator + "no usable size for " + namesText(names);
    }
    if (report.unplacedCount > 0)
        text += separator + std::to_string(report.unplacedCount) + " left as is";
    // The undo hint always comes last, and only when a shortcut text was given.
    if (undoShortcut) text += separator + *undoShortcut + " to undo";
    return text;
}

std::optional<std::string> arrangeOutcomeText(const ArrangeCoordinator::Outcome& outcome,
                                              const std::optional<std::string>& undoShortcut) {
    // Every alternative not named below, Busy among them, yields no text.
    return std::visit(
        [&](const auto& o) -> std::optional<std::string> {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, ArrangeCoordinator::Arranged>) {
                return arrangedText(o.report, undoShortcut);
            } else if constexpr (std::is_same_v<T, ArrangeCoordinator::NothingToArrange>) {
                return "No windows to arrange on " + o.displayName +
                       ". Full-screen windows and other workspaces aren't included.";
            } else if constexpr (std::is_same_v<T, ArrangeCoordinator::NoDisplay>) {
                return "No display found";
            } else {
                return std::nullopt;
            }
        },
        outcome);
}

bool overlayShowsArrangeOutcome(const ArrangeCoordinator::Outcome& outcome,
                                bool showArrangeConfirmation) {
    // Busy is never shown. Any outcome other than Arranged is always shown, and so is Arranged
    // while confirmation is on. With it off, an arrangement is shown only if it was kept in place,
    // a window mismatched or stayed maximized, or some window had no usable size.
    if (std::holds_alternative<ArrangeCoordinator::Busy>(outcome)) return false;
    const auto* arranged = std::get_if<ArrangeCoordinator::Arranged>(&outcome);
    if (arranged == nullptr || showArrangeConfirmation) return true;
    const ArrangeCoordinator::Report& report = arranged->report;
    return report.keptInPlace || !report.mismatchedIDs.empty() ||
           !report.stayedMaximizedIDs.empty() || !report.tooSmall.empty();
}

std::optional<std::string> undoResultText(const ArrangeCoordinator::UndoResult& result) {
    if (const auto* restored = std::get_if<ArrangeCoordinator::Restored>(&result))
        return "Restored " + windowCountText(restored->count);
    if (std::holds_alternative<ArrangeCoordinator::NothingToUndo>(result)) return "Nothing to undo";
    // Any other undo result gives no text, which undoReport turns into a silent report.
    return std::nullopt;
}

std::string windowActionOutcomeText(const WindowActionController::Outcome& outcome) {
    using Kind = WindowActionController::Outcome::Kind;
    const std::string separator(kTextSeparator);
    // Every Kind returns its own text; the trailing empty string covers values outside the
    // enumerators.
    switch (outcome.kind) {
        case Kind::moved:
            return std::string(title(outcome.action)) + separator + outcome.appName;
        case Kind::ignoredApp:
            // U+203A SINGLE RIGHT-POINTING ANGLE QUOTATION MARK
            return "tilvar ignores " + outcome.appName + separator +
                   "change it in Settings \u203A Apps";
        case Kind::notResizable:
            return outcome.appName + " can't be resized";
        case Kind::noWindow:
            return "No window to move";
        case Kind::nothingToRestore:
            return "Nothing to restore";
        case Kind::onlyOneDisplay:
            return "Only one display is connected";
        case Kind::notMoved:
            return "The window manager didn't move " + outcome.appName;
        case Kind::stayedMaximized:
            return outcome.appName + " stayed maximized";
        case Kind::atMinimumSize:
            return std::string(title(outcome.action)) + separator + outcome.appName +
                   " is at its minimum size";
    }
    return {};
}

bool overlayShowsWindowActionOutcome(const WindowActionController::Outcome& outcome,
                                     bool showActionConfirmation) {
    // Only a plain move can be silenced; every other outcome is always shown.
    return outcome.kind != WindowActionController::Outcome::Kind::moved || showActionConfirmation;
}

std::string previewText(const ArrangeCoordinator::Preview& preview) {
    const std::string separator(kTextSeparator);
    // The count is of planned frames, so the unplaced windows are listed apart. For example, 3
    // frames and 1 unplaced give "Would arrange 3 windows on" plus the display name, the layout
    // title and "1 left as is".
    std::string text = "Would arrange " +
                       windowCountText(static_cast<int>(preview.plan.frames.size())) + " on " +
                       preview.display.name + separator + std::string(title(preview.plan.layout));
    if (!preview.plan.unplaced.empty())
        text += separator + std::to_string(preview.plan.unplaced.size()) + " left as is";
    return text;
}

}  // namespace tilvar
