/*
 * Registers the subcommands that act through the tilvar running on $DISPLAY. next-layout,
 * previous-layout, rotate, undo, layout and action each build a JSON request and hand it to
 * relay(). menu and settings go through relayToRunning(). status asks the running app itself or,
 * failing that, builds the same report from what this process can see. Every callback runs after
 * parsing and writes into the shared CommandResult, so that object must outlive parsing. Option
 * values sit in shared_ptrs held by both the option and the callback, because the callback runs
 * after the registering function has returned.
 */
#include "app/relay/resident_commands.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "app/cli/command_result.h"
#include "app/cli/json_lines.h"
#include "app/cli/terminal_text.h"
#include "app/control/control_client.h"
#include "app/control/control_paths.h"
#include "app/relay/relay.h"
#include "app/resident/status_report.h"
#include "app/settings/config_paths.h"
#include "app/settings/json_store.h"
#include "app/settings/settings_file_report.h"
#include "app/settings_window/settings_pane.h"
#include "app/shortcuts/shortcut_store.h"
#include "layout_engine/layout_types.h"
#include "layout_engine/window_action.h"
#include "window_kit/connection.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

// The app answers a status request at once; one that takes longer is stuck.
constexpr std::chrono::seconds kStatusTimeout{3};

// An unset DISPLAY and an empty one are treated alike: neither gives a name, so runStatus skips
// the socket and reports locally.
std::optional<std::string> displayName() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return std::nullopt;
    return std::string(display);
}

// Pads the name to 26 columns, or adds a single space when the line is already that long. For
// example, "  grid" (6 characters) is padded to 26, while a 30-character line becomes 31.
std::string shortcutLine(const json& entry) {
    std::string line = "  " + entry.value("name", "");
    line.resize(std::max<std::size_t>(line.size() + 1, 26), ' ');
    // A shortcut that is not text adds nothing here, though printStatus skips such entries before
    // calling this.
    line += entry["shortcut"].is_string() ? entry["shortcut"].get<std::string>() : "";
    const json& grab = entry["grab"];
    // A grab value other than these four adds no note after the keys.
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

// Only the running app can look for a tray; without one this prints nothing.
void printTray(const json& tray) {
    // Anything but an object, null included, prints no tray line. A missing "found" counts as none
    // found.
    if (!tray.is_object()) return;
    if (!tray.value("found", false)) {
        std::cout << "Tray: none found. `tilvar menu` opens the menu at the pointer (bind it to "
                     "a key in your window manager).\n";
    } else if (!tray.value("iconShown", false)) {
        std::cout << "Tray: found; the tilvar icon is switched off (showMenuBarIcon). `tilvar "
                     "menu` opens the menu.\n";
    } else {
        std::cout << "Tray: found; the tilvar icon is in it.\n";
    }
}

void printStatus(const json& status) {
    // "answering" defaults to true, so only a report that says false outright, as localStatus sets
    // it, takes the did-not-answer branch.
    const bool running = status.value("running", false);
    const std::string display =
        status["display"].is_string() ? status["display"].get<std::string>() : "no display";
    if (running && !status.value("answering", true)) {
        std::cout << "tilvar is running on " << display
                  << " but did not answer: " << printable(status.value("problem", "")) << "\n";
    } else if (running) {
        // dump() prints the pid as JSON text, e.g. 1234, whatever its JSON type.
        std::cout << "tilvar is running on " << display << " (process " << status["pid"].dump()
                  << ").\n";
    } else {
        std::cout << "tilvar is not running on " << display << ". Start it with `tilvar`.\n";
    }
    const json& access = status["windowAccess"];
    // A missing windowAccess object, or one without "allowed", is reported as missing access.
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
    printTray(status["tray"]);
    // The note in parentheses shows only when the report says tilvar is not running.
    std::cout << "Shortcuts" << (running ? "" : " (whether each one works shows once tilvar runs)")
              << ":\n";
    // Entries without text for a shortcut are only counted. They are summed in one line after the
    // list, e.g. "  5 commands have no shortcut."
    int unbound = 0;
    for (const json& entry : status["shortcuts"]) {
        if (!entry["shortcut"].is_string()) {
            ++unbound;
            continue;
        }
        std::cout << shortcutLine(entry) << "\n";
    }
    if (unbound > 0) std::cout << "  " << unbound << " commands have no shortcut.\n";
    // An older running tilvar answers without it.
    const json held = status.value("heldShortcuts", json());
    const json message = held.is_object() ? held.value("message", json()) : json();
    if (message.is_string()) {
        std::cout << printable(message.get<std::string>())
                  << " (`tilvar settings --pane shortcuts` opens them.)\n";
    }
}

// Without an answer from the running app, what this process can see itself;
// `unanswered` is why an app that runs did not answer.
json localStatus(const std::optional<std::string>& unanswered) {
    // The connection may be null without a display. It is handed to statusJson as it is and closed
    // when this function returns.
    std::unique_ptr<Connection> connection = Connection::open();
    JsonStore store(settingsFilePath(), JsonStore::Access::readOnly);
    // Problems with the settings file go to stderr, which leaves stdout for the report alone (one
    // line with --json).
    reportSettingsFileProblem(store, std::cerr);
    ShortcutStore shortcuts(store);
    // false and the empty values stand where the running app passes true, its pid, its grabs and
    // its tray status.
    json status = statusJson(
        {false, std::nullopt, connection.get(), &shortcuts, nullptr, store.file(), std::nullopt});
    // Overrides the locally built fields, so printStatus shows "running but did not answer" with
    // the reason.
    if (unanswered) {
        status["running"] = true;
        status["answering"] = false;
        status["problem"] = *unanswered;
    }
    return status;
}

// The outcome of the status request decides the source. "failed" keeps the problem. "answered"
// with ok uses the app's own report. "answered" without ok records the refusal. Any other outcome,
// or no DISPLAY at all, leaves both empty, so the local report is used and the exit is "done".
int runStatus(bool asJson) {
    json status;
    std::optional<std::string> unanswered;
    if (auto display = displayName()) {
        ControlAnswer reply = sendControlRequest(controlSocketPath(*display),
                                                 {{"command", "status"}}, kStatusTimeout);
        if (reply.outcome == ControlAnswer::Outcome::failed) {
            unanswered = reply.problem;
        } else if (reply.outcome == ControlAnswer::Outcome::answered) {
            if (reply.answer.value("ok", false)) {
                status = reply.answer;
            } else {
                unanswered = "it refused: " + reply.answer.value("error", "");
            }
        }
    }
    // A null status means the running app gave no usable report, so this process builds one
    // itself.
    if (status.is_null()) status = localStatus(unanswered);
    if (asJson) {
        std::cout << toJsonLine(status) << "\n";
    } else {
        printStatus(status);
    }
    // "nothing to do" only when an app runs but did not answer; no app at all still exits with
    // "done".
    return unanswered ? exit_status::nothingToDo : exit_status::done;
}

// Maps each item of `all` through `name`, keeping order. It feeds CLI::IsMember, so only these raw
// names pass parsing.
std::vector<std::string> names(auto all, auto name) {
    std::vector<std::string> result;
    for (auto item : all)
        result.emplace_back(name(item));
    return result;
}

void addSettingsCommand(CLI::App& app, CommandResult& result) {
    CLI::App* settings = app.add_subcommand(
        "settings", "Opens the settings window of the tilvar running on $DISPLAY");
    settings->footer(
        "Needs the tilvar running on $DISPLAY; an open window switches to the pane and stays "
        "where it is. Exit status: 0 shown; 1 tilvar does not run or did not answer; 2 bad "
        "usage; 3 no X11 display.");
    // Defaults to "general". It is shared because the callback reads it after addSettingsCommand
    // has returned.
    auto pane = std::make_shared<std::string>("general");
    settings
        ->add_option("--pane", *pane,
                     "general (the default), layouts, shortcuts, apps, updates or about")
        ->check(CLI::IsMember(
            names(allSettingsPanes, [](SettingsPane p) { return std::string(rawValue(p)); })));
    // The pane is already checked against allSettingsPanes here; relayToRunning decides the exit
    // status.
    settings->callback([&result, pane] {
        result.exitStatus = relayToRunning(
            {{"command", "settings"}, {"pane", *pane}},
            "tilvar isn't running, so it has no settings window to open. Start it with `tilvar`.");
    });
}

// What every command that the running app carries out adds to its help.
const char* const kSentCommandFooter =
    "Sent to the tilvar running on $DISPLAY, which carries it out as its shortcut would and "
    "answers with its message, printed here. When none runs, the command runs once on its own "
    "through the same steps and settings; undo, layout cycling and repeated presses need the "
    "running app.\n"
    "Exit status: 0 arranged, restored or moved; 1 nothing to do, or the window manager "
    "refused (moved nothing, or kept the window maximized); 2 bad usage or a refused request; 3 "
    "no X11 display or no EWMH window manager.";

// A subcommand sending `request`, completed by `fill` from its arguments.
CLI::App* addSendCommand(CLI::App& app, CommandResult& result, const char* name, const char* help,
                         std::function<json()> request) {
    // `request` is called inside the callback, after parsing, so lambdas reading shared option
    // strings see the parsed values.
    CLI::App* sub = app.add_subcommand(name, help);
    sub->footer(kSentCommandFooter);
    // Each subcommand gets its own flag cell, so --json on one command never leaks into another.
    auto asJson = std::make_shared<bool>(false);
    sub->add_flag("--json", *asJson, kAnswerJsonHelp);
    // The request is built fresh on each run of the callback. Its result and --json go to relay(),
    // whose return becomes the exit status.
    sub->callback([&result, request = std::move(request), asJson] {
        result.exitStatus = relay(request(), *asJson);
    });
    return sub;
}

}  // namespace

const char* const kAnswerJsonHelp =
    "Print the answer as one JSON line: {\"ok\", \"outcome\", \"message\", \"shown\", "
    "\"running\"} and, for an arrangement, \"displayName\", \"report\", \"targets\", "
    "\"frames\", \"windows\" (see the README)";

void addResidentCommands(CLI::App& app, CommandResult& result) {
    // Makes a request builder for commands without arguments. It captures the string literal's
    // pointer, which stays valid for the program's life.
    auto command = [](const char* name) { return [name] { return json{{"command", name}}; }; };
    addSendCommand(app, result, "next-layout",
                   "The next layout for the display's windows, as a second quick press of the "
                   "arrange shortcut gives",
                   command("nextLayout"));
    addSendCommand(app, result, "previous-layout", "The layout before the current one",
                   command("previousLayout"));
    addSendCommand(app, result, "rotate",
                   "The current layout with every window moved one slot along", command("rotate"));
    addSendCommand(app, result, "undo", "Puts back the windows the last arrangement moved",
                   command("undo"));

    // Filled by the LAYOUT positional before the callback reads it through the shared pointer.
    auto layoutName = std::make_shared<std::string>();
    CLI::App* layout = addSendCommand(
        app, result, "layout", "Arranges the display in the given layout", [layoutName] {
            return json{{"command", "layout"}, {"layout", *layoutName}};
        });
    // required() and IsMember reject a missing or unknown layout during parsing, so relay only
    // ever sees a listed layout ID.
    layout
        ->add_option("LAYOUT", *layoutName,
                     "maximize, centered, columns, rows, masterStack, grid or bsp")
        ->required()
        ->check(CLI::IsMember(names(allLayoutIDs, [](LayoutID id) { return rawValue(id); })));

    auto actionName = std::make_shared<std::string>();
    CLI::App* action = addSendCommand(
        app, result, "action",
        "Moves the focused window: leftHalf, topRight, firstThird, maximize, larger, "
        "center, moveLeft, restore, nextDisplay and the rest of the 40 actions",
        [actionName] {
            return json{{"command", "action"}, {"action", *actionName}};
        });
    // As with layout, an unknown action name fails parsing instead of reaching the running app.
    action->add_option("ACTION", *actionName, "The action's name, e.g. leftHalf")
        ->required()
        ->check(CLI::IsMember(names(allWindowActions, [](WindowAction a) { return rawValue(a); })));

    CLI::App* menu = app.add_subcommand(
        "menu",
        "Opens the tilvar menu at the pointer, as a click on its tray icon does: for desktops "
        "without a tray, bind it to a key in your window manager");
    menu->footer(
        "Needs the tilvar running on $DISPLAY. Exit status: 0 opened; 1 tilvar does not run or did "
        "not answer; 2 refused; 3 no X11 display.");
    // Goes to relayToRunning, not relay: without a running app there is no menu, so nothing runs
    // on its own.
    menu->callback([&result] {
        result.exitStatus = relayToRunning(
            {{"command", "menu"}},
            "tilvar isn't running, so it has no menu to open. Start it with `tilvar`.");
    });

    addSettingsCommand(app, result);

    CLI::App* status = app.add_subcommand(
        "status",
        "Whether tilvar runs on $DISPLAY, whether it may manage windows there, every "
        "shortcut and whether another program holds it, the settings file, and whether a "
        "tray shows its icon");
    // Kept apart from the send commands' --json, since status prints its own report rather than a
    // command answer.
    auto statusJsonFlag = std::make_shared<bool>(false);
    status->add_flag("--json", *statusJsonFlag, "One JSON line (see the README)");
    // runStatus writes the report to stdout itself and returns only the exit status.
    status->callback([&result, statusJsonFlag] { result.exitStatus = runStatus(*statusJsonFlag); });
}

}  // namespace tilvar
