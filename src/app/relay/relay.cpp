/*
 * Sends a request to the tilvar running on $DISPLAY over its control socket. When no tilvar runs
 * there, or $DISPLAY is unset, it runs the request once in this process instead. The answer is
 * printed as a JSON line or as text. relay and relayToRunning both go through ask, which turns a
 * transport failure or a refused command into an exit status and a message on stderr. ask returns
 * the answer only when it is an object whose ok is true. finish marks whether the answer came from
 * the running app and maps its outcome to the exit status.
 */
#include "app/relay/relay.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "app/cli/command_result.h"
#include "app/cli/json_lines.h"
#include "app/control/control_client.h"
#include "app/control/control_paths.h"
#include "app/relay/answer_text.h"
#include "app/session/run_once.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

// An arrangement waits at most twice for the window manager; this only
// guards against an app that stopped answering altogether.
constexpr std::chrono::seconds kAnswerTimeout{10};

std::optional<std::string> displayName() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return std::nullopt;
    return std::string(display);
}

int exitStatusOf(const json& answer) {
    // The outcome is kept as JSON, so a missing or non-string outcome matches none of the names
    // and ends as nothingToDo.
    const json outcome = answer.value("outcome", json());
    if (outcome == "arranged" || outcome == "restored" || outcome == "moved" ||
        outcome == "atMinimumSize" || outcome == "preview" || outcome == "windows") {
        return exit_status::done;
    }
    if (outcome == "noWindowAccess") return exit_status::noWindowAccess;
    return exit_status::nothingToDo;
}

int finish(json answer, bool running, bool asJson, const AnswerPrinter& print) {
    // running is set before printing, so JSON output tells the running app's answer from a run
    // here.
    answer["running"] = running;
    if (asJson) {
        std::cout << toJsonLine(answer) << "\n";
    } else {
        print(answer, std::cout);
    }
    return exitStatusOf(answer);
}

// Whether the request changes something that the running app would have
// remembered (undo, cycling): then running once is worth a note.
bool acts(const json& request) {
    // A dry run or a windows listing changes nothing, so it gets no note. The dryRun key's
    // presence alone counts, whatever its value.
    return !request.contains("dryRun") && request.value("command", "") != "windows";
}

int runHere(const json& request, bool asJson, const AnswerPrinter& print) {
    std::optional<json> answer = runOnce(request, std::cerr);
    // No answer at all counts as no window access; an answer whose ok is not true is a refused
    // request.
    if (!answer) return exit_status::noWindowAccess;
    if (answer->value("ok", false) != true) {
        std::cerr << "tilvar: " << answer->value("error", "") << "\n";
        return exit_status::badUsage;
    }
    const int status = finish(*answer, false, asJson, print);
    // The note goes to stderr after the answer, so stdout holds only the answer, even with --json.
    if (acts(request)) std::cerr << kNotRunningNote << "\n";
    return status;
}

}  // namespace

const char* const kResidentProcessNote =
    "When tilvar runs on the display (`tilvar` alone starts it), the command goes to it and "
    "prints its message: a quick second press then steps to the next layout, remembered layouts "
    "and learned minimum sizes apply, and `tilvar undo` puts the windows back. Otherwise the "
    "command runs once here through the same steps and settings, without those.";

const char* const kNotRunningNote =
    "(tilvar isn't running, so this ran once on its own: undo, layout cycling and repeated "
    "presses need the running app. Start it with `tilvar`.)";

// The running app's answer to `request`, or the exit status when there is
// none to print; `notRunning` is what a missing app leads to.
std::variant<json, int> ask(const std::string& display, const json& request,
                            const std::function<int()>& notRunning) {
    ControlAnswer reply = sendControlRequest(controlSocketPath(display), request, kAnswerTimeout);
    switch (reply.outcome) {
        case ControlAnswer::Outcome::notRunning:
            return notRunning();
        case ControlAnswer::Outcome::failed:
            std::cerr << "tilvar runs on " << display << " but did not answer: " << reply.problem
                      << "\n";
            return exit_status::nothingToDo;
        case ControlAnswer::Outcome::answered:
            break;
    }
    // An answer that is not an object, or whose ok is anything but true, is a refusal. The error
    // text is shown only when it is a string.
    if (!reply.answer.is_object() || reply.answer["ok"] != true) {
        const json& error = reply.answer.is_object() ? reply.answer["error"] : json();
        std::cerr << "tilvar refused the command: "
                  << (error.is_string() ? error.get<std::string>() : "") << "\n";
        return exit_status::badUsage;
    }
    return std::move(reply.answer);
}

int relay(const json& request, bool asJson) {
    return relay(request, asJson, printAnswerText);
}

int relay(const json& request, bool asJson, const AnswerPrinter& print) {
    auto display = displayName();
    if (!display) return runHere(request, asJson, print);
    // A missing app falls back to runHere with the same printer, so the output looks the same
    // apart from running being false.
    auto answer = ask(*display, request, [&] { return runHere(request, asJson, print); });
    if (int* status = std::get_if<int>(&answer)) return *status;
    return finish(std::get<json>(std::move(answer)), true, asJson, print);
}

// Only for commands that need the running app. A missing app prints notRunning and gives
// nothingToDo, and an accepted answer is not printed at all.
int relayToRunning(const json& request, const char* notRunning) {
    auto refuse = [notRunning] {
        std::cerr << notRunning << "\n";
        return exit_status::nothingToDo;
    };
    auto display = displayName();
    if (!display) {
        std::cerr << "tilvar: no X11 display: $DISPLAY is not set.\n";
        return exit_status::noWindowAccess;
    }
    auto answer = ask(*display, request, refuse);
    if (int* status = std::get_if<int>(&answer)) return *status;
    return exit_status::done;
}

}  // namespace tilvar
