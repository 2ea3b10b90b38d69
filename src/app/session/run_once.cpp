#include "app/session/run_once.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/delegate/message_presenter.h"
#include "app/session/command_requests.h"
#include "app/session/desktop_session.h"
#include "app/session/window_listing.h"
#include "app/x11/open_display.h"
#include "window_kit/connection.h"
#include "window_kit/poll_loop.h"

namespace tilvar {
namespace {

// The mover bounds its own waits; this only guards against a server that
// stops answering altogether.
constexpr std::chrono::seconds kAnswerTimeout{10};

// Keeps the messages: the answer carries the command's own, and the command
// line prints the others (a settings file that could not be read or saved).
class CollectingPresenter final : public MessagePresenter {
  public:
    void showMessage(const std::string& text, std::chrono::milliseconds) override {
        messages.push_back(text);
    }
    void showWindowAccessGuide(const std::string& problem) override { messages.push_back(problem); }
    std::vector<std::string> messages;
};

}  // namespace

std::optional<nlohmann::json> runOnce(const nlohmann::json& request, std::ostream& err) {
    std::unique_ptr<Connection> connection = openDisplay(err, true);
    if (!connection) return std::nullopt;
    PollLoop loop(*connection);
    CollectingPresenter presenter;
    DesktopSession session(*connection, {loop, presenter});
    CommandRequests requests(session.delegate(), [&session](const std::string& name) {
        return session.findDisplay(name);
    });
    requests.setWindowList([&session](const std::optional<std::string>& display) {
        return windowListingAnswer(session, display);
    });
    std::optional<nlohmann::json> answer;
    requests.handle(request, [&answer](nlohmann::json a) { answer = std::move(a); });
    if (!loop.runUntil([&answer] { return answer.has_value(); }, kAnswerTimeout)) {
        err << "The X server on " << connection->displayName() << " stopped answering.\n";
        return std::nullopt;
    }
    for (const std::string& message : presenter.messages) {
        if (message != answer->value("message", "")) err << message << "\n";
    }
    return answer;
}

}  // namespace tilvar
