/*
 * Adds the subcommands that act through the resident app on $DISPLAY. Most go through sendOrRun:
 * askResident sends the request over the control socket and prints the answer; when there is no
 * display or nothing listens, a fallback runs the arrangement or window action once in this
 * process with the settings file's values, or, for undo, reports nothing to undo. status asks the
 * resident too and otherwise builds its report here; menu has no fallback. Each subcommand's
 * options live in shared_ptrs captured by its callback, since CLI11 writes them during parse.
 */
#include "app/cli/resident_commands.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "app/cli/arrange_command.h"
#include "app/cli/cli.h"
#include "app/cli/json_lines.h"
#include "app/cli/x11_command_support.h"
#include "app/commands/shortcut_store.h"
#include "app/control/control_client.h"
#include "app/control/control_paths.h"
#include "app/delegate/outcome_messages.h"
#include "app/resident/resident_app.h"
#include "app/resident/status_report.h"
#include "app/settings/config_paths.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/window_actions/window_action_controller.h"
#include "app/window_actions/x11_window_action_system.h"
#include "window_kit/connection.h"
#include "window_kit/poll_loop.h"

namespace tilvar {
namespace {

using json = nlohmann::json;
using Action = ArrangeCoordinator::Action;

// An arrangement waits at most twice for the window manager; this only
// guards against an app that stopped answering altogether.
constexpr std::chrono::seconds kAnswerTimeout{10};

// Any other outcome, "busy" and the empty string included, exits with 1.
int exitStatusOf(const std::string& outcome) {
    if (outcome == "arranged" || outcome == "restored" || outcome == "moved" ||
        outcome == "menuOpened") {
        return exit_status::done;
    }
    if (outcome == "noWindowAccess") return exit_status::noWindowAccess;
    return exit_status::nothingToDo;
}

std::optional<std::string> displayName() {
    const char* display = std::getenv("DISPLAY");
    // An unset or empty DISPLAY gives no socket path, which the callers treat as no resident
    // running.
    if (display == nullptr || *display == '\0') return std::nullopt;
    return std::string(display);
}

void printAnswer(const json& answer, bool asJson) {
    if (asJson) {
        std::cout << toJsonLine(answer) << "\n";
        return;
    }
    // Human output is only the message, passed through printable(); a busy answer without one gets
    // a fixed sentence, and anything else prints nothing.
    const std::string message = answer.value("message", "");
    if (!message.empty()) {
        std::cout << printable(message) << "\n";
    } else if (answer.value("outcome", "") == "busy") {
        std::cout << "tilvar is still busy with the last arrangement.\n";
    }
}

void printReport(const CommandReport& report, bool asJson) {
    // Shaped like a resident's answer so --json output has the same keys; shown and running are
    // false because the work ran here.
    json answer = {{"ok", true},
                   {"outcome", report.outcome},
                   {"message", report.text},
                   {"shown", false},
                   {"running", false}};
    printAnswer(answer, asJson);
}

int runActionOnce(WindowAction action, bool asJson) {
    std::unique_ptr<Connection> connection = openDisplay(std::cerr, true);
    if (!connection) return exit_status::noWindowAccess;
    PollLoop loop(*connection);
    // store and settings are declared before the controller so they outlive it; the lambda reads
    // the settings each time the controller asks.
    JsonStore store(settingsFilePath());
    Settings settings(store);
    X11WindowActionSystem system(*connection, loop, nullptr);
    WindowActionController controller(system, [&settings] {
        return WindowActionSettings{settings.gap(), settings.outerMargin(), settings.ignoredApps()};
    });
    std::optional<WindowActionController::Outcome> outcome;
    // perform answers through its callback; runUntil turns the poll loop until the outcome is set
    // or kAnswerTimeout passes.
    controller.perform(action, [&outcome](WindowActionController::Outcome o) { outcome = o; });
    if (!loop.runUntil([&outcome] { return outcome.has_value(); }, kAnswerTimeout)) {
        std::cerr << "The X server on " << connection->displayName() << " stopped answering.\n";
        return exit_status::noWindowAccess;
    }
    CommandReport report = windowActionReport(*outcome, true);
    printReport(report, asJson);
    // The note goes to standard error so standard output holds only the answer, one JSON line
    // under --json.
    std::cerr << kNotRunningNote << "\n";
    return exitStatusOf(report.outcome);
}

// Asks the running app; without one, `once` does the work here.
int sendOrRun(const json& request, bool asJson, const std::function<int()>& once) {
    ResidentAnswer answer = askResident(request, asJson);
    // A resident that exists but failed to answer or refused counts as running, so the fallback
    // runs only when none listens.
    return answer.running ? answer.exitStatus : once();
}

std::string shortcutLine(const json& entry) {
    std::string line = "  " + entry.value("name", "");
    // Pads the name to column 26 with at least one space: "  leftHalf" (10 bytes) grows to 26,
    // while a 30-byte name (32 with its indent) gets one space, 33.
    line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
    line += entry["shortcut"].is_string() ? entry["shortcut"].get<std::string>() : "";
    const json& grab = entry["grab"];
    // A grab state other than these four adds no note.
    if (grab == "conflict") {
        line += "  (held by another program: it does not work)";
    } else if (grab == "noKey") {
        line += "  (no key on this keyboard makes it)";
    } else if (grab == "duplicate") {
        line += "  (another command has the same keys)";
    } else if (grab == "failed") {
        line += "  (could not be grabbed)";
    }
    return line;
}

void printStatus(const json& status) {
    const bool running = status.value("running", false);
    const std::string display =
        status["display"].is_string() ? status["display"].get<std::string>() : "no display";
    if (running) {
        std::cout << "tilvar is running on " << display << " (process " << status["pid"].dump()
                  << ").\n";
    } else {
        std::cout << "tilvar is not running on " << display << ". Start it with `tilvar`.\n";
    }
    const json& access = status["windowAccess"];
    if (access.value("allowed", false)) {
        std::cout << "Window access: allowed";
        if (access["windowManager"].is_string()) {
            std::cout << " (" << printable(access["windowManager"].get<std::string>()) << ")";
        }
        std::cout << "\n";
    } else {
        std::cout << "Window access: missing. " << access.value("problem", "") << "\n";
    }
    std::cout << "Settings: " << status.value("settingsFile", "") << "\n";
    const json& tray = status["tray"];
    // No tray line is printed when the status has no tray object.
    if (tray.is_object() && !tray.value("found", false)) {
        std::cout << "Tray: none found. `tilvar menu` opens the menu at the pointer (bind it to "
                     "a key in your window manager).\n";
    } else if (tray.is_object() && !tray.value("iconShown", false)) {
        std::cout << "Tray: found; the tilvar icon is switched off (showMenuBarIcon). `tilvar "
                     "menu` opens the menu.\n";
    } else if (tray.is_object()) {
        std::cout << "Tray: found; the tilvar icon is in it.\n";
    }
    std::cout << "Shortcuts" << (running ? "" : " (whether each one works shows once tilvar runs)")
              << ":\n";
    int unbound = 0;
    // Shortcuts without a key are counted, not listed.
    for (const json& entry : status["shortcuts"]) {
        if (!entry["shortcut"].is_string()) {
            ++unbound;
            continue;
        }
        std::cout << shortcutLine(entry) << "\n";
    }
    if (unbound > 0) std::cout << "  " << unbound << " commands have no shortcut.\n";
}

int runStatus(bool asJson) {
    json status;
    ResidentAnswer answer;
    if (auto display = displayName()) {
        ControlAnswer reply = sendControlRequest(controlSocketPath(*display),
                                                 {{"command", "status"}}, kAnswerTimeout);
        // Any other outcome (none running, no answer) leaves status null, so it is built here.
        if (reply.outcome == ControlAnswer::Outcome::answered) status = reply.answer;
    }
    if (status.is_null()) {
        std::unique_ptr<Connection> connection = Connection::open();
        JsonStore store(settingsFilePath());
        ShortcutStore shortcuts(store);
        // Built here with running false, from a fresh connection, the stored shortcuts and the
        // settings file.
        status = statusJson({false, std::nullopt, connection.get(), &shortcuts, nullptr,
                             store.file(), std::nullopt});
    }
    if (asJson) {
        std::cout << toJsonLine(status) << "\n";
    } else {
        printStatus(status);
    }
    // Status exits with 0 whether tilvar runs or not.
    return exit_status::done;
}

// Maps each item through name; builds the lists that CLI::IsMember checks arguments against.
std::vector<std::string> names(auto all, auto name) {
    std::vector<std::string> result;
    for (auto item : all)
        result.emplace_back(name(item));
    return result;
}

// What every command that the running app carries out adds to its help.
const char* const kSentCommandFooter =
    "Sent to the tilvar running on $DISPLAY, which carries it out as its shortcut would and "
    "answers with its message, printed here. When none runs, arrange "
    "commands and window actions run once on their own with the settings file's values; undo, "
    "layout cycling and repeated presses need the running app.\n"
    "Exit status: 0 arranged, restored or moved; 1 nothing to do; 2 bad usage or a refused "
    "request; 3 no X11 display or no EWMH window manager.";

void addSendCommand(CLI::App& app, CommandResult& result, const char* name, const char* help,
                    const char* command, Action action) {
    CLI::App* sub = app.add_subcommand(name, help);
    sub->footer(kSentCommandFooter);
    // Held in a shared_ptr captured by the callback, because CLI11 writes the flag during parse,
    // after this function has returned.
    auto asJson = std::make_shared<bool>(false);
    sub->add_flag(
        "--json", *asJson,
        "Print the answer as one JSON line: {\"ok\", \"outcome\", \"message\", \"shown\"}");
    // result is the CommandResult in runCommandLine, which outlives parsing and so these
    // callbacks.
    sub->callback([&result, command, action, asJson] {
        result.exitStatus = sendOrRun({{"command", command}}, *asJson,
                                      [&] { return runArrangeOnce(action, *asJson); });
    });
}

}  // namespace

const char* const kNotRunningNote =
    "(tilvar isn't running, so this ran once on its own: undo, layout cycling and repeated "
    "presses need the running app. Start it with `tilvar`.)";

ResidentAnswer askResident(const json& request, bool asJson) {
    auto display = displayName();
    if (!display) return {};
    // Waits at most kAnswerTimeout for the resident.
    ControlAnswer reply = sendControlRequest(controlSocketPath(*display), request, kAnswerTimeout);
    switch (reply.outcome) {
        case ControlAnswer::Outcome::notRunning:
            return {};
        case ControlAnswer::Outcome::failed:
            // Running but silent: reported and exits with 1, without the local fallback.
            std::cerr << "tilvar runs on " << *display << " but did not answer: " << reply.problem
                      << "\n";
            return {true, exit_status::nothingToDo};
        case ControlAnswer::Outcome::answered:
            break;
    }
    if (!reply.answer.value("ok", false)) {
        std::cerr << "tilvar refused the command: " << reply.answer.value("error", "") << "\n";
        // A refusal exits with 2, whatever the request.
        return {true, exit_status::badUsage};
    }
    printAnswer(reply.answer, asJson);
    return {true, exitStatusOf(reply.answer.value("outcome", ""))};
}

int runResidentDefault(const char* programName) {
    // Messages go to standard error when it is a terminal.
    return runResidentApp(programName, {::isatty(STDERR_FILENO) == 1});
}

void addResidentCommands(CLI::App& app, CommandResult& result) {
    CLI::App* daemon = app.add_subcommand(
        "daemon",
        "Starts the resident tilvar on $DISPLAY, as `tilvar` alone does: its global "
        "shortcuts arrange and move windows until it is stopped. One runs per user "
        "and display; starting another says so and exits with 0.");
    auto printMessages = std::make_shared<bool>(false);
    daemon->add_flag("--print-messages", *printMessages,
                     "Write every message to standard error (the default when it is a terminal)");
    daemon->callback([&result, printMessages] {
        result.exitStatus =
            runResidentApp("tilvar", {*printMessages || ::isatty(STDERR_FILENO) == 1});
    });

    addSendCommand(app, result, "next-layout",
                   "The next layout for the display's windows, as a second quick press of the "
                   "arrange shortcut gives",
                   "nextLayout", Action::nextLayout());
    addSendCommand(app, result, "previous-layout", "The layout before the current one",
                   "previousLayout", Action::previousLayout());
    addSendCommand(app, result, "rotate",
                   "The current layout with every window moved one slot along", "rotate",
                   Action::rotate());

    CLI::App* layout = app.add_subcommand("layout", "Arranges the display in the given layout");
    auto layoutName = std::make_shared<std::string>();
    // Each subcommand has its own --json variable, so only the one that runs is read.
    auto layoutJson = std::make_shared<bool>(false);
    layout
        ->add_option("LAYOUT", *layoutName,
                     "maximize, centered, columns, rows, masterStack, "
                     "grid or bsp")
        ->required()
        ->check(CLI::IsMember(names(allLayoutIDs, [](LayoutID id) { return rawValue(id); })));
    layout->add_flag(
        "--json", *layoutJson,
        "Print the answer as one JSON line: {\"ok\", \"outcome\", \"message\", \"shown\"}");
    layout->footer(kSentCommandFooter);
    layout->callback([&result, layoutName, layoutJson] {
        // IsMember has already refused names outside those made from allLayoutIDs, so the lookup
        // is expected to find one.
        Action action = Action::layout(*layoutFromRawValue(*layoutName));
        result.exitStatus = sendOrRun({{"command", "layout"}, {"layout", *layoutName}}, *layoutJson,
                                      [&] { return runArrangeOnce(action, *layoutJson); });
    });

    CLI::App* undo = app.add_subcommand("undo", "Puts back the windows the last arrangement moved");
    auto undoJson = std::make_shared<bool>(false);
    undo->add_flag(
        "--json", *undoJson,
        "Print the answer as one JSON line: {\"ok\", \"outcome\", \"message\", \"shown\"}");
    undo->footer(kSentCommandFooter);
    undo->callback([&result, undoJson] {
        // Undo has no local fallback: it reports nothing to undo and exits with 1.
        result.exitStatus = sendOrRun({{"command", "undo"}}, *undoJson, [&] {
            printReport({"nothingToUndo", "Nothing to undo", false}, *undoJson);
            std::cerr << "(tilvar isn't running: undo needs the running app. Start it with "
                         "`tilvar`.)\n";
            return exit_status::nothingToDo;
        });
    });

    CLI::App* action = app.add_subcommand(
        "action",
        "Moves the focused window: leftHalf, topRight, firstThird, maximize, larger, "
        "center, moveLeft, restore, nextDisplay and the rest of the 40 actions");
    auto actionName = std::make_shared<std::string>();
    auto actionJson = std::make_shared<bool>(false);
    action->add_option("ACTION", *actionName, "The action's name, e.g. leftHalf")
        ->required()
        ->check(CLI::IsMember(names(allWindowActions, [](WindowAction a) { return rawValue(a); })));
    action->add_flag(
        "--json", *actionJson,
        "Print the answer as one JSON line: {\"ok\", \"outcome\", \"message\", \"shown\"}");
    action->footer(kSentCommandFooter);
    action->callback([&result, actionName, actionJson] {
        // As with layouts, the IsMember check above limits the names this lookup receives.
        WindowAction chosen = *windowActionFromRawValue(*actionName);
        result.exitStatus = sendOrRun({{"command", "action"}, {"action", *actionName}}, *actionJson,
                                      [&] { return runActionOnce(chosen, *actionJson); });
    });

    CLI::App* menu = app.add_subcommand(
        "menu",
        "Opens the tilvar menu at the pointer, as a click on its tray icon does: for desktops "
        "without a tray, bind it to a key in your window manager");
    menu->footer(
        "Needs the tilvar running on $DISPLAY. Exit status: 0 opened; 1 tilvar does "
        "not run.");
    menu->callback([&result] {
        // Asked without --json; the resident's message is printed as text.
        ResidentAnswer answer = askResident({{"command", "menu"}}, false);
        if (!answer.running) {
            std::cerr << "tilvar isn't running, so it has no menu to open. Start it with "
                         "`tilvar`.\n";
            result.exitStatus = exit_status::nothingToDo;
            return;
        }
        result.exitStatus = answer.exitStatus;
    });

    CLI::App* status = app.add_subcommand(
        "status",
        "Whether tilvar runs on $DISPLAY, whether it may manage windows there, every "
        "shortcut and whether another program holds it, the settings file, and whether a "
        "tray shows its icon");
    auto statusJsonFlag = std::make_shared<bool>(false);
    status->add_flag("--json", *statusJsonFlag, "One JSON line (see the README)");
    status->callback([&result, statusJsonFlag] { result.exitStatus = runStatus(*statusJsonFlag); });
}

}  // namespace tilvar
