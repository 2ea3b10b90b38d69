/*
 * Turns the arrange coordinator's results into ordered JSON and reads actions, preferred layouts
 * and display snapshots back from plain JSON. Encoders build each object in the order its fields
 * are written here and nest the layout engine's own toJson codecs for layouts, rects and plans.
 * Decoders never throw: they return a Decoded value that holds either the result with an empty
 * error part or a failure message. Errors from a nested value are prefixed with the key they came
 * from through nestedError. The first failing entry ends decoding.
 */
#include "arrange_core/arrange_json.h"

#include <string>
#include <variant>

#include "arrange_core/arrange_vocabulary.h"
#include "layout_engine/request_reader.h"

namespace tilvar {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;
using Action = ArrangeCoordinator::Action;

namespace {

// Both outcomeJson overloads start from this, so "outcome" is always the first key of their
// answers.
ordered_json outcomeNamed(std::string_view name) {
    return {{"outcome", name}};
}

}  // namespace

ordered_json toJson(const ArrangeCoordinator::Report& r) {
    ordered_json j = {{"displayName", r.displayName},
                      {"layout", toJson(r.layout)},
                      {"windowCount", r.windowCount},
                      {"unplacedCount", r.unplacedCount},
                      {"mismatchedIDs", r.mismatchedIDs},
                      {"isFeasible", r.isFeasible},
                      {"stayedMaximizedIDs", r.stayedMaximizedIDs},
                      {"keptInPlace", r.keptInPlace}};
    // The key is left out entirely when no window is too small, rather than written as an empty
    // object; window ids become string keys because JSON object keys must be strings.
    if (!r.tooSmall.empty()) {
        ordered_json names = ordered_json::object();
        for (const auto& [id, name] : r.tooSmall)
            names[std::to_string(id)] = name;
        j["tooSmall"] = std::move(names);
    }
    return j;
}

ordered_json toJson(const DisplaySnapshot& d) {
    return {{"id", d.id}, {"name", d.name}, {"visibleFrame", toJson(d.visibleFrame)}};
}

ordered_json framesJson(const std::map<WindowID, Rect>& frames) {
    return toJson(frames);
}

// Each read-back entry is optional: a window with no frame read back is written as null, not left
// out, so callers still see every id that was asked for.
ordered_json framesJson(const FrameReadBack& frames) {
    ordered_json all = ordered_json::object();
    for (const auto& [id, frame] : frames)
        all[std::to_string(id)] = frame ? toJson(*frame) : ordered_json(nullptr);
    return all;
}

// "primaryID" is null when the preview has no placed primary window.
ordered_json toJson(const ArrangeCoordinator::Preview& preview) {
    return {{"display", toJson(preview.display)},
            {"plan", toJson(preview.plan)},
            {"windowIDs", preview.windowIDs},
            {"primaryID",
             preview.primaryID ? ordered_json(*preview.primaryID) : ordered_json(nullptr)}};
}

// Only a layout action carries data, so only it becomes an object; every other kind is its bare
// name, the two shapes decodeArrangeAction accepts.
ordered_json toJson(Action action) {
    if (action.kind == Action::Kind::layout) return {{"layout", toJson(action.layoutID)}};
    return actionName(action.kind);
}

Decoded<Action> decodeArrangeAction(const json& j) {
    // The message lists every known name from kArrangeActionNames, so it stays in step with that
    // table.
    std::string expected = "expected";
    for (std::string_view name : kArrangeActionNames)
        expected += " \"" + std::string(name) + "\",";
    // After the loop the text ends in "rotate","; this turns the last comma into a space, giving:
    // expected "arrange", "nextLayout", "previousLayout", "rotate" or {"layout": name}.
    expected.back() = ' ';
    expected += "or {\"layout\": name}";
    // A bare "layout" string fails here, since arrangeActionNamed only knows actions that need no
    // layout.
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        if (const auto action = arrangeActionNamed(name)) return {*action, {}};
        return Decoded<Action>::failure(expected + ", not " + quotedForError(name));
    }
    // The object must hold exactly one key, "layout"; for example {"layout": x, "extra": 1} fails
    // with the plain expected message.
    if (!j.is_object() || j.size() != 1 || !j.contains("layout"))
        return Decoded<Action>::failure(expected);
    Decoded<LayoutID> layout = decodeLayoutID(j["layout"]);
    if (!layout) return Decoded<Action>::failure(nestedError("layout", layout.error));
    return {Action::layout(*layout.value), {}};
}

// Arranged adds the full report even when its name is "notMoved"; noDisplay and busy answers carry
// only the outcome.
ordered_json outcomeJson(const ArrangeCoordinator::Outcome& outcome) {
    ordered_json answer = outcomeNamed(outcomeName(outcome));
    if (const auto* arranged = std::get_if<ArrangeCoordinator::Arranged>(&outcome))
        answer["report"] = toJson(arranged->report);
    if (const auto* nothing = std::get_if<ArrangeCoordinator::NothingToArrange>(&outcome))
        answer["displayName"] = nothing->displayName;
    return answer;
}

// Only Restored carries a count; nothingToUndo and busy answers are the outcome alone.
ordered_json outcomeJson(const ArrangeCoordinator::UndoResult& result) {
    ordered_json answer = outcomeNamed(outcomeName(result));
    if (const auto* restored = std::get_if<ArrangeCoordinator::Restored>(&result))
        answer["count"] = restored->count;
    return answer;
}

ordered_json toJson(const ArrangeCoordinator::PreferredLayouts& layouts) {
    ordered_json all = ordered_json::object();
    for (const auto& [key, layout] : layouts)
        all[key] = toJson(layout);
    return all;
}

// Each value is decoded as a layout id and keys are kept verbatim; the first bad value stops
// decoding, and its error names the offending key in quotes.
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

// All three fields are asked for before unknown keys are rejected, and the reader's state is
// checked once afterwards. The values are dereferenced only after ok() confirms every required
// field was found.
Decoded<DisplaySnapshot> decodeDisplaySnapshot(const json& j) {
    RequestReader reader(j);
    auto id = reader.required("id", decodeString);
    auto name = reader.required("name", decodeString);
    auto frame = reader.required("visibleFrame", decodeRect);
    reader.rejectUnaskedKeys();
    if (!reader.ok()) return Decoded<DisplaySnapshot>::failure(reader.error());
    return {DisplaySnapshot{*id, *name, *frame}, {}};
}

}  // namespace tilvar
