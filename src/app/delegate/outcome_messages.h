#pragma once

// The texts users read after a command, and whether the overlay shows them.
// Only the delegate and the command line turn outcomes into words.

#include <optional>
#include <string>

#include "app/delegate/command_report.h"
#include "app/window_actions/window_action_controller.h"
#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

// " · ": a space, U+00B7 MIDDLE DOT and a space.
inline constexpr const char* kMessageSeparator = " \u00B7 ";

// "Arranged 3 windows · Grid · 3 left as is · Ctrl+Alt+Super+Z to undo".
// `undoShortcut` is the undo command's shortcut text, absent when unbound.
// The report's `presented` follows showArrangeHUD, except that a window that
// did not land where planned, and every failure, is always shown; busy has
// no text at all.
CommandReport arrangeReport(const ArrangeCoordinator::Outcome& outcome, bool showArrangeHUD,
                            const std::optional<std::string>& undoShortcut);
// "Restored 2 windows", "Nothing to undo"; shown whatever the settings say.
CommandReport undoReport(const ArrangeCoordinator::UndoResult& result);
// "Left Half · XTerm" only with showActionHUD; every other outcome always.
CommandReport windowActionReport(const WindowActionController::Outcome& outcome,
                                 bool showActionHUD);
// A command refused because tilvar may not manage windows here.
CommandReport noWindowAccessReport(const std::string& problem);

// "1 window", "0 windows", "3 windows".
std::string windowCount(int count);

}  // namespace tilvar
