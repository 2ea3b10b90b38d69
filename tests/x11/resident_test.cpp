// The resident tilvar through the real executable on a virtual desktop:
// global shortcuts pressed as a user would, one instance per display, the
// commands sent over its control socket, and its menu opened by `tilvar menu`.

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/control/control_client.h"
#include "app/control/control_paths.h"
#include "app/settings/desktop_exec.h"
#include "desktop_test.h"
#include "run_program.h"
#include "window_kit/displays.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"

extern char** environ;

namespace tilvar::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits until `condition` holds, re-checking whenever something is created in
// or written to `folder`; false after `timeout`.
bool waitForFolder(const fs::path& folder, const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = 5000ms) {
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return false;
    ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool held = condition();
    while (!held) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd descriptor{watch, POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(left.count()));
        char events[4096];
        while (::read(watch, events, sizeof events) > 0) {
        }
        held = condition();
    }
    ::close(watch);
    return held;
}

using CliRun = ProgramRun;  // standard output and error together, in `out`

class ResidentApp : public DesktopTest {
  protected:
    static void SetUpTestSuite() {
        startDesktop({});
        if (!desktop_) return;
        // The control socket lives in this folder, made as a session would.
        runtime_ = desktop_->directory() + "/runtime";
        fs::create_directories(runtime_ + "/tilvar");
        fs::permissions(runtime_, fs::perms::owner_all);
        fs::permissions(runtime_ + "/tilvar", fs::perms::owner_all);
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR")) previousRuntime_ = previous;
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (previousRuntime_) {
            ::setenv("XDG_RUNTIME_DIR", previousRuntime_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        DesktopTest::TearDownTestSuite();
    }

    void TearDown() override {
        if (resident_) desktop_->stop(resident_);
        resident_ = nullptr;
        DesktopTest::TearDown();
    }

    fs::path socketPath() const { return controlSocketPath(desktop_->display()); }
    fs::path logPath() const { return desktop_->directory() + "/resident.log"; }
    std::string log() const { return readFile(logPath()); }

    // Starts the resident app and waits until it answers on its socket, by
    // which time its shortcuts are grabbed.
    void startResident() {
        fs::remove(logPath());
        resident_ = desktop_->spawn({TILVAR_EXECUTABLE, "daemon", "--print-messages"}, "resident");
        ASSERT_TRUE(waitForFolder(runtime_ + "/tilvar", [&] { return fs::exists(socketPath()); }))
            << log();
        // The socket file appears when it is bound, a moment before it
        // listens: a connection in between is refused, so ask again.
        ControlAnswer answer;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        do {
            answer = sendControlRequest(socketPath(), {{"command", "status"}}, 5000ms);
            if (answer.outcome != ControlAnswer::Outcome::notRunning) break;
            ::usleep(10'000);
        } while (std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(answer.outcome, ControlAnswer::Outcome::answered) << answer.problem << log();
    }

    // Waits until the resident has written `count` messages after its start line.
    bool waitForMessages(std::size_t count) {
        return waitForFolder(desktop_->directory(), [&] { return messages().size() >= count; });
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        std::istringstream stream(log());
        for (std::string line; std::getline(stream, line);) {
            if (line.rfind("tilvar: ", 0) == 0 && line.find("running on") == std::string::npos) {
                result.push_back(line.substr(8));
            }
        }
        return result;
    }

    // Runs tilvar with the desktop's environment and waits for it.
    CliRun tilvar(const std::vector<std::string>& args) {
        std::vector<std::string> argv{TILVAR_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        ProgramOptions options;
        options.environment = {{"DISPLAY", desktop_->display()}, {"XDG_CONFIG_HOME", configHome()}};
        options.timeout = std::chrono::seconds(15);
        options.mergeErrors = true;
        CliRun run = runProgram(argv, options);
        EXPECT_FALSE(run.timedOut) << "tilvar did not finish: " << run.out;
        return run;
    }
    std::string configHome() const { return desktop_->directory() + "/config"; }
    // The next start is a first start again (the tests of a group share
    // one settings folder).
    void forgetSettings() { fs::remove_all(configHome() + "/tilvar"); }

    // Presses keys as a user would.
    void press(const std::string& keys) {
        ChildProcess* xdotool = desktop_->spawn({"xdotool", "key", keys}, "xdotool");
        EXPECT_TRUE(xdotool->waitForExit(5000ms));
    }

    std::vector<xcb_window_t> threeWindows() {
        std::vector<xcb_window_t> windows;
        for (int i = 0; i < 3; ++i) {
            WindowRecipe recipe;
            recipe.title = "window " + std::to_string(i);
            recipe.client = {100.0 + 150 * i, 100.0 + 100 * i, 400, 300};
            windows.push_back(create(recipe));
        }
        EXPECT_TRUE(activate(*clients_, windows.back()));
        return windows;
    }
    std::map<xcb_window_t, Rect> framesOf(const std::vector<xcb_window_t>& windows) {
        std::map<xcb_window_t, Rect> frames;
        for (xcb_window_t w : windows)
            frames[w] = outerFrameOf(*clients_, w).value_or(Rect{});
        return frames;
    }

    static inline std::string runtime_;
    static inline std::optional<std::string> previousRuntime_;
    ChildProcess* resident_ = nullptr;
};

// Frames that tile the screen: inside it and overlapping no other.
void expectTiled(const std::map<xcb_window_t, Rect>& frames, const Rect& screen) {
    for (auto a = frames.begin(); a != frames.end(); ++a) {
        EXPECT_TRUE(screen.contains(a->second)) << a->second.description();
        for (auto b = std::next(a); b != frames.end(); ++b) {
            EXPECT_FALSE(a->second.overlaps(b->second))
                << a->second.description() << " / " << b->second.description();
        }
    }
}

TEST_F(ResidentApp, ShortcutsArrangeCycleAndUndo) {
    const std::vector<xcb_window_t> windows = threeWindows();
    const auto before = framesOf(windows);
    ASSERT_NO_FATAL_FAILURE(startResident());
    const Rect screen{0, 0, 1920, 1080};

    press("ctrl+alt+super+a");
    ASSERT_TRUE(waitForMessages(1)) << log();
    expectTiled(framesOf(windows), screen);
    // A second press within two seconds steps to the next layout.
    press("ctrl+alt+super+a");
    ASSERT_TRUE(waitForMessages(2)) << log();
    expectTiled(framesOf(windows), screen);
    press("ctrl+alt+super+z");
    ASSERT_TRUE(waitForMessages(3)) << log();
    EXPECT_EQ(framesOf(windows), before);

    const auto said = messages();
    const std::string undoHint = " \u00B7 Ctrl+Alt+Super+Z to undo";
    EXPECT_EQ(said[0].rfind("Arranged 3 windows \u00B7 ", 0), 0u) << said[0];
    EXPECT_TRUE(said[0].ends_with(undoHint)) << said[0];
    EXPECT_EQ(said[1].rfind("Arranged 3 windows \u00B7 ", 0), 0u) << said[1];
    EXPECT_NE(said[0], said[1]) << "the second press shows another layout";
    EXPECT_EQ(said[2], "Restored 3 windows");
}

TEST_F(ResidentApp, OneInstancePerDisplay) {
    ASSERT_NO_FATAL_FAILURE(startResident());
    CliRun second = tilvar({});
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, "tilvar is already running on " + desktop_->display() + ".\n");
    // The first one still serves.
    CliRun status = tilvar({"status", "--json"});
    ASSERT_EQ(status.status, 0) << status.out;
    json answer = json::parse(status.out);
    EXPECT_EQ(answer["running"], true);
    EXPECT_EQ(answer["pid"], resident_->pid());

    // Once it stops, its socket goes with it and the next start serves.
    desktop_->stop(resident_);
    resident_ = nullptr;
    EXPECT_FALSE(fs::exists(socketPath()));
    EXPECT_EQ(json::parse(tilvar({"status", "--json"}).out)["running"], false);
}

TEST_F(ResidentApp, CommandsGoThroughTheControlSocket) {
    const std::vector<xcb_window_t> windows = threeWindows();
    const xcb_window_t focused = windows.back();
    const auto before = framesOf(windows);

    // Without the resident app an action runs once here, and says what it can't do.
    CliRun once = tilvar({"action", "maximize"});
    EXPECT_EQ(once.status, 0);
    EXPECT_NE(once.out.find("Maximize \u00B7 TestApp\n"), std::string::npos) << once.out;
    EXPECT_NE(once.out.find("undo, layout cycling and repeated presses need the running app"),
              std::string::npos)
        << once.out;
    // The visible frame less the gaps (icewm's taskbar takes the bottom 26 pixels).
    const Rect visible = Displays::all(*kit_).at(0).visibleFrame;
    EXPECT_EQ(framesOf(windows)[focused],
              (Rect{visible.x + 8, visible.y + 8, visible.w - 16, visible.h - 16}));
    EXPECT_EQ(tilvar({"undo"}).status, 1);

    ASSERT_NO_FATAL_FAILURE(startResident());
    CliRun run = tilvar({"action", "leftHalf"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Left \u00B7 TestApp\n");
    EXPECT_EQ(framesOf(windows)[focused], (Rect{8, 8, 948, 1064}));
    run = tilvar({"action", "leftHalf"});  // a quick repeat takes two thirds
    EXPECT_NEAR(framesOf(windows)[focused].w, 1904 * 2.0 / 3 - 4, 1) << run.out;
    run = tilvar({"action", "restore"});
    EXPECT_EQ(run.out, "Restore \u00B7 TestApp\n") << log();
    EXPECT_EQ(framesOf(windows)[focused], (Rect{8, 8, 1904, 1064}));

    run = tilvar({"layout", "columns"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Arranged 3 windows \u00B7 Columns \u00B7 Ctrl+Alt+Super+Z to undo\n");
    expectTiled(framesOf(windows), {0, 0, 1920, 1080});
    run = tilvar({"undo", "--json"});
    json answer = json::parse(run.out);
    EXPECT_EQ(answer["outcome"], "restored");
    EXPECT_EQ(answer["message"], "Restored 3 windows");
    EXPECT_EQ(framesOf(windows)[focused], (Rect{8, 8, 1904, 1064}));
    EXPECT_EQ(framesOf(windows)[windows[0]], before.at(windows[0]));
    EXPECT_EQ(tilvar({"undo"}).out, "Nothing to undo\n");

    // Requests it does not understand are refused; it goes on serving.
    for (const json& request : {json{{"command", "dance"}}, json{{"command", "layout"}},
                                json{{"command", "action"}, {"action", "LeftHalf"}}}) {
        ControlAnswer refused = sendControlRequest(socketPath(), request, 5000ms);
        EXPECT_EQ(refused.outcome, ControlAnswer::Outcome::answered);
        EXPECT_EQ(refused.answer["ok"], false) << request;
    }
    CliRun status = tilvar({"status"});
    EXPECT_NE(status.out.find("tilvar is running on " + desktop_->display()), std::string::npos)
        << status.out;
    EXPECT_NE(status.out.find("  arrange" + std::string(17, ' ') + "Ctrl+Alt+Super+A\n"),
              std::string::npos)
        << status.out;
}

// Scripts binding keys read one answer, whoever carried the command out.
TEST_F(ResidentApp, OneJsonAnswerWithAndWithoutTheRunningApp) {
    const std::vector<xcb_window_t> windows = threeWindows();
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> keys;  // beyond ok, outcome, message, shown, running
    } rows[] = {
        {"arrange",
         {"arrange", "--layout", "columns", "--json"},
         {"displayName", "report", "targets", "frames", "windows"}},
        {"window action", {"action", "leftHalf", "--json"}, {}},
        {"undo", {"undo", "--json"}, {}},
    };
    auto keysOf = [](const json& answer) {
        std::set<std::string> keys;
        for (const auto& [key, value] : answer.items())
            keys.insert(key);
        return keys;
    };
    for (bool running : {false, true}) {
        if (running) {
            ASSERT_NO_FATAL_FAILURE(startResident());
        }
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (running ? ", running" : ", run once"));
            CliRun run = tilvar(row.args);
            // Run once, the note on standard error follows the answer line.
            json answer = json::parse(run.out.substr(0, run.out.find('\n')));
            std::set<std::string> expected{"ok", "outcome", "message", "shown", "running"};
            expected.insert(row.keys.begin(), row.keys.end());
            EXPECT_EQ(keysOf(answer), expected) << answer;
            EXPECT_EQ(answer["ok"], true);
            EXPECT_EQ(answer["running"], running);
        }
    }
    (void)windows;
}

// The keycode that types `keysym` without Shift, from the server's mapping.
xcb_keycode_t keycodeOf(Connection& connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection.xcb());
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeDeleter> mapping(
        xcb_get_keyboard_mapping_reply(
            connection.xcb(),
            xcb_get_keyboard_mapping(connection.xcb(), setup->min_keycode,
                                     static_cast<std::uint8_t>(count)),
            nullptr));
    if (!mapping) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
        if (syms[i * perCode] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + i);
    }
    return 0;
}

TEST_F(ResidentApp, FirstStartTellsWhichShortcutsAnotherProgramHolds) {
    // Another program holds Ctrl+Alt+J, the default preset's Bottom Left,
    // before tilvar ever started here (the window manager may hold more).
    const xcb_keycode_t j = keycodeOf(*clients_, 0x006a);
    ASSERT_NE(j, 0);
    std::unique_ptr<xcb_generic_error_t, FreeDeleter> grabError(xcb_request_check(
        clients_->xcb(), xcb_grab_key_checked(clients_->xcb(), 0, clients_->root(),
                                              XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, j,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    ASSERT_EQ(grabError, nullptr);

    forgetSettings();
    ASSERT_NO_FATAL_FAILURE(startResident());
    const std::string said = log();
    EXPECT_NE(said.find("\n  Another program holds "), std::string::npos) << said;
    EXPECT_NE(said.find("Ctrl+Alt+J (Bottom Left)"), std::string::npos) << said;

    CliRun run = tilvar({"status", "--json"});
    ASSERT_EQ(run.status, 0) << run.out;
    const json status = json::parse(run.out);
    const json& held = status["heldShortcuts"];
    ASSERT_TRUE(held.is_object()) << status;
    EXPECT_EQ(held["preset"], "rectangle");
    const auto& names = held["held"];
    EXPECT_NE(std::find(names.begin(), names.end(), "window-bottomLeft"), names.end()) << held;
    EXPECT_EQ(held["offers"], json::array({"spectacle", "none"}));
    for (const json& entry : status["shortcuts"]) {
        if (entry["name"] == "window-bottomLeft") {
            EXPECT_EQ(entry["held"], true) << entry;
            EXPECT_EQ(entry["title"], "Bottom Left");
        }
        if (entry["name"] == "arrange") {
            EXPECT_EQ(entry["held"], false) << entry;
        }
    }
    CliRun text = tilvar({"status"});
    EXPECT_NE(text.out.find("Settings \u203A Shortcuts can switch the window shortcuts to "
                            "Alt+Super + arrows or turn them off."),
              std::string::npos)
        << text.out;

    // The second start says nothing of it; status still does.
    desktop_->stop(resident_);
    resident_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(startResident());
    EXPECT_EQ(log().find("Another program holds"), std::string::npos) << log();
    EXPECT_TRUE(json::parse(tilvar({"status", "--json"}).out)["heldShortcuts"].is_object());
    xcb_ungrab_key(clients_->xcb(), j, clients_->root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    clients_->flush();
}

// The active window when it is tilvar's settings window.
std::optional<xcb_window_t> activeSettingsWindow(Connection& connection) {
    auto active = activeWindow(connection);
    if (!active) return std::nullopt;
    auto title = Property::read(connection, *active, connection.atoms()._NET_WM_NAME).string();
    if (title != "tilvar Settings") return std::nullopt;
    return active;
}

// `tilvar windows` lists exactly what `tilvar arrange --dry-run` would
// arrange, run once or by the running tilvar, and says why it leaves out an
// ignored application and tilvar's own settings window.
TEST_F(ResidentApp, WindowsListsWhatTheDryRunArrangesAndWhyItLeavesTheRestOut) {
    const std::vector<xcb_window_t> windows = threeWindows();
    WindowRecipe ignoredRecipe;
    ignoredRecipe.title = "ignored";
    ignoredRecipe.appID = "IgnoredApp";
    ignoredRecipe.client = {900, 500, 400, 300};
    const xcb_window_t ignored = create(ignoredRecipe);
    forgetSettings();
    fs::create_directories(configHome() + "/tilvar");
    std::ofstream(configHome() + "/tilvar/settings.json")
        << R"({"excludedBundleIDs": ["IgnoredApp"]})";

    auto reasonOf = [](const json& listing, xcb_window_t window) -> std::string {
        for (const json& skipped : listing["skipped"])
            if (skipped["id"] == window) return skipped.value("reason", "");
        return "not left out";
    };
    auto expectAgreement = [&](std::optional<xcb_window_t> own) {
        const CliRun listed = tilvar({"windows", "--json"});
        ASSERT_EQ(listed.status, 0) << listed.out;
        const json listing = json::parse(listed.out.substr(0, listed.out.find('\n')));
        const CliRun planned = tilvar({"arrange", "--dry-run", "--json"});
        ASSERT_EQ(planned.status, 0) << planned.out;
        const json plan = json::parse(planned.out.substr(0, planned.out.find('\n')));
        std::set<xcb_window_t> listedIDs;
        for (const json& window : listing["windows"])
            listedIDs.insert(window["id"].get<xcb_window_t>());
        std::set<xcb_window_t> plannedIDs;
        for (const json& id : plan["windowIDs"])
            plannedIDs.insert(id.get<xcb_window_t>());
        EXPECT_EQ(listedIDs, plannedIDs) << listing << plan;
        EXPECT_EQ(listedIDs, std::set<xcb_window_t>(windows.begin(), windows.end()));
        EXPECT_EQ(reasonOf(listing, ignored), "ignored app") << listing;
        if (own) {
            EXPECT_EQ(reasonOf(listing, *own), "tilvar's own") << listing;
        }
        const CliRun text = tilvar({"windows"});
        EXPECT_NE(text.out.find(" IgnoredApp: ignored app\n"), std::string::npos) << text.out;
    };
    {
        SCOPED_TRACE("run once");
        expectAgreement(std::nullopt);
    }
    ASSERT_NO_FATAL_FAILURE(startResident());
    ASSERT_EQ(tilvar({"settings"}).status, 0);
    std::optional<xcb_window_t> settings;
    ASSERT_TRUE(waitUntil(*clients_, [&] {
        settings = activeSettingsWindow(*clients_);
        return settings.has_value();
    })) << log();
    {
        SCOPED_TRACE("answered by the running tilvar");
        expectAgreement(settings);
    }
    forgetSettings();
}

TEST_F(ResidentApp, SettingsWindowOpensOnAPaneComesBackOnASecondStartAndReturnsTheFocus) {
    // Without a running tilvar there is no window to open.
    CliRun refused = tilvar({"settings", "--pane", "about"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("tilvar isn't running, so it has no settings window to open."),
              std::string::npos)
        << refused.out;
    EXPECT_EQ(tilvar({"settings", "--pane", "colours"}).status, 2);

    const xcb_window_t editor = threeWindows().back();  // active
    ASSERT_NO_FATAL_FAILURE(startResident());
    CliRun shown = tilvar({"settings", "--pane", "about"});
    EXPECT_EQ(shown.status, 0) << shown.out;
    ASSERT_TRUE(waitUntil(*clients_, [&] { return activeSettingsWindow(*clients_).has_value(); }))
        << log();
    // The window says which pane it shows.
    ControlAnswer pane =
        sendControlRequest(socketPath(), {{"command", "settings"}, {"pane", "about"}}, 5000ms);
    EXPECT_EQ(pane.answer.value("pane", ""), "about") << pane.answer;
    for (const json& request : {json{{"command", "settings"}, {"pane", "About"}},
                                json{{"command", "settings"}, {"pane", 3}}}) {
        ControlAnswer refused = sendControlRequest(socketPath(), request, 5000ms);
        EXPECT_EQ(refused.answer.value("ok", true), false) << request << refused.answer;
    }

    // Ctrl+W closes it, and the window the user was in is active again.
    press("ctrl+w");
    ASSERT_TRUE(waitUntil(*clients_, [&] { return activeWindow(*clients_) == editor; })) << log();

    // Starting tilvar again brings the window back and exits.
    CliRun second = tilvar({});
    EXPECT_EQ(second.status, 0) << second.out;
    ASSERT_TRUE(waitUntil(*clients_, [&] { return activeSettingsWindow(*clients_).has_value(); }))
        << log() << second.out;
    press("ctrl+w");
    ASSERT_TRUE(waitUntil(*clients_, [&] { return activeWindow(*clients_) == editor; })) << log();
}

// CPU time the process has used so far, in clock ticks.
long cpuTicks(pid_t pid) {
    std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stol(field);  // utime, stime
    return ticks;
}

std::size_t openDescriptors(pid_t pid) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        ++count;
    return count;
}

// About as many idle connections as one process may hold descriptors: the
// app stays small and quiet, still answers, and serves normally once they go.
TEST_F(ResidentApp, ManyIdleConnectionsLeaveItAnswering) {
    ASSERT_NO_FATAL_FAILURE(startResident());
    // Raised here only, after the app started with the usual 1024.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit raised = saved;
    raised.rlim_cur = std::min<rlim_t>(saved.rlim_max, 4096);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);
    if (raised.rlim_cur < 1200) GTEST_SKIP() << "cannot open 1,100 descriptors here";

    std::vector<int> idle;
    for (int i = 0; i < 1100; ++i) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
            << "connection " << i << ": " << std::strerror(errno);
        idle.push_back(fd);
    }

    CliRun status = tilvar({"status", "--json"});
    EXPECT_EQ(status.status, 0) << status.out;
    EXPECT_EQ(json::parse(status.out, nullptr, false).value("running", false), true) << status.out;
    EXPECT_LT(openDescriptors(resident_->pid()), 200u);
    const long before = cpuTicks(resident_->pid());
    ::usleep(2000 * 1000);
    const long used = cpuTicks(resident_->pid()) - before;
    EXPECT_LE(used, 2 * ::sysconf(_SC_CLK_TCK) / 20) << "more than 5 % of a CPU while idle";

    for (int fd : idle)
        ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    CliRun after = tilvar({"layout", "columns"});
    EXPECT_NE(after.out.find("No windows to arrange on "), std::string::npos) << after.out;
    EXPECT_EQ(tilvar({"status"}).status, 0);
}

// A stopped app keeps its socket but answers nobody: that is not "not running".
TEST_F(ResidentApp, StatusTellsAnAppThatDoesNotAnswerFromOneThatIsNotRunning) {
    ASSERT_NO_FATAL_FAILURE(startResident());
    ASSERT_EQ(::kill(resident_->pid(), SIGSTOP), 0);
    CliRun status = tilvar({"status"});
    ::kill(resident_->pid(), SIGCONT);
    EXPECT_EQ(status.status, 1) << status.out;
    EXPECT_NE(status.out.find("tilvar is running on " + desktop_->display() +
                              " but did not answer: the running tilvar did not answer in time"),
              std::string::npos)
        << status.out;
    EXPECT_EQ(status.out.find("not running"), std::string::npos) << status.out;
    EXPECT_EQ(tilvar({"status"}).status, 0) << "answers again once it runs";
}

TEST_F(ResidentApp, CorruptSettingsFileIsKeptAsideAndReported) {
    const fs::path settings = desktop_->directory() + "/config/tilvar/settings.json";
    fs::create_directories(settings.parent_path());
    std::ofstream(settings) << "{\"gap\": 4,";
    // Commands that only read it leave it where it is.
    CliRun status = tilvar({"status"});
    EXPECT_NE(status.out.find("tilvar: The settings file " + settings.string() +
                              " can't be used: it is not valid JSON. It is left as it is"),
              std::string::npos)
        << status.out;
    EXPECT_EQ(readFile(settings), "{\"gap\": 4,");

    ASSERT_NO_FATAL_FAILURE(startResident());
    ASSERT_TRUE(waitForMessages(1)) << log();
    const std::string said = messages().front();
    EXPECT_EQ(said.rfind("The settings file " + settings.string() +
                             " can't be used: it is not valid JSON. It was moved to " +
                             settings.string() + ".corrupt-",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find(", and tilvar uses the default settings."), std::string::npos) << said;
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(settings.parent_path()))
        if (entry.path().filename().string().starts_with("settings.json.corrupt-"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), "{\"gap\": 4,");
    EXPECT_NE(said.find(aside[0].string()), std::string::npos) << said;
    fs::remove_all(settings.parent_path());
}

// Launch at login follows tilvar: an entry that starts it by its bare name
// starts this very program after the resident's start, with its arguments
// and other keys kept. A command run once leaves the entry alone.
TEST_F(ResidentApp, StartPointsLaunchAtLoginAtThisProgram) {
    const fs::path entry = configHome() + "/autostart/tilvar.desktop";
    fs::create_directories(entry.parent_path());
    auto entryText = [](const std::string& exec) {
        return "[Desktop Entry]\nType=Application\nName=tilvar\nExec=" + exec +
               " daemon\nX-GNOME-Autostart-Delay=5\n";
    };
    std::ofstream(entry) << entryText("tilvar");
    tilvar({"status"});
    EXPECT_EQ(readFile(entry), entryText("tilvar"));

    ASSERT_NO_FATAL_FAILURE(startResident());
    EXPECT_EQ(readFile(entry), entryText(execArgument(fs::canonical(TILVAR_EXECUTABLE).string())));
    fs::remove_all(entry.parent_path());
}

// A FIFO as the launch-at-login entry once held the resident in open()
// while it started, so it never answered; out-of-range settings went to
// the planner as they were. Now it starts, says what it found, and leaves
// the FIFO a FIFO; the arrangement stays on the screen.
TEST_F(ResidentApp, HostileFilesNeitherBlockTheStartNorReachThePlan) {
    const fs::path entry = configHome() + "/autostart/tilvar.desktop";
    const fs::path settings = configHome() + "/tilvar/settings.json";
    fs::create_directories(entry.parent_path());
    fs::create_directories(settings.parent_path());
    ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0);
    std::ofstream(settings) << R"({"gap": 1e300, "outerMargin": -1e300, "masterRatio": 1e300,)"
                               R"( "maxWindows": -2147483648})";

    ASSERT_NO_FATAL_FAILURE(startResident());
    ASSERT_TRUE(waitForMessages(1)) << log();
    const std::string said = log();
    for (const char* name : {"gap", "outerMargin", "masterRatio", "maxWindows"})
        EXPECT_NE(said.find(std::string("The setting ") + name + " is "), std::string::npos)
            << said;
    EXPECT_NE(said.find(entry.string() + " is not an autostart entry: it is a FIFO"),
              std::string::npos)
        << said;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(entry)));

    const std::vector<xcb_window_t> windows = threeWindows();
    CliRun run = tilvar({"arrange"});
    EXPECT_EQ(run.status, 0) << run.out;
    // maxWindows came in as 2: two windows are placed, the third stays.
    for (const auto& [window, frame] : framesOf(windows))
        EXPECT_TRUE(Rect(0, 0, 1920, 1080).contains(frame)) << frame.description();
    EXPECT_NE(run.out.find("Arranged 2 windows"), std::string::npos) << run.out;
    fs::remove_all(entry.parent_path());
    fs::remove_all(settings.parent_path());
}

// When the X server dies, Qt ends the process before tilvar's own shutdown;
// the socket file must go all the same. It raced, so a few rounds.
TEST(ResidentAppServerDeath, SocketFileGoesWithTheProcess) {
    std::string pattern = (fs::temp_directory_path() / "tilvar-runtime.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path runtime = pattern;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto desktop = VirtualDesktop::start({});
        ASSERT_TRUE(desktop);
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            std::string variable = *entry;
            if (variable.rfind("DISPLAY=", 0) != 0 && variable.rfind("XDG_", 0) != 0)
                variables.push_back(variable);
        }
        variables.push_back("DISPLAY=" + desktop->display());
        variables.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        variables.push_back("XDG_CONFIG_HOME=" + desktop->directory() + "/config");
        const fs::path socket = runtime / "tilvar" / socketFileName(desktop->display());
        const std::string log = runtime.string() + "/resident.log";
        fs::create_directories(runtime / "tilvar");
        fs::permissions(runtime / "tilvar", fs::perms::owner_all);
        auto resident =
            ChildProcess::spawn({TILVAR_EXECUTABLE, "daemon", "--print-messages"}, variables, log);
        ASSERT_TRUE(resident);
        ASSERT_TRUE(waitForFolder(runtime / "tilvar", [&] {
            return sendControlRequest(socket, {{"command", "status"}}, 1000ms).outcome ==
                   ControlAnswer::Outcome::answered;
        })) << readFile(log);

        desktop.reset();  // the window manager and the X server go away
        EXPECT_TRUE(resident->waitForExit(10000ms)) << readFile(log);
        EXPECT_FALSE(fs::exists(fs::symlink_status(socket))) << readFile(log);
    }
    fs::remove_all(runtime);
}

// The tray menu's windows of process `pid`: mapped override-redirect
// top-level windows at least as wide as the menu's card.
std::vector<Rect> menuWindowsOf(Connection& c, pid_t pid) {
    std::vector<Rect> found;
    auto tree = xcb_query_tree_reply(c.xcb(), xcb_query_tree(c.xcb(), c.root()), nullptr);
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t window = children[i];
        auto attributes = xcb_get_window_attributes_reply(
            c.xcb(), xcb_get_window_attributes(c.xcb(), window), nullptr);
        const bool popup = attributes && attributes->override_redirect &&
                           attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!popup) continue;
        // The confirmation overlay is ours and override-redirect too (a first
        // start shows it for the taken shortcuts): a tooltip, not a menu.
        auto types = Property::read(c, window, c.atoms()._NET_WM_WINDOW_TYPE).atoms();
        if (types && std::find(types->begin(), types->end(),
                               atom(c, "_NET_WM_WINDOW_TYPE_TOOLTIP")) != types->end()) {
            continue;
        }
        auto owner = xcb_get_property_reply(
            c.xcb(),
            xcb_get_property(c.xcb(), 0, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        const bool ours = owner && xcb_get_property_value_length(owner) == 4 &&
                          *static_cast<std::uint32_t*>(xcb_get_property_value(owner)) ==
                              static_cast<std::uint32_t>(pid);
        std::free(owner);
        auto geometry = xcb_get_geometry_reply(c.xcb(), xcb_get_geometry(c.xcb(), window), nullptr);
        if (ours && geometry && geometry->width >= 300) {
            found.push_back({double(geometry->x), double(geometry->y), double(geometry->width),
                             double(geometry->height)});
        }
        std::free(geometry);
    }
    std::free(tree);
    return found;
}

TEST_F(ResidentApp, MenuOpensAtThePointerWhereNoTrayIs) {
    threeWindows();
    CliRun alone = tilvar({"menu"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_NE(alone.out.find("tilvar isn't running, so it has no menu to open"), std::string::npos)
        << alone.out;

    ASSERT_NO_FATAL_FAILURE(startResident());
    json status = json::parse(tilvar({"status", "--json"}).out);
    EXPECT_EQ(status["tray"], (json{{"found", false}, {"iconShown", true}})) << status;
    EXPECT_NE(tilvar({"status"}).out.find("Tray: none found. `tilvar menu` opens the menu"),
              std::string::npos);

    ChildProcess* move = desktop_->spawn({"xdotool", "mousemove", "700", "200"}, "xdotool");
    ASSERT_TRUE(move->waitForExit(5000ms));
    CliRun run = tilvar({"menu"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
    std::vector<Rect> menus;
    ASSERT_TRUE(waitUntil(*clients_, [&] {
        menus = menuWindowsOf(*clients_, resident_->pid());
        return menus.size() == 1;
    })) << log();
    // Opened at the pointer, moved only as far as the screen demands.
    EXPECT_EQ(menus[0].x, 700);
    EXPECT_LE(menus[0].y, 200);
    EXPECT_TRUE(Rect(0, 0, 1920, 1080).contains(menus[0]));

    press("Escape");
    EXPECT_TRUE(
        waitUntil(*clients_, [&] { return menuWindowsOf(*clients_, resident_->pid()).empty(); }));
}

TEST_F(ResidentApp, TrayIconFollowsTheSetting) {
    const fs::path file = desktop_->directory() + "/config/tilvar/settings.json";
    auto setIcon = [&](bool shown) {
        json settings = fs::exists(file) ? json::parse(readFile(file)) : json::object();
        settings["showMenuBarIcon"] = shown;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << settings.dump();
    };
    setIcon(false);
    ASSERT_NO_FATAL_FAILURE(startResident());
    EXPECT_EQ(json::parse(tilvar({"status", "--json"}).out)["tray"]["iconShown"], false);
    // The menu still opens on request.
    EXPECT_EQ(tilvar({"menu"}).status, 0);
    EXPECT_TRUE(waitUntil(*clients_,
                          [&] { return menuWindowsOf(*clients_, resident_->pid()).size() == 1; }));
    press("Escape");
    setIcon(true);
}

}  // namespace
}  // namespace tilvar::testing
