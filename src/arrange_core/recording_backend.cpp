/*
 * Wraps another backend and forwards each call, copying three things into the shared record: the
 * frames seen before, the targets asked for and the frames read back.
 */
#include "arrange_core/recording_backend.h"

namespace tilvar {

WindowSnapshot RecordingBackend::snapshot(const DisplaySnapshot& display,
                                          std::optional<WindowID> focusedID) {
    WindowSnapshot snapshot = backend_->snapshot(display, focusedID);
    for (const WindowInfo& w : snapshot.windows)
        recorded_->before.try_emplace(w.id, w.frame);
    recorded_->appNames.insert(snapshot.appNames.begin(), snapshot.appNames.end());
    recorded_->titles.insert(snapshot.titles.begin(), snapshot.titles.end());
    return snapshot;
}

void RecordingBackend::apply(const FrameTargets& targets,
                             std::function<void(FrameReadBack)> completion) {
    for (const auto& [id, frame] : targets)
        recorded_->targets[id] = frame;
    backend_->apply(
        targets, [recorded = recorded_, completion = std::move(completion)](FrameReadBack frames) {
            for (const auto& [id, frame] : frames)
                recorded->readBack[id] = frame;
            completion(std::move(frames));
        });
}

}  // namespace tilvar
