#pragma once

// The arrange commands' values as JSON, for every command that prints or
// sends them. Encoders write ordered JSON: fields come out in the order
// given here, frame maps in ascending window id order. Decoders report the
// first problem as text naming the key, and never throw.

#include <map>
#include <nlohmann/json.hpp>

#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/window_backend.h"
#include "layout_engine/json_codecs.h"

namespace tilvar {

// {"displayName", "layout", "windowCount", "unplacedCount", "mismatchedIDs", "isFeasible",
// "stayedMaximizedIDs", "keptInPlace"}, and "tooSmall": {"<id>": application name}
// only when a window got no usable size.
nlohmann::ordered_json toJson(const ArrangeCoordinator::Report& report);
// {"id", "name", "visibleFrame"}
nlohmann::ordered_json toJson(const DisplaySnapshot& display);
// {"<id>": Rect, ...}, as FrameTargets are.
nlohmann::ordered_json framesJson(const std::map<WindowID, Rect>& frames);
// {"<id>": Rect, or null for a window that could not be moved or read back}
nlohmann::ordered_json framesJson(const FrameReadBack& frames);
// {"display", "plan", "windowIDs", "primaryID" (null: none placed)}
nlohmann::ordered_json toJson(const ArrangeCoordinator::Preview& preview);

// An action as scripts write it: its name, or {"layout": "<layout>"}.
nlohmann::ordered_json toJson(ArrangeCoordinator::Action action);
Decoded<ArrangeCoordinator::Action> decodeArrangeAction(const nlohmann::json& json);

// {"outcome": name}, with "report" when arranged and "displayName" when
// there was nothing to arrange.
nlohmann::ordered_json outcomeJson(const ArrangeCoordinator::Outcome& outcome);
// {"outcome": name}, with "count" when restored.
nlohmann::ordered_json outcomeJson(const ArrangeCoordinator::UndoResult& result);

// {"<display id>#<window count>": "<layout>", ...}
nlohmann::ordered_json toJson(const ArrangeCoordinator::PreferredLayouts& layouts);
Decoded<ArrangeCoordinator::PreferredLayouts> decodePreferredLayouts(const nlohmann::json& json);

// {"id", "name", "visibleFrame"}, all three required, no other keys.
Decoded<DisplaySnapshot> decodeDisplaySnapshot(const nlohmann::json& json);

}  // namespace tilvar
