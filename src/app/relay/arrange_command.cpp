/*
 * Registers the arrange subcommand with CLI11 and turns its options into one request for relay.
 * The parsed values live in an ArrangeOptions held by a shared_ptr, because the callback runs
 * after parsing, when addArrangeCommand has already returned. The callback captures those options
 * and the CommandResult that receives the exit status. At most one of --layout, --next, --previous
 * and --rotate may be given, which the excludes calls enforce, and request checks them in that
 * order.
 */
#include "app/relay/arrange_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command_result.h"
#include "app/delegate/outcome_text.h"
#include "app/relay/relay.h"
#include "app/relay/resident_commands.h"
#include "layout_engine/layout_types.h"

namespace tilvar {
namespace {

using json = nlohmann::json;

struct ArrangeOptions {
    std::optional<std::string> layout;
    bool next = false;
    bool previous = false;
    bool rotate = false;
    std::optional<std::string> display;
    bool dryRun = false;
    bool asJson = false;
};

// The arrangement as a request, to the running tilvar or run once here.
json request(const ArrangeOptions& options) {
    // With none of the four choices set, the command stays arrange. --layout rebuilds the object
    // to carry the layout's name, while the others only rename the command; display and dryRun are
    // added afterwards in every case.
    json request = {{"command", "arrange"}};
    if (options.layout) {
        request = {{"command", "layout"}, {"layout", *options.layout}};
    } else if (options.next) {
        request["command"] = "nextLayout";
    } else if (options.previous) {
        request["command"] = "previousLayout";
    } else if (options.rotate) {
        request["command"] = "rotate";
    }
    if (options.display) request["display"] = *options.display;
    if (options.dryRun) request["dryRun"] = true;
    return request;
}

// The valid --layout values: the raw name of each layout id, so IsMember rejects anything else
// while parsing.
std::vector<std::string> layoutNames() {
    std::vector<std::string> names;
    for (LayoutID id : allLayoutIDs)
        names.emplace_back(rawValue(id));
    return names;
}

}  // namespace

void addArrangeCommand(CLI::App& app, CommandResult& result) {
    CLI::App* command = app.add_subcommand(
        "arrange",
        "Arranges the windows of one display of $DISPLAY, as the arrange shortcut "
        "will: picks a layout that suits the display and the number of windows, "
        "puts the focused window in the large slot, moves every window and reads "
        "back where each one landed.");
    // Shared so that the option bindings and the callback's capture stay valid after this function
    // returns.
    auto options = std::make_shared<ArrangeOptions>();
    CLI::Option* layout =
        command
            ->add_option("--layout", options->layout, "This layout instead of the planner's choice")
            ->check(CLI::IsMember(layoutNames()));
    CLI::Option* next =
        command->add_flag("--next", options->next, "The candidate after the planner's choice");
    CLI::Option* previous = command->add_flag("--previous", options->previous,
                                              "The candidate before the planner's choice");
    CLI::Option* rotate = command->add_flag(
        "--rotate", options->rotate, "The same layout with every window moved one slot along");
    // These three lines name each of the six pairs among the four options once.
    layout->excludes(next)->excludes(previous)->excludes(rotate);
    next->excludes(previous)->excludes(rotate);
    previous->excludes(rotate);
    command->add_option("--display", options->display,
                        "The display's name, uuid or number (see `tilvar displays`); by default "
                        "the one the settings choose (under the pointer, or with the active "
                        "window)");
    command->add_flag("--dry-run", options->dryRun,
                      "Print the plan (each window's frame now and planned) and move nothing");
    // The --json help extends the shared answer description with the fields a dry run adds.
    command->add_flag("--json", options->asJson,
                      std::string(kAnswerJsonHelp) +
                          "; with --dry-run \"outcome\": \"preview\" with \"display\", "
                          "\"plan\", \"windowIDs\", \"primaryID\", \"before\", \"windows\"");
    command->footer(
        std::string("Prints what the overlay will say, e.g. \"Arranged 3 windows") +
        std::string(kTextSeparator) +
        "Columns\", and names each window that did not land within 2 pixels of its plan.\n" +
        kResidentProcessNote +
        " Run once, --next and --previous step from the layout the planner or the remembered "
        "choice gives.\n"
        "Exit status: 0 arranged (or planned, with --dry-run), 1 nothing to arrange, no such "
        "display or the window manager moved nothing, 2 bad usage, 3 no X11 display or no EWMH "
        "window manager.");
    // result is captured by reference, so the CommandResult must outlive parsing and the callback.
    command->callback(
        [&result, options] { result.exitStatus = relay(request(*options), options->asJson); });
}

}  // namespace tilvar
