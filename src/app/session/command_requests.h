#pragma once

// Commands as JSON requests, carried out by the delegate: what the resident
// app answers on its control socket, and what a command run once hands to a
// delegate of its own. Requests (one JSON object each):
//   {"command": "arrange" | "nextLayout" | "previousLayout" | "rotate",
//    "display"?: NAME, "dryRun"?: true}
//   {"command": "layout", "layout": "grid", "display"?: NAME, "dryRun"?: true}
//   {"command": "undo"}
//   {"command": "action", "action": "leftHalf"}
//   {"command": "windows", "display"?: NAME}
//                                    what an arrangement would take
//                                    (window_listing.h; only where a
//                                    window list is given)
//   {"command": "status"}            (only where a status source is given)
//   {"command": "menu"}              opens the tray menu at the pointer (only
//                                    where a menu opener is given)
//   {"command": "settings", "pane"?: "about"}
//                                    shows the settings window (general by default)
//   {"command": "reopen"}            what starting tilvar again asks: the
//                                    settings, or the window-access guide
// The last two only where windows are given (the resident app).
// A command is answered once it has ended, with commandAnswer()
// (command_answer.h); a request that cannot be carried out with controlError().

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/delegate/app_delegate.h"

namespace tilvar {

class CommandRequests {
  public:
    using Reply = std::function<void(nlohmann::json)>;
    // A connected display by name, uuid or number.
    using DisplayLookup = std::function<std::optional<DisplaySnapshot>(const std::string&)>;
    using StatusSource = std::function<nlohmann::json()>;
    struct Windows {
        // Shows the settings window on the named pane and answers the pane
        // it shows; nothing for a name that is no pane.
        std::function<std::optional<std::string>(const std::string& pane)> showSettings;
        std::function<void()> reopen;
    };

    // All must outlive this object; without a status source, status requests
    // are refused, and without windows, settings and reopen requests.
    CommandRequests(AppDelegate& delegate, DisplayLookup findDisplay, StatusSource status = {})
        : delegate_(delegate), findDisplay_(std::move(findDisplay)), status_(std::move(status)) {}

    void setWindows(Windows windows) { windows_ = std::move(windows); }
    // What "windows" answers, for the named display or the arrange display.
    using WindowList = std::function<nlohmann::json(const std::optional<std::string>& display)>;
    void setWindowList(WindowList list) { windowList_ = std::move(list); }
    // What "menu" does: the resident app's menu at the pointer.
    void setMenuOpener(std::function<void()> open) { openMenu_ = std::move(open); }

    void handle(const nlohmann::json& request, const Reply& reply);

  private:
    void arrange(ArrangeCoordinator::Action action, const nlohmann::json& request,
                 const Reply& reply);
    void showSettings(const nlohmann::json& request, const Reply& reply);
    void listWindows(const nlohmann::json& request, const Reply& reply);

    AppDelegate& delegate_;
    DisplayLookup findDisplay_;
    StatusSource status_;
    std::function<void()> openMenu_;
    Windows windows_;
    WindowList windowList_;
};

}  // namespace tilvar
