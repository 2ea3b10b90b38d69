/*
 * Parses one control request and routes it by its "command" text to the delegate or to the
 * optional callbacks set on CommandRequests. Each branch either replies at once or passes the
 * delegate a completion that replies. Fields are checked before anything runs, and a bad field
 * answers with controlError. Arrange-type commands share arrange, which resolves an optional
 * display, checks dryRun, and picks a preview, an arrangement on one display, or the default
 * arrangement.
 */
#include "app/session/command_requests.h"

#include "app/control/control_protocol.h"
#include "app/session/command_answer.h"
#include "arrange_core/arrange_vocabulary.h"
#include "layout_engine/layout_types.h"

namespace tilvar {
namespace {

using json = nlohmann::json;
using Action = ArrangeCoordinator::Action;

// The text under `key`, absent when missing or not text.
std::optional<std::string> textField(const json& request, const char* key) {
    // A present key holding a number or object is treated like a missing one, so callers report
    // both with the same error.
    auto found = request.find(key);
    if (found == request.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace

void CommandRequests::handle(const json& request, const Reply& reply) {
    auto command = textField(request, "command");
    if (!command) return reply(controlError("the request has no \"command\" text"));
    // The completion holds its own copy of reply, so it stays callable if the delegate finishes
    // after handle returns.
    auto answer = [reply](CommandReport report) { reply(commandAnswer(report)); };

    // Names that arrangeActionNamed recognises go straight to arrange, which reads the request's
    // display and dryRun fields.
    if (auto action = arrangeActionNamed(*command)) return arrange(*action, request, reply);
    if (*command == "layout") {
        auto raw = textField(request, "layout");
        // A missing layout and an unknown layout name get the same error.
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
    // Optional features are tested through their callbacks: when one was never set, the command
    // falls through to "unknown command" below.
    if (*command == "windows" && windowList_) return listWindows(request, reply);
    if (*command == "status" && status_) return reply(status_());
    if (*command == "menu" && openMenu_) {
        openMenu_();
        // Answers right after opening, with a report built from "opened", empty text and false.
        return reply(commandAnswer({"opened", "", false}));
    }
    if (*command == "settings" && windows_.showSettings) return showSettings(request, reply);
    if (*command == "reopen" && windows_.reopen) {
        windows_.reopen();
        return reply(json{{"ok", true}, {"outcome", "reopened"}});
    }
    reply(controlError("unknown command"));
}

void CommandRequests::showSettings(const json& request, const Reply& reply) {
    std::string pane = "general";
    // An absent pane means general, but a pane key that is not text is refused rather than
    // defaulted.
    if (request.contains("pane")) {
        auto named = textField(request, "pane");
        if (!named) return reply(controlError("\"pane\" must name a settings pane"));
        pane = *named;
    }
    auto shown = windows_.showSettings(pane);
    if (!shown) {
        return reply(controlError("no settings pane is called " + pane +
                                  "; the panes are general, layouts, shortcuts, apps, updates "
                                  "and about"));
    }
    // The reply carries the pane the settings window reports showing, not the raw request text.
    reply(json{{"ok", true}, {"outcome", "settingsShown"}, {"pane", *shown}});
}

void CommandRequests::listWindows(const json& request, const Reply& reply) {
    std::optional<std::string> display;
    // Same rule as for pane: absent means the arrange display, present but not text is an error.
    if (request.contains("display")) {
        display = textField(request, "display");
        if (!display) return reply(controlError("\"display\" must be a display's name"));
    }
    reply(windowList_(display));
}

void CommandRequests::arrange(Action action, const json& request, const Reply& reply) {
    std::optional<DisplaySnapshot> display;
    if (request.contains("display")) {
        auto name = textField(request, "display");
        if (!name) return reply(controlError("\"display\" must be a display's name"));
        // A name the lookup cannot resolve stops the request before the delegate is asked to do
        // anything.
        display = findDisplay_(*name);
        if (!display) return reply(controlError("no display is called " + *name));
    }
    auto dryRun = request.find("dryRun");
    // Only a JSON boolean is accepted; the text "true" or the number 1 is an error.
    if (dryRun != request.end() && !dryRun->is_boolean()) {
        return reply(controlError("\"dryRun\" must be true or false"));
    }
    if (dryRun != request.end() && *dryRun == true) {
        // A dry run answers from the report preview returns, with no completion.
        return reply(commandAnswer(delegate_.preview(action, display)));
    }
    auto answer = [reply](CommandReport report) { reply(commandAnswer(report)); };
    // With a display named, the arrangement targets it; otherwise performArrange is left to
    // choose.
    if (display) return delegate_.performArrangeOn(action, *display, answer);
    delegate_.performArrange(action, answer);
}

}  // namespace tilvar
