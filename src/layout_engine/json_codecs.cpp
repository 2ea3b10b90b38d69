/*
 * Converts the engine's geometry, window, preference and plan values to ordered JSON and back.
 * Encoders build each record with a fixed key order and write optional parts only when they are
 * set. Decoders first check the JSON type, then read fields one by one through readField and
 * readOptionalField, stop at the first failure and put the failing key in front of the message
 * with nestedError, so errors read as a chain such as "frame: w: expected a number". The fields of
 * LayoutPreferences are listed once, in a static table of key and reader pairs. The full decoder,
 * which needs every key, and the patch decoder, which applies any subset over a base, both use
 * that table.
 */
#include "layout_engine/json_codecs.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace tilvar {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

// Used by decodeAxis when neither axis key or both of them appear.
constexpr const char* kAxisKeyCountError = "Invalid number of keys found, expected one.";
// Byte cap for outside text quoted in errors; text longer than this is cut and marked with "...".
constexpr std::size_t kQuotedTextLimit = 40;

std::string missingKey(std::string_view key) {
    return "missing key " + quotedForError(key);
}

// Pairs a value with an empty error, which keeps the rule that the error is set exactly when the
// value is absent.
template <class T>
Decoded<T> success(T value) {
    return {std::move(value), {}};
}

// Reads one required field into `out`; on failure leaves the reason in `error`.
template <class T, class Decode>
bool readField(const json& object, const char* key, Decode decode, T& out, std::string& error) {
    // `error` is written only on failure, and `out` only on success. When calls are chained with
    // &&, the message is therefore that of the first field that failed, and earlier fields keep
    // the values already read.
    const auto it = object.find(key);
    if (it == object.end()) {
        error = missingKey(key);
        return false;
    }
    // The decoder's own message gets the key in front of it, for example "x: expected a number".
    Decoded<T> decoded = decode(*it);
    if (!decoded) {
        error = nestedError(key, decoded.error);
        return false;
    }
    out = std::move(*decoded.value);
    return true;
}

// Reads one field that may be absent, keeping `out` as it is then.
template <class T, class Decode>
bool readOptionalField(const json& object, const char* key, Decode decode, T& out,
                       std::string& error) {
    // An absent key returns true and touches neither `out` nor `error`. A key that is present goes
    // to the decoder even when its value is null, so a null value fails for decoders such as
    // decodeBool.
    return !object.contains(key) || readField(object, key, decode, out, error);
}

// Names the first key of `object` that is not among `known`, if any.
std::optional<std::string> unknownKey(const json& object,
                                      std::initializer_list<std::string_view> known) {
    // Reports only the first stray key in object iteration order; nlohmann::json keeps object keys
    // in sorted order.
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || key == k;
        if (!found) return "unknown key " + quotedForError(key);
    }
    return std::nullopt;
}

// Whole numbers within [lo, hi], written as integers or as integral doubles.
std::optional<std::int64_t> wholeNumber(const json& j, std::int64_t lo, std::int64_t hi) {
    // The parser stores non-negative integers as unsigned, so they arrive here and only the upper
    // bound needs checking. For example, 3000000000 against int's range is above 2147483647 and
    // gives nullopt.
    if (j.is_number_unsigned()) {
        const std::uint64_t v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if (v < lo || v > hi) return std::nullopt;
        return v;
    }
    // 4.0 is accepted as 4 and 4.5 fails the trunc test. NaN fails the range test because every
    // comparison with NaN is false.
    if (j.is_number_float()) {
        const double v = j.get<double>();
        if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi)) || std::trunc(v) != v)
            return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    return std::nullopt;
}

// Builds the range message from T's limits. For int this gives "expected a whole number from
// -2147483648 to 2147483647".
template <class T>
std::string wholeNumberExpectation() {
    return "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
           " to " + std::to_string(std::numeric_limits<T>::max());
}

// Elements are decoded in order, and the first bad one names its index, as in "[2]: unknown layout
// \"x\"".
Decoded<std::vector<LayoutID>> decodeLayoutList(const json& j) {
    if (!j.is_array()) return Decoded<std::vector<LayoutID>>::failure("expected an array");
    std::vector<LayoutID> layouts;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Decoded<LayoutID> layout = decodeLayoutID(j[i]);
        if (!layout)
            return Decoded<std::vector<LayoutID>>::failure(
                nestedError("[" + std::to_string(i) + "]", layout.error));
        layouts.push_back(*layout.value);
    }
    return success(std::move(layouts));
}

// Same walk as decodeLayoutList, for window ids.
Decoded<std::vector<WindowID>> decodeIDList(const json& j) {
    if (!j.is_array()) return Decoded<std::vector<WindowID>>::failure("expected an array");
    std::vector<WindowID> ids;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Decoded<WindowID> id = decodeWindowID(j[i]);
        if (!id)
            return Decoded<std::vector<WindowID>>::failure(
                nestedError("[" + std::to_string(i) + "]", id.error));
        ids.push_back(*id.value);
    }
    return success(std::move(ids));
}

// JSON object keys are text, so window ids arrive as decimal strings and are parsed with
// from_chars. The whole key must be consumed, so "12a" or " 12" is rejected. The keys of the
// object are unique, but two spellings can name one id: "7" and "07" both parse to 7, so the
// second one fails as a duplicate.
Decoded<std::map<WindowID, Rect>> decodeFrames(const json& j) {
    using Result = Decoded<std::map<WindowID, Rect>>;
    if (!j.is_object()) return Result::failure("expected an object");
    std::map<WindowID, Rect> frames;
    for (const auto& [key, value] : j.items()) {
        WindowID id = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (ec != std::errc() || end != key.data() + key.size() || key.empty())
            return Result::failure("key " + quotedForError(key) + " is not a window id");
        Decoded<Rect> rect = decodeRect(value);
        if (!rect) return Result::failure(nestedError(key, rect.error));
        if (!frames.emplace(id, *rect.value).second)
            return Result::failure("window id " + std::to_string(id) + " appears twice");
    }
    return success(std::move(frames));
}

// One field of LayoutPreferences: reads its value into the record or says why not.
struct PreferenceField {
    const char* key;
    std::function<std::string(const json&, LayoutPreferences&)> read;
};

// Binds a member pointer and a decoder into one reader. The reader writes the member only when
// decoding succeeds, so a failed read leaves the earlier value in the record.
template <class T, class Decode>
PreferenceField preferenceField(const char* key, T LayoutPreferences::*member, Decode decode) {
    return {key, [member, decode](const json& j, LayoutPreferences& p) -> std::string {
                Decoded<T> decoded = decode(j);
                if (!decoded) return decoded.error;
                p.*member = *decoded.value;
                return {};
            }};
}

// Built once, on the first call. The order of the entries decides which missing key
// decodeLayoutPreferences reports first. A new LayoutPreferences field needs an entry here and one
// in toJson(LayoutPreferences) to round-trip.
const std::vector<PreferenceField>& preferenceFields() {
    static const std::vector<PreferenceField> fields = {
        preferenceField("gap", &LayoutPreferences::gap, decodeNumber),
        preferenceField("outerPadding", &LayoutPreferences::outerPadding, decodeInsets),
        preferenceField("masterRatio", &LayoutPreferences::masterRatio, decodeNumber),
        preferenceField("focusedIsMaster", &LayoutPreferences::focusedIsMaster, decodeBool),
        preferenceField("maxWindows", &LayoutPreferences::maxWindows, decodeInt),
        preferenceField("centeredWidthFraction", &LayoutPreferences::centeredWidthFraction,
                        decodeNumber),
        preferenceField("ultrawideAspect", &LayoutPreferences::ultrawideAspect, decodeNumber),
        preferenceField("portraitAspect", &LayoutPreferences::portraitAspect, decodeNumber),
        preferenceField("targetCellAspect", &LayoutPreferences::targetCellAspect, decodeNumber),
        preferenceField("minComfortableCell", &LayoutPreferences::minComfortableCell, decodeSize),
        preferenceField("ultrawideColumnMinWidth", &LayoutPreferences::ultrawideColumnMinWidth,
                        decodeNumber),
    };
    return fields;
}

// Errors from decodeNumber, for a non-number or a non-finite value, pass through unchanged.
// Negative values fail and 0 is accepted.
Decoded<double> decodeNonNegative(const json& j) {
    Decoded<double> v = decodeNumber(j);
    if (v && *v.value < 0) return Decoded<double>::failure("expected a number from 0");
    return v;
}

// Fails when either length is negative; a size of 0 by 0 is accepted.
Decoded<Size> decodeNonNegativeSize(const json& j) {
    Decoded<Size> size = decodeSize(j);
    if (size && (size.value->w < 0 || size.value->h < 0))
        return Decoded<Size>::failure("expected lengths from 0");
    return size;
}

}  // namespace

// Each level of nesting adds its own "key: " prefix, so the depth of the failing value shows in
// the text.
std::string nestedError(std::string_view key, std::string_view error) {
    std::string text(key);
    text += ": ";
    text += error;
    return text;
}

// When the text is over the cap, the byte at index 40 exists and is the first one to be dropped.
std::string quotedForError(std::string_view text) {
    std::size_t length = text.size();
    if (length > kQuotedTextLimit) {
        // If that dropped byte is a UTF-8 continuation byte (10xxxxxx), its character started
        // earlier. For example, with a two-byte character at bytes 39 and 40, the cut moves back
        // to 39 and keeps 39 bytes.
        length = kQuotedTextLimit;
        // Step back over UTF-8 continuation bytes so no character is cut in two.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::string quoted = "\"";
    quoted.append(text.substr(0, length));
    // The ellipsis marks only text that was cut.
    if (length < text.size()) quoted += "...";
    quoted += "\"";
    return quoted;
}

// Encoding ----------------------------------------------------------------

ordered_json toJson(const Rect& r) {
    // ordered_json keeps insertion order, so the keys come out as x, y, w, h.
    return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

ordered_json toJson(const Size& s) {
    return {{"w", s.w}, {"h", s.h}};
}

ordered_json toJson(const Insets& i) {
    return {{"top", i.top}, {"left", i.left}, {"bottom", i.bottom}, {"right", i.right}};
}

ordered_json toJson(Axis axis) {
    // One key whose value is an empty object, the shape decodeAxis reads back.
    return {{axis == Axis::horizontal ? "horizontal" : "vertical", ordered_json::object()}};
}

ordered_json toJson(LayoutID layout) {
    // Written by its raw string name; decodeLayoutID maps the name back with layoutFromRawValue.
    return std::string(rawValue(layout));
}

ordered_json toJson(WindowAction action) {
    return std::string(rawValue(action));
}

ordered_json toJson(const SizeSteps& steps) {
    return {{"base", toJson(steps.base)},
            {"step", toJson(steps.step)},
            {"decorations", toJson(steps.decorations)},
            {"minAspect", steps.minAspect},
            {"maxAspect", steps.maxAspect}};
}

ordered_json toJson(const WindowInfo& w) {
    // "minSize" is always written, as null when the window has none, while "sizeSteps" is left out
    // when absent. decodeWindowInfo accepts null or a missing key for both.
    ordered_json j = {{"id", w.id},
                      {"frame", toJson(w.frame)},
                      {"minSize", w.minSize ? toJson(*w.minSize) : ordered_json(nullptr)},
                      {"isResizable", w.isResizable},
                      {"isFocused", w.isFocused}};
    if (w.sizeSteps) j["sizeSteps"] = toJson(*w.sizeSteps);
    return j;
}

ordered_json toJson(const LayoutPreferences& p) {
    return {{"gap", p.gap},
            {"outerPadding", toJson(p.outerPadding)},
            {"masterRatio", p.masterRatio},
            {"focusedIsMaster", p.focusedIsMaster},
            {"maxWindows", p.maxWindows},
            {"centeredWidthFraction", p.centeredWidthFraction},
            {"ultrawideAspect", p.ultrawideAspect},
            {"portraitAspect", p.portraitAspect},
            {"targetCellAspect", p.targetCellAspect},
            {"minComfortableCell", toJson(p.minComfortableCell)},
            {"ultrawideColumnMinWidth", p.ultrawideColumnMinWidth}};
}

// std::map iterates in ascending id order, and each id becomes a decimal string key that
// decodeFrames parses back.
ordered_json toJson(const std::map<WindowID, Rect>& frames) {
    ordered_json all = ordered_json::object();
    for (const auto& [id, rect] : frames)
        all[std::to_string(id)] = toJson(rect);
    return all;
}

// "tooSmall" is left out when empty. The decoder treats it as optional, so a round trip gives an
// empty list again.
ordered_json toJson(const LayoutPlan& plan) {
    ordered_json candidates = ordered_json::array();
    for (LayoutID id : plan.candidates)
        candidates.push_back(toJson(id));
    ordered_json j = {{"layout", toJson(plan.layout)},
                      {"candidates", std::move(candidates)},
                      {"frames", toJson(plan.frames)},
                      {"unplaced", plan.unplaced},
                      {"isFeasible", plan.isFeasible}};
    if (!plan.tooSmall.empty()) j["tooSmall"] = plan.tooSmall;
    return j;
}

// Decoding: scalars ----------------------------------------------------------

Decoded<double> decodeNumber(const json& j) {
    // Accepts integer, unsigned and floating values alike, all read as double. Infinities and NaN
    // are rejected.
    if (!j.is_number()) return Decoded<double>::failure("expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) return Decoded<double>::failure("expected a finite number");
    return success(v);
}

Decoded<int> decodeInt(const json& j) {
    // int's limits fit in int64, so wholeNumber can check them directly.
    const auto v = wholeNumber(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!v) return Decoded<int>::failure(wholeNumberExpectation<int>());
    return success(static_cast<int>(*v));
}

Decoded<WindowID> decodeWindowID(const json& j) {
    // Lower bound 0; the upper bound is WindowID's own maximum.
    const auto v = wholeNumber(j, 0, std::numeric_limits<WindowID>::max());
    if (!v) return Decoded<WindowID>::failure(wholeNumberExpectation<WindowID>());
    return success(static_cast<WindowID>(*v));
}

Decoded<bool> decodeBool(const json& j) {
    if (!j.is_boolean()) return Decoded<bool>::failure("expected true or false");
    return success(j.get<bool>());
}

Decoded<std::string> decodeString(const json& j) {
    if (!j.is_string()) return Decoded<std::string>::failure("expected a string");
    return success(j.get<std::string>());
}

// The name must be one that layoutFromRawValue knows. An unknown name is quoted, and cut if long,
// in the error.
Decoded<LayoutID> decodeLayoutID(const json& j) {
    if (!j.is_string()) return Decoded<LayoutID>::failure("expected a layout name");
    const std::string& raw = j.get_ref<const std::string&>();
    if (const auto id = layoutFromRawValue(raw)) return success(*id);
    return Decoded<LayoutID>::failure("unknown layout " + quotedForError(raw));
}

Decoded<WindowAction> decodeWindowAction(const json& j) {
    if (!j.is_string()) return Decoded<WindowAction>::failure("expected an action name");
    const std::string& raw = j.get_ref<const std::string&>();
    if (const auto action = windowActionFromRawValue(raw)) return success(*action);
    return Decoded<WindowAction>::failure("unknown action " + quotedForError(raw));
}

// Decoding: records ----------------------------------------------------------

Decoded<Rect> decodeRect(const json& j) {
    // Fields are read in x, y, w, h order, so a missing "x" is reported before a bad "y". Extra
    // keys are not checked here.
    if (!j.is_object()) return Decoded<Rect>::failure("expected an object");
    Rect r;
    std::string error;
    if (readField(j, "x", decodeNumber, r.x, error) &&
        readField(j, "y", decodeNumber, r.y, error) &&
        readField(j, "w", decodeNumber, r.w, error) && readField(j, "h", decodeNumber, r.h, error))
        return success(r);
    return Decoded<Rect>::failure(error);
}

Decoded<Size> decodeSize(const json& j) {
    if (!j.is_object()) return Decoded<Size>::failure("expected an object");
    Size s;
    std::string error;
    if (readField(j, "w", decodeNumber, s.w, error) && readField(j, "h", decodeNumber, s.h, error))
        return success(s);
    return Decoded<Size>::failure(error);
}

Decoded<Insets> decodeInsets(const json& j) {
    if (!j.is_object()) return Decoded<Insets>::failure("expected an object");
    Insets i;
    std::string error;
    if (readField(j, "top", decodeNumber, i.top, error) &&
        readField(j, "left", decodeNumber, i.left, error) &&
        readField(j, "bottom", decodeNumber, i.bottom, error) &&
        readField(j, "right", decodeNumber, i.right, error))
        return success(i);
    return Decoded<Insets>::failure(error);
}

// {"horizontal":{}} gives horizontal. {} or an object with both keys gives kAxisKeyCountError.
// {"vertical":3} gives "vertical: expected an empty object".
Decoded<Axis> decodeAxis(const json& j) {
    if (!j.is_object()) return Decoded<Axis>::failure("expected an object");
    const bool horizontal = j.contains("horizontal");
    const bool vertical = j.contains("vertical");
    if (horizontal == vertical) return Decoded<Axis>::failure(kAxisKeyCountError);
    const char* key = horizontal ? "horizontal" : "vertical";
    if (!j.find(key)->is_object())
        return Decoded<Axis>::failure(nestedError(key, "expected an empty object"));
    return success(horizontal ? Axis::horizontal : Axis::vertical);
}

// Walks the table rather than the object, so a missing key is reported in table order and keys
// outside the table are ignored. On success every field of `p` has been overwritten.
Decoded<LayoutPreferences> decodeLayoutPreferences(const json& j) {
    using Result = Decoded<LayoutPreferences>;
    if (!j.is_object()) return Result::failure("expected an object");
    LayoutPreferences p;
    for (const PreferenceField& field : preferenceFields()) {
        const auto it = j.find(field.key);
        if (it == j.end()) return Result::failure(missingKey(field.key));
        if (std::string error = field.read(*it, p); !error.empty())
            return Result::failure(nestedError(field.key, error));
    }
    return success(p);
}

// `base` is taken by value, so the caller's copy is untouched. Each key is looked up in the table
// by linear search and applied in the object's iteration order. The first error returns a failure
// and drops all earlier changes, and an empty object returns `base` as it was.
Decoded<LayoutPreferences> decodeLayoutPreferencesPatch(const json& j, LayoutPreferences base) {
    using Result = Decoded<LayoutPreferences>;
    if (!j.is_object()) return Result::failure("expected an object");
    for (const auto& [key, value] : j.items()) {
        const PreferenceField* field = nullptr;
        for (const PreferenceField& f : preferenceFields())
            if (key == f.key) field = &f;
        if (!field) return Result::failure("unknown key " + quotedForError(key));
        if (std::string error = field->read(value, base); !error.empty())
            return Result::failure(nestedError(field->key, error));
    }
    return success(base);
}

// Stray keys are checked before any value, so a stray key is reported even when a known value is
// also bad. Absent fields keep SizeSteps' defaults.
Decoded<SizeSteps> decodeSizeSteps(const json& j) {
    if (!j.is_object()) return Decoded<SizeSteps>::failure("expected an object");
    if (auto unknown = unknownKey(j, {"base", "step", "decorations", "minAspect", "maxAspect"}))
        return Decoded<SizeSteps>::failure(*unknown);
    SizeSteps steps;
    std::string error;
    const bool ok =
        readOptionalField(j, "base", decodeNonNegativeSize, steps.base, error) &&
        readOptionalField(j, "step", decodeNonNegativeSize, steps.step, error) &&
        readOptionalField(j, "decorations", decodeNonNegativeSize, steps.decorations, error) &&
        readOptionalField(j, "minAspect", decodeNonNegative, steps.minAspect, error) &&
        readOptionalField(j, "maxAspect", decodeNonNegative, steps.maxAspect, error);
    if (!ok) return Decoded<SizeSteps>::failure(error);
    return success(steps);
}

// "id" and "frame" are required, and the two booleans keep WindowInfo's defaults when absent.
// "minSize" and "sizeSteps" are read by hand because null means none for them. readOptionalField
// would pass a null to the decoder, which would fail.
Decoded<WindowInfo> decodeWindowInfo(const json& j) {
    using Result = Decoded<WindowInfo>;
    if (!j.is_object()) return Result::failure("expected an object");
    if (auto unknown =
            unknownKey(j, {"id", "frame", "minSize", "isResizable", "isFocused", "sizeSteps"}))
        return Result::failure(*unknown);
    WindowInfo w;
    std::string error;
    const bool ok = readField(j, "id", decodeWindowID, w.id, error) &&
                    readField(j, "frame", decodeRect, w.frame, error) &&
                    readOptionalField(j, "isResizable", decodeBool, w.isResizable, error) &&
                    readOptionalField(j, "isFocused", decodeBool, w.isFocused, error);
    if (!ok) return Result::failure(error);
    const auto minSize = j.find("minSize");
    if (minSize != j.end() && !minSize->is_null()) {
        Decoded<Size> size = decodeSize(*minSize);
        if (!size) return Result::failure(nestedError("minSize", size.error));
        w.minSize = *size.value;
    }
    const auto steps = j.find("sizeSteps");
    if (steps != j.end() && !steps->is_null()) {
        Decoded<SizeSteps> decoded = decodeSizeSteps(*steps);
        if (!decoded) return Result::failure(nestedError("sizeSteps", decoded.error));
        w.sizeSteps = *decoded.value;
    }
    return success(w);
}

// Extra keys are not checked here, unlike decodeWindowInfo. Only "tooSmall" may be absent.
Decoded<LayoutPlan> decodeLayoutPlan(const json& j) {
    using Result = Decoded<LayoutPlan>;
    if (!j.is_object()) return Result::failure("expected an object");
    LayoutPlan plan;
    std::string error;
    const bool ok = readField(j, "layout", decodeLayoutID, plan.layout, error) &&
                    readField(j, "candidates", decodeLayoutList, plan.candidates, error) &&
                    readField(j, "frames", decodeFrames, plan.frames, error) &&
                    readField(j, "unplaced", decodeIDList, plan.unplaced, error) &&
                    readField(j, "isFeasible", decodeBool, plan.isFeasible, error) &&
                    readOptionalField(j, "tooSmall", decodeIDList, plan.tooSmall, error);
    if (!ok) return Result::failure(error);
    return success(std::move(plan));
}

}  // namespace tilvar
