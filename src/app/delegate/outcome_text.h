#pragma once

// The words users read after an arrange, undo or window command, on the
// overlay or on the command line. Plain text functions, so that every front end says
// exactly the same thing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_actions/window_action_controller.h"
#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

// A space, U+00B7 MIDDLE DOT and a space.
inline constexpr std::string_view kTextSeparator = " \u00B7 ";

// "1 window", "0 windows", "3 windows".
std::string windowCountText(int count);

// "XTerm", "XTerm and mpv", "XTerm, mpv and Firefox", "XTerm, mpv, Firefox and 2 more".
std::string namesText(const std::vector<std::string>& names);

// What an arrangement says when the window manager kept every window where
// it was (a tiling one does).
inline constexpr std::string_view kKeptInPlaceText =
    "Nothing moved: the window manager kept every window where it was";

// "Arranged 9 windows · Grid · 1 didn't fit exactly · 1 stayed maximized ·
// no usable size for XTerm and mpv · 3 left as is · Ctrl+Z to undo", or
// kKeptInPlaceText.
// `undoShortcut`: the undo command's shortcut text, absent when none is bound.
std::string arrangedText(const ArrangeCoordinator::Report& report,
                         const std::optional<std::string>& undoShortcut);

// The text of any arrange outcome; absent only for busy, which says nothing.
std::optional<std::string> arrangeOutcomeText(const ArrangeCoordinator::Outcome& outcome,
                                              const std::optional<std::string>& undoShortcut);

// Whether the overlay shows that text: failures always; an arrangement when
// the user wants confirmations, or when a window did not land where planned.
bool overlayShowsArrangeOutcome(const ArrangeCoordinator::Outcome& outcome,
                                bool showArrangeConfirmation);

// "Would arrange 3 windows on DP-1 · Columns · 1 left as is": what a dry run plans.
std::string previewText(const ArrangeCoordinator::Preview& preview);

// "Restored 2 windows" or "Nothing to undo"; absent for busy.
std::optional<std::string> undoResultText(const ArrangeCoordinator::UndoResult& result);

// "Left · XTerm", "XTerm can't be resized", "No window to move",
// "The window manager didn't move XTerm", "XTerm stayed maximized",
// "Top Left · Calculator is at its minimum size", ...
std::string windowActionOutcomeText(const WindowActionController::Outcome& outcome);
// The overlay shows a moved window only when the user wants confirmations,
// every other outcome always.
bool overlayShowsWindowActionOutcome(const WindowActionController::Outcome& outcome,
                                     bool showActionConfirmation);

}  // namespace tilvar
