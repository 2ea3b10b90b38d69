#include "app/tools/simulate_command.h"

#include <CLI/CLI.hpp>
#include <array>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>

#include "app/cli/json_lines.h"
#include "app/tools/plan_command.h"
#include "app/tools/request_reader.h"
#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/manual_clock.h"
#include "arrange_core/simulated_window_system.h"

namespace tilvar {

using json = nlohmann::json;
using Action = ArrangeCoordinator::Action;

namespace {

const char* const kSimulateDescription =
    "Runs the arrange commands over a simulated window system: reads one JSON command per line "
    "on standard input and writes one JSON line per command.";

const char* const kSimulateFooter = R"(Commands (one per line):
  {"world": {"displays": [Display, ...], "windows": [Window, ...]}}
      replaces the world; windows are listed front to back, the first display is the one
      arranged when a command names none
      Display  {"id": "DP-1", "name": "Main", "visibleFrame": Rect}
      Window   {"id": 1, "display": "DP-1", "frame": Rect, "appName": "Editor",
                "minSize": Size, "isResizable": true, "reportsMinSize": false,
                "frozen": false, "gone": false, "bundleID": "org.example.Editor",
                "title": ""}
               only id, display, frame and appName are required. minSize is the true
               minimum the window enforces (a smaller target comes back larger); it is told
               to tilvar only with reportsMinSize. A window that is not resizable only moves;
               a frozen one ignores moves; a gone one is listed but cannot be moved or read.
  {"update": {"id": 1, ...}}      changes the given fields of one window (null clears minSize
                                  or bundleID): a user drag, a window closing
  {"settings": {"preferences": {...}, "cycleInterval": 2, "undoLimit": 20,
                "preferredPrimaryApps": [bundle ids], "preferredLayouts": {"DP-1#3": "grid"}}}
                                  any subset; preferences as in `tilvar plan`, over the current
  {"perform": Action, "focusedID": 2, "primaryID": 3, "display": "DP-1"}
  {"preview": Action, "focusedID": 2, "primaryID": 3, "display": "DP-1"}
      Action   "arrange", "nextLayout", "previousLayout", "rotate" or {"layout": "grid"}
      "display" names a display of the world, or is a Display object (one the simulated
      window system may not know); only the action is required
  {"undo": true}                  undoes the last arrangement series
  {"advance": 1.5}                moves the clock on by that many seconds
  {"hold": true}                  the next frame application waits for {"release": true}
  {"release": true}               completes it; its command's answer is written then
  {"forget": true}                forgets every remembered layout
  Rect {"x", "y", "w", "h"}, Size {"w", "h"}; window ids are whole numbers 0 to 4294967295.

Answers (one line per command):
  perform  {"outcome": "arranged", "report": {"layout", "displayName", "windowCount",
            "unplacedCount", "mismatchedIDs", "isFeasible"}, "frames": {"<id>": Rect or
            null for a gone window, every window}, "preferredLayouts": {...}},
           {"outcome": "nothingToArrange", "displayName": ...}, {"outcome": "noDisplay"},
           {"outcome": "busy"}, or {"outcome": "pending"} while its frames are held
  undo     {"outcome": "restored", "count": n, "frames": {...}, "preferredLayouts": {...}},
           {"outcome": "nothingToUndo"}, {"outcome": "busy"}, or {"outcome": "pending"}
  preview  {"preview": {"display": Display, "plan": plan as in `tilvar plan`,
           "windowIDs": [...], "primaryID": id or null}} or {"preview": null}
  release  the held command's answer
  others   {"ok": true}
  {"error": "line N: ..."} for a line that cannot be run, which changes nothing, and for a
  command whose answer would hold a number too large to write (that command did run); the
  other lines still run, and the exit status is then 1.

Example: two windows, arrange, press again within the cycle interval, undo.
  $ tilvar simulate <<'EOF'
@SCRIPT@
  EOF
@ANSWERS@
  The terminal refused to become narrower than 1000 points, so the first arrangement learned
  that and re-planned the columns around it. The quick second press stepped on to the next
  layout, master + stack, planned with the learned minimum from the start, and remembered the
  choice for DP-1 with 2 windows. Undo put both windows back and forgot the choice.
)";

const char* const kExampleScript =
    R"({"world": {"displays": [{"id": "DP-1", "name": "Main", "visibleFrame": {"x": 0, "y": 0, "w": 1920, "h": 1080}}], "windows": [{"id": 1, "display": "DP-1", "frame": {"x": 100, "y": 100, "w": 800, "h": 600}, "appName": "Editor"}, {"id": 2, "display": "DP-1", "frame": {"x": 500, "y": 300, "w": 1100, "h": 700}, "appName": "Terminal", "minSize": {"w": 1000, "h": 200}}]}}
{"perform": "arrange"}
{"advance": 1}
{"perform": "arrange"}
{"undo": true}
)";

// Scripted worlds stay far below these; they bound the work one line can cause.
constexpr std::size_t kMaxWindows = kMaxPlacedWindows;
constexpr std::size_t kMaxDisplays = 1000;
// Seconds; keeps the nanosecond clock far from overflowing.
constexpr double kMaxSeconds = 1e9;

const std::array<const char*, 10> kCommands{"world", "update",  "settings", "perform", "preview",
                                            "undo",  "advance", "hold",     "release", "forget"};

using Result = Decoded<json>;

Result failure(std::string message) {
    return Result::failure(std::move(message));
}
Result ok() {
    return {json{{"ok", true}}, {}};
}

Decoded<std::string> decodeString(const json& j) {
    if (!j.is_string()) return Decoded<std::string>::failure("expected a string");
    return {j.get<std::string>(), {}};
}

Decoded<bool> decodeTrue(const json& j) {
    if (j != json(true)) return Decoded<bool>::failure("expected true");
    return {true, {}};
}

Decoded<double> decodeSeconds(const json& j) {
    Decoded<double> seconds = decodeNumber(j);
    if (seconds && (*seconds.value < 0 || *seconds.value > kMaxSeconds))
        return Decoded<double>::failure("expected seconds from 0 to " +
                                        std::to_string(static_cast<long long>(kMaxSeconds)));
    return seconds;
}

template <class T, class Decode>
Decoded<std::vector<T>> decodeList(const json& j, Decode decode, std::size_t limit) {
    using List = Decoded<std::vector<T>>;
    if (!j.is_array()) return List::failure("expected an array");
    if (j.size() > limit) return List::failure("more than " + std::to_string(limit) + " entries");
    std::vector<T> items;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Decoded<T> item = decode(j[i]);
        if (!item) return List::failure(nestedError("[" + std::to_string(i) + "]", item.error));
        items.push_back(std::move(*item.value));
    }
    return {std::move(items), {}};
}

Decoded<SimulatedDisplay> decodeDisplay(const json& j) {
    RequestReader reader(j);
    auto id = reader.required("id", decodeString);
    auto name = reader.required("name", decodeString);
    auto frame = reader.required("visibleFrame", decodeRect);
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return Decoded<SimulatedDisplay>::failure(reader.error());
    return {SimulatedDisplay{*id, *name, *frame}, {}};
}

Decoded<DisplaySnapshot> decodeDisplaySnapshot(const json& j) {
    Decoded<SimulatedDisplay> d = decodeDisplay(j);
    if (!d) return Decoded<DisplaySnapshot>::failure(d.error);
    return {DisplaySnapshot{d.value->id, d.value->name, d.value->visibleFrame}, {}};
}

// Reads the optional window fields into `w`; `null` clears minSize and bundleID.
void readWindowFields(RequestReader& reader, const json& j, SimulatedWindow& w) {
    if (auto display = reader.optional("display", decodeString)) w.display = *display;
    if (auto frame = reader.optional("frame", decodeRect)) w.frame = *frame;
    if (auto minSize = reader.optional("minSize", decodeSize)) w.minSize = *minSize;
    if (j.contains("minSize") && j["minSize"].is_null()) w.minSize.reset();
    w.isResizable = reader.optional("isResizable", decodeBool, w.isResizable);
    w.reportsMinSize = reader.optional("reportsMinSize", decodeBool, w.reportsMinSize);
    w.frozen = reader.optional("frozen", decodeBool, w.frozen);
    w.gone = reader.optional("gone", decodeBool, w.gone);
    if (auto appName = reader.optional("appName", decodeString)) w.appName = *appName;
    if (auto bundleID = reader.optional("bundleID", decodeString)) w.bundleID = *bundleID;
    if (j.contains("bundleID") && j["bundleID"].is_null()) w.bundleID.reset();
    if (auto title = reader.optional("title", decodeString)) w.title = *title;
}

Decoded<SimulatedWindow> decodeWindow(const json& j) {
    RequestReader reader(j);
    SimulatedWindow w;
    auto id = reader.required("id", decodeWindowID);
    reader.required("display", decodeString);
    reader.required("frame", decodeRect);
    reader.required("appName", decodeString);
    if (reader.ok()) w.id = *id;
    readWindowFields(reader, j, w);
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return Decoded<SimulatedWindow>::failure(reader.error());
    return {std::move(w), {}};
}

Decoded<std::vector<std::string>> decodeStrings(const json& j) {
    return decodeList<std::string>(j, decodeString, kMaxWindows);
}

Decoded<ArrangeCoordinator::PreferredLayouts> decodePreferredLayouts(const json& j) {
    using Layouts = Decoded<ArrangeCoordinator::PreferredLayouts>;
    if (!j.is_object()) return Layouts::failure("expected an object");
    ArrangeCoordinator::PreferredLayouts layouts;
    for (const auto& [key, value] : j.items()) {
        Decoded<LayoutID> layout = decodeLayoutID(value);
        if (!layout) return Layouts::failure(nestedError(quotedForError(key), layout.error));
        layouts.emplace(key, *layout.value);
    }
    return {std::move(layouts), {}};
}

Decoded<Action> decodeAction(const json& j) {
    const char* expected =
        "expected \"arrange\", \"nextLayout\", \"previousLayout\", \"rotate\" or "
        "{\"layout\": name}";
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        if (name == "arrange") return {Action::arrange(), {}};
        if (name == "nextLayout") return {Action::nextLayout(), {}};
        if (name == "previousLayout") return {Action::previousLayout(), {}};
        if (name == "rotate") return {Action::rotate(), {}};
        return Decoded<Action>::failure(std::string(expected) + ", not " + quotedForError(name));
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("layout"))
        return Decoded<Action>::failure(expected);
    Decoded<LayoutID> layout = decodeLayoutID(j["layout"]);
    if (!layout) return Decoded<Action>::failure(nestedError("layout", layout.error));
    return {Action::layout(*layout.value), {}};
}

json toJson(const DisplaySnapshot& d) {
    return {{"id", d.id}, {"name", d.name}, {"visibleFrame", toJson(d.visibleFrame)}};
}

json toJson(const ArrangeCoordinator::Report& r) {
    return {{"displayName", r.displayName},     {"layout", toJson(r.layout)},
            {"windowCount", r.windowCount},     {"unplacedCount", r.unplacedCount},
            {"mismatchedIDs", r.mismatchedIDs}, {"isFeasible", r.isFeasible}};
}

json outcome(const char* name) {
    return {{"outcome", name}};
}

struct ActionRequest {
    Action action;
    std::optional<WindowID> focusedID;
    std::optional<WindowID> primaryID;
    std::optional<DisplaySnapshot> display;
};

class Simulation {
  public:
    Result answer(const json& request);

  private:
    Result world(const json& j);
    Result update(const json& j);
    Result settings(const json& j);
    Result perform(const json& request);
    Result preview(const json& request);
    Result undo();
    Result advance(const json& j);
    Result release();
    // The answer of a command whose frames may still be held.
    Result completedOrPending();

    json frames() const;
    json preferredLayouts() const;
    json toJsonOutcome(const ArrangeCoordinator::Outcome& o) const;
    json toJsonUndo(const ArrangeCoordinator::UndoResult& r) const;
    Decoded<std::optional<DisplaySnapshot>> displayOf(RequestReader& reader, const json& request);
    // The shared form of "perform" and "preview": the action under `key`,
    // then "focusedID", "primaryID" and "display".
    Decoded<ActionRequest> actionRequest(const json& request, const char* key);

    ManualClock clock_;
    Duration elapsed_{0};
    std::shared_ptr<SimulatedWindowSystem> system_ = std::make_shared<SimulatedWindowSystem>();
    ArrangeCoordinator coordinator_{system_, LayoutPreferences{},
                                    ArrangeCoordinator::PreferredLayouts{}, clock_.function()};
    // The answer of the last command that completed, until it is written.
    std::optional<json> completed_;
};

Result Simulation::answer(const json& request) {
    if (!request.is_object()) return failure("expected an object");
    std::vector<const char*> present;
    for (const char* command : kCommands)
        if (request.contains(command)) present.push_back(command);
    if (present.size() != 1) {
        std::string list;
        for (const char* command : kCommands)
            list += std::string(list.empty() ? "" : ", ") + command;
        return failure(present.empty() ? "expected one of the commands " + list
                                       : std::string("more than one command: ") + present[0] +
                                             " and " + present[1]);
    }
    const std::string command = present[0];
    const json& body = request[command];
    if (command == "perform") return perform(request);
    if (command == "preview") return preview(request);
    if (request.size() != 1) return failure(command + " takes no other keys");
    if (command == "world") return world(body);
    if (command == "update") return update(body);
    if (command == "settings") return settings(body);
    if (command == "advance") return advance(body);
    if (Decoded<bool> yes = decodeTrue(body); !yes) return failure(nestedError(command, yes.error));
    if (command == "undo") return undo();
    if (command == "hold") {
        system_->holdNextApply();
        return ok();
    }
    if (command == "release") return release();
    coordinator_.forgetPreferredLayouts();
    return ok();
}

Result Simulation::world(const json& j) {
    RequestReader reader(j);
    auto displays = reader.required("displays", [](const json& v) {
        return decodeList<SimulatedDisplay>(v, decodeDisplay, kMaxDisplays);
    });
    auto windows = reader.required("windows", [](const json& v) {
        return decodeList<SimulatedWindow>(v, decodeWindow, kMaxWindows);
    });
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return failure(nestedError("world", reader.error()));
    std::set<std::string> displayIDs;
    for (const SimulatedDisplay& d : *displays)
        if (!displayIDs.insert(d.id).second)
            return failure("world: display " + quotedForError(d.id) + " appears twice");
    std::set<WindowID> windowIDs;
    for (const SimulatedWindow& w : *windows) {
        if (!windowIDs.insert(w.id).second)
            return failure("world: window " + std::to_string(w.id) + " appears twice");
        if (!displayIDs.count(w.display))
            return failure("world: window " + std::to_string(w.id) + " is on unknown display " +
                           quotedForError(w.display));
    }
    system_->setWorld(std::move(*displays), std::move(*windows));
    return ok();
}

Result Simulation::update(const json& j) {
    RequestReader reader(j);
    auto id = reader.required("id", decodeWindowID);
    if (!reader.ok()) return failure(nestedError("update", reader.error()));
    SimulatedWindow* current = system_->window(*id);
    if (!current) return failure("update: no window " + std::to_string(*id));
    SimulatedWindow changed = *current;
    readWindowFields(reader, j, changed);
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return failure(nestedError("update", reader.error()));
    const auto& displays = system_->displays();
    const bool known =
        std::any_of(displays.begin(), displays.end(),
                    [&](const SimulatedDisplay& d) { return d.id == changed.display; });
    if (!known) return failure("update: unknown display " + quotedForError(changed.display));
    *current = std::move(changed);
    return ok();
}

Result Simulation::settings(const json& j) {
    RequestReader reader(j);
    auto preferences = reader.optional("preferences", [this](const json& v) {
        return decodeLayoutPreferencesPatch(v, coordinator_.preferences());
    });
    auto interval = reader.optional("cycleInterval", decodeSeconds);
    auto undoLimit = reader.optional("undoLimit", decodeInt);
    auto apps = reader.optional("preferredPrimaryApps", decodeStrings);
    auto layouts = reader.optional("preferredLayouts", decodePreferredLayouts);
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return failure(nestedError("settings", reader.error()));
    if (preferences) coordinator_.setPreferences(*preferences);
    if (interval) coordinator_.setCycleInterval(durationFromSeconds(*interval));
    if (undoLimit) coordinator_.setUndoLimit(*undoLimit);
    if (apps) coordinator_.setPreferredPrimaryApps(std::move(*apps));
    if (layouts) coordinator_.setPreferredLayouts(std::move(*layouts));
    return ok();
}

Decoded<std::optional<DisplaySnapshot>> Simulation::displayOf(RequestReader& reader,
                                                              const json& request) {
    using Display = Decoded<std::optional<DisplaySnapshot>>;
    if (!request.contains("display") || !request["display"].is_string()) {
        auto snapshot = reader.optional("display", decodeDisplaySnapshot);
        if (!reader.ok()) return Display::failure(reader.error());
        return {std::optional<DisplaySnapshot>(std::move(snapshot)), {}};
    }
    // Absent when an earlier key already failed: the reader then reads no more.
    const std::optional<std::string> id = reader.optional("display", decodeString);
    if (!id) return Display::failure(reader.error());
    for (const SimulatedDisplay& d : system_->displays())
        if (d.id == *id) return {DisplaySnapshot{d.id, d.name, d.visibleFrame}, {}};
    return Display::failure("display: no display " + quotedForError(*id) +
                            " in the world (give a Display object for one it does not know)");
}

Decoded<ActionRequest> Simulation::actionRequest(const json& request, const char* key) {
    RequestReader reader(request);
    auto action = reader.required(key, decodeAction);
    auto focused = reader.optional("focusedID", decodeWindowID);
    auto primary = reader.optional("primaryID", decodeWindowID);
    auto display = displayOf(reader, request);
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return Decoded<ActionRequest>::failure(reader.error());
    if (!display) return Decoded<ActionRequest>::failure(display.error);
    return {ActionRequest{*action, focused, primary, *display.value}, {}};
}

Result Simulation::perform(const json& request) {
    const auto decoded = actionRequest(request, "perform");
    if (!decoded) return failure(decoded.error);
    const ActionRequest& r = *decoded.value;
    coordinator_.perform(r.action, r.focusedID, r.primaryID, r.display,
                         [this](ArrangeCoordinator::Outcome o) { completed_ = toJsonOutcome(o); });
    return completedOrPending();
}

Result Simulation::undo() {
    coordinator_.undo([this](ArrangeCoordinator::UndoResult r) { completed_ = toJsonUndo(r); });
    return completedOrPending();
}

Result Simulation::completedOrPending() {
    if (!completed_) return {outcome("pending"), {}};
    json answer = std::move(*completed_);
    completed_.reset();
    return {std::move(answer), {}};
}

Result Simulation::preview(const json& request) {
    const auto decoded = actionRequest(request, "preview");
    if (!decoded) return failure(decoded.error);
    const ActionRequest& r = *decoded.value;
    const auto preview = coordinator_.preview(r.focusedID, r.primaryID, r.display, r.action);
    if (!preview) return {json{{"preview", nullptr}}, {}};
    json primaryID = preview->primaryID ? json(*preview->primaryID) : json(nullptr);
    return {json{{"preview",
                  {{"display", toJson(preview->display)},
                   {"plan", toJson(preview->plan)},
                   {"windowIDs", preview->windowIDs},
                   {"primaryID", primaryID}}}},
            {}};
}

Result Simulation::advance(const json& j) {
    Decoded<double> seconds = decodeSeconds(j);
    if (!seconds) return failure(nestedError("advance", seconds.error));
    const Duration step = durationFromSeconds(*seconds.value);
    if (elapsed_ + step > durationFromSeconds(kMaxSeconds))
        return failure("advance: the clock would pass " +
                       std::to_string(static_cast<long long>(kMaxSeconds)) +
                       " seconds since the start");
    elapsed_ += step;
    clock_.advance(step);
    return ok();
}

Result Simulation::release() {
    if (!system_->releaseHeldApply()) return failure("release: nothing is held");
    return completedOrPending();
}

json Simulation::frames() const {
    json all = json::object();
    for (const SimulatedWindow& w : system_->windows())
        all[std::to_string(w.id)] = w.gone ? json(nullptr) : toJson(w.frame);
    return all;
}

json Simulation::preferredLayouts() const {
    json all = json::object();
    for (const auto& [key, layout] : coordinator_.preferredLayouts())
        all[key] = toJson(layout);
    return all;
}

json Simulation::toJsonOutcome(const ArrangeCoordinator::Outcome& o) const {
    if (const auto* arranged = std::get_if<ArrangeCoordinator::Arranged>(&o))
        return {{"outcome", "arranged"},
                {"report", toJson(arranged->report)},
                {"frames", frames()},
                {"preferredLayouts", preferredLayouts()}};
    if (const auto* nothing = std::get_if<ArrangeCoordinator::NothingToArrange>(&o))
        return {{"outcome", "nothingToArrange"}, {"displayName", nothing->displayName}};
    if (std::holds_alternative<ArrangeCoordinator::NoDisplay>(o)) return outcome("noDisplay");
    return outcome("busy");
}

json Simulation::toJsonUndo(const ArrangeCoordinator::UndoResult& r) const {
    if (const auto* restored = std::get_if<ArrangeCoordinator::Restored>(&r))
        return {{"outcome", "restored"},
                {"count", restored->count},
                {"frames", frames()},
                {"preferredLayouts", preferredLayouts()}};
    if (std::holds_alternative<ArrangeCoordinator::NothingToUndo>(r))
        return outcome("nothingToUndo");
    return outcome("busy");
}

}  // namespace

int runSimulate(std::istream& in, std::ostream& out) {
    Simulation simulation;
    return answerJsonLines(
        in, out, [&simulation](const json& request) { return simulation.answer(request); });
}

namespace {

std::string indented(const std::string& lines) {
    std::string out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        out += "  " + line + "\n";
    if (!out.empty()) out.pop_back();
    return out;
}

void replace(std::string& text, std::string_view placeholder, const std::string& by) {
    text.replace(text.find(placeholder), placeholder.size(), by);
}

// The example's answers are computed, so the help never disagrees with the program.
std::string simulateFooter() {
    std::istringstream script(kExampleScript);
    std::ostringstream answers;
    runSimulate(script, answers);
    std::string footer = kSimulateFooter;
    replace(footer, "@SCRIPT@", indented(kExampleScript));
    replace(footer, "@ANSWERS@", indented(answers.str()));
    return footer + "\n" + describeLimits({});
}

}  // namespace

void addSimulateCommand(CLI::App& app, CommandResult& result) {
    CLI::App* simulate = app.add_subcommand("simulate", kSimulateDescription);
    simulate->footer(simulateFooter);
    simulate->callback([&result] { result.exitStatus = runSimulate(std::cin, std::cout); });
}

}  // namespace tilvar
