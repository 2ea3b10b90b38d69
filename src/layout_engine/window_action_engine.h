#pragma once

// The geometry of single-window actions: the target frame of one window for an
// action, its current frame and the usable area of its display.

#include <optional>

#include "geometry/geometry.h"
#include "layout_engine/window_action.h"

namespace tilvar {

struct WindowActionEngine {
    // Space between windows placed side by side; each interior edge of a span
    // gives up half of it.
    double gap = 0;
    // Margin between the display area and any target frame.
    Insets outerPadding;
    // Growth or shrink per side for larger and smaller.
    double sizeStep = 0;
    // Share of the padded area used by almostMaximize.
    double almostMaximizeFraction = 0;
    // Size below which smaller does not shrink a window.
    Size minimumSize;

    // The engine the window action controller uses: the user's gap and margin
    // with the fixed step, fraction and minimum.
    static WindowActionEngine standard(double gap, double outerMargin);

    // No frame for restore, nextDisplay and previousDisplay: the controller
    // handles those itself. `window` is the current frame, `area` the display's
    // usable area, `repeatCount` 0 for a first press.
    std::optional<Rect> frame(WindowAction action, const Rect& window, const Rect& area,
                              int repeatCount) const;

    // The same for a window that takes only certain sizes (`minimum`: its
    // known minimum): a region of the area (the actions with a unit
    // rectangle) is fitted to the largest size the window can take, its
    // sliver facing inwards; the other actions keep the window's own size
    // and are as above.
    std::optional<Rect> frame(WindowAction action, const Rect& window, const Rect& area,
                              int repeatCount, const SizeSteps& steps, const Size& minimum) const;

    // A window moving between displays keeps its position and size relative to
    // the padded areas; one that practically fills its display fills the target.
    Rect frame(const Rect& movingWindow, const Rect& from, const Rect& to) const;

  private:
    Rect place(const WindowActionSpan& span, const Rect& padded) const;
};

}  // namespace tilvar
