#pragma once

// `tilvar plan`: one layout plan per JSON request line.

#include <iosfwd>
#include <nlohmann/json.hpp>

#include "app/cli/command_result.h"
#include "layout_engine/json_codecs.h"
#include "layout_engine/layout_engine.h"

namespace CLI {
class App;
}

namespace tilvar {

// More windows than this in one request are refused.
inline constexpr std::size_t kMaxWindowsPerPlan = 10000;
// More placed windows than kMaxPlacedWindows (the first maxWindows) are refused.

void addPlanCommand(CLI::App& app, CommandResult& result);

// {"area", "windows", "preferences"?, "layout"?, "rotation"?} -> the plan, or
// null when the planner has none.
Decoded<nlohmann::ordered_json> answerPlanRequest(const nlohmann::json& request);

// Answers every line of `in` on `out`; returns the exit status.
int runPlan(std::istream& in, std::ostream& out);

}  // namespace tilvar
