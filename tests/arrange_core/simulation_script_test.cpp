// The interpreter of `tilvar simulate`, in-process: scripts of requests in,
// one answer per request out. Answers are compared as JSON values; the
// exact text and the exit status are checked through the executable.

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "arrange_core/simulation_script.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

// Runs the script, one request per entry, on a fresh simulation; a request
// that is refused answers {"error": problem}.
std::vector<json> simulate(const std::vector<std::string>& script) {
    // A new SimulationScript for each call makes every test start with no world, no history and
    // default settings.
    SimulationScript simulation;
    std::vector<json> answers;
    for (const std::string& line : script) {
        const Decoded<nlohmann::ordered_json> answer = simulation.answer(json::parse(line));
        // Converting to plain json makes object comparisons ignore key order.
        answers.push_back(answer ? json(*answer.value) : json{{"error", answer.error}});
    }
    return answers;
}

// Builds a 700x500 window on DP-1 at x, y 50. The extra text is spliced in before the closing
// brace, so it must start with a comma.
std::string window(int id, int x, const std::string& extra = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "display": "DP-1", "frame": {"x": )" +
           std::to_string(x) + R"(, "y": 50, "w": 700, "h": 500}, "appName": "App")" + extra + "}";
}

// Joins the windows with commas into a world with one display, DP-1, 1920x1080.
std::string world(const std::vector<std::string>& windows) {
    std::string list;
    for (const std::string& w : windows)
        list += (list.empty() ? "" : ", ") + w;
    return R"({"world": {"displays": [{"id": "DP-1", "name": "Main", "visibleFrame": )"
           R"({"x": 0, "y": 0, "w": 1920, "h": 1080}}], "windows": [)" +
           list + "]}}";
}

// Three windows at x 10, 300 and 600.
const std::string threeWindows = world({window(1, 10), window(2, 300), window(3, 600)});
const json ok = {{"ok", true}};

TEST(SimulationScript, QuickPressesCycleAndUndoRestoresEverything) {
    // The second arrange comes one second after the first, close enough to cycle to the next
    // layout.
    const std::vector<json> a =
        simulate({threeWindows, R"({"perform": "arrange"})", R"({"advance": 1})",
                  R"({"perform": "arrange"})", R"({"undo": true})", R"({"undo": true})"});
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0], ok);
    EXPECT_EQ(a[1]["outcome"], "arranged");
    EXPECT_EQ(a[1]["report"],
              json::parse(R"({"displayName": "Main", "layout": "masterStack", "windowCount": 3,
                              "unplacedCount": 0, "mismatchedIDs": [], "isFeasible": true,
                              "stayedMaximizedIDs": [], "keptInPlace": false})"));
    // The first press remembers nothing.
    EXPECT_EQ(a[1]["preferredLayouts"], json::object());
    EXPECT_EQ(a[3]["report"]["layout"], "columns");
    // The cycled press remembers columns under the display id and window count, here DP-1 with 3
    // windows.
    EXPECT_EQ(a[3]["preferredLayouts"], json::parse(R"({"DP-1#3": "columns"})"));
    EXPECT_EQ(a[4]["outcome"], "restored");
    // Undo restores all three windows, returning window 2 to the frame the world gave it, and
    // drops the remembered layout as well.
    EXPECT_EQ(a[4]["count"], 3);
    EXPECT_EQ(a[4]["frames"]["2"], json::parse(R"({"x": 300, "y": 50, "w": 700, "h": 500})"));
    EXPECT_EQ(a[4]["preferredLayouts"], json::object());
    // A second undo has nothing left to restore.
    EXPECT_EQ(a[5], json::parse(R"({"outcome": "nothingToUndo"})"));
}

TEST(SimulationScript, HeldApplyMakesOtherCommandsBusy) {
    const std::vector<json> a =
        simulate({threeWindows, R"({"hold": true})", R"({"perform": {"layout": "rows"}})",
                  R"({"perform": "arrange"})", R"({"undo": true})", R"({"preview": "arrange"})",
                  R"({"release": true})", R"({"release": true})"});
    ASSERT_EQ(a.size(), 8u);
    // The rows apply is held, so perform answers pending, and the perform and undo after it are
    // busy.
    EXPECT_EQ(a[2], json::parse(R"({"outcome": "pending"})"));
    EXPECT_EQ(a[3], json::parse(R"({"outcome": "busy"})"));
    EXPECT_EQ(a[4], json::parse(R"({"outcome": "busy"})"));
    // A preview is still answered while the apply is held.
    EXPECT_EQ(a[5]["preview"]["plan"]["layout"], "rows") << "remembered before settling";
    EXPECT_EQ(a[5]["preview"]["windowIDs"], json::parse("[1, 2, 3]"));
    // With no focus and no preferred app there is no primary.
    EXPECT_EQ(a[5]["preview"]["primaryID"], nullptr);
    EXPECT_EQ(a[6]["outcome"], "arranged");
    EXPECT_EQ(a[6]["report"]["layout"], "rows");
    // Rows give each window the full width: 1920 less 16 is 1904.
    EXPECT_EQ(a[6]["frames"]["1"]["w"], 1904);
    // The second release finds nothing held.
    EXPECT_EQ(a[7], json::parse(R"({"error": "release: nothing is held"})"));
}

TEST(SimulationScript, WindowsThatCannotMoveAndUpdates) {
    const std::vector<json> a = simulate({
        threeWindows,
        R"({"update": {"id": 3, "gone": true}})",
        R"({"update": {"id": 2, "frozen": true}})",
        R"({"perform": "arrange"})",
        R"({"update": {"id": 3, "gone": false, "frame": {"x": 5, "y": 6, "w": 300, "h": 200}}})",
        R"({"update": {"id": 2, "frozen": false, "minSize": {"w": 1500, "h": 10}}})",
        R"({"advance": 3})",
        R"({"perform": {"layout": "columns"}})",
    });
    ASSERT_EQ(a.size(), 8u);
    // Gone window 3 is left out of the count, while frozen window 2 is counted and reported as
    // mismatched.
    EXPECT_EQ(a[3]["report"]["windowCount"], 2) << "the frozen window counts";
    EXPECT_EQ(a[3]["report"]["mismatchedIDs"], json::parse("[2]"));
    // Window 3 has no frame, and window 2 stays at its starting frame.
    EXPECT_EQ(a[3]["frames"]["3"], nullptr);
    EXPECT_EQ(a[3]["frames"]["2"], json::parse(R"({"x": 300, "y": 50, "w": 700, "h": 500})"));
    // After the updates, all three windows take part again.
    EXPECT_EQ(a[7]["report"]["windowCount"], 3);
    EXPECT_GE(a[7]["frames"]["2"]["w"].get<double>(), 1500) << "learned and re-planned";
    EXPECT_EQ(a[7]["report"]["mismatchedIDs"], json::array());
}

// Scripts can give windows size steps; a window left at its minimum by a
// remembered infeasible layout is no refusal when arranged again.
TEST(SimulationScript, SizeStepsAndWindowsAtTheirMinimum) {
    // Window 1 has base 10x36 and steps of 6x13. Window 2's 1900 minimum cannot fit in a column of
    // three, so the columns plan is infeasible.
    const std::vector<json> a = simulate({
        world({window(1, 10, R"(, "sizeSteps": {"base": {"w": 10, "h": 36},
                                 "step": {"w": 6, "h": 13}})"),
               window(2, 300, R"(, "minSize": {"w": 1900, "h": 10})"), window(3, 600)}),
        R"({"perform": {"layout": "columns"}})",
        R"({"advance": 3})",
        R"({"perform": "arrange"})",
        R"({"update": {"id": 1, "sizeSteps": null}})",
        R"({"update": {"id": 1, "sizeSteps": {"step": {"w": -1, "h": 1}}}})",
    });
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[1]["outcome"], "arranged");
    EXPECT_EQ(a[1]["report"]["mismatchedIDs"], json::parse("[2]"));
    const json& terminal = a[1]["frames"]["1"];
    // A landed size is the base plus whole steps, such as a width of 10 + 6k, so what is left
    // after removing the base divides by the step with no remainder.
    EXPECT_EQ(std::fmod(terminal["w"].get<double>() - 10, 6), 0) << terminal;
    EXPECT_EQ(std::fmod(terminal["h"].get<double>() - 36, 13), 0) << terminal;
    EXPECT_EQ(a[3]["outcome"], "arranged") << "not notMoved: window 2 is as close as it gets";
    // The arrange after 3 seconds uses columns again, though that plan was infeasible.
    EXPECT_EQ(a[3]["report"]["layout"], "columns");
    EXPECT_EQ(a[3]["report"]["mismatchedIDs"], json::parse("[2]"));
    // A null sizeSteps removes the steps.
    EXPECT_EQ(a[4], ok);
    // A negative step length is refused.
    EXPECT_EQ(a[5],
              json::parse(R"({"error": "update: sizeSteps: step: expected lengths from 0"})"));
}

TEST(SimulationScript, SettingsDisplaysAndPreview) {
    // Twelve windows at x 10 to 120; window 5 is the only one with org.mail.
    std::vector<std::string> twelve;
    for (int id = 1; id <= 12; ++id)
        twelve.push_back(window(id, 10 * id, id == 5 ? R"(, "bundleID": "org.mail")" : ""));
    // The settings remember masterStack for DP-1 with nine windows, the number that can be placed
    // out of twelve.
    const std::vector<json> a = simulate({
        R"({"perform": "arrange"})",
        world(twelve),
        R"({"settings": {"preferredPrimaryApps": ["org.mail"], "undoLimit": 0, "cycleInterval": 0,
                         "preferredLayouts": {"DP-1#9": "masterStack"}, "preferences": {"gap": 0}}})",
        R"({"preview": "arrange", "focusedID": 2})",
        R"({"perform": "arrange", "display": "DP-1"})",
        R"({"perform": "arrange", "display": {"id": "HDMI-9", "name": "Projector",
                                              "visibleFrame": {"x": 0, "y": 0, "w": 800, "h": 600}}})",
        R"({"forget": true})",
        R"({"preview": "nextLayout"})",
    });
    ASSERT_EQ(a.size(), 8u);
    // Before any world exists there is no display.
    EXPECT_EQ(a[0], json::parse(R"({"outcome": "noDisplay"})"));
    const json& preview = a[3]["preview"];
    EXPECT_EQ(preview["display"]["id"], "DP-1");
    EXPECT_EQ(preview["plan"]["layout"], "masterStack");
    // Windows past the ninth are unplaced, and only the first nine are planned.
    EXPECT_EQ(preview["plan"]["unplaced"], json::parse("[10, 11, 12]"));
    EXPECT_EQ(preview["windowIDs"], json::parse("[1, 2, 3, 4, 5, 6, 7, 8, 9]"));
    EXPECT_EQ(preview["primaryID"], 5) << "the preferred app beats the focused window";
    EXPECT_EQ(preview["plan"]["frames"]["5"]["x"], 8) << "the primary takes the master slot";
    EXPECT_EQ(a[4]["report"]["unplacedCount"], 3);
    // Performing on DP-1 gives window 5 the frame the preview showed.
    EXPECT_EQ(a[4]["frames"]["5"], preview["plan"]["frames"]["5"]);
    // The display given as an object has no windows on it, so nothing is arranged and its name is
    // reported.
    EXPECT_EQ(a[5], json::parse(R"({"outcome": "nothingToArrange", "displayName": "Projector"})"));
    EXPECT_EQ(a[7]["preview"]["plan"]["layout"], "masterStack")
        << "with nothing remembered, a step from the first candidate, grid";
}

// Every action previewed and then performed, one after another on the same
// world: the preview is the plan that perform applies, cycling included.
TEST(SimulationScript, APreviewIsThePlanPerformApplies) {
    // Seven actions, each previewed and then performed with window 2 focused.
    const std::vector<std::string> actions = {
        R"("arrange")", R"("arrange")",          R"("nextLayout")", R"("previousLayout")",
        R"("rotate")",  R"({"layout": "grid"})", R"("arrange")"};
    // Window 3 gets org.mail only after the settings name that app, which makes it the primary.
    std::vector<std::string> script = {
        world({window(1, 10), window(2, 300), window(3, 600), window(4, 900)}),
        R"({"settings": {"preferredPrimaryApps": ["org.mail"]}})",
        R"({"update": {"id": 3, "bundleID": "org.mail"}})"};
    for (const std::string& action : actions) {
        script.push_back(R"({"preview": )" + action + R"(, "focusedID": 2})");
        script.push_back(R"({"perform": )" + action + R"(, "focusedID": 2})");
    }
    const std::vector<json> a = simulate(script);
    ASSERT_EQ(a.size(), script.size());
    // a[0] to a[2] answer the world, the settings and the update. From index 3 previews and
    // performs alternate, so i is a preview and i + 1 is its perform.
    for (std::size_t i = 3; i < a.size(); i += 2) {
        SCOPED_TRACE(script[i + 1]);
        const json& plan = a[i]["preview"]["plan"];
        const json& done = a[i + 1];
        ASSERT_EQ(done["outcome"], "arranged") << done;
        EXPECT_EQ(plan["layout"], done["report"]["layout"]);
        EXPECT_EQ(plan["frames"], done["frames"]);
        EXPECT_EQ(a[i]["preview"]["primaryID"], 3);
    }
    // a[5] is the preview of the second, quick arrange.
    EXPECT_NE(a[5]["preview"]["plan"]["layout"], a[3]["preview"]["plan"]["layout"])
        << "the quick second press previews the next layout";
}

TEST(SimulationScript, BadRequestsAreRefusedAndChangeNothing) {
    // Each pair is a request that must be refused and a piece of text its error must contain.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"[1]", "expected an object"},
        {R"({"advance": 1, "hold": true})", "more than one command"},
        {R"({"jump": 1})", "expected one of the commands"},
        {R"({"perform": "dance"})", "perform: expected \"arrange\""},
        // A bad action with a display that is looked up by its id.
        {R"({"perform": "bogus", "display": "DP-1"})", "perform: expected \"arrange\""},
        {R"({"preview": "bogus", "display": "DP-1"})", "preview: expected \"arrange\""},
        {R"({"perform": "arrange", "focusedID": -1, "display": "DP-1"})",
         "focusedID: expected a whole number"},
        {R"({"perform": {"layout": "tiles"}, "display": "DP-7"})", "unknown layout \"tiles\""},
        {R"({"perform": "arrange", "display": "DP-7"})", "no display \"DP-7\""},
        {R"({"perform": "arrange", "display": "DP-7", "color": 1})", "unknown key \"color\""},
        {R"({"perform": "arrange", "display": 7})", "display: expected an object"},
        {R"({"perform": "arrange", "color": 1})", "unknown key \"color\""},
        {world({window(1, 0), window(1, 10)}), "window 1 appears twice"},
        {R"({"world": {"displays": [], "windows": [{"id": 1, "display": "DP-2", "appName": "A",
                       "frame": {"x": 0, "y": 0, "w": 10, "h": 10}}]}})",
         "unknown display \"DP-2\""},
        {R"({"update": {"id": 99, "frozen": true}})", "no window 99"},
        {R"({"update": {"id": 1, "display": "nowhere"}})", "unknown display"},
        {R"({"update": {"id": 1, "frame": {"x": 1}}})", "frame: missing key \"y\""},
        {R"({"advance": -1})", "expected seconds from 0"},
        {R"({"advance": 1e300})", "expected seconds from 0"},
        {R"({"settings": {"cycleInterval": "2"}})", "cycleInterval: expected a number"},
        {R"({"settings": {"preferredLayouts": {"DP-1#3": "tiles"}}})", "unknown layout \"tiles\""},
        {R"({"undo": false})", "undo: expected true"},
        {R"({"world": {"displays": []}})", "missing key \"windows\""},
    };
    // The bad requests follow a valid world, and a valid columns perform ends the script to show
    // that none of them changed anything.
    std::vector<std::string> script = {threeWindows};
    for (const auto& [line, error] : bad)
        script.push_back(line);
    script.push_back(R"({"perform": {"layout": "columns"}})");
    const std::vector<json> a = simulate(script);
    ASSERT_EQ(a.size(), script.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].first);
        const json& answer = a[i + 1];
        // A refusal is an answer with an error key, not a missing answer.
        ASSERT_TRUE(answer.contains("error")) << answer;
        const std::string text = answer["error"];
        // Only a substring is matched, so the error may carry more context around it.
        EXPECT_NE(text.find(bad[i].second), std::string::npos) << text;
    }
    const json& last = a.back();
    EXPECT_EQ(last["report"]["windowCount"], 3) << "the first world is still there";
    // x 8 is window 1's column position in the first world.
    EXPECT_EQ(last["frames"]["1"]["x"], 8);
}

}  // namespace
}  // namespace tilvar
