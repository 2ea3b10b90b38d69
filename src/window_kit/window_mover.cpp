/*
 * Turns the frames to apply into MoveTarget records and starts a MoveRun with the mover's timing
 * and shared channel memory. MoveRun carries out the move and calls the completion. Outcome's
 * helpers judge and print each window's result.
 */
#include "window_kit/window_mover.h"

#include "window_kit/move_run.h"

namespace tilvar {
namespace {

// Slack in pixels per field that matched() allows between the read-back frame and the target.
constexpr double matchTolerance = 2;

}  // namespace

bool WindowMover::Outcome::matched() const {
    return actual && actual->isApproximately(target, matchTolerance);
}

std::string WindowMover::Outcome::description() const {
    std::string text = "#" + std::to_string(id) + " target " + target.description() + " actual " +
                       (actual ? actual->description() : "?");
    if (!matched()) text += "  <-- mismatch";
    if (error) text += " err=" + std::to_string(*error);
    if (keptState) text += " kept its state";
    return text;
}

void WindowMover::apply(const std::map<WindowID, Rect>& frames,
                        const std::vector<DiscoveredWindow>& windows, Completion completion) {
    std::vector<MoveTarget> targets;
    // Targets follow the order of `windows`, so outcomes can too. A window with no entry in
    // `frames` is skipped, and a frame whose id is not in `windows` is never used.
    for (const DiscoveredWindow& window : windows) {
        auto frame = frames.find(window.id);
        if (frame != frames.end()) {
            targets.push_back(MoveTarget{window.id, frame->second, window.isResizable});
        }
    }
    MoveRun::start(connection_, scheduler_, MoveRun::Timing{settleDelay, quietPeriod, answerCap},
                   channels, std::move(targets), std::move(completion));
}

}  // namespace tilvar
