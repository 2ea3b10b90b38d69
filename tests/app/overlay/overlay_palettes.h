#pragma once

// A light and a dark palette, as desktops set them.

#include <QColor>
#include <QPalette>

namespace tilvar::testing {

inline QPalette lightPalette() {
    QPalette palette(QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::WindowText, QColor(0x23, 0x26, 0x29));
    return palette;
}

inline QPalette darkPalette() {
    QPalette palette(QColor(0x2a, 0x2e, 0x32));
    palette.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    palette.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    return palette;
}

}  // namespace tilvar::testing
