#pragma once

// The window backend over X11: the coordinator's displays are RandR
// monitors, its windows come from window discovery and its frames go out
// through the window mover. Runs on the thread of the connection's event
// loop; apply() completes from that loop (the app's, or a PollLoop).

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arrange_core/window_backend.h"
#include "window_kit/discovered_window.h"
#include "window_kit/display_info.h"
#include "window_kit/window_discovery.h"
#include "window_kit/window_mover.h"

namespace tilvar {

class Connection;
class FrontmostAppTracker;
class Scheduler;

class X11Backend final : public WindowBackend {
  public:
    // Both must outlive the backend and every apply() in progress.
    X11Backend(Connection& connection, Scheduler& scheduler);
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    // The display named by setTargetDisplay(), else the one under the pointer.
    std::optional<DisplaySnapshot> targetDisplay() override;
    // Discovery on the monitor whose uuid is `display.id`; empty when none has it.
    WindowSnapshot snapshot(const DisplaySnapshot& display,
                            std::optional<WindowID> focusedID) override;
    // Moves the windows of the latest snapshot, and any other window that
    // still exists (undo puts back windows the latest discovery left out,
    // e.g. as too small); every requested id comes back, absent when it
    // was not moved or could not be read back.
    void apply(const FrameTargets& targets, std::function<void(FrameReadBack)> completion) override;
    std::set<WindowID> keptMaximized() const override { return *keptMaximized_; }

    // Settings, pushed in by the owner.
    // Application ids (WM_CLASS class) whose windows are never arranged.
    void setExcludedBundleIDs(std::set<std::string> appIDs);
    const std::set<std::string>& excludedBundleIDs() const { return discovery_.excludedBundleIDs; }
    // Windows smaller than this are left alone ("too small"); 160x100 by default.
    void setMinimumWindowSize(Size size) { discovery_.minimumWindowSize = size; }
    // Display names of application ids (desktop entries); the id itself when unset.
    void setAppNameLookup(WindowDiscovery::AppNameLookup lookup);
    // How long the mover waits after the window manager's last answer; 60 ms
    // by default.
    void setSettleDelay(std::chrono::milliseconds delay) { mover_.settleDelay = delay; }
    // A display uuid that targetDisplay() answers with while it is connected
    // (absent again once it is not); nullopt: the display under the pointer.
    void setTargetDisplay(std::optional<std::string> uuid) { targetUUID_ = std::move(uuid); }

    // What the latest snapshot saw.
    const std::vector<SkippedWindow>& lastSkipped() const { return lastSkipped_; }
    // The mover's outcomes of the latest apply that completed.
    const std::vector<WindowMover::Outcome>& lastOutcomes() const { return lastOutcomes_; }

    // The active window, or, while a window of this process is active, the
    // tracker's last external one.
    std::optional<WindowID> focusedWindowID(const FrontmostAppTracker* tracker = nullptr) const;

    // A connected display by its name ("DP-1"), its uuid or its number.
    static std::optional<DisplayInfo> findDisplay(Connection& connection,
                                                  const std::string& nameOrID);
    static DisplaySnapshot snapshotOf(const DisplayInfo& display);

  private:
    Connection& connection_;
    WindowDiscovery discovery_;
    WindowMover mover_;
    std::optional<std::string> targetUUID_;
    // The windows of the latest snapshot, by id; replaced by every snapshot.
    std::map<WindowID, DiscoveredWindow> current_;
    std::vector<SkippedWindow> lastSkipped_;
    std::vector<WindowMover::Outcome> lastOutcomes_;
    // Of the apply completing; shared with the mover's completion, which may
    // outlive the backend.
    std::shared_ptr<std::set<WindowID>> keptMaximized_ = std::make_shared<std::set<WindowID>>();
    // Lets a completion that outlives the backend skip the bookkeeping.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tilvar
