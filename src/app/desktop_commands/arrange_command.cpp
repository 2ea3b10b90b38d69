/*
 * Registers `tilvar arrange` and runs one arrangement, either by asking the running tilvar or
 * here. Here, runArrange wraps the X11 backend in a RecordingBackend, so the coordinator's
 * snapshot and apply calls leave behind each window's old frame, name, title, target and read-back
 * frame. It then builds an ArrangeCoordinator from settings that are only read. A dry run asks the
 * coordinator for a preview and prints it with printPreview. Otherwise it calls perform and runs
 * the poll loop until the completion callback stores the outcome, which printOutcome shows. The
 * exit status depends on which kind of outcome came back.
 */
#include "app/desktop_commands/arrange_command.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/cli/command_result.h"
#include "app/cli/json_lines.h"
#include "app/delegate/outcome_text.h"
#include "app/desktop_commands/x11_command_support.h"
#include "app/relay/resident_commands.h"
#include "app/settings/config_paths.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/x11/x11_backend.h"
#include "arrange_core/arrange_coordinator.h"
#include "window_kit/connection.h"
#include "window_kit/poll_loop.h"

namespace tilvar {
namespace {

using json = nlohmann::json;
using Action = ArrangeCoordinator::Action;

// CLI11 writes the parsed flags into these fields. The exclusions set in addArrangeCommand allow
// at most one of layout, next, previous and rotate.
struct ArrangeOptions {
    std::optional<std::string> layout;
    bool next = false;
    bool previous = false;
    bool rotate = false;
    std::optional<std::string> display;
    bool dryRun = false;
    bool asJson = false;
    std::optional<Action> chosen;  // set by the other commands that arrange

    // `chosen` is checked first, so the other commands that arrange override every flag. The
    // --layout value has passed IsMember(layoutNames()), so it is the raw name of one of
    // allLayoutIDs. With no flag set the result is Action::arrange().
    Action action() const {
        if (chosen) return *chosen;
        if (layout) return Action::layout(*layoutFromRawValue(*layout));
        if (next) return Action::nextLayout();
        if (previous) return Action::previousLayout();
        if (rotate) return Action::rotate();
        return Action::arrange();
    }
};

// Passes everything on to the X11 backend and keeps what the report shows:
// the frames windows had, and the targets and read-back of every apply (a
// corrective second pass overrides the first for the windows it moves).
class RecordingBackend final : public WindowBackend {
  public:
    // Shares the X11 backend with runArrange, which also calls that backend directly for focus,
    // the target display and app exclusion.
    explicit RecordingBackend(std::shared_ptr<X11Backend> backend) : backend_(std::move(backend)) {}

    std::optional<DisplaySnapshot> targetDisplay() override { return backend_->targetDisplay(); }
    // Each call overwrites `before` for the ids it sees but keeps ids from earlier calls. appNames
    // and titles are replaced as a whole by the latest snapshot.
    WindowSnapshot snapshot(const DisplaySnapshot& display,
                            std::optional<WindowID> focusedID) override {
        WindowSnapshot snapshot = backend_->snapshot(display, focusedID);
        for (const WindowInfo& w : snapshot.windows)
            before[w.id] = w.frame;
        appNames = snapshot.appNames;
        titles = snapshot.titles;
        return snapshot;
    }
    // Targets are stored before the apply is forwarded. The wrapped completion stores the
    // read-back first, so both are in place when the coordinator's completion runs. A second pass
    // overwrites only the ids it moves. The lambda captures `this`, so the recorder must outlive
    // the apply; runArrange keeps it alive in `seen`.
    void apply(const FrameTargets& frames, std::function<void(FrameReadBack)> completion) override {
        for (const auto& [id, frame] : frames)
            targets[id] = frame;
        backend_->apply(frames, [this, completion = std::move(completion)](FrameReadBack frames) {
            for (const auto& [id, frame] : frames)
                readBack[id] = frame;
            completion(std::move(frames));
        });
    }

    // A std::map, so the `before` JSON and lookups are ordered by window id.
    std::map<WindowID, Rect> before;
    std::unordered_map<WindowID, std::string> appNames;
    std::unordered_map<WindowID, std::string> titles;
    FrameTargets targets;
    FrameReadBack readBack;

  private:
    std::shared_ptr<X11Backend> backend_;
};

// JSON object keys must be strings, so each id becomes its decimal text. A window whose frame
// could not be read back maps to null.
json framesJson(const FrameReadBack& frames) {
    json all = json::object();
    for (const auto& [id, frame] : frames)
        all[std::to_string(id)] = frame ? json(toJson(*frame)) : json(nullptr);
    return all;
}

// The overload for the frames recorded by snapshot, where every entry has a Rect.
json framesJson(const std::map<WindowID, Rect>& frames) {
    json all = json::object();
    for (const auto& [id, frame] : frames)
        all[std::to_string(id)] = toJson(frame);
    return all;
}

json toJson(const ArrangeCoordinator::Report& r) {
    return {{"displayName", r.displayName},     {"layout", toJson(r.layout)},
            {"windowCount", r.windowCount},     {"unplacedCount", r.unplacedCount},
            {"mismatchedIDs", r.mismatchedIDs}, {"isFeasible", r.isFeasible}};
}

json toJson(const DisplaySnapshot& d) {
    return {{"id", d.id}, {"name", d.name}, {"visibleFrame", toJson(d.visibleFrame)}};
}

// "#4194316 XTerm "~/src"", as people tell windows apart.
std::string windowLabel(const RecordingBackend& seen, WindowID id) {
    // The app name and title are added only when the latest snapshot named them. With neither, the
    // label is just "#4194316".
    std::string label = "#" + std::to_string(id);
    if (auto app = seen.appNames.find(id); app != seen.appNames.end())
        label += " " + printable(app->second);
    if (auto title = seen.titles.find(id); title != seen.titles.end())
        label += " \"" + printable(title->second) + "\"";
    return label;
}

// Gives "?" for a window with no recorded frame.
std::string frameText(const std::map<WindowID, Rect>& frames, WindowID id) {
    auto found = frames.find(id);
    return found == frames.end() ? "?" : found->second.description();
}

// Only Arranged counts as done. Every other alternative of the outcome gives nothingToDo.
int exitStatusOf(const ArrangeCoordinator::Outcome& outcome) {
    return std::holds_alternative<ArrangeCoordinator::Arranged>(outcome) ? exit_status::done
                                                                         : exit_status::nothingToDo;
}

// No undo shortcut is passed, so the text never mentions one. An outcome with no text becomes the
// empty message. In JSON, every outcome other than Arranged or NothingToArrange is reported as
// "noDisplay".
void printOutcome(const ArrangeCoordinator::Outcome& outcome, const RecordingBackend& seen,
                  bool asJson) {
    const std::string message = arrangeOutcomeText(outcome, std::nullopt).value_or("");
    const auto* arranged = std::get_if<ArrangeCoordinator::Arranged>(&outcome);
    if (asJson) {
        json answer;
        if (arranged) {
            answer = {{"outcome", "arranged"},
                      {"report", toJson(arranged->report)},
                      {"targets", framesJson(seen.targets)},
                      {"frames", framesJson(seen.readBack)}};
        } else if (const auto* nothing =
                       std::get_if<ArrangeCoordinator::NothingToArrange>(&outcome)) {
            answer = {{"outcome", "nothingToArrange"}, {"displayName", nothing->displayName}};
        } else {
            answer = {{"outcome", "noDisplay"}};
        }
        answer["message"] = message;
        std::cout << toJsonLine(answer) << "\n";
        return;
    }
    std::cout << printable(message) << "\n";
    if (!arranged) return;
    // The overlay only counts them; here each one is named.
    for (WindowID id : arranged->report.mismatchedIDs) {
        // "got ?" appears when the window has no read-back entry, or its entry is empty.
        auto got = seen.readBack.find(id);
        std::cout << "  " << windowLabel(seen, id) << " planned " << frameText(seen.targets, id)
                  << " got "
                  << (got != seen.readBack.end() && got->second ? got->second->description() : "?")
                  << "\n";
    }
}

// "Would arrange 3 windows on DP-1 · Columns", then a line per window.
void printPreview(const ArrangeCoordinator::Preview& preview, const RecordingBackend& seen,
                  bool asJson) {
    // The headline is built here from the plan. Example: 3 planned frames on DP-1 with Columns and
    // 1 unplaced window gives "Would arrange 3 windows on DP-1 · Columns · 1 left as is".
    const std::string separator(kTextSeparator);
    std::string headline =
        "Would arrange " + windowCountText(static_cast<int>(preview.plan.frames.size())) + " on " +
        preview.display.name + separator + std::string(title(preview.plan.layout));
    if (!preview.plan.unplaced.empty())
        headline += separator + std::to_string(preview.plan.unplaced.size()) + " left as is";
    if (asJson) {
        json primary = preview.primaryID ? json(*preview.primaryID) : json(nullptr);
        std::cout << toJsonLine({{"outcome", "preview"},
                                 {"display", toJson(preview.display)},
                                 {"plan", toJson(preview.plan)},
                                 {"windowIDs", preview.windowIDs},
                                 {"primaryID", primary},
                                 {"before", framesJson(seen.before)},
                                 {"message", headline}})
                  << "\n";
        return;
    }
    std::cout << printable(headline) << "\n";
    // at() assumes every listed window has a planned frame; an id without one would throw
    // std::out_of_range.
    for (WindowID id : preview.windowIDs) {
        std::cout << "  " << windowLabel(seen, id) << " " << frameText(seen.before, id) << " -> "
                  << preview.plan.frames.at(id).description()
                  << (preview.primaryID == id ? " (primary)" : "") << "\n";
    }
    // Unplaced windows come after the planned ones, shown with their current frame.
    for (WindowID id : preview.plan.unplaced)
        std::cout << "  " << windowLabel(seen, id) << " " << frameText(seen.before, id)
                  << " left as is\n";
}

int runArrange(const ArrangeOptions& options) {
    std::unique_ptr<Connection> connection = openDisplay(std::cerr, true);
    // No connection means no window access, which is exit status 3.
    if (!connection) return exit_status::noWindowAccess;
    PollLoop loop(*connection);
    auto x11 = std::make_shared<X11Backend>(*connection, loop);
    // The coordinator only ever sees the recorder, so every snapshot and apply it makes is
    // captured for the report.
    auto seen = std::make_shared<RecordingBackend>(x11);
    // The user's settings, read only: what this run learns is not kept.
    JsonStore store(settingsFilePath());
    Settings settings(store);
    const auto& ignored = settings.ignoredApps();
    // The ignored apps from the settings go to the backend as excluded ids, so discovery leaves
    // those windows out.
    x11->setExcludedBundleIDs(std::set<std::string>(ignored.begin(), ignored.end()));
    ArrangeCoordinator coordinator(seen, settings.preferences(), settings.preferredLayouts());
    coordinator.setPreferredPrimaryApps(settings.primaryApps());

    // Set only with --display. An unknown name returns nothingToDo after chooseDisplay has listed
    // the display names. Without a name, the display stays absent and the choice is left to the
    // coordinator.
    std::optional<DisplaySnapshot> display;
    if (options.display) {
        auto named = chooseDisplay(*connection, options.display, std::cerr);
        if (!named) return exit_status::nothingToDo;
        display = X11Backend::snapshotOf(*named);
    }
    // Read before anything moves: the window the user was working in.
    const std::optional<WindowID> focused = x11->focusedWindowID();

    if (options.dryRun) {
        // A preview needs a concrete display, so the dry run resolves one here through the
        // backend. When there is none, preview is not called.
        if (!display) display = x11->targetDisplay();
        auto preview = display
                           ? coordinator.preview(focused, std::nullopt, display, options.action())
                           : std::nullopt;
        if (preview) {
            printPreview(*preview, *seen, options.asJson);
            return exit_status::done;
        }
        // A dry run that yields no preview is reported like a run would be: NoDisplay when no
        // display was found, otherwise NothingToArrange for that display.
        ArrangeCoordinator::Outcome nothing = ArrangeCoordinator::NoDisplay{};
        if (display) nothing = ArrangeCoordinator::NothingToArrange{display->name};
        printOutcome(nothing, *seen, options.asJson);
        return exit_status::nothingToDo;
    }

    // Filled only by the completion callback. runUntil stops as soon as it holds a value.
    std::optional<ArrangeCoordinator::Outcome> outcome;
    coordinator.perform(options.action(), focused, std::nullopt, display,
                        [&outcome](ArrangeCoordinator::Outcome o) { outcome = std::move(o); });
    // The mover bounds its own waits; this only guards against a server
    // that stops answering altogether.
    if (!loop.runUntil([&outcome] { return outcome.has_value(); }, std::chrono::seconds(10))) {
        // Reached when the outcome is still empty after 10 seconds. Nothing is printed to standard
        // output.
        std::cerr << "The X server on " << connection->displayName() << " stopped answering.\n";
        return exit_status::noWindowAccess;
    }
    printOutcome(*outcome, *seen, options.asJson);
    // Printed only after a real arrangement here, not after a dry run.
    std::cerr << kNotRunningNote << "\n";
    return exitStatusOf(*outcome);
}

// The same arrangement as a request to the running tilvar.
json residentRequest(const ArrangeOptions& options) {
    // Checks the flags in the same order as action(), apart from `chosen`. Dry-run and JSON
    // choices are not part of the request; JSON goes to askResident separately.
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
    return request;
}

// The raw names of every layout id, which --layout accepts.
std::vector<std::string> layoutNames() {
    std::vector<std::string> names;
    for (LayoutID id : allLayoutIDs)
        names.emplace_back(rawValue(id));
    return names;
}

}  // namespace

// The options live in a shared_ptr captured by the callback, because CLI11 writes into their
// fields after this function returns. `result` is captured by reference and must outlive parsing.
void addArrangeCommand(CLI::App& app, CommandResult& result) {
    CLI::App* command = app.add_subcommand(
        "arrange",
        "Arranges the windows of one display of $DISPLAY, as the arrange shortcut "
        "will: picks a layout that suits the display and the number of windows, "
        "puts the focused window in the large slot, moves every window and reads "
        "back where each one landed.");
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
    // These three calls exclude each of the six pairs of the four action flags, so CLI11 rejects
    // any two together as bad usage.
    layout->excludes(next)->excludes(previous)->excludes(rotate);
    next->excludes(previous)->excludes(rotate);
    previous->excludes(rotate);
    command->add_option("--display", options->display,
                        "The display's name, uuid or number (see `tilvar displays`); by default "
                        "the display under the pointer");
    command->add_flag("--dry-run", options->dryRun,
                      "Print the plan (each window's frame now and planned) and move nothing");
    command->add_flag("--json", options->asJson,
                      "One JSON line: {\"outcome\": \"arranged\", \"report\", \"targets\": "
                      "{\"<id>\": Rect}, \"frames\": {\"<id>\": Rect read back, or null}, "
                      "\"message\"}; {\"outcome\": \"nothingToArrange\" or \"noDisplay\", "
                      "\"message\"}; with --dry-run {\"outcome\": \"preview\", \"display\", "
                      "\"plan\", \"windowIDs\", \"primaryID\", \"before\", \"message\"}");
    command->footer(
        std::string("Prints what the overlay will say, e.g. \"Arranged 3 windows") +
        std::string(kTextSeparator) +
        "Columns\", and names each window that did not land within 2 pixels of its plan.\n" +
        kResidentProcessNote +
        " Run once, --next and --previous step from the layout the planner or the remembered "
        "choice gives; --dry-run always runs here. With tilvar running, --json prints its answer "
        "{\"ok\", \"outcome\", \"message\", \"shown\"}.\n"
        "Exit status: 0 arranged (or planned, with --dry-run), 1 nothing to arrange or no such "
        "display, 2 bad usage, 3 no X11 display or no EWMH window manager.");
    // A dry run always runs here. Otherwise the running tilvar is asked first and its exit status
    // is used. The run happens here only when no tilvar is running.
    command->callback([&result, options] {
        if (!options->dryRun) {
            ResidentAnswer answer = askResident(residentRequest(*options), options->asJson);
            if (answer.running) {
                result.exitStatus = answer.exitStatus;
                return;
            }
        }
        result.exitStatus = runArrange(*options);
    });
}

// Goes straight to runArrange: it never asks the running tilvar, it is never a dry run, and the
// display is picked by default.
int runArrangeOnce(Action action, bool asJson) {
    ArrangeOptions options;
    options.chosen = action;
    options.asJson = asJson;
    return runArrange(options);
}

}  // namespace tilvar
