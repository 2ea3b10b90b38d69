// Which layout a command asks for: the remembered one, the next candidate on
// a quick repeat, or a step through the candidates.

#include <algorithm>

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

// For example, display id "main" with 3 windows gives the key "main#3".
std::string ArrangeCoordinator::rememberedLayoutKey(const std::string& displayID, int windowCount) {
    return displayID + "#" + std::to_string(windowCount);
}

// Only the first windowLimit windows count toward the key and the continuation check; for example,
// 6 windows with a limit of 4 give a key ending "#4".
ArrangeCoordinator::Resolution ArrangeCoordinator::resolve(
    Action action, const DisplaySnapshot& display, const std::vector<WindowInfo>& windows) const {
    const std::size_t count =
        std::min(windows.size(), static_cast<std::size_t>(preferences_.windowLimit()));
    std::set<WindowID> windowSet;
    for (std::size_t i = 0; i < count; ++i)
        windowSet.insert(windows[i].id);

    Resolution r;
    r.key = rememberedLayoutKey(display.id, static_cast<int>(windowSet.size()));
    // Cycling and remembered layouts keep to the candidates that give every
    // window a usable size, while there are any.
    std::vector<LayoutID> candidates =
        engine_.usableCandidates(LayoutContext{display.visibleFrame, windows, preferences_});
    // When no candidate gives every window a usable size, all candidates for the window count are
    // used instead, so cycling still has something to step through.
    if (candidates.empty())
        candidates = engine_.candidates(static_cast<int>(windowSet.size()), display.visibleFrame,
                                        preferences_);
    std::optional<LayoutID> remembered;
    // A remembered layout that no longer suits is ignored, but stays stored.
    if (const auto found = preferredLayouts_.find(r.key); found != preferredLayouts_.end()) {
        if (std::find(candidates.begin(), candidates.end(), found->second) != candidates.end())
            remembered = found->second;
    }
    // A previous layout is only taken from last_ when this press continues the last arrangement.
    r.continuing = isContinuation(display, windowSet);
    const std::optional<LayoutID> previous =
        r.continuing ? std::optional<LayoutID>(last_->layout) : std::nullopt;
    // The starting point for next and previous is the continued layout, then the remembered one,
    // then the first candidate.
    auto base = [&]() -> std::optional<LayoutID> {
        if (previous) return previous;
        if (remembered) return remembered;
        if (!candidates.empty()) return candidates.front();
        return std::nullopt;
    };

    switch (action.kind) {
        case Action::Kind::arrange:
            // A repeated arrange within the cycle interval steps forward and counts as the user's
            // choice; a fresh arrange uses the remembered layout, which is empty when none is
            // stored or it no longer suits.
            r.layout = r.continuing ? step(previous, +1, candidates) : remembered;
            r.userChoseLayout = r.continuing;
            break;
        case Action::Kind::nextLayout:
            r.layout = step(base(), +1, candidates);
            r.userChoseLayout = true;
            break;
        case Action::Kind::previousLayout:
            r.layout = step(base(), -1, candidates);
            r.userChoseLayout = true;
            break;
        case Action::Kind::rotate:
            // Rotate keeps the current layout (continued, else remembered) and only asks for one
            // rotation step.
            r.layout = previous ? previous : remembered;
            r.rotation = 1;
            break;
        case Action::Kind::layout:
            r.layout = action.layoutID;
            r.userChoseLayout = true;
            break;
    }
    return r;
}

bool ArrangeCoordinator::isContinuation(const DisplaySnapshot& display,
                                        const std::set<WindowID>& windows) const {
    // A zero interval switches cycling off, even for presses at the same instant.
    if (!last_ || cycleInterval_ <= Duration::zero()) return false;
    // A continuation needs the same display, exactly the same set of counted windows, and a press
    // no later than cycleInterval_ after the last one.
    return last_->displayID == display.id && last_->windows == windows &&
           now_() - last_->at <= cycleInterval_;
}

// Wraps around the candidates. For example, with candidates [A, B, C], stepping +1 from C gives i
// = 2 and ((2 + 1) % 3 + 3) % 3 = 0, which is A. Stepping -1 from A gives (-1 % 3 + 3) % 3 = 2,
// which is C. The extra + c keeps C++'s negative remainder in range. A from that is absent or not
// among the candidates goes to the front for +1 and to the back for -1. With no candidates, from
// is returned unchanged.
std::optional<LayoutID> ArrangeCoordinator::step(std::optional<LayoutID> from, int by,
                                                 const std::vector<LayoutID>& candidates) {
    if (candidates.empty()) return from;
    const int c = static_cast<int>(candidates.size());
    if (from) {
        const auto found = std::find(candidates.begin(), candidates.end(), *from);
        if (found != candidates.end()) {
            const int i = static_cast<int>(found - candidates.begin());
            return candidates[static_cast<std::size_t>(((i + by) % c + c) % c)];
        }
    }
    return by < 0 ? candidates.back() : candidates.front();
}

}  // namespace tilvar
