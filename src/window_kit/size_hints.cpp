/*
 * Decodes WM_NORMAL_HINTS and turns it into frame-sized resize steps and aspect bounds. sizeHints
 * parses a property reply through xcb-icccm. sizeStepsFromHints then reads only the fields whose
 * flag bits are set, uses the helpers below to turn out-of-range values into 0 (meaning none), and
 * offsets the base by the decorations. windowGravity reads one more flagged field.
 */
#include "window_kit/size_hints.h"

#include "window_kit/properties.h"

namespace tilvar {
namespace {

bool has(const xcb_size_hints_t& hints, std::uint32_t flag) {
    return (hints.flags & flag) != 0;
}

double step(std::int32_t increment) {
    // Steps of 1, 0 and below are all read as none, and so is anything above mostSizeStep, e.g.
    // 1001.
    return increment >= 2 && increment <= mostSizeStep ? increment : 0;
}

// A client base length: negative or absurd values are read as none.
double baseLength(std::int32_t length) {
    return length > 0 && length <= 65535 ? length : 0;
}

// num/den as an aspect bound, 0 when it is none a client could mean.
double aspect(std::int32_t numerator, std::int32_t denominator) {
    if (numerator <= 0 || denominator <= 0) return 0;
    double ratio = double(numerator) / double(denominator);
    // 16/9 gives about 1.78 and is kept; 1/200 gives 0.005, which is below 1/100, so it becomes 0.
    return ratio >= 1 / mostAspect && ratio <= mostAspect ? ratio : 0;
}

}  // namespace

std::optional<xcb_size_hints_t> sizeHints(const Property& property) {
    xcb_size_hints_t hints{};
    if (property.reply() == nullptr ||
        xcb_icccm_get_wm_size_hints_from_reply(
            &hints, const_cast<xcb_get_property_reply_t*>(property.reply())) == 0) {
        return std::nullopt;
    }
    return hints;
}

std::optional<SizeSteps> sizeStepsFromHints(const xcb_size_hints_t& hints,
                                            const Size& decorations) {
    SizeSteps steps;
    steps.decorations = decorations;
    if (has(hints, XCB_ICCCM_SIZE_HINT_P_RESIZE_INC)) {
        steps.step = Size{step(hints.width_inc), step(hints.height_inc)};
    }
    Size base;
    if (has(hints, XCB_ICCCM_SIZE_HINT_BASE_SIZE)) {
        base = Size{baseLength(hints.base_width), baseLength(hints.base_height)};
    } else if (has(hints, XCB_ICCCM_SIZE_HINT_P_MIN_SIZE)) {
        base = Size{baseLength(hints.min_width), baseLength(hints.min_height)};
    }
    // The base moves into frame terms: a client base of 100x50 with decorations of 4x30 gives a
    // frame base of 104x80.
    steps.base = Size{base.w + decorations.w, base.h + decorations.h};
    if (has(hints, XCB_ICCCM_SIZE_HINT_P_ASPECT)) {
        steps.minAspect = aspect(hints.min_aspect_num, hints.min_aspect_den);
        steps.maxAspect = aspect(hints.max_aspect_num, hints.max_aspect_den);
        // A minimum above the maximum can never be met, so both bounds are dropped. A bound that
        // is 0 on one side is kept as one-sided.
        if (steps.minAspect > 0 && steps.maxAspect > 0 && steps.minAspect > steps.maxAspect) {
            steps.minAspect = steps.maxAspect = 0;
        }
    }
    // A base alone, with neither steps nor aspect bounds, constrains nothing, so the result is
    // absent.
    bool stepped = steps.step.w > 0 || steps.step.h > 0;
    bool bounded = steps.minAspect > 0 || steps.maxAspect > 0;
    if (!stepped && !bounded) return std::nullopt;
    return steps;
}

std::uint32_t windowGravity(const std::optional<xcb_size_hints_t>& hints) {
    if (!hints || !has(*hints, XCB_ICCCM_SIZE_HINT_P_WIN_GRAVITY)) return XCB_GRAVITY_NORTH_WEST;
    // The gravity is returned exactly as the client set it, with no range check.
    return hints->win_gravity;
}

}  // namespace tilvar
