// `tilvar simulate` through the real executable: scripts in, one answer per
// line and the exit status out. Answers are compared as JSON values.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

struct Transcript {
    int status = -1;
    std::vector<json> answers;
    std::string help;
};

// Runs `tilvar simulate` on the script, one command per entry, from and to
// files so that no pipe fills up.
Transcript simulate(const std::vector<std::string>& script, const std::string& args = "") {
    const std::string base = ::testing::TempDir() + "tilvar_simulate_" + std::to_string(::getpid());
    {
        std::ofstream in(base + ".in");
        for (std::string line : script) {
            std::replace(line.begin(), line.end(), '\n', ' ');  // wrapped for reading only
            in << line << '\n';
        }
    }
    const std::string command = std::string("'") + TILVAR_EXECUTABLE + "' simulate " + args +
                                " < '" + base + ".in' > '" + base + ".out' 2>&1";
    const int raw = std::system(command.c_str());
    Transcript t;
    t.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(base + ".out");
    for (std::string line; std::getline(out, line);) {
        t.help += line + "\n";
        if (args.empty()) t.answers.push_back(json::parse(line, nullptr, false));
    }
    std::remove((base + ".in").c_str());
    std::remove((base + ".out").c_str());
    return t;
}

std::string window(int id, int x, const std::string& extra = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "display": "DP-1", "frame": {"x": )" +
           std::to_string(x) + R"(, "y": 50, "w": 700, "h": 500}, "appName": "App")" + extra + "}";
}

std::string world(const std::vector<std::string>& windows) {
    std::string list;
    for (const std::string& w : windows)
        list += (list.empty() ? "" : ", ") + w;
    return R"({"world": {"displays": [{"id": "DP-1", "name": "Main", "visibleFrame": )"
           R"({"x": 0, "y": 0, "w": 1920, "h": 1080}}], "windows": [)" +
           list + "]}}";
}

const std::string threeWindows = world({window(1, 10), window(2, 300), window(3, 600)});
const json ok = {{"ok", true}};

TEST(Simulate, QuickPressesCycleAndUndoRestoresEverything) {
    const Transcript t =
        simulate({threeWindows, R"({"perform": "arrange"})", R"({"advance": 1})",
                  R"({"perform": "arrange"})", R"({"undo": true})", R"({"undo": true})"});
    ASSERT_EQ(t.answers.size(), 6u);
    EXPECT_EQ(t.answers[0], ok);
    EXPECT_EQ(t.answers[1]["outcome"], "arranged");
    EXPECT_EQ(t.answers[1]["report"],
              json::parse(R"({"displayName": "Main", "layout": "masterStack", "windowCount": 3,
                              "unplacedCount": 0, "mismatchedIDs": [], "isFeasible": true})"));
    EXPECT_EQ(t.answers[1]["preferredLayouts"], json::object());
    EXPECT_EQ(t.answers[3]["report"]["layout"], "columns");
    EXPECT_EQ(t.answers[3]["preferredLayouts"], json::parse(R"({"DP-1#3": "columns"})"));
    EXPECT_EQ(t.answers[4]["outcome"], "restored");
    EXPECT_EQ(t.answers[4]["count"], 3);
    EXPECT_EQ(t.answers[4]["frames"]["2"],
              json::parse(R"({"x": 300, "y": 50, "w": 700, "h": 500})"));
    EXPECT_EQ(t.answers[4]["preferredLayouts"], json::object());
    EXPECT_EQ(t.answers[5], json::parse(R"({"outcome": "nothingToUndo"})"));
    EXPECT_EQ(t.status, 0);
}

TEST(Simulate, HeldApplyMakesOtherCommandsBusy) {
    const Transcript t =
        simulate({threeWindows, R"({"hold": true})", R"({"perform": {"layout": "rows"}})",
                  R"({"perform": "arrange"})", R"({"undo": true})", R"({"preview": "arrange"})",
                  R"({"release": true})", R"({"release": true})"});
    ASSERT_EQ(t.answers.size(), 8u);
    EXPECT_EQ(t.answers[2], json::parse(R"({"outcome": "pending"})"));
    EXPECT_EQ(t.answers[3], json::parse(R"({"outcome": "busy"})"));
    EXPECT_EQ(t.answers[4], json::parse(R"({"outcome": "busy"})"));
    EXPECT_EQ(t.answers[5]["preview"]["plan"]["layout"], "rows") << "remembered before settling";
    EXPECT_EQ(t.answers[5]["preview"]["windowIDs"], json::parse("[1, 2, 3]"));
    EXPECT_EQ(t.answers[5]["preview"]["primaryID"], nullptr);
    EXPECT_EQ(t.answers[6]["outcome"], "arranged");
    EXPECT_EQ(t.answers[6]["report"]["layout"], "rows");
    EXPECT_EQ(t.answers[6]["frames"]["1"]["w"], 1904);
    EXPECT_EQ(t.answers[7], json::parse(R"({"error": "line 8: release: nothing is held"})"));
    EXPECT_EQ(t.status, 1);
}

TEST(Simulate, WindowsThatCannotMoveAndUpdates) {
    const Transcript t = simulate({
        threeWindows,
        R"({"update": {"id": 3, "gone": true}})",
        R"({"update": {"id": 2, "frozen": true}})",
        R"({"perform": "arrange"})",
        R"({"update": {"id": 3, "gone": false, "frame": {"x": 5, "y": 6, "w": 300, "h": 200}}})",
        R"({"update": {"id": 2, "frozen": false, "minSize": {"w": 1500, "h": 10}}})",
        R"({"advance": 3})",
        R"({"perform": {"layout": "columns"}})",
    });
    ASSERT_EQ(t.answers.size(), 8u);
    EXPECT_EQ(t.answers[3]["report"]["windowCount"], 2) << "the frozen window counts";
    EXPECT_EQ(t.answers[3]["report"]["mismatchedIDs"], json::parse("[2]"));
    EXPECT_EQ(t.answers[3]["frames"]["3"], nullptr);
    EXPECT_EQ(t.answers[3]["frames"]["2"],
              json::parse(R"({"x": 300, "y": 50, "w": 700, "h": 500})"));
    EXPECT_EQ(t.answers[7]["report"]["windowCount"], 3);
    EXPECT_GE(t.answers[7]["frames"]["2"]["w"].get<double>(), 1500) << "learned and re-planned";
    EXPECT_EQ(t.answers[7]["report"]["mismatchedIDs"], json::array());
    EXPECT_EQ(t.status, 0);
}

TEST(Simulate, SettingsDisplaysAndPreview) {
    std::vector<std::string> twelve;
    for (int id = 1; id <= 12; ++id)
        twelve.push_back(window(id, 10 * id, id == 5 ? R"(, "bundleID": "org.mail")" : ""));
    const Transcript t = simulate({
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
    ASSERT_EQ(t.answers.size(), 8u);
    EXPECT_EQ(t.answers[0], json::parse(R"({"outcome": "noDisplay"})"));
    const json& preview = t.answers[3]["preview"];
    EXPECT_EQ(preview["display"]["id"], "DP-1");
    EXPECT_EQ(preview["plan"]["layout"], "masterStack");
    EXPECT_EQ(preview["plan"]["unplaced"], json::parse("[10, 11, 12]"));
    EXPECT_EQ(preview["windowIDs"], json::parse("[1, 2, 3, 4, 5, 6, 7, 8, 9]"));
    EXPECT_EQ(preview["primaryID"], 5) << "the preferred app beats the focused window";
    EXPECT_EQ(preview["plan"]["frames"]["5"]["x"], 8) << "the primary takes the master slot";
    EXPECT_EQ(t.answers[4]["report"]["unplacedCount"], 3);
    EXPECT_EQ(t.answers[4]["frames"]["5"], preview["plan"]["frames"]["5"]);
    EXPECT_EQ(t.answers[5],
              json::parse(R"({"outcome": "nothingToArrange", "displayName": "Projector"})"));
    EXPECT_EQ(t.answers[7]["preview"]["plan"]["layout"], "masterStack")
        << "with nothing remembered, a step from the first candidate, grid";
    EXPECT_EQ(t.status, 0);
}

TEST(Simulate, BadLinesAreAnsweredWithErrorsAndChangeNothing) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"not json", "not valid JSON"},
        {"[1]", "expected an object"},
        {R"({"advance": 1, "hold": true})", "more than one command"},
        {R"({"jump": 1})", "expected one of the commands"},
        {R"({"undo": true, "undo": false})", "duplicate key \"undo\""},
        {R"({"settings": {"undoLimit": 1, "undoLimit": 5}})", "duplicate key \"undoLimit\""},
        {R"({"perform": "dance"})", "perform: expected \"arrange\""},
        {R"({"perform": "arrange", "display": "DP-7"})", "no display \"DP-7\""},
        // A display named after a key that already failed: the first problem is reported.
        {R"({"perform": "bogus", "display": "DP-1"})", "perform: expected \"arrange\""},
        {R"({"preview": 7, "display": "DP-1"})", "preview: expected \"arrange\""},
        {R"({"perform": "arrange", "focusedID": -1, "display": "DP-1"})", "focusedID: "},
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
    std::vector<std::string> script = {threeWindows};
    for (const auto& [line, error] : bad)
        script.push_back(line);
    script.push_back(R"({"perform": {"layout": "columns"}})");
    const Transcript t = simulate(script);
    ASSERT_EQ(t.answers.size(), script.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].first);
        const json& answer = t.answers[i + 1];
        ASSERT_TRUE(answer.contains("error")) << answer;
        const std::string text = answer["error"];
        EXPECT_EQ(text.rfind("line " + std::to_string(i + 2) + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(bad[i].second), std::string::npos) << text;
    }
    const json& last = t.answers.back();
    EXPECT_EQ(last["report"]["windowCount"], 3) << "the first world is still there";
    EXPECT_EQ(last["frames"]["1"]["x"], 8);
    EXPECT_EQ(t.status, 1);
}

TEST(Simulate, HelpShowsTheFormatAndARealExample) {
    const Transcript t = simulate({}, "--help");
    EXPECT_EQ(t.status, 0);
    EXPECT_NE(t.help.find(R"({"perform": Action)"), std::string::npos);
    EXPECT_NE(t.help.find(R"("preferredLayouts":{"DP-1#2":"masterStack"})"), std::string::npos)
        << t.help;
}

}  // namespace
