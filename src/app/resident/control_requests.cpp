/*
 * Turns one decoded control-socket request into a call on the app delegate or the callbacks set on
 * this object. Every branch either replies at once (an error from controlError, the status report,
 * or a menu answer) or hands an `answer` wrapper to the delegate. That wrapper turns the
 * delegate's CommandReport into {ok, outcome, message, shown}. arrange, nextLayout,
 * previousLayout, rotate and layout all pass through arrange(), which targets one named display or
 * leaves the choice to the delegate.
 */
#include "app/resident/control_requests.h"

#include "app/control/control_protocol.h"
#include "layout_engine/layout_types.h"

namespace tilvar {
namespace {

using json = nlohmann::json;
using Action = ArrangeCoordinator::Action;

// The text under `key`, absent when missing or not text.
std::optional<std::string> textField(const json& request, const char* key) {
    // find() never inserts and never throws. A number under the key counts as absent, just like a
    // missing key.
    auto found = request.find(key);
    if (found == request.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<Action> arrangeAction(const std::string& command) {
    if (command == "arrange") return Action::arrange();
    if (command == "nextLayout") return Action::nextLayout();
    if (command == "previousLayout") return Action::previousLayout();
    if (command == "rotate") return Action::rotate();
    return std::nullopt;
}

}  // namespace

json commandAnswer(const CommandReport& report) {
    return {{"ok", true},
            {"outcome", report.outcome},
            {"message", report.text},
            {"shown", report.presented}};
}

void ResidentControl::handle(const json& request, const Reply& reply) {
    auto command = textField(request, "command");
    // A missing "command" and a non-text one get the same error.
    if (!command) return reply(controlError("the request has no \"command\" text"));
    // Holds its own copy of `reply`, so handing it to the delegate does not depend on the caller's
    // reference.
    auto answer = [reply](CommandReport report) { reply(commandAnswer(report)); };

    if (auto action = arrangeAction(*command)) return arrange(*action, request, reply);
    if (*command == "layout") {
        auto raw = textField(request, "layout");
        // A missing, non-text or unknown layout name all end in the same error.
        auto layout = raw ? layoutFromRawValue(*raw) : std::nullopt;
        if (!layout) return reply(controlError("\"layout\" must name a layout, e.g. \"grid\""));
        return arrange(Action::layout(*layout), request, reply);
    }
    if (*command == "undo") return delegate_.perform(Command::undo(), answer);
    if (*command == "action") {
        auto raw = textField(request, "action");
        auto action = raw ? windowActionFromRawValue(*raw) : std::nullopt;
        if (!action) {
            return reply(controlError("\"action\" must name a window action, e.g. \"leftHalf\""));
        }
        return delegate_.perform(Command::window(*action), answer);
    }
    if (*command == "status") return reply(status_());
    if (*command == "menu") {
        // Without setMenuOpener, "menu" is refused rather than ignored.
        if (!openMenu_) return reply(controlError("this tilvar has no menu"));
        openMenu_();
        return reply(commandAnswer({"menuOpened", "", true}));
    }
    reply(controlError("unknown command"));
}

void ResidentControl::arrange(Action action, const json& request, const Reply& reply) {
    auto answer = [reply](CommandReport report) { reply(commandAnswer(report)); };
    // Only a missing key falls back to the delegate's default. {"display": 3} is an error, not the
    // default.
    if (!request.contains("display")) return delegate_.performArrange(action, answer);
    auto name = textField(request, "display");
    if (!name) return reply(controlError("\"display\" must be a display's name"));
    auto display = findDisplay_(*name);
    if (!display) return reply(controlError("no display is called " + *name));
    delegate_.performArrangeOn(action, *display, answer);
}

}  // namespace tilvar
