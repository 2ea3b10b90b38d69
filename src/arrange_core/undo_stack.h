#pragma once

// Undo memory of the arrange commands: one entry per series of quick
// repeats, holding every window's frame from before the series began.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arrange_core/window_backend.h"

namespace tilvar {

// The remembered layout a series overwrote, to be put back by undo.
struct RememberedLayoutChange {
    std::string key;
    std::optional<LayoutID> previous;  // absent: the key did not exist
};

struct UndoEntry {
    FrameTargets frames;
    std::optional<RememberedLayoutChange> preference;
    std::int64_t sequence = 0;
};

class UndoStack {
  public:
    // A continuation of the newest entry's series merges into it (older
    // frames and an existing preference win); a new series is appended only
    // when it changed something. Then the oldest entries beyond max(1, limit)
    // are dropped.
    void record(const FrameTargets& frames, const std::optional<RememberedLayoutChange>& preference,
                bool changed, std::int64_t sequence, int limit);
    std::optional<UndoEntry> popNewest();
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

  private:
    std::vector<UndoEntry> entries_;  // oldest first
};

}  // namespace tilvar
