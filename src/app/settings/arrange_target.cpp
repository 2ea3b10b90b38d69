/*
 * Converts ArrangeTarget values to their case-name strings and back; parsing tries each of
 * allArrangeTargets in turn, so it accepts exactly what rawValue returns.
 */
#include "app/settings/arrange_target.h"

namespace tilvar {

std::string_view rawValue(ArrangeTarget target) {
    switch (target) {
        case ArrangeTarget::displayUnderMouse:
            return "displayUnderMouse";
        case ArrangeTarget::displayWithFocusedWindow:
            return "displayWithFocusedWindow";
    }
    return "displayUnderMouse";
}

std::optional<ArrangeTarget> arrangeTargetFromRawValue(std::string_view raw) {
    for (ArrangeTarget target : allArrangeTargets) {
        if (rawValue(target) == raw) return target;
    }
    return std::nullopt;
}

}  // namespace tilvar
