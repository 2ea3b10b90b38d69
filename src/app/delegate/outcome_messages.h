#pragma once

// A command's outcome as a report: its name, the text users read (from
// outcome_text.h) and whether the
// overlay shows it.

#include <optional>
#include <string>

#include "app/delegate/command_report.h"
#include "app/window_actions/window_action_controller.h"
#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

// `undoShortcut`: the undo command's shortcut text, absent when unbound.
CommandReport arrangeReport(const ArrangeCoordinator::Outcome& outcome, bool showArrangeHUD,
                            const std::optional<std::string>& undoShortcut);
// Shown whatever the settings say; busy says nothing.
CommandReport undoReport(const ArrangeCoordinator::UndoResult& result);
CommandReport windowActionReport(const WindowActionController::Outcome& outcome,
                                 bool showActionHUD);
// A dry run: the plan, with "Would arrange 3 windows on DP-1 · Columns"; never shown.
CommandReport previewReport(const ArrangeCoordinator::Preview& preview);
// A command refused because tilvar may not manage windows here.
CommandReport noWindowAccessReport(const std::string& problem);

}  // namespace tilvar
