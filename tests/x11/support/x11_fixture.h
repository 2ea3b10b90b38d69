#pragma once

// A fresh X server and window manager for each group of tests. The window
// manager comes from TILVAR_TEST_WM (see startWindowManager; openbox when
// unset). Tests never touch the display they were started from: DISPLAY is
// cleared and every connection names the server started here.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "window_kit/connection.h"

namespace tilvar::testing {

using namespace std::chrono_literals;

struct MonitorSpec {
    std::string name;
    Rect frame;
    bool primary = false;
};

struct DesktopOptions {
    Size screen{1920, 1080};
    // Empty: the server's one automatic monitor covering the screen. The
    // monitors are created in this order.
    std::vector<MonitorSpec> monitors;
    bool windowManager = true;
    // A 30-pixel tint2 panel at the bottom of this tint2 monitor number
    // (1-based, in the server's monitor order).
    std::optional<int> panelMonitor;
    bool randr = true;
    // xfwm4 with its compositor, as Xfce runs it (the others ignore this).
    bool compositor = false;
};

// Two monitors side by side, the left one primary with the panel along its
// bottom: a desk as many users have it.
DesktopOptions twoMonitorsWithPanel();

// A process we started, in a process group of its own.
class ChildProcess {
  public:
    static std::optional<ChildProcess> spawn(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& environment,
                                             const std::string& logPath, int inheritedFd = -1);
    // Waits for the process to exit by itself; false when it had to be killed.
    bool waitForExit(std::chrono::milliseconds timeout);
    // Stops and continues the whole group (SIGSTOP, SIGCONT): a window
    // manager that stalls, as one does on a loaded machine.
    void pause();
    void resume();
    // Ends the whole group: SIGTERM, then SIGKILL after a bound.
    void stop();
    pid_t pid() const { return pid_; }

  private:
    explicit ChildProcess(pid_t pid) : pid_(pid) {}
    pid_t pid_;
    bool reaped_ = false;
};

class VirtualDesktop {
  public:
    static std::unique_ptr<VirtualDesktop> start(const DesktopOptions& options);
    ~VirtualDesktop();

    const std::string& display() const { return display_; }
    const std::string& windowManager() const { return windowManager_; }
    const std::string& directory() const { return directory_; }
    // Absent without a window manager.
    ChildProcess* windowManagerProcess() const { return windowManagerProcess_; }
    // Starts a client on this display; it is stopped with the desktop at the
    // latest.
    ChildProcess* spawn(const std::vector<std::string>& argv, const std::string& logName);
    void stop(ChildProcess* process);

  private:
    VirtualDesktop() = default;
    bool startServer(const DesktopOptions& options);
    bool runToEnd(const std::vector<std::string>& argv, const std::string& logName);
    bool startWindowManager(bool compositor);
    bool startPanel(int monitor);
    std::vector<std::string> environment() const;

    std::string display_;
    std::string windowManager_;
    std::string directory_;
    std::vector<std::unique_ptr<ChildProcess>> processes_;
    ChildProcess* windowManagerProcess_ = nullptr;
};

// Runs the connection's events until `condition` holds; false after `timeout`.
bool waitUntil(Connection& connection, const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = 5000ms);

// Fails the current test on every X error that reaches the event queue.
Subscription failOnXErrors(Connection& connection, std::string name);

// The window manager named by TILVAR_TEST_WM.
std::string testWindowManager();
// Whether it keeps windows in tiles of its own (herbstluftwm as it starts),
// where nothing can move them.
bool windowManagerTiles();

}  // namespace tilvar::testing
