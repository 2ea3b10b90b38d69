#pragma once

// The resident app's answers on its control socket. Requests (one JSON
// object each):
//   {"command": "arrange" | "nextLayout" | "previousLayout" | "rotate", "display"?: NAME}
//   {"command": "layout", "layout": "grid", "display"?: NAME}
//   {"command": "undo"}
//   {"command": "action", "action": "leftHalf"}
//   {"command": "status"}
//   {"command": "menu"}       opens the tray menu at the pointer
// A command is answered once it has ended:
//   {"ok": true, "outcome": "arranged", "message": "Arranged 3 windows · Grid", "shown": true}
// where "shown" tells whether the overlay showed the message; status is
// answered with statusJson() (status_report.h).

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/delegate/app_delegate.h"

namespace tilvar {

class ResidentControl {
  public:
    using Reply = std::function<void(nlohmann::json)>;
    // A connected display by name, uuid or number.
    using DisplayLookup = std::function<std::optional<DisplaySnapshot>(const std::string&)>;
    using StatusSource = std::function<nlohmann::json()>;

    // All must outlive this object.
    ResidentControl(AppDelegate& delegate, DisplayLookup findDisplay, StatusSource status)
        : delegate_(delegate), findDisplay_(std::move(findDisplay)), status_(std::move(status)) {}

    void handle(const nlohmann::json& request, const Reply& reply);
    // What "menu" does; without one the request is refused.
    void setMenuOpener(std::function<void()> open) { openMenu_ = std::move(open); }

  private:
    void arrange(ArrangeCoordinator::Action action, const nlohmann::json& request,
                 const Reply& reply);

    AppDelegate& delegate_;
    DisplayLookup findDisplay_;
    StatusSource status_;
    std::function<void()> openMenu_;
};

// The answer to a finished command.
nlohmann::json commandAnswer(const CommandReport& report);

}  // namespace tilvar
