/*
 * Keeps undo entries oldest first: record either merges into the newest entry when its sequence
 * matches or appends a new one and trims from the front, and popNewest hands entries back from the
 * end.
 */
#include "arrange_core/undo_stack.h"

#include <algorithm>

namespace tilvar {

void UndoStack::record(const FrameTargets& frames,
                       const std::optional<RememberedLayoutChange>& preference, bool changed,
                       std::int64_t sequence, int limit) {
    if (!entries_.empty() && entries_.back().sequence == sequence) {
        UndoEntry& entry = entries_.back();
        entry.frames.insert(frames.begin(), frames.end());  // keeps existing keys
        if (!entry.preference) entry.preference = preference;
        return;
    }
    // Only a new series needs a change; a continuing series merges above even when this call
    // changed nothing.
    if (!changed) return;
    entries_.push_back(UndoEntry{frames, preference, sequence});
    // A limit of zero or below still keeps one entry; with limit 3 and four entries, the oldest
    // one is erased.
    const std::size_t keep = static_cast<std::size_t>(std::max(1, limit));
    if (entries_.size() > keep)
        entries_.erase(entries_.begin(), entries_.end() - static_cast<std::ptrdiff_t>(keep));
}

std::optional<UndoEntry> UndoStack::popNewest() {
    if (entries_.empty()) return std::nullopt;
    UndoEntry entry = std::move(entries_.back());
    entries_.pop_back();
    return entry;
}

}  // namespace tilvar
