#pragma once

// Serialised forms of the engine's values. Encoding never fails and writes
// ordered JSON, so a record's fields come out in the order declared here
// (x, y, w, h; layout first ...); decoding reports the first problem as text
// naming the key, and never throws.

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/geometry.h"
#include "layout_engine/layout_types.h"
#include "layout_engine/window_action.h"

namespace tilvar {

template <class T>
struct Decoded {
    std::optional<T> value;
    std::string error;  // set exactly when value is absent

    explicit operator bool() const { return value.has_value(); }
    static Decoded failure(std::string message) { return {std::nullopt, std::move(message)}; }
};

nlohmann::ordered_json toJson(const Rect& rect);
nlohmann::ordered_json toJson(const Size& size);
nlohmann::ordered_json toJson(const Insets& insets);
nlohmann::ordered_json toJson(Axis axis);
nlohmann::ordered_json toJson(LayoutID layout);
// {"base", "step", "decorations": Size, "minAspect", "maxAspect"}
nlohmann::ordered_json toJson(const SizeSteps& steps);
// {"id", "frame", "minSize" (null: none), "isResizable", "isFocused"}, and
// "sizeSteps" only when the window has them.
nlohmann::ordered_json toJson(const WindowInfo& window);
nlohmann::ordered_json toJson(const LayoutPreferences& preferences);
// {"layout", "candidates", "frames": {"<id>": Rect}, "unplaced", "isFeasible"},
// and "tooSmall" only when a window got no usable size.
nlohmann::ordered_json toJson(const LayoutPlan& plan);
nlohmann::ordered_json toJson(WindowAction action);
// {"<id>": Rect, ...} in ascending id order.
nlohmann::ordered_json toJson(const std::map<WindowID, Rect>& frames);

Decoded<Rect> decodeRect(const nlohmann::json& json);
Decoded<Size> decodeSize(const nlohmann::json& json);
Decoded<Insets> decodeInsets(const nlohmann::json& json);
// Fails with "Invalid number of keys found, expected one." unless exactly one
// of "horizontal" and "vertical" is present.
Decoded<Axis> decodeAxis(const nlohmann::json& json);
Decoded<LayoutID> decodeLayoutID(const nlohmann::json& json);
// All eleven keys required.
Decoded<LayoutPreferences> decodeLayoutPreferences(const nlohmann::json& json);
// Any subset of the eleven keys over `base`; unknown keys are an error.
Decoded<LayoutPreferences> decodeLayoutPreferencesPatch(const nlohmann::json& json,
                                                        LayoutPreferences base = {});

// Every key optional (zero, no bound); lengths and aspects from 0.
Decoded<SizeSteps> decodeSizeSteps(const nlohmann::json& json);
// {"id", "frame", "minSize" (absent or null: none), "isResizable" (default
// true), "isFocused" (default false), "sizeSteps" (absent or null: none)};
// unknown keys are an error.
Decoded<WindowInfo> decodeWindowInfo(const nlohmann::json& json);
// The form toJson writes; the five keys before "tooSmall" required, frame keys
// decimal window ids.
Decoded<LayoutPlan> decodeLayoutPlan(const nlohmann::json& json);
Decoded<WindowAction> decodeWindowAction(const nlohmann::json& json);

// Scalars, for callers that read their own records. Error texts start with
// what was expected ("expected a number").
Decoded<double> decodeNumber(const nlohmann::json& json);  // finite only
Decoded<int> decodeInt(const nlohmann::json& json);        // a whole number in int's range
Decoded<WindowID> decodeWindowID(const nlohmann::json& json);
Decoded<bool> decodeBool(const nlohmann::json& json);
Decoded<std::string> decodeString(const nlohmann::json& json);

// Error texts of nested values read as a chain: "frame: missing key \"w\"".
std::string nestedError(std::string_view key, std::string_view error);
// A piece of outside text fit to quote in an error: quoted, cut to a few dozen
// bytes at a character boundary.
std::string quotedForError(std::string_view text);

}  // namespace tilvar
