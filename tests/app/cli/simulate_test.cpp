// `tilvar simulate` through the real executable: scripts in, one answer per
// line and the exit status out.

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
#include <utility>
#include <vector>

namespace {

using json = nlohmann::json;

// What one run of the executable left behind: status is the exit code, or -1 if the process did
// not exit normally. lines holds each output line, and help holds all of them joined with
// newlines. answers holds each line parsed as JSON, but only when no extra arguments were given.
struct Transcript {
    int status = -1;
    std::vector<std::string> lines;
    std::vector<json> answers;
    std::string help;
};

// Runs `tilvar simulate` on the script, one command per entry, from and to
// files so that no pipe fills up.
Transcript simulate(const std::vector<std::string>& script, const std::string& args = "") {
    // The process id in the name keeps test processes running at the same time from sharing input
    // and output files.
    const std::string base = ::testing::TempDir() + "tilvar_simulate_" + std::to_string(::getpid());
    {
        // The inner scope closes the stream, so the whole script is on disk before the executable
        // reads it.
        std::ofstream in(base + ".in");
        for (std::string line : script) {
            // Each entry must become exactly one input line, because the executable's line numbers
            // count the entries.
            std::replace(line.begin(), line.end(), '\n', ' ');  // wrapped for reading only
            in << line << '\n';
        }
    }
    // The paths are single-quoted for the shell, but args is inserted as it is. Because of 2>&1,
    // error text also lands in the output file as lines.
    const std::string command = std::string("'") + TILVAR_EXECUTABLE + "' simulate " + args +
                                " < '" + base + ".in' > '" + base + ".out' 2>&1";
    const int raw = std::system(command.c_str());
    Transcript t;
    // std::system returns a wait status, so a run ended by a signal becomes -1 rather than a false
    // exit code.
    t.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream out(base + ".out");
    for (std::string line; std::getline(out, line);) {
        t.help += line + "\n";
        t.lines.push_back(line);
        // With exceptions turned off, a line that is not JSON parses to a discarded value. The
        // comparison then fails instead of the test throwing.
        if (args.empty()) t.answers.push_back(json::parse(line, nullptr, false));
    }
    std::remove((base + ".in").c_str());
    std::remove((base + ".out").c_str());
    return t;
}

// Builds one window object on display DP-1 with a fixed y and size. extra is pasted just before
// the closing brace, so it must begin with a comma.
std::string window(int id, int x, const std::string& extra = "") {
    return R"({"id": )" + std::to_string(id) + R"(, "display": "DP-1", "frame": {"x": )" +
           std::to_string(x) + R"(, "y": 50, "w": 700, "h": 500}, "appName": "App")" + extra + "}";
}

// Joins the windows with ", " and wraps them in a world command that has a single 1920x1080
// display named Main.
std::string world(const std::vector<std::string>& windows) {
    std::string list;
    for (const std::string& w : windows)
        list += (list.empty() ? "" : ", ") + w;
    return R"({"world": {"displays": [{"id": "DP-1", "name": "Main", "visibleFrame": )"
           R"({"x": 0, "y": 0, "w": 1920, "h": 1080}}], "windows": [)" +
           list + "]}}";
}

// Three windows of the same size that overlap, set at x 10, 300 and 600.
const std::string threeWindows = world({window(1, 10), window(2, 300), window(3, 600)});

// The interpreter's behaviour is tested in-process (tests/arrange_core);
// here, what the executable adds: exact lines, line numbers, exit statuses.

TEST(Simulate, WritesOneLineForEachCommandWithFieldsInTheirOrder) {
    // Seven commands in, so exactly seven lines are expected out. The world command itself is
    // answered with {"ok":true}.
    const Transcript t =
        simulate({threeWindows, R"({"perform": "arrange"})", R"({"advance": 1})",
                  R"({"perform": "arrange"})", R"({"undo": true})", R"({"undo": true})",
                  R"({"preview": {"layout": "rows"}, "focusedID": 3})"});
    ASSERT_EQ(t.lines.size(), 7u);
    EXPECT_EQ(t.lines[0], R"({"ok":true})");
    // Compared as whole strings, so key order and full double digits are fixed too. The widths
    // 1042.8 + 8 + 853.2 make 1904 = 1920 - 2·8. The stack heights 528 + 8 + 528 make 1064.
    EXPECT_EQ(t.lines[1],
              R"({"outcome":"arranged","report":{"displayName":"Main","layout":"masterStack",)"
              R"("windowCount":3,"unplacedCount":0,"mismatchedIDs":[],"isFeasible":true,)"
              R"("stayedMaximizedIDs":[],"keptInPlace":false},)"
              R"("frames":{"1":{"x":8,"y":8,"w":1042.8000000000002,"h":1064},)"
              R"("2":{"x":1058.8000000000002,"y":544,"w":853.1999999999999,"h":528},)"
              R"("3":{"x":1058.8000000000002,"y":8,"w":853.1999999999999,"h":528}},)"
              R"("preferredLayouts":{}})");
    const auto startsWith = [](const std::string& line, const std::string& start) {
        return line.rfind(start, 0) == 0;
    };
    EXPECT_TRUE(startsWith(
        t.lines[3], R"({"outcome":"arranged","report":{"displayName":"Main","layout":"columns",)"))
        << t.lines[3];
    EXPECT_TRUE(startsWith(t.lines[4], R"({"outcome":"restored","count":3,"frames":{"1":)"))
        << t.lines[4];
    // The first undo restored all three frames, so the second one has nothing left to undo.
    EXPECT_EQ(t.lines[5], R"({"outcome":"nothingToUndo"})");
    // In rows, each height is (1064 - 2·8) / 3 ≈ 349.33. Window 1 sits at 8 + 2·(349.33 + 8) ≈
    // 722.67, and window 3 at the top. focusedID becomes primaryID.
    EXPECT_EQ(t.lines[6], R"({"preview":{"display":{"id":"DP-1","name":"Main","visibleFrame":)"
                          R"({"x":0,"y":0,"w":1920,"h":1080}},"plan":{"layout":"rows",)"
                          R"("candidates":["masterStack","columns","rows"],"frames":{)"
                          R"("1":{"x":8,"y":722.6666666666666,"w":1904,"h":349.3333333333333},)"
                          R"("2":{"x":8,"y":365.3333333333333,"w":1904,"h":349.3333333333333},)"
                          R"("3":{"x":8,"y":8,"w":1904,"h":349.3333333333333}},"unplaced":[],)"
                          R"("isFeasible":true},"windowIDs":[1,2,3],"primaryID":3}})");
    EXPECT_EQ(t.status, 0);
}

// A line that cannot be run is answered with its number and the script goes
// on; the exit status then says so.
TEST(Simulate, BadLinesAreAnsweredWithTheirNumberAndTheRunGoesOn) {
    // Each pair holds a line that cannot run and the error text expected after its "line N: "
    // prefix.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"not json",
         "not valid JSON at byte 2: syntax error while parsing value - invalid literal"},
        // Once read a display after the action had failed to decode, and died.
        {R"({"perform": "bogus", "display": "DP-1"})",
         R"(perform: expected "arrange", "nextLayout", "previousLayout", "rotate" or )"
         R"({"layout": name}, not "bogus")"},
        {R"({"preview": "arrange", "primaryID": "x", "display": "DP-1"})",
         "primaryID: expected a whole number from 0 to 4294967295"},
        {R"({"release": true})", "release: nothing is held"},
        {R"({"world": {"displays": []}})", "world: missing key \"windows\""},
        {R"({"undo": true, "undo": false})", "duplicate key \"undo\""},
        {R"({"settings": {"undoLimit": 1, "undoLimit": 5}})", "duplicate key \"undoLimit\""},
    };
    // The world comes first, so bad entry i is script line i + 2, counting from 1.
    std::vector<std::string> script = {threeWindows};
    for (const auto& [line, error] : bad)
        script.push_back(line);
    // A valid command placed after every bad line shows that the run still carries on.
    script.push_back(R"({"perform": {"layout": "columns"}, "display": "DP-1"})");
    const Transcript t = simulate(script);
    // Every script line, failed or not, gets exactly one answer.
    ASSERT_EQ(t.answers.size(), script.size());
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].first);
        EXPECT_EQ(t.answers[i + 1],
                  json({{"error", "line " + std::to_string(i + 2) + ": " + bad[i].second}}))
            << t.lines[i + 1];
    }
    EXPECT_EQ(t.answers.back()["report"]["windowCount"], 3);
    // Any failed line turns the exit status to 1, even though the script ran to its end.
    EXPECT_EQ(t.status, 1);
}

TEST(Simulate, HelpShowsTheFormatAndARealExample) {
    // An empty script with --help: because args is not empty, the output is kept as text and not
    // parsed.
    const Transcript t = simulate({}, "--help");
    EXPECT_EQ(t.status, 0);
    EXPECT_NE(t.help.find(R"({"perform": Action)"), std::string::npos);
    EXPECT_NE(t.help.find(R"("preferredLayouts":{"DP-1#2":"masterStack"})"), std::string::npos)
        << t.help;
}

}  // namespace
