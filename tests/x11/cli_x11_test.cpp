// `tilvar displays`, `tilvar windows` and `tilvar arrange` through the real
// executable, on a virtual desktop: what they print, what they move, and
// their exit statuses.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "run_program.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

using json = nlohmann::json;

using TilvarRun = ProgramRun;

// Runs tilvar on `display` (none: without DISPLAY) with the settings of a
// fresh installation, and waits for it.
TilvarRun runTilvar(const std::vector<std::string>& args, const std::optional<std::string>& display,
                    const std::string& configHome) {
    // The executable path comes from the build; args follow it.
    std::vector<std::string> argv{TILVAR_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramOptions options;
    // XDG_CONFIG_HOME points into the test's own directory, so no user settings are read.
    options.environment = {{"DISPLAY", display}, {"XDG_CONFIG_HOME", configHome}};
    TilvarRun run = runProgram(argv, options);
    // Non-fatal checks, so the caller can still inspect status and output.
    EXPECT_TRUE(run.started) << "cannot start " << TILVAR_EXECUTABLE;
    EXPECT_FALSE(run.timedOut) << "tilvar did not finish";
    EXPECT_EQ(run.signal, 0) << "tilvar died with signal " << run.signal;
    return run;
}

// Splits on newlines; a trailing newline adds no empty last line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// Built with the same four keys so it can be compared with the program's JSON by equality.
json rectJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

// Two monitors, the left one primary with a panel, as a desk might have.
class CommandLine : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop(twoMonitorsWithPanel()); }

    TilvarRun tilvar(const std::vector<std::string>& args) {
        // All tests of the suite share this config folder, so a test that writes settings removes
        // them afterwards.
        return runTilvar(args, desktop_->display(), desktop_->directory() + "/config");
    }

    // A window with no frame maps to an empty Rect, so every requested window keeps a key.
    std::map<xcb_window_t, Rect> framesOf(const std::vector<xcb_window_t>& windows) {
        std::map<xcb_window_t, Rect> frames;
        for (xcb_window_t w : windows)
            frames[w] = outerFrameOf(*clients_, w).value_or(Rect{});
        return frames;
    }
};

TEST_F(CommandLine, ListsDisplays) {
    TilvarRun run = tilvar({"displays"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The number in brackets is the atom interned for the output name; DP-1's visible height is
    // 1080 minus the 30-pixel panel.
    EXPECT_EQ(lines(run.out), (std::vector<std::string>{
                                  "DP-1 [" + std::to_string(atom(*clients_, "DP-1")) +
                                      "] frame (0, 0 1920x1080) visible (0, 0 1920x1050)",
                                  "DP-2 [" + std::to_string(atom(*clients_, "DP-2")) +
                                      "] frame (1920, 0 1280x1024) visible (1920, 0 1280x1024)"}));
    json answer = json::parse(tilvar({"displays", "--json"}).out);
    ASSERT_EQ(answer["displays"].size(), 2u);
    // In JSON the output name is the uuid.
    EXPECT_EQ(answer["displays"][0]["uuid"], "DP-1");
    EXPECT_EQ(answer["displays"][0]["visibleFrame"],
              json::parse(R"({"x": 0, "y": 0, "w": 1920, "h": 1050})"));
}

TEST_F(CommandLine, WindowsExplainsEveryWindowOfTheDisplay) {
    WindowRecipe dialog = windowAt("dialog", {700, 100, 400, 300});
    dialog.types = {"_NET_WM_WINDOW_TYPE_DIALOG"};
    const xcb_window_t dialogWindow = create(dialog);
    const xcb_window_t tiny = create(windowAt("tiny", {1200, 100, 100, 60}));
    WindowRecipe minimized = windowAt("minimized", {100, 600, 400, 300});
    minimized.iconic = true;
    const xcb_window_t minimizedWindow = create(minimized);
    WindowRecipe fixed = windowAt("fixed", {700, 600, 400, 300});
    fixed.minSize = fixed.maxSize = Size{400, 300};
    const xcb_window_t fixedWindow = create(fixed);
    // Last, so on top of the others. Its title tries to clear the terminal.
    WindowRecipe limited = windowAt("limited\x1b[2J", {100, 100, 500, 400});
    limited.minSize = Size{300, 200};
    const xcb_window_t normal = create(limited);

    TilvarRun run = tilvar({"windows", "--display", "DP-1"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> out = lines(run.out);
    // At least a header, two arranged windows and three left alone.
    ASSERT_GE(out.size(), 6u) << run.out;
    EXPECT_EQ(out[0].rfind("DP-1 [", 0), 0u) << out[0];
    // Finds the one line holding the window's id, checks that exactly one line does, and gives an
    // empty string if none.
    auto lineOf = [&](xcb_window_t w) {
        const std::string id = "#" + std::to_string(w) + " ";
        auto found = std::find_if(out.begin(), out.end(), [&](const std::string& line) {
            return line.find(id) != std::string::npos;
        });
        EXPECT_EQ(std::count_if(
                      out.begin(), out.end(),
                      [&](const std::string& line) { return line.find(id) != std::string::npos; }),
                  1)
            << "each window once: " << w;
        return found == out.end() ? std::string() : *found;
    };
    const Rect frame = *outerFrameOf(*clients_, normal);
    // Offset 2 because window lines are indented by two spaces.
    EXPECT_EQ(lineOf(normal).find("#" + std::to_string(normal) +
                                  " TestApp [TestApp] \"limited?[2J\" frame " +
                                  frame.description() + " min "),
              2u);
    EXPECT_NE(lineOf(normal).find(" resizable"), std::string::npos);
    EXPECT_NE(lineOf(fixedWindow).find(" fixed size"), std::string::npos);
    EXPECT_EQ(lineOf(dialogWindow),
              "  #" + std::to_string(dialogWindow) + " TestApp: not a standard window (dialog)");
    EXPECT_EQ(lineOf(tiny), "  #" + std::to_string(tiny) + " TestApp: too small");
    EXPECT_EQ(lineOf(minimizedWindow),
              "  #" + std::to_string(minimizedWindow) + " TestApp: minimized");
    // Dialog, tiny and minimized are left alone; the fixed-size window is still arranged, marked
    // as fixed size.
    EXPECT_NE(std::find(out.begin(), out.end(), "2 windows to arrange, front to back:"), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), "3 windows left alone:"), out.end());

    // With a single --json flag the answer lists the same two windows and three skipped.
    json answer = json::parse(tilvar({"windows", "--json"}).out);
    ASSERT_EQ(answer["windows"].size(), 2u);
    EXPECT_EQ(answer["windows"][0]["id"], normal);  // frontmost first
    EXPECT_EQ(answer["windows"][0]["appID"], "TestApp");
    // Index 1 is the fixed window, since the frontmost normal one is first.
    EXPECT_EQ(answer["windows"][1]["isResizable"], false);
    EXPECT_EQ(answer["skipped"].size(), 3u);

    // The other display has none of them.
    run = tilvar({"windows", "--display", "DP-2"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("0 windows to arrange"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("0 windows left alone"), std::string::npos) << run.out;
}

TEST_F(CommandLine, DryRunMovesNothing) {
    const std::vector<xcb_window_t> windows{create(windowAt("one", {100, 100, 500, 400})),
                                            create(windowAt("two", {700, 150, 600, 450})),
                                            create(windowAt("three", {300, 500, 400, 300}))};
    const auto before = framesOf(windows);

    TilvarRun run = tilvar({"arrange", "--dry-run", "--layout", "columns", "--display", "DP-1"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> out = lines(run.out);
    // A header line plus one line per window.
    ASSERT_EQ(out.size(), 4u) << run.out;
    EXPECT_EQ(out[0], "Would arrange 3 windows on DP-1 \u00B7 Columns");
    for (xcb_window_t w : windows) {
        // Each window must appear in exactly one line starting with its id.
        const std::string prefix = "  #" + std::to_string(w) + " TestApp \"";
        EXPECT_EQ(std::count_if(out.begin(), out.end(),
                                [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }),
                  1);
    }

    // The JSON preview also carries each window's frame before any move.
    json preview = json::parse(tilvar({"arrange", "--dry-run", "--json"}).out);
    EXPECT_EQ(preview["outcome"], "preview");
    EXPECT_EQ(preview["plan"]["frames"].size(), 3u);
    for (xcb_window_t w : windows)
        EXPECT_EQ(preview["before"][std::to_string(w)], rectJson(before.at(w)));
    // The frames the server reports are unchanged after both dry runs.
    EXPECT_EQ(framesOf(windows), before);
}

TEST_F(CommandLine, ArrangeMovesWindowsAndReportsTheReadBack) {
    const std::vector<xcb_window_t> windows{create(windowAt("one", {100, 100, 500, 400})),
                                            create(windowAt("two", {700, 150, 600, 450}))};
    TilvarRun run = tilvar({"arrange", "--layout", "columns", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    json answer = json::parse(run.out);
    EXPECT_EQ(answer["outcome"], "arranged");
    EXPECT_EQ(answer["message"], "Arranged 2 windows \u00B7 Columns");
    EXPECT_EQ(answer["report"]["windowCount"], 2);
    EXPECT_EQ(answer["report"]["mismatchedIDs"], json::array());
    // The frames in the answer must equal what the server reports now.
    for (const auto& [w, frame] : framesOf(windows)) {
        SCOPED_TRACE(w);
        EXPECT_EQ(answer["frames"][std::to_string(w)], rectJson(frame));
        // An 8-pixel margin at the top and above the panel, whose top edge is at 1050.
        EXPECT_EQ(frame.y, 8);  // inside the margins, above the panel
        EXPECT_EQ(frame.maxY(), 1050 - 8);
    }

    // Without --json the result is one plain line.
    run = tilvar({"arrange", "--layout", "rows"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Arranged 2 windows \u00B7 Rows\n");
}

// Run once, `tilvar arrange` picks the display as the running app does: the
// one under the pointer, or the one holding the active window.
TEST_F(CommandLine, ArrangeOnceHonoursTheArrangeTarget) {
    if (testWindowManager() == "xfwm4") {
        GTEST_SKIP() << "xfwm4 keeps windows on the RandR outputs, and on Xvfb only the first "
                        "monitor has one";
    }
    const xcb_window_t right = create(windowAt("right", {2100, 200, 500, 400}));
    const xcb_window_t left = create(windowAt("left", {200, 200, 500, 400}));
    // Active is enough; the panel may stay above it in the stack.
    activate(*clients_, left);
    ASSERT_EQ(activeWindow(*clients_), left);
    // The pointer goes to DP-2; the round trip ensures the warp has happened before tilvar starts.
    xcb_warp_pointer(clients_->xcb(), XCB_WINDOW_NONE, clients_->root(), 0, 0, 0, 0, 2400, 500);
    waitReply(clients_->xcb(), xcb_get_input_focus_reply, xcb_get_input_focus(clients_->xcb()));

    const std::string settings = desktop_->directory() + "/config/tilvar/settings.json";
    const struct {
        const char* target;
        const char* display;
        xcb_window_t moved;
    } rows[] = {{"displayUnderMouse", "DP-2", right}, {"displayWithFocusedWindow", "DP-1", left}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
        // The settings file holds only arrangeTarget; everything else keeps its default.
        std::ofstream(settings) << json{{"arrangeTarget", row.target}}.dump();
        TilvarRun run = tilvar({"arrange", "--layout", "maximize", "--json"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        json answer = json::parse(run.out);
        EXPECT_EQ(answer["displayName"], row.display);
        EXPECT_EQ(answer["running"], false);
        EXPECT_TRUE(answer["targets"].contains(std::to_string(row.moved))) << answer;
    }
    // Removed so later tests in the suite run with a fresh installation's settings.
    std::filesystem::remove(settings);
}

TEST_F(CommandLine, ExitStatuses) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string output;  // the start of standard output, or else of standard error
    } rows[] = {
        {"nothing on the display",
         {"arrange", "--display", "DP-2"},
         1,
         "No windows to arrange on DP-2. Full-screen windows and other workspaces aren't "
         "included.\n"},
        {"nothing to preview",
         {"arrange", "--display", "DP-2", "--dry-run"},
         1,
         "No windows to arrange on DP-2."},
        {"unknown display",
         {"windows", "--display", "HDMI-7"},
         1,
         "No display named HDMI-7; the displays are: DP-1 DP-2\n"},
        {"two layout steps at once",
         {"arrange", "--next", "--previous"},
         2,
         "--next excludes --previous"},
        {"unknown layout", {"arrange", "--layout", "spiral"}, 2, "--layout: spiral not in"},
        {"unknown option", {"windows", "--all"}, 2, "The following argument"},
    };
    // Exit status 1 for nothing found or an unknown display, 2 for wrong arguments.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TilvarRun run = tilvar(row.args);
        EXPECT_EQ(run.status, row.status);
        // Uses standard output when there is any, else standard error, and checks only its start.
        const std::string& shown = run.out.empty() ? run.err : run.out;
        EXPECT_EQ(shown.rfind(row.output, 0), 0u) << shown;
    }
}

TEST_F(CommandLine, NamesApplicationsAsTheirDesktopEntriesDo) {
    // Desktop entries in folders of this test only; the child inherits them.
    const std::string data = desktop_->directory() + "/data";
    const std::string applications = data + "/applications";
    std::filesystem::create_directories(applications);
    std::ofstream(applications + "/org.example.Editor.desktop")
        << "[Desktop Entry]\nType=Application\nName=Example Editor\nIcon=accessories-text-editor\n"
           "StartupWMClass=ExampleEdit\n";
    std::ofstream(applications + "/notes.desktop")
        << "[Desktop Entry]\nType=Application\nName=Notes\nName[de]=Notizen\n";
    ::setenv("XDG_DATA_DIRS", data.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (desktop_->directory() + "/no-user-data").c_str(), 1);
    ::setenv("LC_ALL", "C", 1);
    struct Row {
        const char* appID;
        const char* name;
    };
    const Row rows[] = {{"ExampleEdit", "Example Editor"},  // StartupWMClass
                        {"Notes", "Notes"},                 // file name, any case
                        {"Unlisted", "Unlisted"}};          // no entry: the id itself
    std::map<xcb_window_t, std::string> expected;
    // Windows 400 wide placed 450 apart at x 40, 490 and 940, all inside DP-1 and not overlapping.
    double x = 40;
    for (const Row& row : rows) {
        WindowRecipe recipe = windowAt(row.appID, {x, 100, 400, 300});
        recipe.appID = row.appID;
        expected[create(recipe)] = row.name;
        x += 450;
    }
    // The environment set above is inherited by the child and removed right after, so other tests
    // do not see it.
    TilvarRun run = tilvar({"windows", "--display", "DP-1", "--json"});
    ::unsetenv("XDG_DATA_DIRS");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("LC_ALL");
    ASSERT_EQ(run.status, 0) << run.err;
    // Parsing without exceptions yields a discarded value on bad output, so the is_object check
    // can print the output instead of throwing.
    const json answer = json::parse(run.out, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << run.out;
    int seen = 0;
    // Missing keys fall back to defaults; windows not created by this test are skipped.
    for (const json& window : answer.value("windows", json::array())) {
        auto found = expected.find(window.value("id", 0u));
        if (found == expected.end()) continue;
        ++seen;
        EXPECT_EQ(window.value("appName", ""), found->second);
    }
    EXPECT_EQ(seen, 3) << run.out;
}

// A display without a window manager, and no display at all.
class CommandLineWithoutWindowManager : public ::testing::Test {
  protected:
    // Its own desktop with no window manager, not a DesktopTest, so there is no client connection
    // or kit.
    static void SetUpTestSuite() {
        DesktopOptions options;
        options.windowManager = false;
        desktop_ = VirtualDesktop::start(options);
    }
    // Released after the suite's last test.
    static void TearDownTestSuite() { desktop_.reset(); }
    static std::string config() { return desktop_->directory() + "/config"; }
    static inline std::unique_ptr<VirtualDesktop> desktop_;
};

TEST_F(CommandLineWithoutWindowManager, SaysWhyItCannotWork) {
    ASSERT_TRUE(desktop_);
    // Only the start of the message is compared, since the text after the colon is not checked
    // here.
    const std::string noManager = "No EWMH window manager is running on " + desktop_->display() +
                                  ".\nIt's running but tilvar still can't see it: ";
    const std::string noDisplay =
        "No X11 display found. Wayland sessions can't be arranged by other programs.\n";
    for (const char* command : {"windows", "arrange"}) {
        SCOPED_TRACE(command);
        TilvarRun run = runTilvar({command}, desktop_->display(), config());
        // Status 3 both without a window manager and without any display, with nothing on standard
        // output.
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err.rfind(noManager, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        // Run without DISPLAY.
        run = runTilvar({command}, std::nullopt, config());
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, noDisplay);
    }
    // Listing displays needs no window manager.
    TilvarRun run = runTilvar({"displays"}, desktop_->display(), config());
    EXPECT_EQ(run.status, 0) << run.err;
    // Here the visible frame equals the frame; nothing subtracts space from the screen.
    EXPECT_NE(run.out.find(" frame (0, 0 1920x1080) visible (0, 0 1920x1080)"), std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace tilvar::testing
