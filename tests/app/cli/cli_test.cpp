// `tilvar plan` and `tilvar frame` through the real executable: input lines in,
// answer lines and the exit status out.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/json_lines.h"
#include "growth_factor.h"
#include "run_program.h"

// Passed to posix_spawn in AnswersEachLineBeforeTheInputEnds, so the child gets this process's
// environment.
extern char** environ;

namespace {

using json = nlohmann::json;

using ChildRun = tilvar::testing::ProgramRun;

// Runs tilvar with `input` on its standard input.
ChildRun runTilvar(const std::vector<std::string>& args, const std::string& input) {
    // argv[0] is the executable's path; the command and its options follow.
    std::vector<std::string> argv = {TILVAR_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    tilvar::testing::ProgramOptions options;
    options.input = input;
    ChildRun run = tilvar::testing::runProgram(argv, options);
    // EXPECT rather than ASSERT: an ASSERT can only return from a void function, and this one must
    // return the run.
    EXPECT_TRUE(run.started) << "cannot start " << TILVAR_EXECUTABLE;
    EXPECT_FALSE(run.timedOut) << "tilvar did not finish";
    EXPECT_EQ(run.signal, 0) << "tilvar died with signal " << run.signal;
    return run;
}

// std::getline splits on '\n': a final newline adds no empty last line, a last line without one
// still counts, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

struct Row {
    const char* name;
    std::string input;
    std::string output;
};

// Feeds all rows as one input and checks each answer line, then the status.
void expectAnswers(const char* command, const std::vector<Row>& rows, int status) {
    // All rows go in as one input, so a row's 1-based position is the line number its error
    // message names.
    std::string input;
    for (const Row& row : rows)
        input += row.input + "\n";
    const ChildRun run = runTilvar({command}, input);
    const std::vector<std::string> answers = lines(run.out);
    // ASSERT, so answers[i] below never reads past the end; the output and error text are printed
    // to help find the fault.
    ASSERT_EQ(answers.size(), rows.size()) << run.out << run.err;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(answers[i], rows[i].output);
    }
    // In these tests the status is 0 for runs whose lines are all good and 1 for runs with any bad
    // line.
    EXPECT_EQ(run.status, status);
}

// The raw string holds a newline, so requests using it pass through oneLine to stay one input
// line.
const std::string twoWindows =
    R"("windows": [{"id": 1, "frame": {"x": 0, "y": 0, "w": 800, "h": 600}},
                   {"id": 2, "frame": {"x": 900, "y": 100, "w": 800, "h": 600}}])";
const std::string fullHD = R"("area": {"x": 0, "y": 0, "w": 1920, "h": 1080})";
// The answer for two windows on 1920 × 1080 with an 8 pixel margin and gap: each column is (1920 −
// 16 − 8) / 2 = 948 wide, the second starts at 8 + 948 + 8 = 964, and both are 1080 − 16 = 1064
// high.
const std::string twoColumns =
    R"({"layout":"columns","candidates":["columns","masterStack","rows"],)"
    R"("frames":{"1":{"x":8,"y":8,"w":948,"h":1064},"2":{"x":964,"y":8,"w":948,"h":1064}},)"
    R"("unplaced":[],"isFeasible":true})";

// JSON treats a space like a newline, so the request means the same on one line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

TEST(PlanCommand, AnswersEachLine) {
    // Worked answers. Rows are (1080 − 16 − 8) / 2 = 528 high with the second at 544, and id 3,
    // the upper window, takes the top. The fixed-size window is centred at ((1920 − 500) / 2,
    // (1080 − 400) / 2) = (710, 340). Three columns in 1000 are (1000 − 16 − 16) / 3 = 322.67
    // wide, and rotation −1 moves window 2 to the first column. A 16 pixel wide area leaves
    // nothing inside its padding, so the answer is null.
    expectAnswers(
        "plan",
        {
            {"two windows side by side", oneLine("{" + fullHD + ", " + twoWindows + "}"),
             twoColumns},
            {"nulls are absent values",
             oneLine("{" + fullHD + ", " + twoWindows +
                     R"(, "layout": null, "rotation": null, "preferences": null})"),
             twoColumns},
            {"nothing to place", "{" + fullHD + R"(, "windows": []})", "null"},
            {"area no wider than its padding",
             R"({"area": {"x": 0, "y": 0, "w": 16, "h": 1080}, "windows": [{"id": 1, "frame": )"
             R"({"x": 0, "y": 0, "w": 800, "h": 600}}]})",
             "null"},
            {"requested rows keep the vertical order",
             "{" + fullHD +
                 R"(, "layout": "rows", "windows": [{"id": 7, "frame": {"x": 0, "y": 600, "w": 800, "h": 400}},)"
                 R"( {"id": 3, "frame": {"x": 0, "y": 0, "w": 800, "h": 400}}]})",
             R"({"layout":"rows","candidates":["columns","masterStack","rows"],)"
             R"("frames":{"3":{"x":8,"y":8,"w":1904,"h":528},"7":{"x":8,"y":544,"w":1904,"h":528}},)"
             R"("unplaced":[],"isFeasible":true})"},
            {"window limit from preferences",
             oneLine("{" + fullHD + ", " + twoWindows + R"(, "preferences": {"maxWindows": 1}})"),
             R"({"layout":"maximize","candidates":["maximize","centered"],)"
             R"("frames":{"1":{"x":8,"y":8,"w":1904,"h":1064}},"unplaced":[2],"isFeasible":true})"},
            {"fixed-size window is centred",
             "{" + fullHD +
                 R"(, "layout": "maximize", "windows": [{"id": 5, "frame": {"x": 0, "y": 0, "w": 500, "h": 400}, "isResizable": false}]})",
             R"({"layout":"maximize","candidates":["maximize","centered"],)"
             R"("frames":{"5":{"x":710,"y":340,"w":500,"h":400}},"unplaced":[],"isFeasible":true})"},
            {"rotation backwards, fractions printed in full",
             R"({"area": {"x": 0, "y": 0, "w": 1000, "h": 1000}, "layout": "columns", "rotation": -1,)"
             R"( "windows": [{"id": 1, "frame": {"x": 0, "y": 0, "w": 300, "h": 900}},)"
             R"( {"id": 2, "frame": {"x": 340, "y": 0, "w": 300, "h": 900}},)"
             R"( {"id": 3, "frame": {"x": 680, "y": 0, "w": 300, "h": 900}}]})",
             R"({"layout":"columns","candidates":["masterStack","columns","rows"],"frames":{)"
             R"("1":{"x":669.3333333333334,"y":8,"w":322.6666666666667,"h":984},)"
             R"("2":{"x":8,"y":8,"w":322.6666666666667,"h":984},)"
             R"("3":{"x":338.6666666666667,"y":8,"w":322.6666666666667,"h":984}},)"
             R"("unplaced":[],"isFeasible":true})"},
            {"minimum size that cannot fit",
             "{" + fullHD +
                 R"(, "layout": "columns", "windows": [{"id": 1, "frame": {"x": 0, "y": 0, "w": 800, "h": 600}, "minSize": {"w": 1900, "h": 100}},)"
                 R"( {"id": 2, "frame": {"x": 900, "y": 100, "w": 800, "h": 600}, "minSize": null}]})",
             R"({"layout":"columns","candidates":["columns","masterStack","rows"],)"
             R"("frames":{"1":{"x":8,"y":8,"w":1736,"h":1064},"2":{"x":1752,"y":8,"w":160,"h":1064}},)"
             R"("unplaced":[],"isFeasible":false})"},
        },
        0);
}

// Each bad line gets an error naming its 1-based line, the good lines among them are still
// answered, and the run ends with status 1.
TEST(PlanCommand, BadLinesAreNamedAndTheRunGoesOn) {
    const std::string window = R"({"id": 1, "frame": {"x": 0, "y": 0, "w": 8, "h": 6}})";
    // Among these rows, "deep nesting" puts 40 brackets under preferences, past the 32-level
    // bound, and the last row shows the run still answers after a NUL-byte line.
    expectAnswers(
        "plan",
        {
            {"not JSON", "{area",
             R"({"error":"line 1: not valid JSON at byte 2: syntax error while parsing object key - invalid literal"})"},
            {"good line still answered", oneLine("{" + fullHD + ", " + twoWindows + "}"),
             twoColumns},
            {"blank line", "  ", R"({"error":"line 3: empty line"})"},
            {"not an object", "[1, 2]", R"({"error":"line 4: expected an object"})"},
            {"missing windows", "{" + fullHD + "}",
             R"({"error":"line 5: missing key \"windows\""})"},
            {"missing area", R"({"windows": []})", R"({"error":"line 6: missing key \"area\""})"},
            {"wrong kind", "{" + fullHD + R"(, "windows": {}})",
             R"({"error":"line 7: windows: expected an array"})"},
            {"negative id", "{" + fullHD + R"(, "windows": [{"id": -4, "frame": {}}]})",
             R"({"error":"line 8: windows: [0]: id: expected a whole number from 0 to 4294967295"})"},
            {"duplicate ids", "{" + fullHD + ", \"windows\": [" + window + ", " + window + "]}",
             R"({"error":"line 9: windows: [1]: window id 1 appears twice"})"},
            {"unknown layout", "{" + fullHD + R"(, "windows": [], "layout": "Grid"})",
             R"({"error":"line 10: layout: unknown layout \"Grid\""})"},
            {"misspelt key", "{" + fullHD + R"(, "windows": [], "rotaton": 1})",
             R"({"error":"line 11: unknown key \"rotaton\""})"},
            {"unknown preference", "{" + fullHD + R"(, "windows": [], "preferences": {"gapp": 1}})",
             R"({"error":"line 12: preferences: unknown key \"gapp\""})"},
            {"fractional rotation", "{" + fullHD + R"(, "windows": [], "rotation": 0.5})",
             R"({"error":"line 13: rotation: expected a whole number from -2147483648 to 2147483647"})"},
            {"number beyond a double",
             R"({"area": {"x": 0, "y": 0, "w": 1e400, "h": 1}, "windows": []})",
             R"({"error":"line 14: not valid JSON: number out of range"})"},
            {"result not finite",
             R"({"area": {"x": 1e308, "y": 0, "w": 1.7e308, "h": 1000}, "layout": "columns",)"
             R"( "windows": [)" +
                 window + R"(, {"id": 2, "frame": {"x": 0, "y": 0, "w": 8, "h": 6}}]})",
             R"({"error":"line 15: numbers too large: the result is not finite"})"},
            {"deep nesting",
             "{" + fullHD + R"(, "windows": [], "preferences": )" + std::string(40, '[') +
                 std::string(40, ']') + "}",
             R"({"error":"line 16: nested deeper than 32 levels"})"},
            {"a NUL byte and garbage after it",
             "{" + fullHD + R"(, "windows": []})" + std::string(1, '\0') + "garbage",
             R"({"error":"line 17: not valid JSON at byte 64: a NUL byte"})"},
            {"windows line after the others", "{" + fullHD + R"(, "windows": []})", "null"},
        },
        1);
}

// Each line names an action with a window and an area, and gets back one frame or null.
TEST(FrameCommand, AnswersEachLine) {
    const std::string window = R"("window": {"x": 300, "y": 200, "w": 800, "h": 600})";
    const std::string laptop = R"("area": {"x": 0, "y": 0, "w": 1440, "h": 900})";
    // Left half on 1440 × 900: (1440 − 16 − 8) / 2 = 708 wide and 900 − 16 = 884 high. Next
    // display keeps the window's share: 356 of the 1424 usable pixels is a quarter, and a quarter
    // of 1904 is 476, at 1440 + 8. Smaller keeps the centre: x = 100 + (400 − 350) / 2 = 125.
    // Almost maximize at 0.5 with no padding gives 500 × 500 centred at 250.
    expectAnswers(
        "frame",
        {
            {"left half with the default gap and margin",
             R"({"action": "leftHalf", )" + window + ", " + laptop + "}",
             R"({"x":8,"y":8,"w":708,"h":884})"},
            {"third press of right half, no gap or margin",
             R"({"action": "rightHalf", "repeatCount": 2, "gap": 0, "outerPadding": 0, )" + window +
                 ", " + laptop + "}",
             R"({"x":960.0000000000001,"y":0,"w":479.9999999999999,"h":900})"},
            {"restore has no frame", R"({"action": "restore", )" + window + ", " + laptop + "}",
             "null"},
            {"next display scales into the target",
             R"({"action": "nextDisplay", "window": {"x": 8, "y": 8, "w": 356, "h": 884}, )"
             R"("from": {"x": 0, "y": 0, "w": 1440, "h": 900}, "to": {"x": 1440, "y": 0, "w": 1920, "h": 1080}})",
             R"({"x":1448,"y":8,"w":476,"h":1064})"},
            {"display move without displays",
             R"({"action": "previousDisplay", )" + window + ", " + laptop + "}", "null"},
            {"padding per side; sums printed exactly",
             R"({"action": "maximize", "window": {"x": 0, "y": 0, "w": 1, "h": 1}, )"
             R"("area": {"x": 0.1, "y": 0, "w": 0.5, "h": 1}, )"
             R"("outerPadding": {"top": 0, "left": 0.2, "bottom": 0, "right": 0}})",
             R"({"x":0.30000000000000004,"y":0,"w":0.30000000000000004,"h":1})"},
            {"step and minimum size",
             R"({"action": "smaller", "window": {"x": 100, "y": 100, "w": 400, "h": 300}, )" +
                 laptop + R"(, "sizeStep": 50, "minimumSize": {"w": 350, "h": 100}})",
             R"({"x":125,"y":150,"w":350,"h":200})"},
            {"almost maximize fraction",
             R"({"action": "almostMaximize", )" + window +
                 R"(, "area": {"x": 0, "y": 0, "w": 1000, "h": 1000}, "almostMaximizeFraction": 0.5, "outerPadding": 0})",
             R"({"x":250,"y":250,"w":500,"h":500})"},
        },
        0);
}

// Errors name the line and the key at fault; action names match only in their exact letter case.
TEST(FrameCommand, BadLinesAreNamed) {
    const std::string window = R"("window": {"x": 300, "y": 200, "w": 800, "h": 600})";
    const std::string laptop = R"("area": {"x": 0, "y": 0, "w": 1440, "h": 900})";
    // The last row shows a good line is still answered after bad ones: maximize on 1440 × 900
    // gives 1440 − 16 = 1424 by 884.
    expectAnswers(
        "frame",
        {
            {"unknown action", R"({"action": "LeftHalf", )" + window + ", " + laptop + "}",
             R"({"error":"line 1: action: unknown action \"LeftHalf\""})"},
            {"missing window", R"({"action": "leftHalf", )" + laptop + "}",
             R"({"error":"line 2: missing key \"window\""})"},
            {"from without to",
             R"({"action": "nextDisplay", )" + window +
                 R"(, "from": {"x": 0, "y": 0, "w": 1, "h": 1}})",
             R"({"error":"line 3: missing key \"to\""})"},
            {"displays for an action that stays",
             R"({"action": "leftHalf", )" + window + ", " + laptop +
                 R"(, "from": {"x": 0, "y": 0, "w": 1, "h": 1}})",
             R"({"error":"line 4: unknown key \"from\""})"},
            {"padding of the wrong kind",
             R"({"action": "leftHalf", "outerPadding": "8", )" + window + ", " + laptop + "}",
             R"({"error":"line 5: outerPadding: expected a number or an object"})"},
            {"rect field missing",
             R"({"action": "leftHalf", "window": {"x": 1, "y": 2, "w": 3}, )" + laptop + "}",
             R"({"error":"line 6: window: missing key \"h\""})"},
            {"good line after bad ones",
             R"({"action": "maximize", )" + window + ", " + laptop + "}",
             R"({"x":8,"y":8,"w":1424,"h":884})"},
        },
        1);
}

TEST(JsonLines, OversizedInputIsRefusedLineByLine) {
    const std::string good = "{" + fullHD + R"(, "windows": []})";
    std::string input = std::string(50 * 1024 * 1024, ' ') + "x\n" + good + "\n";
    // Three million unclosed brackets with no end: refused at the depth bound of 32 without
    // reading to the end of the nesting.
    input += "{\"a\":" + std::string(3'000'000, '[') + "\n";  // deep and unfinished
    input += good;                                            // no final newline
    const ChildRun run = runTilvar({"plan"}, input);
    EXPECT_EQ(lines(run.out), (std::vector<std::string>{
                                  R"({"error":"line 1: line longer than 4194304 bytes"})", "null",
                                  R"({"error":"line 3: nested deeper than 32 levels"})", "null"}));
    EXPECT_EQ(run.status, 1);
}

TEST(JsonLines, ManyWindowsAreBounded) {
    // Builds one plan request with ids 0 to windows − 1, frames spread by i % 1000 and i % 700,
    // and the given window limit.
    auto request = [](int windows, int maxWindows) {
        json ws = json::array();
        for (int i = 0; i < windows; ++i)
            ws.push_back(
                {{"id", i}, {"frame", {{"x", i % 1000}, {"y", i % 700}, {"w", 400}, {"h", 300}}}});
        return json{{"area", {{"x", 0}, {"y", 0}, {"w", 1920}, {"h", 1080}}},
                    {"windows", ws},
                    {"preferences", {{"maxWindows", maxWindows}}}}
            .dump();
    };
    const ChildRun run = runTilvar(
        {"plan"}, request(10000, 9) + "\n" + request(10001, 9) + "\n" + request(1500, 2000) + "\n");
    const std::vector<std::string> answers = lines(run.out);
    ASSERT_EQ(answers.size(), 3u) << run.err;
    const json plan = json::parse(answers[0]);
    EXPECT_EQ(plan["frames"].size(), 9u);
    EXPECT_EQ(plan["unplaced"].size(), 9991u);
    EXPECT_EQ(plan["unplaced"][0], 9);
    EXPECT_EQ(answers[1], R"({"error":"line 2: windows: more than 10000 windows"})");
    EXPECT_EQ(
        answers[2],
        R"x({"error":"line 3: would place 1500 windows; at most 1000 are placed per request (lower preferences.maxWindows)"})x");
    EXPECT_EQ(run.status, 1);
}

// A driving process writes a line and waits for its answer before the next.
TEST(JsonLines, AnswersEachLineBeforeTheInputEnds) {
    // toChild carries requests into the child's standard input; fromChild carries its answers
    // back.
    int toChild[2], fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // The file actions run in order: after the dup2 calls the child keeps only descriptors 0 and
    // 1, so its input ends once the test closes toChild[1].
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::string path = TILVAR_EXECUTABLE, command = "frame";
    char* argv[] = {path.data(), command.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. A write end left open here would keep a reader from ever
    // seeing end of input.
    close(toChild[0]);
    close(fromChild[1]);

    const std::string request =
        R"({"action": "maximize", "window": {"x": 0, "y": 0, "w": 1, "h": 1}, "area": {"x": 0, "y": 0, "w": 100, "h": 100}})"
        "\n";
    ASSERT_EQ(write(toChild[1], request.data(), request.size()),
              static_cast<ssize_t>(request.size()));
    pollfd ready{fromChild[0], POLLIN, 0};
    // Waits up to 10 seconds while the input is still open, so an answer proves the child writes
    // each answer before reading on.
    const int polled = poll(&ready, 1, 10'000);
    std::string answer(256, '\0');
    const ssize_t got = polled == 1 ? read(fromChild[0], answer.data(), answer.size()) : 0;
    // Closing the input ends the child's input so it exits and waitpid returns.
    close(toChild[1]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    close(fromChild[0]);
    // Checked only after the child is reaped, so a failing run leaves no child behind.
    ASSERT_EQ(polled, 1) << "no answer while the input stays open";
    answer.resize(static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    // A 100 × 100 area with the default 8 pixel margin leaves 100 − 16 = 84.
    EXPECT_EQ(answer, "{\"x\":8,\"y\":8,\"w\":84,\"h\":84}\n");
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0);
}

TEST(CommandLine, HelpAndVersion) {
    const ChildRun help = runTilvar({"--help"}, "");
    EXPECT_EQ(help.status, 0);
    // The help text names both commands and states the line, depth and window limits.
    for (const char* text : {"plan", "frame", "4194304 bytes", "32 levels", "10000 windows"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;

    for (const char* command : {"plan", "frame"}) {
        SCOPED_TRACE(command);
        const ChildRun run = runTilvar({command, "--help"}, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Example:"), std::string::npos);
        EXPECT_NE(run.out.find("| tilvar " + std::string(command)), std::string::npos);
        EXPECT_NE(run.out.find("4194304 bytes"), std::string::npos);
    }
    // The examples' answers are the real ones.
    EXPECT_NE(runTilvar({"plan", "--help"}, "").out.find(twoColumns), std::string::npos);
    EXPECT_NE(runTilvar({"frame", "--help"}, "").out.find(R"({"x":8,"y":8,"w":708,"h":884})"),
              std::string::npos);

    const ChildRun version = runTilvar({"--version"}, "");
    EXPECT_EQ(version.status, 0);
    // Cast to unsigned char, since std::isdigit on a negative char is undefined. An empty output
    // reads the string's terminating '\0' and fails the check.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.out[0]))) << version.out;
    EXPECT_NE(version.out.find(" ("), std::string::npos) << "build number";

    EXPECT_NE(runTilvar({"no-such-command"}, "").status, 0);
}

}  // namespace

namespace {

// One line of many empty objects: the depth bound once made its parse
// quadratic (160,000 "{}" took 8.7 s to refuse).
TEST(JsonLines, ReadingTimeGrowsLinearlyWithTheLine) {
    // growthFactor compares the time for 20,000 objects with the time for four times as many.
    // Linear reading gives about 4 and quadratic about 16; 8 lies between.
    const double factor = tilvar::testing::growthFactor(
        [](std::size_t n) {
            std::string line = "[";
            for (std::size_t i = 0; i < n; ++i)
                line += i ? ",{}" : "{}";
            std::istringstream in(line + "]\n");
            std::ostringstream out;
            std::size_t size = 0;
            // The handler only records the parsed array's size and returns an empty answer, so the
            // time measured is mostly reading the line.
            tilvar::answerJsonLines(in, out, [&](const json& request) {
                size = request.size();
                return tilvar::Decoded<nlohmann::ordered_json>{nullptr, {}};
            });
            // The parse must yield exactly n objects, so the timing covers a complete read.
            ASSERT_EQ(size, n);
        },
        20'000);
    EXPECT_LT(factor, 8) << "80,000 objects took " << factor << " times as long as 20,000";
}

}  // namespace
