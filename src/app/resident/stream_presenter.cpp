/*
 * Writes overlay messages as lines prefixed "tilvar: " to an optional stream, each flushed with
 * std::endl. A null stream makes both methods write nothing.
 */
#include "app/resident/stream_presenter.h"

#include "window_kit/window_access.h"

namespace tilvar {

// The duration is ignored: a stream line has no lifetime to end.
void StreamPresenter::showMessage(const std::string& text, std::chrono::milliseconds) {
    if (stream_ != nullptr) *stream_ << "tilvar: " << text << std::endl;
}

void StreamPresenter::showWindowAccessGuide(const std::string& problem) {
    if (stream_ == nullptr) return;
    *stream_ << "tilvar: " << problem
             << " tilvar moves windows through your window manager. It needs an X11 session "
                "with a window manager that follows the EWMH standard, as Xfce, MATE, Cinnamon, "
                "LXQt, Openbox and KDE on X11 do."
             << std::endl;
}

}  // namespace tilvar
