#pragma once

// The state machine behind the arrange commands: picks the layout (the
// remembered one, or the next on a quick repeat), plans, applies through the
// backend, learns minimum sizes, and keeps undo entries. One thread; the only
// suspensions are the backend's applies, during which new commands get `busy`.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "arrange_core/learned_min_sizes.h"
#include "arrange_core/monotonic_clock.h"
#include "arrange_core/undo_stack.h"
#include "arrange_core/window_backend.h"
#include "layout_engine/layout_engine.h"

namespace tilvar {

class ArrangeCoordinator {
  public:
    struct Action {
        enum class Kind { layout, arrange, nextLayout, previousLayout, rotate };
        Kind kind = Kind::arrange;
        LayoutID layoutID = LayoutID::maximize;  // only for Kind::layout

        static constexpr Action layout(LayoutID id) { return {Kind::layout, id}; }
        static constexpr Action arrange() { return {Kind::arrange}; }
        static constexpr Action nextLayout() { return {Kind::nextLayout}; }
        static constexpr Action previousLayout() { return {Kind::previousLayout}; }
        static constexpr Action rotate() { return {Kind::rotate}; }
        friend constexpr bool operator==(const Action& a, const Action& b) {
            return a.kind == b.kind && (a.kind != Kind::layout || a.layoutID == b.layoutID);
        }
    };

    struct Report {
        std::string displayName;
        LayoutID layout = LayoutID::maximize;
        int windowCount = 0;  // placed and read back after moving
        int unplacedCount = 0;
        std::vector<WindowID> mismatchedIDs;  // ascending; more than 2 points off
        bool isFeasible = true;
        // Ascending; placed windows the window manager kept maximized or full
        // screen (they are among the mismatched when that is off target).
        std::vector<WindowID> stayedMaximizedIDs = {};
        // The window manager kept every window where it was (a tiling one
        // does): nothing was learned from the refusals.
        bool keptInPlace = false;
        // Windows no layout could give a usable size (the plan's tooSmall),
        // left where they were, with their application names.
        std::map<WindowID, std::string> tooSmall = {};
        friend bool operator==(const Report&, const Report&) = default;
    };

    struct Arranged {
        Report report;
        friend bool operator==(const Arranged&, const Arranged&) = default;
    };
    struct NothingToArrange {
        std::string displayName;
        friend bool operator==(const NothingToArrange&, const NothingToArrange&) = default;
    };
    struct NoDisplay {
        friend bool operator==(const NoDisplay&, const NoDisplay&) = default;
    };
    struct Busy {
        friend bool operator==(const Busy&, const Busy&) = default;
    };
    using Outcome = std::variant<Arranged, NothingToArrange, NoDisplay, Busy>;

    struct Restored {
        int count = 0;  // windows read back after restoring
        friend bool operator==(const Restored&, const Restored&) = default;
    };
    struct NothingToUndo {
        friend bool operator==(const NothingToUndo&, const NothingToUndo&) = default;
    };
    using UndoResult = std::variant<Restored, NothingToUndo, Busy>;

    struct Preview {
        DisplaySnapshot display;
        LayoutPlan plan;
        std::unordered_map<WindowID, std::string> appNames;
        std::unordered_map<WindowID, std::string> bundleIDs;
        std::unordered_map<WindowID, std::string> titles;
        std::vector<WindowID> windowIDs;    // placed by the plan, in snapshot order
        std::optional<WindowID> primaryID;  // only when placed
        friend bool operator==(const Preview&, const Preview&) = default;
    };

    using PreferredLayouts = std::map<std::string, LayoutID>;

    ArrangeCoordinator(std::shared_ptr<WindowBackend> backend, LayoutPreferences preferences = {},
                       PreferredLayouts preferredLayouts = {}, NowFunction now = BootClock::now);
    ~ArrangeCoordinator();
    ArrangeCoordinator(const ArrangeCoordinator&) = delete;
    ArrangeCoordinator& operator=(const ArrangeCoordinator&) = delete;

    // Completes once the frames are applied (possibly before returning, when
    // the backend completes at once). A coordinator destroyed in between
    // never calls its completion.
    void perform(Action action, std::optional<WindowID> focusedID,
                 std::optional<WindowID> primaryID, std::optional<DisplaySnapshot> display,
                 std::function<void(Outcome)> completion);
    // Exactly the plan `perform` would apply now; moves and records nothing.
    std::optional<Preview> preview(std::optional<WindowID> focusedID,
                                   std::optional<WindowID> primaryID,
                                   std::optional<DisplaySnapshot> display, Action action);
    void undo(std::function<void(UndoResult)> completion);
    bool canUndo() const { return !undoStack_.empty(); }
    void forgetPreferredLayouts() { preferredLayouts_.clear(); }

    const LayoutPreferences& preferences() const { return preferences_; }
    void setPreferences(const LayoutPreferences& preferences) { preferences_ = preferences; }
    // Zero or less switches cycling off.
    Duration cycleInterval() const { return cycleInterval_; }
    void setCycleInterval(Duration interval) { cycleInterval_ = interval; }
    int undoLimit() const { return undoLimit_; }
    void setUndoLimit(int limit) { undoLimit_ = limit; }
    const std::vector<std::string>& preferredPrimaryApps() const { return preferredPrimaryApps_; }
    void setPreferredPrimaryApps(std::vector<std::string> apps) {
        preferredPrimaryApps_ = std::move(apps);
    }
    // Keyed by rememberedLayoutKey; persisted by the caller after each command.
    const PreferredLayouts& preferredLayouts() const { return preferredLayouts_; }
    // Replaces them all, as loading them from storage again would.
    void setPreferredLayouts(PreferredLayouts layouts) { preferredLayouts_ = std::move(layouts); }
    const std::map<WindowID, Size>& learnedMinSizes() const { return learned_.sizes(); }

    // The display's id, "#", and the number of windows a plan can place.
    static std::string rememberedLayoutKey(const std::string& displayID, int windowCount);

  private:
    struct Resolution {
        std::optional<LayoutID> layout;  // absent: the planner chooses
        int rotation = 0;
        bool userChoseLayout = false;  // remembered under `key`
        bool continuing = false;       // continues the previous arrangement's series
        std::string key;
    };
    struct LastArrangement {
        std::string displayID;
        std::set<WindowID> windows;
        LayoutID layout = LayoutID::maximize;
        Instant at;
    };
    struct Arrangement;  // one perform between its applies
    struct Planning {
        std::optional<DisplaySnapshot> display;  // absent: no display
        WindowSnapshot snapshot;
        std::optional<WindowID> primary;
        // The primary marked, learned sizes applied; empty: nothing to arrange.
        std::vector<WindowInfo> windows;
        Resolution resolution;           // only with windows
        std::optional<LayoutPlan> plan;  // absent: nothing the planner can place
    };

    Resolution resolve(Action action, const DisplaySnapshot& display,
                       const std::vector<WindowInfo>& windows) const;
    bool isContinuation(const DisplaySnapshot& display, const std::set<WindowID>& windows) const;
    static std::optional<LayoutID> step(std::optional<LayoutID> from, int by,
                                        const std::vector<LayoutID>& candidates);

    void recordUndo(const std::vector<WindowInfo>& windows, const LayoutPlan& plan,
                    const Resolution& resolution);
    std::vector<WindowInfo> withLearnedSizes(std::vector<WindowInfo> windows) {
        return learned_.applyTo(std::move(windows));
    }
    // What an action would do now, found the one way perform and preview both
    // use, so that a preview is by construction the plan perform applies.
    // Changes nothing.
    Planning planArrangement(Action action, std::optional<WindowID> focusedID,
                             std::optional<WindowID> primaryID,
                             std::optional<DisplaySnapshot> display);

    // What an apply brought back.
    struct Applied {
        FrameReadBack readBack;
        std::set<WindowID> keptMaximized;
    };

    void afterFirstApply(std::shared_ptr<Arrangement> arrangement, Applied applied);
    void confirmKeptInPlace(std::shared_ptr<Arrangement> arrangement);
    void finishArrangement(const Arrangement& arrangement, const LayoutPlan& plan,
                           const Applied& applied, bool keptInPlace);
    void finishUndo(const UndoEntry& entry, const FrameReadBack& readBack,
                    const std::function<void(UndoResult)>& completion);
    // Hands `targets` to the backend and runs `then` on completion, unless
    // this coordinator was destroyed meanwhile.
    void requestApply(const FrameTargets& targets, std::function<void(Applied)> then);

    LayoutPreferences preferences_;
    Duration cycleInterval_ = std::chrono::seconds(2);
    int undoLimit_ = 20;
    PreferredLayouts preferredLayouts_;
    std::vector<std::string> preferredPrimaryApps_;
    std::shared_ptr<WindowBackend> backend_;
    LayoutEngine engine_;
    NowFunction now_;
    bool isBusy_ = false;
    UndoStack undoStack_;
    std::int64_t sequence_ = 0;
    LearnedMinSizes learned_;
    std::optional<LastArrangement> last_;
    // Completions check this to learn whether the coordinator still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tilvar
