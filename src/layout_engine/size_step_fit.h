#pragma once

// The frame a window that takes only certain sizes gets in a slot. Terminals
// take base + n x step, video players keep their aspect within bounds: such
// a window is given the largest size it can take inside the slot, placed so
// that the slot's edges on the arranging area's border stay put and the
// sliver it leaves faces the neighbours, where a gap is anyway.

#include "geometry/geometry.h"

namespace tilvar {

// `border` is the arranging area (the display's usable area less the outer
// margin); `slot` lies inside it. `minimum` is the window's known or learned
// minimum: no length is rounded below it. The result never exceeds the slot;
// a length with no step between the minimum and the slot keeps the slot's.
Rect fitToSizeSteps(const Rect& slot, const SizeSteps& steps, const Size& minimum,
                    const Rect& border);

}  // namespace tilvar
