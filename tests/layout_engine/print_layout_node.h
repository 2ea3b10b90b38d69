#pragma once

// Compact dumps of layout trees for test failures: H[M 0.55 | S 0.45],
// with M/S/C for master, stack and cell leaves and _ for a spacer.

#include <ostream>

#include "layout_engine/layout_node.h"

namespace tilvar {

inline void PrintTo(const LayoutNode& node, std::ostream* out) {
    switch (node.kind()) {
        case LayoutNode::Kind::spacer:
            *out << "_";
            return;
        case LayoutNode::Kind::leaf:
            *out << (node.role() == SlotRole::master  ? "M"
                     : node.role() == SlotRole::stack ? "S"
                                                      : "C");
            return;
        case LayoutNode::Kind::split:
            break;
    }
    *out << (node.axis() == Axis::horizontal ? "H[" : "V[");
    for (std::size_t i = 0; i < node.children().size(); ++i) {
        if (i > 0) *out << " | ";
        PrintTo(node.children()[i], out);
        *out << " " << node.weights()[i];
    }
    *out << "]";
}

}  // namespace tilvar
