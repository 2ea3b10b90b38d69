/*
 * Computes the target frame of one window for an action. frame pads the area first. An action with
 * a span is placed there with interior edges giving up half the gap; the others go to helpers that
 * keep the window's own size inside the padded area. The overload with size steps reruns that
 * frame and fits only region actions, those with a unitRect, to the window's steps. The
 * three-rectangle overload maps a window between displays in proportion to the two padded areas.
 */
#include "layout_engine/window_action_engine.h"

#include <algorithm>

#include "layout_engine/size_step_fit.h"

namespace tilvar {

namespace {

// An origin that keeps a run of `length` inside lo..hi as far as possible; the
// lower bound wins when the run is longer than the range.
double clampOrigin(double origin, double length, double lo, double hi) {
    // For example, origin 900, length 300 and range 0..1000 give min(900, 700) = 700. When hi -
    // length falls below lo, the outer max yields lo.
    return std::min(std::max(origin, lo), std::max(lo, hi - length));
}

Size fittedSize(const Rect& window, const Rect& padded) {
    // Each side is capped at the padded size, so the later clamping can keep the whole window
    // inside.
    return {std::min(window.w, padded.w), std::min(window.h, padded.h)};
}

Rect moved(WindowAction action, const Rect& window, const Rect& padded) {
    const Size s = fittedSize(window, padded);
    const double clampedX = clampOrigin(window.x, s.w, padded.minX(), padded.maxX());
    const double clampedY = clampOrigin(window.y, s.h, padded.minY(), padded.maxY());
    // The chosen edge is set directly, while the other coordinate keeps the window's clamped
    // position. moveDown falls to the default.
    switch (action) {
        case WindowAction::moveLeft:
            return {padded.x, clampedY, s.w, s.h};
        case WindowAction::moveRight:
            return {padded.maxX() - s.w, clampedY, s.w, s.h};
        case WindowAction::moveUp:
            return {clampedX, padded.y, s.w, s.h};
        default:
            return {clampedX, padded.maxY() - s.h, s.w, s.h};
    }
}

Rect almostMaximized(const Rect& padded, double fraction) {
    // The fraction is clamped to 0..1; the standard 0.9 gives a centred rectangle at 90% of each
    // padded side.
    const double g = std::max(0.0, std::min(fraction, 1.0));
    return padded.centered({padded.w * g, padded.h * g}, padded);
}

Rect maximizedHeight(const Rect& window, const Rect& padded) {
    const double w = std::min(padded.w, window.w);
    // Takes the full padded height and keeps the width unless it exceeds the padded width, with x
    // clamped inside.
    return {clampOrigin(window.x, w, padded.minX(), padded.maxX()), padded.y, w, padded.h};
}

Rect larger(const Rect& window, const Rect& padded, double step) {
    // The step applies to each side, so with the standard 32 each dimension grows by 64, capped at
    // the padded size.
    const Size s{std::min(padded.w, window.w + 2 * step), std::min(padded.h, window.h + 2 * step)};
    return window.centered(s, padded);
}

// Shrinks by the step but never below the minimum, and never grows a window
// that is already smaller than the minimum.
Rect smaller(const Rect& window, const Rect& padded, double step, const Size& minimum) {
    // For example, with step 32 and minimum width 320: width 400 gives max(336, 320) = 336, width
    // 330 gives 320, and width 300 stays 300.
    const Size s{std::min(padded.w, std::max(window.w - 2 * step, std::min(window.w, minimum.w))),
                 std::min(padded.h, std::max(window.h - 2 * step, std::min(window.h, minimum.h)))};
    return window.centered(s, padded);
}

}  // namespace

WindowActionEngine WindowActionEngine::standard(double gap, double outerMargin) {
    // Fields in declaration order: gap, padding, step 32, fraction 0.9, minimum 320 by 220.
    return {gap, Insets::all(outerMargin), 32, 0.9, {320, 220}};
}

std::optional<Rect> WindowActionEngine::frame(WindowAction action, const Rect& window,
                                              const Rect& area, int repeatCount) const {
    const Rect padded = area.inset(outerPadding);
    // Every action up to maximize has a span and is placed here; the switch handles only the rest.
    if (const std::optional<WindowActionSpan> s = span(action, repeatCount))
        return place(*s, padded);
    switch (action) {
        case WindowAction::almostMaximize:
            return almostMaximized(padded, almostMaximizeFraction);
        case WindowAction::maximizeHeight:
            return maximizedHeight(window, padded);
        case WindowAction::larger:
            return larger(window, padded, sizeStep);
        case WindowAction::smaller:
            return smaller(window, padded, sizeStep, minimumSize);
        case WindowAction::center:
            return padded.centered(fittedSize(window, padded), padded);
        case WindowAction::moveLeft:
        case WindowAction::moveRight:
        case WindowAction::moveUp:
        case WindowAction::moveDown:
            return moved(action, window, padded);
        default:
            // restore, nextDisplay and previousDisplay produce no frame.
            return std::nullopt;
    }
}

std::optional<Rect> WindowActionEngine::frame(WindowAction action, const Rect& window,
                                              const Rect& area, int repeatCount,
                                              const SizeSteps& steps, const Size& minimum) const {
    const std::optional<Rect> region = frame(action, window, area, repeatCount);
    // Actions without a region, and cases with no frame, are returned unfitted. Fitting is bounded
    // by the same padded area.
    if (!region || !unitRect(action)) return region;
    return fitToSizeSteps(*region, steps, minimum, area.inset(outerPadding));
}

Rect WindowActionEngine::frame(const Rect& window, const Rect& from, const Rect& to) const {
    const Rect source = from.inset(outerPadding);
    const Rect target = to.inset(outerPadding);
    const bool sourceHasArea = source.w > 0 && source.h > 0;
    // For example, a source 1900 wide counts as filled by a window at least 1805 wide, provided
    // the height passes the same test.
    if (sourceHasArea && window.w >= 0.95 * source.w && window.h >= 0.95 * source.h) return target;

    // Without a source area, the window keeps its position and a size fitted to the target.
    Size size = fittedSize(window, target);
    double x = window.x;
    double y = window.y;
    if (sourceHasArea) {
        // For example, a source 1000 wide and a target 2000 wide give sx 2. A window 100 from the
        // source's left edge and 300 wide lands 200 from the target's edge, 600 wide.
        const double sx = target.w / source.w;
        const double sy = target.h / source.h;
        size = {std::min(target.w, window.w * sx), std::min(target.h, window.h * sy)};
        x = target.x + (window.x - source.x) * sx;
        y = target.y + (window.y - source.y) * sy;
    }
    // Clamped after scaling, so offsets mapped past the target's edges are pulled back inside.
    return {clampOrigin(x, size.w, target.minX(), target.maxX()),
            clampOrigin(y, size.h, target.minY(), target.maxY()), size.w, size.h};
}

Rect WindowActionEngine::place(const WindowActionSpan& s, const Rect& padded) const {
    // For example, leftHalf on a padded area at x 0, 1000 wide, with gap 10 gives left 0 and right
    // 500 - 5 = 495.
    double left = padded.x + padded.w * s.minX;
    double right = padded.x + padded.w * s.maxX;
    double top = padded.y + padded.h * s.minY;
    double bottom = padded.y + padded.h * s.maxY;
    // Edges on the area's border keep no gap; interior ones share it.
    if (s.minX > 0) left += gap / 2;
    if (s.maxX < 1) right -= gap / 2;
    if (s.minY > 0) top += gap / 2;
    if (s.maxY < 1) bottom -= gap / 2;
    // Sizes are floored at zero when the gap is wider than the span.
    return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

}  // namespace tilvar
