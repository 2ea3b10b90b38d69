/*
 * Starts an isolated X desktop for tests: an Xvfb server in a new temporary directory, optional
 * RandR monitors set with xrandr, a window manager chosen by TILVAR_TEST_WM and an optional tint2
 * panel. VirtualDesktop::start runs these steps in a fixed order. The server's display number,
 * read back from Xvfb, goes into the environment that every later child receives. The window
 * manager must be ready before the panel starts. Each process runs as a ChildProcess in its own
 * process group and is kept in processes_, which the destructor stops in reverse order. waitUntil
 * and failOnXErrors give tests event-driven waiting and X error reporting on a Connection.
 */
#include "x11_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "window_kit/poll_loop.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"
#include "window_kit/window_access.h"

// environment() walks this to copy the test runner's variables into every child.
extern char** environ;

namespace tilvar::testing {
namespace {

// Builds the null-terminated char* array that execvpe takes. The pointers refer into `strings`, so
// those strings must outlive the result and must not be resized.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Reads the display number Xvfb writes once it accepts clients.
std::optional<std::string> readDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    // Xvfb started with -displayfd writes its display number followed by a newline, for example
    // "1\n", which gives "1".
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Keeps reading until the last byte is a newline, so a number split across reads, such as "1"
    // and then "2\n", joins into "12".
    while (number.empty() || number.back() != '\n') {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is recomputed on each pass from one fixed deadline, so repeated polls
        // never stretch the total wait beyond `timeout`.
        if (left.count() <= 0) return std::nullopt;
        pollfd descriptor{fd, POLLIN, 0};
        // A poll that times out or fails goes back to the deadline check instead of reading.
        if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[32];
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // End of file or a read error means Xvfb closed its end of the pipe before writing a full
        // line.
        if (got <= 0) return std::nullopt;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    // Drops the trailing newline.
    number.pop_back();
    return number;
}

// mkdtemp replaces the XXXXXX in place, so `pattern` ends up holding the new directory's path. An
// empty result on failure makes start give up.
std::string makeDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tilvar-x11-test.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Replaces any old content at `path` and returns the path, so a call can serve directly as a
// command-line argument, as in the i3 and herbstluftwm cases.
std::string rc(const std::string& text, const std::string& path) {
    std::ofstream(path) << text;
    return path;
}

// The children of `window`, none when it is gone.
std::vector<xcb_window_t> childrenOf(Connection& connection, xcb_window_t window) {
    // A null reply, for a window that no longer exists or an error, yields no children.
    auto tree =
        waitReply(connection.xcb(), xcb_query_tree_reply, xcb_query_tree(connection.xcb(), window));
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // The children array lives inside the reply, so it is copied out before `tree` frees it.
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// A panel reserving space, managed or not: i3 and herbstluftwm leave docks
// out of the client list, and i3 puts them in a frame of its own.
bool hasStrutClient(Connection& connection) {
    // Starts from _NET_CLIENT_LIST, which is empty when the property is unset, and adds every
    // top-level window and each of its direct children, which covers a dock placed one frame below
    // the root.
    auto clients =
        Property::read(connection, connection.root(), connection.atoms()._NET_CLIENT_LIST)
            .windows()
            .value_or(std::vector<xcb_window_t>{});
    for (xcb_window_t topLevel : childrenOf(connection, connection.root())) {
        clients.push_back(topLevel);
        for (xcb_window_t child : childrenOf(connection, topLevel))
            clients.push_back(child);
    }
    // Any window with readable _NET_WM_STRUT_PARTIAL cardinals counts, whichever program owns it.
    for (xcb_window_t client : clients) {
        if (Property::read(connection, client, connection.atoms()._NET_WM_STRUT_PARTIAL)
                .cardinals()) {
            return true;
        }
    }
    return false;
}

// Empty when the root has no readable _NET_CLIENT_LIST.
std::vector<xcb_window_t> listedClients(Connection& connection) {
    return Property::read(connection, connection.root(), connection.atoms()._NET_CLIENT_LIST)
        .windows()
        .value_or(std::vector<xcb_window_t>{});
}

// openbox and xfwm4 announce themselves before their event loop runs, and
// leave a window mapped in that moment unmanaged until the next event comes.
// Map probe windows until one is managed (each new one is such an event),
// then take them away again.
bool waitForEventLoop(Connection& connection) {
    // Collects every probe created, so all of them are destroyed whether or not one got managed.
    std::vector<xcb_window_t> probes;
    // Re-reads the client list on each call; true once any probe appears in it.
    auto anyListed = [&] {
        auto clients = listedClients(connection);
        return std::any_of(probes.begin(), probes.end(), [&](xcb_window_t probe) {
            return std::find(clients.begin(), clients.end(), probe) != clients.end();
        });
    };
    bool managed = false;
    // At most 50 probes with 200 ms each, so about 10 seconds in all.
    for (int attempt = 0; attempt < 50 && !managed; ++attempt) {
        xcb_window_t probe = xcb_generate_id(connection.xcb());
        xcb_create_window(connection.xcb(), XCB_COPY_FROM_PARENT, probe, connection.root(), 0, 0,
                          200, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0,
                          nullptr);
        xcb_map_window(connection.xcb(), probe);
        connection.flush();
        probes.push_back(probe);
        // startWindowManager selects property-change events on the root before calling this, so
        // updates to the client list arrive as events while waitUntil runs.
        managed = waitUntil(connection, anyListed, 200ms);
    }
    for (xcb_window_t probe : probes)
        xcb_destroy_window(connection.xcb(), probe);
    connection.flush();
    // After the probes are destroyed, waits up to the default 5 s until none is still listed, so
    // tests do not start with stale probe clients. The result is false if no probe was ever
    // managed.
    return managed && waitUntil(connection, [&] { return !anyListed(); });
}

// Whether a compositing manager owns the screen's _NET_WM_CM_S0 selection.
bool compositorRuns(Connection& connection) {
    xcb_connection_t* c = connection.xcb();
    // 13 is the length of "_NET_WM_CM_S0". With only_if_exists set to 0, the atom is created if
    // the server lacks it.
    auto reply = waitReply(c, xcb_intern_atom_reply, xcb_intern_atom(c, 0, 13, "_NET_WM_CM_S0"));
    if (!reply) return false;
    auto owner =
        waitReply(c, xcb_get_selection_owner_reply, xcb_get_selection_owner(c, reply->atom));
    // A failed reply counts as no compositor, the same as an owner of None.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace

// An unset or empty variable selects openbox.
std::string testWindowManager() {
    const char* name = std::getenv("TILVAR_TEST_WM");
    return name != nullptr && *name != '\0' ? name : "openbox";
}

// Only herbstluftwm is treated as tiling.
bool windowManagerTiles() {
    return testWindowManager() == "herbstluftwm";
}

std::optional<ChildProcess> ChildProcess::spawn(const std::vector<std::string>& argv,
                                                const std::vector<std::string>& environment,
                                                const std::string& logPath, int inheritedFd) {
    // Both vectors and their pointer arrays are built before fork, so the child only has to
    // redirect descriptors and call exec.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = environment;
    std::vector<char*> argumentPointers = pointers(arguments);
    std::vector<char*> variablePointers = pointers(variables);
    // A failed fork yields nullopt. An exec failure in the child ends it with status 127, and
    // spawn still returns a ChildProcess.
    pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    // The child becomes the leader of a new group, so signals sent to -pid reach it and everything
    // it starts.
    if (pid == 0) {
        ::setpgid(0, 0);
        // Output is appended to the log, and stdin reads from /dev/null. If the log cannot be
        // opened, output goes to the test runner's stdout and stderr.
        int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int null = ::open("/dev/null", O_RDONLY);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        if (null >= 0) ::dup2(null, 0);
        // Clears close-on-exec on this one descriptor so it survives exec. startServer passes the
        // write end of its O_CLOEXEC pipe this way.
        if (inheritedFd >= 0) ::fcntl(inheritedFd, F_SETFD, 0);
        ::execvpe(argumentPointers[0], argumentPointers.data(), variablePointers.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);  // also here, so the group exists before anyone signals it
    // Both parent and child call setpgid, so the group exists whichever of them runs first.
    return ChildProcess(pid);
}

bool ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (reaped_) return true;
    // A pidfd becomes readable when the process exits, which lets poll wait up to `timeout`
    // without spinning. If pidfd_open fails, there is no wait, and only an exit that has already
    // happened is seen.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd >= 0) {
        pollfd descriptor{pidfd, POLLIN, 0};
        ::poll(&descriptor, 1, static_cast<int>(timeout.count()));
        ::close(pidfd);
    }
    int status = 0;
    // WNOHANG reaps only a process that has exited. Once reaped_ is set, later waits return at
    // once and pause, resume and stop send nothing, because the pid may belong to another process
    // after reaping.
    reaped_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
    return reaped_;
}

// The negative pid addresses the whole group that spawn created.
void ChildProcess::pause() {
    if (!reaped_) ::kill(-pid_, SIGSTOP);
}

void ChildProcess::resume() {
    if (!reaped_) ::kill(-pid_, SIGCONT);
}

// Sends SIGTERM first, waits 3 s, then uses SIGKILL.
void ChildProcess::stop() {
    if (reaped_) return;
    ::kill(-pid_, SIGTERM);
    ::kill(-pid_, SIGCONT);  // a paused group hears SIGTERM only then
    if (waitForExit(3000ms)) {
        ::kill(-pid_, SIGKILL);  // helpers the leader left behind (dbus-daemon)
        return;
    }
    ::kill(-pid_, SIGKILL);
    waitForExit(3000ms);
}

DesktopOptions twoMonitorsWithPanel() {
    DesktopOptions options;
    // 1920 + 1280 = 3200 pixels wide, and 1080 pixels high to fit the taller monitor. DP-2 starts
    // at x 1920 and is 56 pixels shorter.
    options.screen = {3200, 1080};
    options.monitors = {{"DP-1", {0, 0, 1920, 1080}, true}, {"DP-2", {1920, 0, 1280, 1024}, false}};
    // tint2 monitor 1 is the first in the server's order, which here is DP-1, since monitors are
    // created in vector order.
    options.panelMonitor = 1;
    return options;
}

std::unique_ptr<VirtualDesktop> VirtualDesktop::start(const DesktopOptions& options) {
    // Nothing may fall back to the display the tests were started from.
    ::unsetenv("DISPLAY");
    // The constructor is private, so make_unique cannot be used.
    std::unique_ptr<VirtualDesktop> desktop(new VirtualDesktop());
    // The name stays empty without a window manager, and windowManager() then reports "".
    desktop->windowManager_ = options.windowManager ? testWindowManager() : "";
    desktop->directory_ = makeDirectory();
    if (desktop->directory_.empty()) return nullptr;
    if (!desktop->startServer(options)) return nullptr;
    for (const MonitorSpec& monitor : options.monitors) {
        const Rect& f = monitor.frame;
        // The geometry is xrandr's width/mmwidth x height/mmheight +x+y, with the physical size
        // set to a quarter of the pixels. For example, DP-2 {1920, 0, 1280, 1024} gives
        // "1280/320x1024/256+1920+0".
        std::string geometry = std::to_string(int(f.w)) + "/" + std::to_string(int(f.w / 4)) + "x" +
                               std::to_string(int(f.h)) + "/" + std::to_string(int(f.h / 4)) + "+" +
                               std::to_string(int(f.x)) + "+" + std::to_string(int(f.y));
        // The first monitor takes the server's one output, which retires the
        // automatic monitor that covers the whole screen.
        std::string output = &monitor == &options.monitors.front() ? "screen" : "none";
        // A leading * marks the monitor as primary for xrandr.
        std::string name = (monitor.primary ? "*" : "") + monitor.name;
        // Each xrandr call finishes before the next begins, so the server's monitor order follows
        // options.monitors.
        if (!desktop->runToEnd({"xrandr", "--setmonitor", name, geometry, output}, "xrandr")) {
            return nullptr;
        }
    }
    // The window manager starts before the panel, so a running manager is present when tint2
    // starts.
    if (options.windowManager && !desktop->startWindowManager(options.compositor)) return nullptr;
    if (options.panelMonitor && !desktop->startPanel(*options.panelMonitor)) return nullptr;
    return desktop;
}

// The server was pushed first, so it is stopped after every client.
VirtualDesktop::~VirtualDesktop() {
    // Clients first, the server last.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it)
        (*it)->stop();
    // Removed only after every process has been stopped, since they log into this directory.
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

// Copies the runner's environment without the listed variables, then appends values that point
// into this desktop's directory.
std::vector<std::string> VirtualDesktop::environment() const {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string variable = *entry;
        bool replaced = false;
        for (const char* name : {"DISPLAY=", "HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
                                 "XDG_DATA_HOME=", "GSETTINGS_BACKEND=", "NO_AT_BRIDGE="}) {
            // rfind(name, 0) == 0 tests whether the entry starts with `name`.
            replaced = replaced || variable.rfind(name, 0) == 0;
        }
        if (!replaced) variables.push_back(variable);
    }
    // Window managers write their first-start configuration under $HOME
    // (fluxbox, icewm); metacity and marco would write GSettings to dconf.
    variables.push_back("HOME=" + directory_ + "/home");
    variables.push_back("XDG_DATA_HOME=" + directory_ + "/home/.local/share");
    variables.push_back("GSETTINGS_BACKEND=memory");
    variables.push_back("NO_AT_BRIDGE=1");
    // When startServer calls environment() for Xvfb, display_ is still empty, so Xvfb gets an
    // empty DISPLAY.
    variables.push_back("DISPLAY=" + display_);
    variables.push_back("XDG_CONFIG_HOME=" + directory_ + "/config");
    variables.push_back("XDG_CACHE_HOME=" + directory_ + "/cache");
    return variables;
}

bool VirtualDesktop::startServer(const DesktopOptions& options) {
    int fds[2];
    // O_CLOEXEC keeps both ends out of every child. spawn clears it only for the write end passed
    // to Xvfb.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::string size =
        std::to_string(int(options.screen.w)) + "x" + std::to_string(int(options.screen.h)) + "x24";
    std::vector<std::string> argv{"Xvfb",     "-screen",    "0",
                                  size,       "-nolisten",  "tcp",
                                  "-noreset", "-displayfd", std::to_string(fds[1])};
    // Without randr, the server starts with the RANDR extension disabled.
    if (!options.randr) {
        argv.push_back("-extension");
        argv.push_back("RANDR");
    }
    auto server = ChildProcess::spawn(argv, environment(), directory_ + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    // The parent's copy of the write end is closed first, so the read fails when Xvfb exits
    // without writing.
    if (!server) {
        ::close(fds[0]);
        return false;
    }
    // The server is stored before its number is read, so the destructor stops it even when startup
    // fails.
    processes_.push_back(std::make_unique<ChildProcess>(*server));
    auto number = readDisplayNumber(fds[0], 10000ms);
    ::close(fds[0]);
    if (!number) {
        ADD_FAILURE() << "Xvfb did not start; see " << directory_ << "/xvfb.log";
        return false;
    }
    // For example, "1" becomes ":1", which environment() then passes to every later child.
    display_ = ":" + *number;
    // These directories are created before any child that has HOME or XDG paths pointing into
    // them.
    std::filesystem::create_directories(directory_ + "/config");
    std::filesystem::create_directories(directory_ + "/cache");
    std::filesystem::create_directories(directory_ + "/home");
    return true;
}

// Blocks for up to 10 s. The process is not kept in processes_, and only finishing in time decides
// the result, not the exit status.
bool VirtualDesktop::runToEnd(const std::vector<std::string>& argv, const std::string& logName) {
    auto process = ChildProcess::spawn(argv, environment(), directory_ + "/" + logName + ".log");
    if (!process) return false;
    if (!process->waitForExit(10000ms)) {
        process->stop();
        ADD_FAILURE() << argv.front() << " did not finish";
        return false;
    }
    return true;
}

bool VirtualDesktop::startWindowManager(bool compositor) {
    std::vector<std::string> argv;
    // Each branch builds the command line. The managers that need a session bus run under
    // dbus-run-session.
    if (windowManager_ == "openbox") {
        argv = {"openbox", "--sm-disable"};
    } else if (windowManager_ == "xfwm4") {
        argv = {"dbus-run-session", "--", "xfwm4",
                compositor ? "--compositor=on" : "--compositor=off", "--sm-client-disable"};
    } else if (windowManager_ == "xfwm4-compositor") {
        // As Xfce starts it: GTK applications then draw their own shadows.
        argv = {"dbus-run-session", "--", "xfwm4", "--compositor=on", "--sm-client-disable"};
    } else if (windowManager_ == "icewm" || windowManager_ == "fluxbox" ||
               windowManager_ == "jwm") {
        // Both configuration files are written under the desktop's HOME before the manager reads
        // them at start.
        if (windowManager_ == "icewm") {
            // icewm holds the Super keys for its menu, which swallows every
            // Ctrl+Alt+Super shortcut; its users turn that off the same way.
            std::filesystem::create_directories(directory_ + "/home/.icewm");
            rc("Win95Keys=0\n", directory_ + "/home/.icewm/preferences");
        }
        if (windowManager_ == "fluxbox") {
            // Its style's background setter opens an error window on a bare
            // server, which would be one more window to arrange.
            std::filesystem::create_directories(directory_ + "/home/.fluxbox");
            rc("background: none\n", directory_ + "/home/.fluxbox/overlay");
            rc("session.styleOverlay: " + directory_ + "/home/.fluxbox/overlay\n",
               directory_ + "/home/.fluxbox/init");
        }
        // icewm, fluxbox and jwm start with no arguments.
        argv = {windowManager_};
    } else if (windowManager_ == "marco" || windowManager_ == "metacity") {
        // Both keep their settings in GSettings and want a session bus.
        argv = {"dbus-run-session", "--", windowManager_, "--sm-disable", "--no-composite"};
    } else if (windowManager_ == "i3") {
        // Every window floats, as the windows of an i3 user's floating rule
        // do: tiled ones stay in i3's tiles, which herbstluftwm shows.
        argv = {"i3", "-c",
                rc("# i3 config file (v4)\n"
                   "font pango:monospace 8\n"
                   "for_window [all] floating enable\n",
                   directory_ + "/i3.config")};
    } else if (windowManager_ == "herbstluftwm") {
        // Its own tiles, as it starts: no autostart, so no panel or keys.
        argv = {"herbstluftwm", "--autostart", rc("#!/bin/sh\n", directory_ + "/hlwm-autostart")};
        // herbstluftwm runs the autostart file as a program, so it gets owner permissions.
        std::filesystem::permissions(directory_ + "/hlwm-autostart",
                                     std::filesystem::perms::owner_all);
    } else if (windowManager_ == "awesome") {
        // The packaged configuration: floating windows and a bar at the top.
        argv = {"awesome"};
    } else if (windowManager_ == "kwin_x11") {
        // Without compositing, which Xvfb cannot do quickly.
        argv = {"env", "KWIN_COMPOSE=N", "dbus-run-session", "--", "kwin_x11"};
    } else {
        // An unknown name fails the test without starting anything.
        ADD_FAILURE() << "TILVAR_TEST_WM must be openbox, xfwm4, xfwm4-compositor, icewm, fluxbox, "
                         "jwm, marco, "
                         "metacity, i3, herbstluftwm, awesome or kwin_x11, not "
                      << windowManager_;
        return false;
    }
    // A separate connection used only to watch the manager come up.
    auto connection = Connection::open(display_.c_str());
    if (!connection) return false;
    // Keeping rootSelection until the function returns keeps property-change events on the root
    // selected for the waits below, including waitForEventLoop.
    auto rootSelection =
        connection->selectInput(connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    // Started through spawn, so it is stored in processes_ and logs to wm.log.
    windowManagerProcess_ = spawn(argv, "wm");
    if (windowManagerProcess_ == nullptr) return false;
    // Waits up to 15 s for WindowAccess::isTrusted to hold on this connection.
    bool ready = waitUntil(
        *connection, [&] { return WindowAccess::isTrusted(connection.get()); }, 15000ms);
    // Then checks that the manager actually manages new windows.
    ready = ready && waitForEventLoop(*connection);
    // Only the xfwm4 variants run a compositor, so only they wait for the selection.
    if (ready &&
        ((compositor && windowManager_ == "xfwm4") || windowManager_ == "xfwm4-compositor")) {
        // GTK decides at start whether the screen is composited: no
        // application may start before the compositor owns its selection.
        ready = waitUntil(
            *connection, [&] { return compositorRuns(*connection); }, 15000ms);
    }
    if (!ready)
        ADD_FAILURE() << windowManager_ << " did not start; see " << directory_ << "/wm.log";
    return ready;
}

bool VirtualDesktop::startPanel(int monitor) {
    // A panel 30 pixels high across the whole given monitor, at the bottom and in the top layer.
    // strut_policy follow_size makes it reserve its height.
    std::string config =
        rc("panel_items = TS\n"
           "panel_size = 100% 30\n"
           "panel_position = bottom center horizontal\n"
           "panel_monitor = " +
               std::to_string(monitor) +
               "\n"
               "panel_layer = top\n"
               "strut_policy = follow_size\n"
               "taskbar_name = 0\n",
           directory_ + "/tint2rc");
    // Opened before tint2 starts, with root property changes selected, so the wait below sees the
    // panel's windows appear.
    auto connection = Connection::open(display_.c_str());
    if (!connection) return false;
    auto rootSelection =
        connection->selectInput(connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    if (spawn({"tint2", "-c", config}, "panel") == nullptr) return false;
    // Waits up to 10 s for any window with a partial strut.
    bool ready = waitUntil(
        *connection, [&] { return hasStrutClient(*connection); }, 10000ms);
    if (!ready) ADD_FAILURE() << "tint2 reserved no strut; see " << directory_ << "/panel.log";
    return ready;
}

ChildProcess* VirtualDesktop::spawn(const std::vector<std::string>& argv,
                                    const std::string& logName) {
    auto process = ChildProcess::spawn(argv, environment(), directory_ + "/" + logName + ".log");
    if (!process) return nullptr;
    // Each entry is a unique_ptr, so the returned pointer stays valid while processes_ grows and
    // lasts until the desktop is destroyed.
    processes_.push_back(std::make_unique<ChildProcess>(*process));
    return processes_.back().get();
}

void VirtualDesktop::stop(ChildProcess* process) {
    // The process stays in processes_. The destructor's later stop sends nothing once the process
    // has been reaped.
    if (process != nullptr) process->stop();
}

bool waitUntil(Connection& connection, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout) {
    // Each call builds a new PollLoop on the connection.
    PollLoop loop(connection);
    return loop.runUntil(condition, timeout);
}

Subscription failOnXErrors(Connection& connection, std::string name) {
    // `name` is captured by value, so the callback keeps its own copy for as long as the
    // subscription lives.
    return connection.subscribe([name](const xcb_generic_event_t& event) {
        // A response type of 0 marks an X error in the event stream, and every other event is
        // ignored.
        if (eventType(event) != 0) return;
        // An error arrives in the same event buffer, so its bytes are read through the
        // xcb_generic_error_t layout.
        const auto& error = reinterpret_cast<const xcb_generic_error_t&>(event);
        ADD_FAILURE() << "X error on the " << name << " connection: code " << int(error.error_code)
                      << ", request " << int(error.major_code) << "." << int(error.minor_code)
                      << ", resource " << error.resource_id;
    });
}

}  // namespace tilvar::testing
