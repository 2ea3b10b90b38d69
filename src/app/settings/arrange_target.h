#pragma once

// Which display an arrange command works on.

#include <array>
#include <optional>
#include <string_view>

namespace tilvar {

enum class ArrangeTarget { displayUnderMouse, displayWithFocusedWindow };

inline constexpr std::array<ArrangeTarget, 2> allArrangeTargets{
    ArrangeTarget::displayUnderMouse, ArrangeTarget::displayWithFocusedWindow};

// The raw value is the case name.
std::string_view rawValue(ArrangeTarget target);
// Exactly the raw values, case-sensitive.
std::optional<ArrangeTarget> arrangeTargetFromRawValue(std::string_view raw);

}  // namespace tilvar
