/*
 * Exposes a scripted window-system simulation as the `simulate` subcommand. runSimulate keeps one
 * SimulationScript for the whole input, so each line is answered against the world, settings and
 * clock left by the lines before it. The help footer is built by running kExampleScript through
 * runSimulate itself. The script and its answers are spliced into the @SCRIPT@ and @ANSWERS@
 * placeholders of kSimulateFooter, and the limits text is appended. addSimulateCommand registers
 * that footer function, and its callback runs the script on the standard streams, storing the exit
 * status.
 */
#include "app/tools/simulate_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>
#include <string_view>

#include "app/cli/json_lines.h"
#include "arrange_core/simulation_script.h"

namespace tilvar {

namespace {

const char* const kSimulateDescription =
    "Runs the arrange commands over a simulated window system: reads one JSON command per line "
    "on standard input and writes one JSON line per command.";

// The two placeholders must each appear exactly as written, because replace substitutes the first
// occurrence and throws when one is absent. The prose after @ANSWERS@ explains the specific
// answers of kExampleScript.
const char* const kSimulateFooter = R"(Commands (one per line):
  {"world": {"displays": [Display, ...], "windows": [Window, ...]}}
      replaces the world; windows are listed front to back, the first display is the one
      arranged when a command names none
      Display  {"id": "DP-1", "name": "Main", "visibleFrame": Rect}
      Window   {"id": 1, "display": "DP-1", "frame": Rect, "appName": "Editor",
                "minSize": Size, "isResizable": true, "reportsMinSize": false,
                "frozen": false, "gone": false, "bundleID": "org.example.Editor",
                "title": "", "sizeSteps": SizeSteps as in `tilvar plan`}
               only id, display, frame and appName are required. minSize is the true
               minimum the window enforces (a smaller target comes back larger); it is told
               to tilvar only with reportsMinSize. A window that is not resizable only moves;
               a frozen one ignores moves; a gone one is listed but cannot be moved or read.
               A window with sizeSteps rounds its size down to them, as terminals do.
  {"update": {"id": 1, ...}}      changes the given fields of one window (null clears minSize,
                                  sizeSteps or bundleID): a user drag, a window closing
  {"settings": {"preferences": {...}, "cycleInterval": 2, "undoLimit": 20,
                "preferredPrimaryApps": [bundle ids], "preferredLayouts": {"DP-1#3": "grid"}}}
                                  any subset; preferences as in `tilvar plan`, over the current
  {"perform": Action, "focusedID": 2, "primaryID": 3, "display": "DP-1"}
  {"preview": Action, "focusedID": 2, "primaryID": 3, "display": "DP-1"}
      Action   "arrange", "nextLayout", "previousLayout", "rotate" or {"layout": "grid"}
      "display" names a display of the world, or is a Display object (one the simulated
      window system may not know); only the action is required
  {"undo": true}                  undoes the last arrangement series
  {"advance": 1.5}                moves the clock on by that many seconds
  {"hold": true}                  the next frame application waits for {"release": true}
  {"release": true}               completes it; its command's answer is written then
  {"forget": true}                forgets every remembered layout
  Rect {"x", "y", "w", "h"}, Size {"w", "h"}; window ids are whole numbers 0 to 4294967295.

Answers (one line per command):
  perform  {"outcome": "arranged", "report": {"layout", "displayName", "windowCount",
            "unplacedCount", "mismatchedIDs", "isFeasible"}, "frames": {"<id>": Rect or
            null for a gone window, every window}, "preferredLayouts": {...}},
           {"outcome": "nothingToArrange", "displayName": ...}, {"outcome": "noDisplay"},
           {"outcome": "busy"}, or {"outcome": "pending"} while its frames are held
  undo     {"outcome": "restored", "count": n, "frames": {...}, "preferredLayouts": {...}},
           {"outcome": "nothingToUndo"}, {"outcome": "busy"}, or {"outcome": "pending"}
  preview  {"preview": {"display": Display, "plan": plan as in `tilvar plan`,
           "windowIDs": [...], "primaryID": id or null}} or {"preview": null}
  release  the held command's answer
  others   {"ok": true}
  {"error": "line N: ..."} for a line that cannot be run, which changes nothing, and for a
  command whose answer would hold a number too large to write (that command did run); the
  other lines still run, and the exit status is then 1.

Example: two windows, arrange, press again within the cycle interval, undo.
  $ tilvar simulate <<'EOF'
@SCRIPT@
  EOF
@ANSWERS@
  The terminal refused to become narrower than 1000 points, so the first arrangement learned
  that and re-planned the columns around it. The quick second press stepped on to the next
  layout, master + stack, planned with the learned minimum from the start, and remembered the
  choice for DP-1 with 2 windows. Undo put both windows back and forgot the choice.
)";

// The closing prose of the footer explains what these answers show: window 2's 1000-point minimum
// width, and the second press coming one simulated second after the first. Changing these lines
// therefore means rewriting that prose too.
const char* const kExampleScript =
    R"({"world": {"displays": [{"id": "DP-1", "name": "Main", "visibleFrame": {"x": 0, "y": 0, "w": 1920, "h": 1080}}], "windows": [{"id": 1, "display": "DP-1", "frame": {"x": 100, "y": 100, "w": 800, "h": 600}, "appName": "Editor"}, {"id": 2, "display": "DP-1", "frame": {"x": 500, "y": 300, "w": 1100, "h": 700}, "appName": "Terminal", "minSize": {"w": 1000, "h": 200}}]}}
{"perform": "arrange"}
{"advance": 1}
{"perform": "arrange"}
{"undo": true}
)";

}  // namespace

// A fresh SimulationScript is made for each call, so separate runs share no state; the help
// example always starts from an empty script regardless of earlier use. The lambda borrows script
// by reference and lives no longer than this call.
int runSimulate(std::istream& in, std::ostream& out) {
    SimulationScript script;
    return answerJsonLines(
        in, out, [&script](const nlohmann::json& request) { return script.answer(request); });
}

namespace {

// Prefixes each line with two spaces and drops the final newline, so the spliced text adds no
// blank line before the next footer line: "a\nb\n" becomes "  a\n  b", and empty input stays
// empty.
std::string indented(const std::string& lines) {
    std::string out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        out += "  " + line + "\n";
    if (!out.empty()) out.pop_back();
    return out;
}

void replace(std::string& text, std::string_view placeholder, const std::string& by) {
    // Only the first occurrence is replaced. If the placeholder is absent, find yields npos and
    // std::string::replace throws std::out_of_range.
    text.replace(text.find(placeholder), placeholder.size(), by);
}

// The example's answers are computed, so the help never disagrees with the program.
std::string simulateFooter() {
    std::istringstream script(kExampleScript);
    std::ostringstream answers;
    // The example's exit status is discarded. An example line that failed would show its {"error":
    // ...} answer in the help instead of stopping it.
    runSimulate(script, answers);
    std::string footer = kSimulateFooter;
    // Both texts come from the same kExampleScript, so the script shown in the help is exactly the
    // one whose answers follow it.
    replace(footer, "@SCRIPT@", indented(kExampleScript));
    replace(footer, "@ANSWERS@", indented(answers.str()));
    return footer + "\n" + describeLimits({});
}

}  // namespace

void addSimulateCommand(CLI::App& app, CommandResult& result) {
    CLI::App* simulate = app.add_subcommand("simulate", kSimulateDescription);
    // The footer is passed as a function rather than its result, so the example simulation is run
    // by CLI11 when the footer is wanted, not at registration.
    simulate->footer(simulateFooter);
    // Captures result by reference; the CommandResult must outlive the parsing of the application.
    simulate->callback([&result] { result.exitStatus = runSimulate(std::cin, std::cout); });
}

}  // namespace tilvar
