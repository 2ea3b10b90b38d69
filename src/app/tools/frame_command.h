#pragma once

// `tilvar frame`: the target frame of one window action per JSON request line.

#include <iosfwd>
#include <nlohmann/json.hpp>

#include "app/cli/command_result.h"
#include "layout_engine/json_codecs.h"

namespace CLI {
class App;
}

namespace tilvar {

void addFrameCommand(CLI::App& app, CommandResult& result);

// {"action", "window", "area" (or "from" and "to" for the display moves),
// "repeatCount"?, "gap"?, "outerPadding"?, "sizeStep"?, "almostMaximizeFraction"?,
// "minimumSize"?} -> the target Rect, or null where the action has none.
Decoded<nlohmann::ordered_json> answerFrameRequest(const nlohmann::json& request);

// Answers every line of `in` on `out`; returns the exit status.
int runFrame(std::istream& in, std::ostream& out);

}  // namespace tilvar
