#pragma once

// A backend that passes everything on and keeps what a report of the last
// command shows: the frames the windows had before, every frame asked for and
// every frame read back (a corrective second pass overrides the first for the
// windows it moves), and how people tell the windows apart.

#include <memory>

#include "arrange_core/window_backend.h"

namespace tilvar {

struct RecordedArrangement {
    std::map<WindowID, Rect> before;
    FrameTargets targets;
    FrameReadBack readBack;
    std::unordered_map<WindowID, std::string> appNames;
    std::unordered_map<WindowID, std::string> titles;
    friend bool operator==(const RecordedArrangement&, const RecordedArrangement&) = default;
};

class RecordingBackend final : public WindowBackend {
  public:
    explicit RecordingBackend(std::shared_ptr<WindowBackend> backend)
        : backend_(std::move(backend)) {}

    std::optional<DisplaySnapshot> targetDisplay() override { return backend_->targetDisplay(); }
    WindowSnapshot snapshot(const DisplaySnapshot& display,
                            std::optional<WindowID> focusedID) override;
    void apply(const FrameTargets& targets, std::function<void(FrameReadBack)> completion) override;
    std::set<WindowID> keptMaximized() const override { return backend_->keptMaximized(); }

    // Forgets everything recorded; called as a command starts.
    void clear() { *recorded_ = {}; }
    const RecordedArrangement& recorded() const { return *recorded_; }

  private:
    std::shared_ptr<WindowBackend> backend_;
    // Shared with pending completions, which may outlive this object.
    std::shared_ptr<RecordedArrangement> recorded_ = std::make_shared<RecordedArrangement>();
};

}  // namespace tilvar
