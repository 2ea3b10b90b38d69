#include "arrange_core/arrange_coordinator.h"

#include <utility>

#include "arrange_core/kept_in_place.h"
#include "arrange_core/target_fit.h"
#include "layout_engine/invariant.h"

namespace tilvar {

namespace {

std::map<WindowID, Rect> presentFrames(const FrameReadBack& readBack) {
    std::map<WindowID, Rect> frames;
    for (const auto& [id, frame] : readBack)
        if (frame) frames.emplace(id, *frame);
    return frames;
}

// `readBack` less the windows of `ids`.
FrameReadBack withoutWindows(FrameReadBack readBack, const std::set<WindowID>& ids) {
    for (WindowID id : ids)
        readBack.erase(id);
    return readBack;
}

const Rect* readBackFrame(const FrameReadBack& readBack, WindowID id) {
    const auto found = readBack.find(id);
    return found == readBack.end() || !found->second ? nullptr : &*found->second;
}

}  // namespace

struct ArrangeCoordinator::Arrangement {
    DisplaySnapshot display;
    std::vector<WindowInfo> windows;  // what the first plan was made from
    std::unordered_map<WindowID, std::string> appNames;
    LayoutPlan plan;
    std::map<WindowID, Rect> before;
    std::map<WindowID, Size> slack;  // how far off a window may land and still fit
    std::function<void(Outcome)> completion;
};

ArrangeCoordinator::ArrangeCoordinator(std::shared_ptr<WindowBackend> backend,
                                       LayoutPreferences preferences,
                                       PreferredLayouts preferredLayouts, NowFunction now)
    : preferences_(std::move(preferences)),
      preferredLayouts_(std::move(preferredLayouts)),
      backend_(std::move(backend)),
      now_(std::move(now)) {
    TILVAR_INVARIANT(backend_ != nullptr, "the coordinator needs a backend");
    TILVAR_INVARIANT(static_cast<bool>(now_), "the coordinator needs a clock");
}

ArrangeCoordinator::~ArrangeCoordinator() = default;

void ArrangeCoordinator::perform(Action action, std::optional<WindowID> focusedID,
                                 std::optional<WindowID> primaryID,
                                 std::optional<DisplaySnapshot> display,
                                 std::function<void(Outcome)> completion) {
    auto finish = [this, &completion](Outcome outcome) {
        isBusy_ = false;
        if (completion) completion(std::move(outcome));
    };
    if (isBusy_) {
        if (completion) completion(Busy{});
        return;
    }
    isBusy_ = true;
    Planning planning = planArrangement(action, focusedID, primaryID, std::move(display));
    if (!planning.display) return finish(NoDisplay{});
    const std::string& displayName = planning.display->name;
    if (planning.windows.empty()) return finish(NothingToArrange{displayName});
    const Resolution& resolution = planning.resolution;
    if (!resolution.continuing) ++sequence_;
    if (!planning.plan) return finish(NothingToArrange{displayName});

    auto arrangement = std::make_shared<Arrangement>();
    arrangement->display = *planning.display;
    arrangement->windows = std::move(planning.windows);
    arrangement->appNames = std::move(planning.snapshot.appNames);
    arrangement->plan = std::move(*planning.plan);
    arrangement->slack = sizeSlacks(arrangement->windows);
    const std::vector<WindowInfo>& windows = arrangement->windows;

    recordUndo(windows, arrangement->plan, resolution);
    // Stays remembered even if applying fails: it was the user's choice.
    if (resolution.userChoseLayout) preferredLayouts_[resolution.key] = arrangement->plan.layout;
    for (const WindowInfo& w : windows)
        arrangement->before.emplace(w.id, w.frame);
    arrangement->completion = std::move(completion);

    const FrameTargets targets = arrangement->plan.frames;
    requestApply(targets, [this, arrangement](Applied applied) {
        afterFirstApply(arrangement, std::move(applied));
    });
}

// Every window still where it was: a tiling manager keeping its tiles, or
// one too slow to have answered yet. Asked once more, a slow one has moved
// the windows by then; a tiling one keeps them again. Either way these
// read-backs teach no minimum sizes.
void ArrangeCoordinator::confirmKeptInPlace(std::shared_ptr<Arrangement> arrangement) {
    requestApply(arrangement->plan.frames, [this, arrangement](Applied again) {
        const FrameReadBack released = withoutWindows(again.readBack, again.keptMaximized);
        const bool kept =
            keptEveryWindowInPlace(arrangement->windows, arrangement->plan.frames, released);
        finishArrangement(*arrangement, arrangement->plan, again, kept);
    });
}

void ArrangeCoordinator::afterFirstApply(std::shared_ptr<Arrangement> arrangement,
                                         Applied applied) {
    const LayoutPlan& first = arrangement->plan;
    // A window manager that kept every window where it was refused the whole
    // arrangement; one that kept a window maximized refused that window. The
    // frames they left say nothing about minimum sizes.
    const FrameReadBack released = withoutWindows(applied.readBack, applied.keptMaximized);
    if (keptEveryWindowInPlace(arrangement->windows, first.frames, released))
        return confirmKeptInPlace(std::move(arrangement));
    if (!learned_.learn(released, first.frames, arrangement->before, arrangement->slack))
        return finishArrangement(*arrangement, first, applied, false);

    // Corrective pass: re-plan from where the windows actually are, with what
    // was just learned, keeping the layout. The primary is not pinned again.
    std::vector<WindowInfo> settled;
    for (WindowInfo w : arrangement->windows) {
        if (first.frames.count(w.id)) {
            const Rect* frame = readBackFrame(applied.readBack, w.id);
            if (!frame) continue;
            w.frame = *frame;
        }
        w.isFocused = false;
        settled.push_back(std::move(w));
    }
    auto second = engine_.plan(LayoutContext{arrangement->display.visibleFrame,
                                             withLearnedSizes(std::move(settled)), preferences_},
                               first.layout, 0);
    if (!second || second->frames == first.frames)
        return finishArrangement(*arrangement, first, applied, false);

    auto corrected = std::make_shared<LayoutPlan>(std::move(*second));
    const auto firstFrames = presentFrames(applied.readBack);
    requestApply(
        corrected->frames, [this, arrangement, corrected, firstFrames](Applied secondApplied) {
            learned_.learn(withoutWindows(secondApplied.readBack, secondApplied.keptMaximized),
                           corrected->frames, firstFrames, arrangement->slack);
            finishArrangement(*arrangement, *corrected, secondApplied, false);
        });
}

void ArrangeCoordinator::finishArrangement(const Arrangement& arrangement, const LayoutPlan& plan,
                                           const Applied& applied, bool keptInPlace) {
    std::set<WindowID> placed;
    std::vector<WindowID> mismatched;  // ascending: frames is an ordered map
    std::vector<WindowID> stayedMaximized;
    for (const auto& [id, target] : plan.frames) {
        const Rect* frame = readBackFrame(applied.readBack, id);
        if (!frame) continue;
        placed.insert(id);
        if (!tookTarget(*frame, target, slackOf(arrangement.slack, id))) mismatched.push_back(id);
        if (applied.keptMaximized.count(id) != 0) stayedMaximized.push_back(id);
    }
    std::map<WindowID, std::string> tooSmall;
    for (WindowID id : plan.tooSmall) {
        const auto name = arrangement.appNames.find(id);
        tooSmall.emplace(id, name == arrangement.appNames.end() ? std::string() : name->second);
    }
    const int windowCount = static_cast<int>(placed.size());
    // Left where they were, they are still part of the arrangement: a quick
    // repeat continues it.
    for (const auto& entry : tooSmall)
        placed.insert(entry.first);
    last_ = LastArrangement{arrangement.display.id, placed, plan.layout, now_()};
    Report report{arrangement.display.name,
                  plan.layout,
                  windowCount,
                  static_cast<int>(plan.unplaced.size()),
                  std::move(mismatched),
                  plan.isFeasible,
                  std::move(stayedMaximized),
                  keptInPlace,
                  std::move(tooSmall)};
    isBusy_ = false;
    // Last: the caller may start the next command, or destroy us, from here.
    if (arrangement.completion) arrangement.completion(Arranged{std::move(report)});
}

void ArrangeCoordinator::requestApply(const FrameTargets& targets,
                                      std::function<void(Applied)> then) {
    std::weak_ptr<bool> alive = alive_;
    auto answered = std::make_shared<bool>(false);
    // Held locally: a synchronous completion may destroy this coordinator,
    // and with it the last owner of the backend, while apply still runs.
    const std::shared_ptr<WindowBackend> backend = backend_;
    std::weak_ptr<WindowBackend> weakBackend = backend;
    backend->apply(targets,
                   [alive, answered, weakBackend, then = std::move(then)](FrameReadBack readBack) {
                       TILVAR_INVARIANT(!*answered, "a backend completed one apply twice");
                       *answered = true;
                       if (alive.expired()) return;
                       Applied applied{std::move(readBack), {}};
                       if (auto backend = weakBackend.lock())
                           applied.keptMaximized = backend->keptMaximized();
                       then(std::move(applied));
                   });
}

}  // namespace tilvar
