/*
 * Runs a scripted simulation. Each JSON request names exactly one command, which Simulation
 * decodes and applies to a simulated window system, a manual clock and an arrange coordinator
 * built over both. The decoders reject unknown keys and bound list lengths and seconds. Perform
 * and undo give the coordinator a completion that stores its answer in completed_. While an apply
 * is held, the command answers pending, and a later release returns the stored answer. Answers
 * after an arrangement or a restore also list every window's frame and the preferred layouts.
 */
#include "arrange_core/simulation_script.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/arrange_json.h"
#include "arrange_core/manual_clock.h"
#include "arrange_core/simulated_window_system.h"
#include "layout_engine/layout_engine.h"
#include "layout_engine/request_reader.h"

namespace tilvar {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;
using Action = ArrangeCoordinator::Action;

namespace {

// Scripted worlds stay far below these; they bound the work one line can cause.
constexpr std::size_t kMaxWindows = kMaxPlacedWindows;
constexpr std::size_t kMaxDisplays = 1000;
// Seconds; keeps the nanosecond clock far from overflowing.
constexpr double kMaxSeconds = 1e9;

// The keys answer looks for; a request must hold exactly one of them, and error messages list them
// in this order.
const std::array<const char*, 10> kCommands{"world", "update",  "settings", "perform", "preview",
                                            "undo",  "advance", "hold",     "release", "forget"};

using Result = Decoded<ordered_json>;

Result failure(std::string message) {
    return Result::failure(std::move(message));
}
// Pairs the answer with an empty error.
Result answered(ordered_json answer) {
    return {std::move(answer), {}};
}
Result ok() {
    return answered({{"ok", true}});
}

Decoded<bool> decodeTrue(const json& j) {
    // Only the literal true passes; false, 1 or "true" fail, so commands without arguments must be
    // written with the value true.
    if (j != json(true)) return Decoded<bool>::failure("expected true");
    return {true, {}};
}

Decoded<double> decodeSeconds(const json& j) {
    Decoded<double> seconds = decodeNumber(j);
    // Negative values and values above kMaxSeconds fail; a non-number fails in decodeNumber and
    // its error is passed on unchanged.
    if (seconds && (*seconds.value < 0 || *seconds.value > kMaxSeconds))
        return Decoded<double>::failure("expected seconds from 0 to " +
                                        std::to_string(static_cast<long long>(kMaxSeconds)));
    return seconds;
}

template <class T, class Decode>
Decoded<std::vector<T>> decodeList(const json& j, Decode decode, std::size_t limit) {
    using List = Decoded<std::vector<T>>;
    // The length is checked before any entry is decoded, so an oversized list costs no decoding;
    // the first bad entry stops decoding, and its error is nested under its index, such as "[2]".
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
    Decoded<DisplaySnapshot> d = decodeDisplaySnapshot(j);
    if (!d) return Decoded<SimulatedDisplay>::failure(d.error);
    return {SimulatedDisplay{d.value->id, d.value->name, d.value->visibleFrame}, {}};
}

// Reads the optional window fields into `w`; `null` clears minSize, sizeSteps
// and bundleID.
void readWindowFields(RequestReader& reader, const json& j, SimulatedWindow& w) {
    // Each field changes only when its key is given, so update can run this on a copy of the
    // current window.
    if (auto display = reader.optional("display", decodeString)) w.display = *display;
    if (auto frame = reader.optional("frame", decodeRect)) w.frame = *frame;
    if (auto minSize = reader.optional("minSize", decodeSize)) w.minSize = *minSize;
    // The raw JSON is checked for an explicit null, which clears the field instead of leaving it
    // as it was.
    if (j.contains("minSize") && j["minSize"].is_null()) w.minSize.reset();
    // Booleans fall back to the current value, so an absent key keeps it.
    w.isResizable = reader.optional("isResizable", decodeBool, w.isResizable);
    w.reportsMinSize = reader.optional("reportsMinSize", decodeBool, w.reportsMinSize);
    if (auto steps = reader.optional("sizeSteps", decodeSizeSteps)) w.sizeSteps = *steps;
    if (j.contains("sizeSteps") && j["sizeSteps"].is_null()) w.sizeSteps.reset();
    w.frozen = reader.optional("frozen", decodeBool, w.frozen);
    w.staysMaximized = reader.optional("staysMaximized", decodeBool, w.staysMaximized);
    w.gone = reader.optional("gone", decodeBool, w.gone);
    if (auto appName = reader.optional("appName", decodeString)) w.appName = *appName;
    if (auto bundleID = reader.optional("bundleID", decodeString)) w.bundleID = *bundleID;
    if (j.contains("bundleID") && j["bundleID"].is_null()) w.bundleID.reset();
    if (auto title = reader.optional("title", decodeString)) w.title = *title;
}

Decoded<SimulatedWindow> decodeWindow(const json& j) {
    RequestReader reader(j);
    SimulatedWindow w;
    // display, frame and appName are only required to be present here; readWindowFields stores
    // them along with the rest.
    auto id = reader.required("id", decodeWindowID);
    reader.required("display", decodeString);
    reader.required("frame", decodeRect);
    reader.required("appName", decodeString);
    // The id is stored only when every required key decoded.
    if (reader.ok()) w.id = *id;
    readWindowFields(reader, j, w);
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return Decoded<SimulatedWindow>::failure(reader.error());
    return {std::move(w), {}};
}

Decoded<std::vector<std::string>> decodeStrings(const json& j) {
    // Preferred app lists are bounded by the same limit as windows.
    return decodeList<std::string>(j, decodeString, kMaxWindows);
}

// A display as a request names it: the id of one in the world, or a whole
// Display (one the simulated window system may not know).
using DisplayChoice = std::variant<std::string, DisplaySnapshot>;

Decoded<DisplayChoice> decodeDisplayChoice(const json& j) {
    // A string is taken as a display id without checking it here; actionRequest resolves it
    // against the world.
    if (j.is_string()) return {DisplayChoice(j.get<std::string>()), {}};
    Decoded<DisplaySnapshot> display = decodeDisplaySnapshot(j);
    if (!display) return Decoded<DisplayChoice>::failure(display.error);
    return {DisplayChoice(std::move(*display.value)), {}};
}

// The decoded form of a perform or preview request; display stays empty when the request gives
// none.
struct ActionRequest {
    Action action;
    std::optional<WindowID> focusedID;
    std::optional<WindowID> primaryID;
    std::optional<DisplaySnapshot> display;
};

}  // namespace

// Holds the simulated world, its clock and the coordinator for the whole script, so state carries
// from one request to the next.
class SimulationScript::Simulation {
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

    ordered_json frames() const;
    ordered_json performAnswer(const ArrangeCoordinator::Outcome& outcome) const;
    ordered_json undoAnswer(const ArrangeCoordinator::UndoResult& result) const;
    // The shared form of "perform" and "preview": the action under `key`,
    // then "focusedID", "primaryID" and "display".
    Decoded<ActionRequest> actionRequest(const json& request, const char* key) const;
    std::optional<DisplaySnapshot> displayWithID(const std::string& id) const;

    ManualClock clock_;
    Duration elapsed_{0};
    std::shared_ptr<SimulatedWindowSystem> system_ = std::make_shared<SimulatedWindowSystem>();
    // The coordinator reads time only through clock_, so advance is the only way time moves.
    // clock_ and system_ are declared before coordinator_, so both exist when it is built and
    // outlive it.
    ArrangeCoordinator coordinator_{system_, LayoutPreferences{},
                                    ArrangeCoordinator::PreferredLayouts{}, clock_.function()};
    // The answer of the last command that completed, until it is given.
    std::optional<ordered_json> completed_;
};

Result SimulationScript::Simulation::answer(const json& request) {
    if (!request.is_object()) return failure("expected an object");
    std::vector<const char*> present;
    for (const char* command : kCommands)
        if (request.contains(command)) present.push_back(command);
    // With no command present, the error lists every command; with two or more, it names the first
    // two in kCommands order.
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
    // perform and preview read further keys of the request, so they get the whole request; every
    // other command must stand alone.
    if (command == "perform") return perform(request);
    if (command == "preview") return preview(request);
    if (request.size() != 1) return failure(command + " takes no other keys");
    if (command == "world") return world(body);
    if (command == "update") return update(body);
    if (command == "settings") return settings(body);
    if (command == "advance") return advance(body);
    // undo, hold, release and forget take only the value true.
    if (Decoded<bool> yes = decodeTrue(body); !yes) return failure(nestedError(command, yes.error));
    if (command == "undo") return undo();
    if (command == "hold") {
        system_->holdNextApply();
        return ok();
    }
    if (command == "release") return release();
    // The only command left here is forget.
    coordinator_.forgetPreferredLayouts();
    return ok();
}

Result SimulationScript::Simulation::world(const json& j) {
    RequestReader reader(j);
    auto displays = reader.required("displays", [](const json& v) {
        return decodeList<SimulatedDisplay>(v, decodeDisplay, kMaxDisplays);
    });
    auto windows = reader.required("windows", [](const json& v) {
        return decodeList<SimulatedWindow>(v, decodeWindow, kMaxWindows);
    });
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return failure(nestedError("world", reader.error()));
    // Ids are checked only after both lists decoded. A repeated display or window id, or a window
    // on a display not in this world, fails and leaves the previous world in place.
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
    // The duplicate check above reports repeated window ids as a script error before setWorld's
    // invariant is reached.
    system_->setWorld(std::move(*displays), std::move(*windows));
    return ok();
}

Result SimulationScript::Simulation::update(const json& j) {
    RequestReader reader(j);
    auto id = reader.required("id", decodeWindowID);
    // The id is read first, so the window is found before its other fields are read.
    if (!reader.ok()) return failure(nestedError("update", reader.error()));
    SimulatedWindow* current = system_->window(*id);
    if (!current) return failure("update: no window " + std::to_string(*id));
    // Changes go to a copy, so a bad field or an unknown display leaves the window as it was.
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

Result SimulationScript::Simulation::settings(const json& j) {
    RequestReader reader(j);
    // The patch is decoded relative to the coordinator's current preferences.
    auto preferences = reader.optional("preferences", [this](const json& v) {
        return decodeLayoutPreferencesPatch(v, coordinator_.preferences());
    });
    auto interval = reader.optional("cycleInterval", decodeSeconds);
    auto undoLimit = reader.optional("undoLimit", decodeInt);
    auto apps = reader.optional("preferredPrimaryApps", decodeStrings);
    auto layouts = reader.optional("preferredLayouts", decodePreferredLayouts);
    reader.rejectUnaskedKeys();
    // Every setting is decoded before any is applied, so one bad key changes none.
    if (!reader.ok()) return failure(nestedError("settings", reader.error()));
    if (preferences) coordinator_.setPreferences(*preferences);
    if (interval) coordinator_.setCycleInterval(durationFromSeconds(*interval));
    if (undoLimit) coordinator_.setUndoLimit(*undoLimit);
    if (apps) coordinator_.setPreferredPrimaryApps(std::move(*apps));
    if (layouts) coordinator_.setPreferredLayouts(std::move(*layouts));
    return ok();
}

Decoded<ActionRequest> SimulationScript::Simulation::actionRequest(const json& request,
                                                                   const char* key) const {
    RequestReader reader(request);
    auto action = reader.required(key, decodeArrangeAction);
    auto focused = reader.optional("focusedID", decodeWindowID);
    auto primary = reader.optional("primaryID", decodeWindowID);
    auto display = reader.optional("display", decodeDisplayChoice);
    reader.rejectUnaskedKeys();
    // A failed key leaves the keys after it unread: use none unless all were read.
    if (!reader.ok()) return Decoded<ActionRequest>::failure(reader.error());
    ActionRequest r{*action, focused, primary, std::nullopt};
    // A Display object is used as given, even if the world does not know it; an id must name a
    // display in the world.
    if (const auto* given = display ? std::get_if<DisplaySnapshot>(&*display) : nullptr) {
        r.display = *given;
    } else if (display) {
        const std::string& id = std::get<std::string>(*display);
        r.display = displayWithID(id);
        if (!r.display)
            return Decoded<ActionRequest>::failure(
                "display: no display " + quotedForError(id) +
                " in the world (give a Display object for one it does not know)");
    }
    return {std::move(r), {}};
}

std::optional<DisplaySnapshot> SimulationScript::Simulation::displayWithID(
    const std::string& id) const {
    // Converts the first display with this id; world rejects repeated display ids, so there is at
    // most one.
    for (const SimulatedDisplay& d : system_->displays())
        if (d.id == id) return DisplaySnapshot{d.id, d.name, d.visibleFrame};
    return std::nullopt;
}

Result SimulationScript::Simulation::perform(const json& request) {
    const auto decoded = actionRequest(request, "perform");
    if (!decoded) return failure(decoded.error);
    const ActionRequest& r = *decoded.value;
    coordinator_.perform(r.action, r.focusedID, r.primaryID, r.display,
                         [this](ArrangeCoordinator::Outcome o) { completed_ = performAnswer(o); });
    return completedOrPending();
}

Result SimulationScript::Simulation::undo() {
    coordinator_.undo([this](ArrangeCoordinator::UndoResult r) { completed_ = undoAnswer(r); });
    return completedOrPending();
}

Result SimulationScript::Simulation::completedOrPending() {
    // A pending answer leaves completed_ empty, and release later gives the held command's answer.
    if (!completed_) return answered({{"outcome", "pending"}});
    ordered_json answer = std::move(*completed_);
    // Clearing it means each answer is given once.
    completed_.reset();
    return answered(std::move(answer));
}

Result SimulationScript::Simulation::preview(const json& request) {
    const auto decoded = actionRequest(request, "preview");
    if (!decoded) return failure(decoded.error);
    const ActionRequest& r = *decoded.value;
    const auto preview = coordinator_.preview(r.focusedID, r.primaryID, r.display, r.action);
    // A preview that yields nothing answers null.
    return answered({{"preview", preview ? toJson(*preview) : ordered_json(nullptr)}});
}

Result SimulationScript::Simulation::advance(const json& j) {
    Decoded<double> seconds = decodeSeconds(j);
    if (!seconds) return failure(nestedError("advance", seconds.error));
    const Duration step = durationFromSeconds(*seconds.value);
    // The total since the start is bounded, not each step, so many small advances cannot overflow
    // the nanosecond clock: 1e9 seconds is 1e18 ns, below the roughly 9.2e18 limit of a signed
    // 64-bit count.
    if (elapsed_ + step > durationFromSeconds(kMaxSeconds))
        return failure("advance: the clock would pass " +
                       std::to_string(static_cast<long long>(kMaxSeconds)) +
                       " seconds since the start");
    elapsed_ += step;
    // elapsed_ tracks travel since the start separately, because the clock itself starts far from
    // zero.
    clock_.advance(step);
    return ok();
}

Result SimulationScript::Simulation::release() {
    // release with nothing held is an error, not pending.
    if (!system_->releaseHeldApply()) return failure("release: nothing is held");
    return completedOrPending();
}

// Every window of the world, null for one that has gone.
ordered_json SimulationScript::Simulation::frames() const {
    FrameReadBack all;
    for (const SimulatedWindow& w : system_->windows())
        all[w.id] = w.gone ? std::nullopt : std::optional<Rect>(w.frame);
    return framesJson(all);
}

ordered_json SimulationScript::Simulation::performAnswer(
    const ArrangeCoordinator::Outcome& outcome) const {
    ordered_json answer = outcomeJson(outcome);
    // Only an arrangement adds frames and preferred layouts; other outcomes answer as outcomeJson
    // writes them.
    if (std::holds_alternative<ArrangeCoordinator::Arranged>(outcome)) {
        answer["frames"] = frames();
        answer["preferredLayouts"] = toJson(coordinator_.preferredLayouts());
    }
    return answer;
}

ordered_json SimulationScript::Simulation::undoAnswer(
    const ArrangeCoordinator::UndoResult& result) const {
    ordered_json answer = outcomeJson(result);
    // As in performAnswer, only a restore adds frames and preferred layouts.
    if (std::holds_alternative<ArrangeCoordinator::Restored>(result)) {
        answer["frames"] = frames();
        answer["preferredLayouts"] = toJson(coordinator_.preferredLayouts());
    }
    return answer;
}

// simulation_ is a unique_ptr to a type defined in this file, so the destructor is defined here,
// where Simulation is complete.
SimulationScript::SimulationScript() : simulation_(std::make_unique<Simulation>()) {}

SimulationScript::~SimulationScript() = default;

Decoded<ordered_json> SimulationScript::answer(const json& request) {
    return simulation_->answer(request);
}

}  // namespace tilvar
