#pragma once

// `tilvar plan`: one layout plan per JSON request line.

#include <iosfwd>
#include <nlohmann/json.hpp>

#include "app/cli/command_result.h"
#include "layout_engine/json_codecs.h"

namespace CLI {
class App;
}

namespace tilvar {

// More windows than this in one request are refused.
inline constexpr std::size_t kMaxWindowsPerPlan = 10000;
// Placing is quadratic beyond a dozen windows; more than this many placed
// windows (the first maxWindows) are refused rather than left to run for seconds.
inline constexpr std::size_t kMaxPlacedWindows = 1000;

void addPlanCommand(CLI::App& app, CommandResult& result);

// {"area", "windows", "preferences"?, "layout"?, "rotation"?} -> the plan, or
// null when the planner has none.
Decoded<nlohmann::json> answerPlanRequest(const nlohmann::json& request);

// Answers every line of `in` on `out`; returns the exit status.
int runPlan(std::istream& in, std::ostream& out);

}  // namespace tilvar
