/*
 * Turns each JSON request line into a layout plan. answerPlanRequest reads the area, windows,
 * optional preferences, layout and rotation through a RequestReader and checks the window caps. It
 * then hands a LayoutContext to LayoutEngine::plan and answers with its toJson form, or null when
 * there is no plan. runPlan feeds each input line through answerJsonLines with that function.
 * addPlanCommand registers the subcommand, whose callback runs it on the standard streams and
 * stores the exit status in the shared CommandResult.
 */
#include "app/tools/plan_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iostream>
#include <unordered_set>

#include "app/cli/json_lines.h"
#include "layout_engine/layout_engine.h"
#include "layout_engine/request_reader.h"

namespace tilvar {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

const char* const kPlanDescription =
    "Plan a layout for the windows of one display (JSON Lines in and out)";

// The example answer here is literal text, not produced by running the planner, so it has to be
// kept in step with the planner's output by hand.
const char* const kPlanFooter = R"(Request (one per line):
  {"area": Rect, "windows": [Window, ...], "preferences": {...}, "layout": "grid", "rotation": 0}
  Rect    {"x": 0, "y": 0, "w": 1920, "h": 1080}
  Window  {"id": 1, "frame": Rect, "minSize": {"w": 400, "h": 300} or null,
           "isResizable": true, "isFocused": false, "sizeSteps": SizeSteps or null}
          only "id" and "frame" are required; ids are unique whole numbers 0 to 4294967295
  SizeSteps  {"base": Size, "step": Size, "decorations": Size, "minAspect": 0, "maxAspect": 0}
          the sizes a window takes: base + n x step (a step of 0 is free), the client (the
          frame less decorations) within the aspects (0: no bound); every key optional
  "preferences"  any of gap, outerPadding {"top","left","bottom","right"}, masterRatio,
                 focusedIsMaster, maxWindows, centeredWidthFraction, ultrawideAspect,
                 portraitAspect, targetCellAspect, minComfortableCell {"w","h"},
                 ultrawideColumnMinWidth; the others keep their defaults
  "layout"       maximize, centered, columns, rows, masterStack, grid or bsp; absent or null
                 lets the planner choose, and a layout that cannot hold the windows is replaced
  "rotation"     moves every window that many slots along (negative: backwards)

Answer (one line per request):
  {"layout": ..., "candidates": [...], "frames": {"<id>": Rect, ...}, "unplaced": [ids],
   "isFeasible": true}, and "tooSmall": [ids] when no layout gives those windows 160x100
   (they get no frame)
  null when there is nothing to place or the area minus outerPadding is empty
  {"error": "line N: ..."} for a line that cannot be planned; the other lines still are,
  and the exit status is then 1

Example:
  $ echo '{"area": {"x": 0, "y": 0, "w": 1920, "h": 1080}, "windows": [{"id": 1, "frame": {"x": 0, "y": 0, "w": 800, "h": 600}}, {"id": 2, "frame": {"x": 900, "y": 100, "w": 800, "h": 600}}]}' | tilvar plan
  {"layout":"columns","candidates":["columns","masterStack","rows"],"frames":{"1":{"x":8,"y":8,"w":948,"h":1064},"2":{"x":964,"y":8,"w":948,"h":1064}},"unplaced":[],"isFeasible":true}
)";

// The array is rejected as a whole before any element is decoded when it is not an array or is
// longer than kMaxWindowsPerPlan, so an oversized request costs no per-window work. Elements are
// decoded in order and kept in that order. The first failure returns at once, prefixed with its
// index: a second window with id 7 at index 3 fails under "[3]" with "window id 7 appears twice".
Decoded<std::vector<WindowInfo>> decodeWindows(const json& j) {
    using Result = Decoded<std::vector<WindowInfo>>;
    if (!j.is_array()) return Result::failure("expected an array");
    if (j.size() > kMaxWindowsPerPlan)
        return Result::failure("more than " + std::to_string(kMaxWindowsPerPlan) + " windows");
    std::vector<WindowInfo> windows;
    windows.reserve(j.size());
    std::unordered_set<WindowID> ids;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = "[" + std::to_string(i) + "]";
        Decoded<WindowInfo> window = decodeWindowInfo(j[i]);
        if (!window) return Result::failure(nestedError(at, window.error));
        // insert reports false in .second when the id was already seen, which is how duplicates
        // are caught.
        if (!ids.insert(window.value->id).second)
            return Result::failure(nestedError(
                at, "window id " + std::to_string(window.value->id) + " appears twice"));
        windows.push_back(*window.value);
    }
    return {std::move(windows), {}};
}

Decoded<LayoutPreferences> decodePreferences(const json& j) {
    return decodeLayoutPreferencesPatch(j);
}

}  // namespace

Decoded<ordered_json> answerPlanRequest(const json& request) {
    // Every key is read before anything is checked. The dereferences of area and windows further
    // down rely on ok() being false whenever a required key is missing or fails to decode.
    RequestReader reader(request);
    LayoutContext context;
    const std::optional<Rect> area = reader.required("area", decodeRect);
    std::optional<std::vector<WindowInfo>> windows = reader.required("windows", decodeWindows);
    context.preferences = reader.optional("preferences", decodePreferences, LayoutPreferences{});
    const std::optional<LayoutID> layout = reader.optional("layout", decodeLayoutID);
    const int rotation = reader.optional("rotation", decodeInt, 0);
    // This runs after every key has been asked for, so the set of asked keys it compares against
    // is complete.
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return Decoded<ordered_json>::failure(reader.error());

    context.area = *area;
    context.windows = std::move(*windows);
    // Only the first windowLimit() windows are placed, so the cap applies to the smaller of the
    // two counts: 50 windows with a limit of 12 count as 12 and pass.
    const std::size_t placed = std::min(
        context.windows.size(), static_cast<std::size_t>(context.preferences.windowLimit()));
    if (placed > kMaxPlacedWindows)
        return Decoded<ordered_json>::failure(
            "would place " + std::to_string(placed) + " windows; at most " +
            std::to_string(kMaxPlacedWindows) +
            " are placed per request (lower preferences.maxWindows)");
    const std::optional<LayoutPlan> plan = LayoutEngine().plan(context, layout, rotation);
    // A plan that the engine does not produce is still a successful answer (null), not an error.
    return {plan ? toJson(*plan) : ordered_json(nullptr), {}};
}

int runPlan(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, answerPlanRequest);
}

void addPlanCommand(CLI::App& app, CommandResult& result) {
    CLI::App* plan = app.add_subcommand("plan", kPlanDescription);
    // The limit figures are appended at run time from the constants, so the help always shows the
    // caps the code enforces.
    plan->footer(std::string(kPlanFooter) + "\n" + describeLimits({}) + " At most " +
                 std::to_string(kMaxWindowsPerPlan) + " windows per request, of which at most " +
                 std::to_string(kMaxPlacedWindows) + " are placed.");
    // The callback captures result by reference, so the CommandResult must outlive the parsing of
    // the application.
    plan->callback([&result] { result.exitStatus = runPlan(std::cin, std::cout); });
}

}  // namespace tilvar
