#pragma once

// Serialised forms of the engine's values. Encoding never fails; decoding
// reports the first problem as text naming the key, and never throws.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "geometry/geometry.h"
#include "layout_engine/layout_types.h"

namespace tilvar {

template <class T>
struct Decoded {
    std::optional<T> value;
    std::string error;  // set exactly when value is absent

    explicit operator bool() const { return value.has_value(); }
    static Decoded failure(std::string message) { return {std::nullopt, std::move(message)}; }
};

nlohmann::json toJson(const Rect& rect);
nlohmann::json toJson(const Size& size);
nlohmann::json toJson(const Insets& insets);
nlohmann::json toJson(Axis axis);
nlohmann::json toJson(LayoutID layout);
nlohmann::json toJson(const WindowInfo& window);
nlohmann::json toJson(const LayoutPreferences& preferences);
// {"layout", "candidates", "frames": {"<id>": Rect}, "unplaced", "isFeasible"}
nlohmann::json toJson(const LayoutPlan& plan);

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

}  // namespace tilvar
