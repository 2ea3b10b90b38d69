#include "arrange_core/target_fit.h"

#include <algorithm>
#include <cmath>

namespace tilvar {

namespace {

// A read-back further off than this in any component missed its target.
constexpr double kOff = 2.0;

// One dimension of isClosestFrame: the start and length of the target, of
// the frame, the length the window can come down to, and the slack.
bool closestAlong(double targetStart, double targetLength, double start, double length,
                  double minimum, double slack) {
    const double closest = std::max(targetLength, minimum);
    if (std::abs(length - closest) > slack) return false;
    if (closest <= targetLength + slack) return std::abs(start - targetStart) <= kOff;
    return start <= targetStart + kOff && start + length >= targetStart + targetLength - kOff;
}

}  // namespace

Size sizeSlack(const WindowInfo& window) {
    if (!window.sizeSteps) return {kOff, kOff};
    const Size& step = window.sizeSteps->step;
    return {std::max(kOff, step.w), std::max(kOff, step.h)};
}

std::map<WindowID, Size> sizeSlacks(const std::vector<WindowInfo>& windows) {
    std::map<WindowID, Size> slacks;
    for (const WindowInfo& w : windows)
        slacks.emplace(w.id, sizeSlack(w));
    return slacks;
}

Size slackOf(const std::map<WindowID, Size>& slacks, WindowID id) {
    const auto found = slacks.find(id);
    return found == slacks.end() ? Size{kOff, kOff} : found->second;
}

bool tookTarget(const Rect& readBack, const Rect& target, const Size& slack) {
    return std::abs(readBack.x - target.x) <= kOff && std::abs(readBack.y - target.y) <= kOff &&
           std::abs(readBack.w - target.w) <= slack.w && std::abs(readBack.h - target.h) <= slack.h;
}

bool isClosestFrame(const WindowInfo& window, const Rect& target, const Rect& frame) {
    const Size minimum =
        window.isResizable ? window.minSize.value_or(Size::zero()) : window.frame.size();
    const Size slack = sizeSlack(window);
    return closestAlong(target.x, target.w, frame.x, frame.w, minimum.w, slack.w) &&
           closestAlong(target.y, target.h, frame.y, frame.h, minimum.h, slack.h);
}

}  // namespace tilvar
