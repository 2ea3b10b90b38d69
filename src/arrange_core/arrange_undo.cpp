// Undo of arrange commands: what a series is recorded as, and putting it back.

#include "arrange_core/arrange_coordinator.h"

namespace tilvar {

namespace {

const Rect* presentFrame(const FrameReadBack& readBack, WindowID id) {
    const auto found = readBack.find(id);
    return found == readBack.end() || !found->second ? nullptr : &*found->second;
}

}  // namespace

// Records each planned window's frame from before the move, so undo can put it back. A preference
// change is recorded only when the user chose the layout: its key and the layout stored for that
// key before this command, empty when none was stored. Undo can then restore that layout or erase
// the key.
void ArrangeCoordinator::recordUndo(const std::vector<WindowInfo>& windows, const LayoutPlan& plan,
                                    const Resolution& resolution) {
    FrameTargets moved;
    bool changed = false;
    for (const WindowInfo& w : windows) {
        const auto target = plan.frames.find(w.id);
        if (target == plan.frames.end()) continue;
        moved.emplace(w.id, w.frame);
        // Moves within a point are not worth an undo step of their own.
        if (!w.frame.isApproximately(target->second, 1.0)) changed = true;
    }
    std::optional<RememberedLayoutChange> preference;
    if (resolution.userChoseLayout) {
        const auto stored = preferredLayouts_.find(resolution.key);
        preference =
            RememberedLayoutChange{resolution.key, stored == preferredLayouts_.end()
                                                       ? std::nullopt
                                                       : std::optional<LayoutID>(stored->second)};
    }
    undoStack_.record(moved, preference, changed, sequence_, undoLimit_);
}

// Answers busy while an apply is running and nothingToUndo when the stack is empty; a missing
// completion is simply skipped.
void ArrangeCoordinator::undo(std::function<void(UndoResult)> completion) {
    if (isBusy_) {
        if (completion) completion(Busy{});
        return;
    }
    auto entry = undoStack_.popNewest();
    if (!entry) {
        if (completion) completion(NothingToUndo{});
        return;
    }
    // isBusy_ stays set until finishUndo runs in the apply callback, which keeps a second undo
    // from overlapping this one.
    isBusy_ = true;
    // The entry moves into a shared_ptr so the callback, which std::function must be able to copy,
    // keeps it alive until the apply finishes.
    auto shared = std::make_shared<UndoEntry>(std::move(*entry));
    requestApply(shared->frames, [this, shared, completion](Applied applied) {
        finishUndo(*shared, applied.readBack, completion);
    });
}

// The count is of windows in the entry that read back any frame, whether or not it matches the
// target; for example, three frames with one null read-back give Restored{2}.
void ArrangeCoordinator::finishUndo(const UndoEntry& entry, const FrameReadBack& readBack,
                                    const std::function<void(UndoResult)>& completion) {
    if (entry.preference) {
        if (entry.preference->previous)
            preferredLayouts_[entry.preference->key] = *entry.preference->previous;
        else
            preferredLayouts_.erase(entry.preference->key);
    }
    last_.reset();  // an undone arrangement can never be continued
    int restored = 0;
    for (const auto& [id, target] : entry.frames)
        if (presentFrame(readBack, id)) ++restored;
    isBusy_ = false;
    if (completion) completion(Restored{restored});
}

}  // namespace tilvar
