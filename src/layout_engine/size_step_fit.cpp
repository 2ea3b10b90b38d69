#include "layout_engine/size_step_fit.h"

#include <algorithm>
#include <cmath>

namespace tilvar {

namespace {

// An edge this close to the border lies on it.
constexpr double kEdgeTolerance = 0.5;
// Keeps floor() from losing a whole step to rounding (0.9999... steps).
constexpr double kStepSlack = 1e-6;

// The largest base + n x step within `length`, unless that falls below the
// minimum or the steps are free: then `length` as it is.
double steppedLength(double length, double base, double step, double minimum) {
    if (!(step > 0) || length < base) return length;
    const double n = std::floor((length - base) / step + kStepSlack);
    // The slack may round up by a hair: never past the length itself.
    const double stepped = std::min(length, base + n * step);
    return stepped + kStepSlack >= minimum ? stepped : length;
}

// `length` shrunk to `wanted` (the aspect's choice), rounded down to the
// steps again, but kept at the minimum and never grown.
double shrunkLength(double length, double wanted, double base, double step, double minimum) {
    const double stepped = steppedLength(wanted, base, step, minimum);
    return std::min(length, std::max(stepped, minimum));
}

// The client's aspect within the bounds, by shrinking the dimension that is
// too long. The bounds hold for the client, without its decorations.
Size withinAspect(Size size, const SizeSteps& steps, const Size& minimum) {
    const double clientW = size.w - steps.decorations.w;
    const double clientH = size.h - steps.decorations.h;
    if (clientW <= 0 || clientH <= 0) return size;
    if (steps.maxAspect > 0 && clientW > clientH * steps.maxAspect) {
        const double wanted = clientH * steps.maxAspect + steps.decorations.w;
        size.w = shrunkLength(size.w, wanted, steps.base.w, steps.step.w, minimum.w);
    } else if (steps.minAspect > 0 && clientW < clientH * steps.minAspect) {
        const double wanted = clientW / steps.minAspect + steps.decorations.h;
        size.h = shrunkLength(size.h, wanted, steps.base.h, steps.step.h, minimum.h);
    }
    return size;
}

// Where a run of `fitted` starts within the slot's run from `start` of
// `length`: at the slot's end when only that end lies on the border, else at
// its start.
double placedStart(double start, double length, double fitted, double borderStart,
                   double borderEnd) {
    if (fitted >= length) return start;  // exactly: start + length - length may not be
    const bool startOnBorder = std::abs(start - borderStart) <= kEdgeTolerance;
    const bool endOnBorder = std::abs(start + length - borderEnd) <= kEdgeTolerance;
    return endOnBorder && !startOnBorder ? start + length - fitted : start;
}

}  // namespace

Rect fitToSizeSteps(const Rect& slot, const SizeSteps& steps, const Size& minimum,
                    const Rect& border) {
    Size size{steppedLength(slot.w, steps.base.w, steps.step.w, minimum.w),
              steppedLength(slot.h, steps.base.h, steps.step.h, minimum.h)};
    size = withinAspect(size, steps, minimum);
    return {placedStart(slot.x, slot.w, size.w, border.minX(), border.maxX()),
            placedStart(slot.y, slot.h, size.h, border.minY(), border.maxY()), size.w, size.h};
}

}  // namespace tilvar
